// The placement of an object recorded before the first of several users changes it (effects, a pulse, a raised
// widget), restored by the last.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace kestrel::effects {

struct OriginalTransforms {
    glm::vec2 anchoredPosition{0.0f};
    glm::vec3 localPosition{0.0f};
    glm::vec3 position{0.0f};
    // Local or world Euler angles, as the recording's mode says.
    glm::vec3 rotation{0.0f};
    glm::vec3 localScale{1.0f};
    glm::vec3 lossyScale{1.0f};
};

// Transformers are counted by identity; only the one left may revert through the transformer-taking calls.
class OriginalTransform : public plat::Component {
  public:
    const OriginalTransforms& Transforms() const { return transforms_; }
    glm::vec2 AnchoredPosition() const { return transforms_.anchoredPosition; }
    glm::vec3 LocalPosition() const { return transforms_.localPosition; }
    glm::vec3 Position() const { return transforms_.position; }
    glm::vec3 Rotation() const { return transforms_.rotation; }
    glm::vec3 LocalScale() const { return transforms_.localScale; }
    glm::vec3 LossyScale() const { return transforms_.lossyScale; }
    const std::vector<const void*>& Transformers() const { return transformers_; }
    bool HasTransformers() const { return !transformers_.empty(); }

    // Records the placement when nobody holds the object yet, then registers the transformer (when given).
    void SetOriginals(const void* transformer) { SetOriginals(true, transformer); }
    void SetOriginals(bool local, const void* transformer);
    bool CanRevert(const void* transformer) const;
    void RevertLocation(const void* transformer);
    void RevertRotation(const void* transformer);
    void RevertScale(const void* transformer);
    void RevertLocation();
    void RevertRotation();
    void RevertScale();
    void ForceRevert();
    // Restores everything when the transformer is the last one, and lets go of one registration of it.
    void Revert(const void* transformer);
    // Forgets every transformer and records the current placement in local mode.
    void Reset();
    // Reset on every OriginalTransform of the object and below it that is active in the hierarchy.
    static void Reset(plat::GameObject& gameObject);

  private:
    void Record();

    OriginalTransforms transforms_;
    std::vector<const void*> transformers_;
    bool local_ = true;
};

}  // namespace kestrel::effects

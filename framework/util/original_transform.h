// Remembers an object's pose for the owners that change it for a while, and puts it back when the last one is done.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/component.h"

namespace kestrel::util {

class OriginalTransform : public plat::Component {
  public:
    OriginalTransform();
    // Records the pose when no owner holds it yet, then registers owner (when given).
    void SetOriginals(const void* owner);
    // Restores the recorded local pose when owner is the only one holding it; always drops owner.
    void Revert(const void* owner);
    int OwnerCount() const { return static_cast<int>(owners_.size()); }

    glm::vec3 localPosition{0.0f};
    glm::vec3 position{0.0f};
    glm::vec3 localEulerAngles{0.0f};
    glm::vec3 localScale{1.0f};
    glm::vec3 worldScale{1.0f};
    glm::vec2 anchoredPosition{0.0f};
    bool rotationIsLocal = true;

  private:
    std::vector<const void*> owners_;
};

}  // namespace kestrel::util

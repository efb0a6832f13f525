// Makes an object follow another's position, rotation and scale, smoothed, after everything else has moved.
#pragma once

#include <glm/glm.hpp>

#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace kestrel::util {

struct FollowSettings {
    bool x = true;
    bool y = true;
    bool z = true;
    // The share of the way moved each frame; 1 follows at once.
    float speed = 0.1f;
    glm::vec3 offset{0.0f};
};

class FollowTransform : public plat::Component {
  public:
    FollowSettings followPosition;
    FollowSettings followRotation;
    FollowSettings followScale;
    plat::Ref<plat::Transform> target;

  protected:
    void LateUpdate() override;

  private:
    void FollowPosition(plat::Transform& self, const plat::Transform& to) const;
    void FollowRotation(plat::Transform& self, const plat::Transform& to) const;
    void FollowScale(plat::Transform& self, const plat::Transform& to) const;
};

// Unless a copy exists already in the loaded scenes, keeps this object (across loads when asked); otherwise
// destroys it. Checks the listed components, or all of the object's own when none are listed.
class Unique : public plat::Component {
  public:
    std::vector<plat::Ref<plat::Component>> componentsToCheck;
    bool keepAlive = false;

  protected:
    void Start() override;
};

}  // namespace kestrel::util

// A constant spin of a scene object, on scaled time or on real time.
#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/component.h"

namespace Harrowdel {

class AutoRotate : public plat::Component {
  public:
    // Degrees per second about x, y and z, in the object's own space unless `worldSpace`.
    struct Rate {
        glm::vec3 degrees{0.0f};
        bool worldSpace = false;
    };
    Rate rotateDegreesPerSecond;
    bool ignoreTimescale = false;

  protected:
    void Start() override;
    void Update() override;

  private:
    float lastRealTime = 0.0f;
};

}  // namespace Harrowdel

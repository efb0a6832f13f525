// What a die shows: the number of its face on top, the rotation it rests in, and the result it goes back to when a
// decided result is reverted. The level's results (random and decided) implement it.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/object.h"

namespace Harrowdel {

class IDiceResult {
  public:
    virtual ~IDiceResult() = default;
    // The face number shown, 1 to 6; any other value shows no face.
    virtual int Result() const = 0;
    virtual void SetResult(int result) = 0;
    // Draws the face of the next roll, stores and returns it.
    virtual int Roll() = 0;
    // The die's local Euler angles when it came to rest after its last roll.
    virtual glm::vec3 Rotation() const = 0;
    virtual void SetRotation(glm::vec3 rotation) = 0;
    virtual plat::Ref<IDiceResult> RevertTo() const = 0;
    virtual void SetRevertTo(plat::Ref<IDiceResult> result) = 0;
};

}  // namespace Harrowdel

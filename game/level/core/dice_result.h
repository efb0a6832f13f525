// What a die shows and what its next roll draws, and the service that decides faces ahead of a scripted roll.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "game/data/board_records.h"
#include "platform/core/object.h"

namespace Harrowdel {

struct DesireFaces;

// Face numbers run 1 to 6; any other value shows no face.
class IDiceResult {
  public:
    virtual ~IDiceResult() = default;
    virtual int Result() const = 0;
    virtual void SetResult(int result) = 0;
    // Draws the face of the next roll, stores it and returns it.
    virtual int Roll() = 0;
    // The die's local Euler angles when it came to rest.
    virtual glm::vec3 Rotation() const = 0;
    virtual void SetRotation(glm::vec3 rotation) = 0;
    // The result the die goes back to when this one is reverted; none for an ordinary result.
    virtual plat::Ref<IDiceResult> RevertTo() const = 0;
    virtual void SetRevertTo(plat::Ref<IDiceResult> revert) = 0;
};

// Gives dice decided results so that the next roll plays a script; every call answers whether it could.
class IResultForcer {
  public:
    virtual ~IResultForcer() = default;
    virtual bool Force(const std::vector<FaceType>& faces) = 0;
    virtual bool Force(const std::vector<ForcedFace>& faces) = 0;
    virtual bool Force(const std::vector<DesireFaces>& desires) = 0;
    virtual bool Force(const IForceRoll& forceRoll) = 0;
};

}  // namespace Harrowdel

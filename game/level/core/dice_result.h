// The service that decides faces ahead of a scripted roll: it gives dice decided results so that the next roll
// plays the script while the rest stays random.
#pragma once

#include <memory>
#include <vector>

#include "game/data/board_records.h"
#include "game/dice/dice_result.h"
#include "platform/core/object.h"

namespace Harrowdel {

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

// What a skill leaves on an occupant for a later skill to read back (ITileOccupantView::ExtraData).
#pragma once

#include "game/data/tile_occupant_settings.h"
#include "platform/core/object.h"

namespace Harrowdel {

// The group an occupant turns back into: a polymorphed monster keeps the monster it was made from here, and its
// hex revert replaces it by that group when it fires.
class ReplaceGroupData : public plat::Object {
  public:
    ReplaceGroupData() = default;
    explicit ReplaceGroupData(OccupantReplaceGroup group) : group(std::move(group)) {}
    OccupantReplaceGroup group;
};

}  // namespace Harrowdel

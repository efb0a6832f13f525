// The driver's fixed rolls: `faces` decides the faces of the level's next roll, die by die in tray order, and
// `critical` decides whether the next sword dice strike twice, so that a script can play a turn whose sums it knows.
// Both go through the level's own services, the result forcer and the recorder's critical-hit mode, which the
// game's scripted rolls and recipes use too: the roll itself, its sums and its hits are the game's.
#pragma once

#include <string>
#include <vector>

#include "platform/drive/script.h"

namespace plat {
class Driver;
}  // namespace plat

namespace Harrowdel::Drive {

// `faces FACE...`: one to six face names (Sword, Shield, Star, Lightning, ...; any case), for the first dice of the
// tray; the dice after them roll at random. A locked die keeps its face and must already show the one named.
plat::ExtraVerb FacesVerb();
// `critical next|always|never|chance`: the next sword die strikes twice, every one does, none does, or chance
// decides again.
plat::ExtraVerb CriticalVerb();
void AddFixedRollVerbs(plat::Driver& driver);

// Decides the faces of the running level's next roll; empty when it could, else why not.
std::string FixNextRoll(const std::vector<std::string>& faces);

}  // namespace Harrowdel::Drive

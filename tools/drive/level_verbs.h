// The driver's verbs that set a game up: `level`, `autoplay` and `progress` for scripts, and the returning player
// that `progress`, `--player` and the bench's start make.
#pragma once

#include <string>

#include "framework/engine/level_kinds.h"
#include "platform/drive/script.h"

namespace plat {
class AssetDatabase;
class Driver;
class Host;
}  // namespace plat

namespace Harrowdel::Drive {

// The script verb that starts a level with a team, skipping the map:
//
//   level LEVEL [DIE[:EVOLUTION[:LEVEL]]]...
//
// LEVEL is a level's or a stage's name or its episode-qualified name (E01/Level03, Trials/Example), searched in every
// episode, the ones kept off the map too. Up to six dice in team order; a die without figures is at evolution 1 and
// level 1. Without dice the level's own fixed team plays. A player is made first when the game has none; the verb
// returns once the level's tray holds the team, tutorials off.
plat::ExtraVerb LevelVerb();
// `autoplay on|off`: the running level plays itself (rolls, and fires charged skills at random targets) or stops.
plat::ExtraVerb AutoPlayVerb();
// `progress normal|hard N`: the player comes back past the tutorials with N levels of that map won (on the hard map,
// every normal level too), and the game restarts onto that map; wait for `Map` before looking at it.
plat::ExtraVerb ProgressVerb();
// What `progress` does, for other programs: makes the player a returning one, the tutorials done and this many levels
// of the mode won (every normal level too for the hard map), saves the record on the server and restarts the game
// onto that map. A new player is made first when the game has none. Empty when it went well, else why not. With
// `restart`, the restart's wall time and the virtual clock's time over it are put there.
struct RestartTime {
    double wall = 0.0;
    double played = 0.0;
};
std::string ReturnWithProgress(plat::Host& host, plat::Driver& driver, ProgressionMode mode, int won,
                               RestartTime* restart = nullptr);
// `--player FILE`: the game's record with the file's members read over it (a record as the server stores it, in
// full or in part), saved on the server, and the game restarted onto it. Empty when it went well, else why not.
std::string ReturnWithRecord(plat::Host& host, plat::Driver& driver, const std::string& text);
// Reads `normal|hard` and a count of levels won, as `progress` takes them; empty when both are good, else why not.
std::string ParseProgress(const std::string& map, const std::string& count, ProgressionMode& mode, int& won);
// `preset NAME`, in a development build: the record is rewritten from a new player's into the game's own progress
// preset of that name ("Mid Campaign", or its file's "MidCampaign"), as its cheat menu does, saved on the server, and
// the game restarted onto it; the verb returns once the new game has its player. Where `progress` makes any number
// of levels won, a preset brings the dice, levels, lessons and quests of that point of the game with it.
plat::ExtraVerb PresetVerb();
// Adds the verbs to the driver.
void AddLevelVerb(plat::Host& host, plat::Driver& driver, plat::AssetDatabase& assets);

}  // namespace Harrowdel::Drive

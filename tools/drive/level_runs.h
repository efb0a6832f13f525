// The driver's sweep: every matching level auto-played through, game after game, seed after seed.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "framework/engine/level_kinds.h"
#include "platform/drive/script.h"

namespace plat {
class AssetDatabase;
class Driver;
class Host;
}  // namespace plat

namespace Harrowdel::Drive {

struct SweepOptions {
    // Each level is played once per seed, seeds `firstSeed` to `seeds`, so that a long sweep can be carried on
    // where it stopped.
    int seeds = 1;
    int firstSeed = 1;
    // Levels whose name (Level01, Tutorial03) or episode-qualified name (E01/Level01) matches this glob, or one of
    // several globs separated by commas.
    std::string levels = "*";
    // Frames a level may run without ending before it counts as stalled.
    int stallFrames = 60 * 60 * 10;
    // Frames played after a game's result before the next level is entered, while its dialog opens.
    int settleFrames = 10;
    // Each game plays a team of three dice drawn from the whole catalogue by its seed and level, in place of the
    // team a player would have by then.
    bool randomTeams = false;
    // When not empty, the team every game plays, as NAME[:EVOLUTION[:LEVEL]] per die.
    //
    // With neither, a map level plays the team a player who buys nothing would bring to it: the new player's first
    // team, and a die for each further slot that the player level reached by then has opened (the experience of
    // every earlier level won once), drawn by the seed from the catalogue as free rolls bring them; every die at
    // level 1 and evolution 1. A tutorial plays its own team.
    std::vector<std::string> team;
    // Prints under each game the course it took, turn by turn, so that two sweeps with the same seeds can be
    // compared: one seed must give the same game each time.
    bool course = false;
};

// Boots the game to a player, then plays every matching level of the tutorial, normal and hard episodes with auto
// play on, each through all its stages, and prints one line per game (level, seed, team, result, turns)
// and a summary; a stalled game also prints its board. Non-zero when a game stalled, put two occupants on one cell or
// logged an error.
int Sweep(plat::Host& host, plat::Driver& driver, const plat::AssetDatabase& assets, std::ostream& out,
          const SweepOptions& options);

}  // namespace Harrowdel::Drive

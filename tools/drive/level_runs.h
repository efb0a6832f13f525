// The driver's level verbs: auto-played sweeps through the levels, and the frame, load and memory figures of one
// level on a full board.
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

struct BenchOptions {
    // The level the figures are taken on.
    std::string level = "*";
    int frames = 600;
    // After the figures, this many rounds of leaving the level for the map and entering it again, with the memory
    // in use on the map and in the level after each.
    int rounds = 0;
    // When set, one line for each measured drawn frame: where it is measured, its processor time, the time of each
    // part of the frame (plat::FramePart), the components started, the canvases laid out, how often the hierarchy
    // changed, the draw calls and vertices, and the live textures; then any loading work the frame did (atlases
    // decoded, packed or uploaded, sounds decoded, content parsed) as "load:<phase> <ms>x<times>".
    std::string frameLog;
    // When set, the process's memory map with each mapping's resident pages (/proc/self/smaps) as it stood at the
    // map's memory figure.
    std::string memoryMap;
};

// Boots the game, makes the player a returning one and restarts onto the map, then loads the level and auto-plays
// it, and prints `name value unit` lines: the returning player's time to the map; then on the map (`map_`) and in
// the level (`level_`) frame times with and without drawing, this thread's processor time of a frame at the 99th
// percentile (the software renderer's rasterising threads aside), its share of a core at 60 frames a second, draw
// calls and the memory in use; and the load time of the level scene.
int Bench(plat::Host& host, plat::Driver& driver, std::ostream& out, const BenchOptions& options);

}  // namespace Harrowdel::Drive

// The driver's bench: the frame, load and memory figures of the map and of one level on a full board.
#pragma once

#include <iosfwd>
#include <string>

namespace plat {
class Driver;
class Host;
}  // namespace plat

namespace Harrowdel::Drive {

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

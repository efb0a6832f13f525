// The driver's economy verb: a player who buys nothing, from a new record through the tutorials and the normal map,
// on the game's own clock for energy, rewards, level-ups, dice upgrades and the Wyrdlot.
#pragma once

#include <cstdint>
#include <iosfwd>

namespace plat {
class AssetDatabase;
class Driver;
class Host;
}  // namespace plat

namespace Harrowdel::Drive {

struct EconomyOptions {
    // Each game and each visit to the map draws from this seed and its own count, so one seed plays one run again.
    std::uint64_t seed = 1;
    // Normal map levels to reach the end of; 0 plays the whole normal map.
    int levels = 0;
    // Games a level may take (the first and the retries) before the run gives up on it.
    int attempts = 20;
    // Frames a game may run without ending before it counts as stalled.
    int stallFrames = 60 * 60 * 10;
    // Minutes of play (waits aside) before which the energy must never run short.
    double energyMinutes = 30.0;
    // Whether the player levels up and evolves dice and rolls the Wyrdlot between levels.
    bool upgrades = true;
    // Whether a lost game is revived for diamonds when the player has them; the Wyrdlot then takes only the
    // diamonds beyond one revive's price.
    bool revives = true;
};

// Boots a new player and plays the tutorials, then the next level of the normal map each time, with auto play. Every
// game is paid in energy as the pre-level dialog pays it; a player short of energy waits on the map, the clock
// running on, until the refills cover the level, and the wait is counted. Between games the player spends the gold,
// shards and free rolls won on the team (strongest dice in the open slots) and on the Wyrdlot, and buys nothing; a
// lost game goes back to the map and is tried again. Prints a line per game and the totals. Non-zero when a game
// stalled or logged an error, the levels were not all won, or the energy ran short before `energyMinutes` of play.
int Economy(plat::Host& host, plat::Driver& driver, const plat::AssetDatabase& assets, std::ostream& out,
            const EconomyOptions& options);

}  // namespace Harrowdel::Drive

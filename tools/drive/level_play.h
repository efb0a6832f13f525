// The pieces of level play that the driver's verbs share: entering the game and a level, and playing a level to its
// end with auto play, answering its tutorials and its end dialogs as a player would.
#pragma once

#include <chrono>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "framework/core/context_view.h"
#include "game/data/episode.h"
#include "game/data/level_meta.h"
#include "platform/inject/inject.h"

namespace plat {
class Driver;
class Host;
}  // namespace plat

namespace Harrowdel {
class Dice;
class ISwipeRoller;
}  // namespace Harrowdel

namespace Harrowdel::Drive {

struct PlayableLevel {
    plat::Ref<IEpisode> episode;
    plat::Ref<LevelMeta> level;
    std::string name;                                // episode/level
    ProgressionMode mode = ProgressionMode::Normal;  // the map the level stands on
};

struct GameOutcome {
    std::string result;  // win, loss, stall, overlap
    int turns = 0;
    int frames = 0;
    std::string board;  // filled on a stall
    // The course of the game: at each roll and at the end, the roll count, the player's health and shields, and the
    // health left on the board, so that two games of one seed can be told apart.
    std::string course;
    int revives = 0;  // revives bought during the game
};

// Asked while a lost game's revive offer shows: true to buy the revive (when the player can pay it), false to
// decline it.
using ReviveChoice = std::function<bool()>;

// The root context's injection of the running game.
plat::InjectionBinder& Root(plat::Host& host);
// From the boot screen through the splash's start to a loaded player, as a new player meets it.
bool EnterGame(plat::Host& host, plat::Driver& driver, std::ostream& out);
// The playable levels of the tutorial, normal and hard maps, in map order, whose name matches the glob.
std::vector<PlayableLevel> MatchingLevels(plat::InjectionBinder& root, const std::string& pattern);
// The levels of every episode, the trial boards too, called NAME or EPISODE/NAME.
std::vector<PlayableLevel> FindLevel(plat::InjectionBinder& root, const std::string& name);
// Whether the game has loaded its player.
bool HasPlayer(plat::Host& host);
// Reads a die as NAME, NAME:EVOLUTION or NAME:EVOLUTION:LEVEL; false when it is none of them.
bool ParseDie(const std::string& text, std::string& name, int& evolution, int& level);
// The wall time since `start`, in seconds.
double SecondsSince(std::chrono::steady_clock::time_point start);
// The level scene's context once it runs, else empty.
plat::Ref<kestrel::context::SceneContext> LevelContextNow(plat::Host& host);
// The level's turn waits for the player's roll.
bool RollAwaited(plat::InjectionBinder& level, const ISwipeRoller& roller);
// Selects the level and loads it, with this team when one is given.
void EnterLevel(plat::InjectionBinder& root, const PlayableLevel& playable,
                const std::vector<Harrowdel::Dice>& team = {});
// Plays the level being entered with auto play until it ends (all its stages); the previous level's scene does not
// count. A revive offer is declined unless `revive` says to buy it.
GameOutcome PlayToEnd(plat::Host& host, plat::Driver& driver, plat::InjectionBinder& root, int stallFrames,
                      const plat::Ref<kestrel::context::SceneContext>& previous, const ReviveChoice& revive = {});
// One touch on the win dialog's next step (a treasure, the level-up's claim, the scroll); true when one was made.
bool TapStageWin(plat::Host& host, plat::Driver& driver);
// One touch that declines a revive or closes the tips after a loss; true when one was made.
bool DeclineRevive(plat::Host& host, plat::Driver& driver);
// One touch towards buying the revive on offer: its button, then the confirmation's yes once it answers; true when
// one was made. Makes none while the diamonds fall short of the price.
bool TakeRevive(plat::Host& host, plat::Driver& driver);

}  // namespace Harrowdel::Drive

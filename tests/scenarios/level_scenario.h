// The fixture of the scenarios played on a trial board with decided faces: the game of a scenario, with the driver's
// `level`, `faces` and `critical` verbs, and the ways into the running level's state.
#pragma once

#include <string>

#include "game/dice/dice_view.h"
#include "tests/scenarios/scenario_game.h"

namespace Harrowdel {

class LevelScenario : public ScenarioGame {
  protected:
    // `tag` names the data folder, as for every scenario; `window` is the screen's size.
    explicit LevelScenario(const std::string& tag, glm::ivec2 window = {540, 960});

    // The services of the level on screen; there must be one.
    plat::InjectionBinder& Level();
    // Whether a level is on screen and waits for the player's roll.
    bool RollAwaited();
    // Whether a level is on screen and in its roll phase.
    bool InRollPhase();
    // The die of the tray with this name, or none.
    plat::Ref<IDiceView> Die(const std::string& name);
};

}  // namespace Harrowdel

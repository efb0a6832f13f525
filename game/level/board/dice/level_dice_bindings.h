// Binds the dice services of a level scene: the touch targeters, results, builder, rollers with auto play, locker,
// lifter and swayer, examiner, highlighter, interaction switch, curses and the time changer.
#pragma once

#include "framework/core/game_context.h"

namespace Harrowdel {

// Call once the cameras, the toucher, the level's signals and the views are bound; nothing is made before launch
// except what is eager. The level's roller is the one with auto play.
void BindLevelDice(kestrel::context::GameContext& context);

// The tuning asset of rolling and auto play.
inline constexpr const char* kDiceRollSettingsPath = "level/dice/roll_settings";

}  // namespace Harrowdel

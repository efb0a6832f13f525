// The strategies a level scene binds by the names its level parameters give: the start command, the dice builder,
// the level ender, the looter and the dice roller. An area that brings a kind of level registers its own under
// their names, in its own file; the level context binds the default ones first and then the named ones over them.
#pragma once

#include <string>

namespace plat {
class Context;
}

namespace Harrowdel {

enum class LevelStrategyRole { StartCommand, DiceBuilder, LevelEnder, Looter, DiceRoller };

using LevelStrategyBinder = void (*)(plat::Context& context);

// Registers a binder under a role and name; a later one of the same name replaces it. Returns true, so that a file
// can register from a static initialiser.
bool RegisterLevelStrategy(LevelStrategyRole role, const std::string& name, LevelStrategyBinder binder);
// Runs the binder of that role and name; false, binding nothing, when none is registered.
bool BindLevelStrategy(LevelStrategyRole role, const std::string& name, plat::Context& context);

}  // namespace Harrowdel

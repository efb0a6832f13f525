/*
 * Keeps one table of binders keyed by role and name, filled by registration and read when a
 * strategy is bound by name.
 */
#include "game/app/level/level_strategies.h"

#include <map>
#include <utility>

namespace Harrowdel {

namespace {

std::map<std::pair<LevelStrategyRole, std::string>, LevelStrategyBinder>& Registry() {
    // Built on first use, so registering from another file's static initialiser works in whatever
    // order they run.
    static std::map<std::pair<LevelStrategyRole, std::string>, LevelStrategyBinder> registry;
    return registry;
}

}  // namespace

bool RegisterLevelStrategy(LevelStrategyRole role, const std::string& name, LevelStrategyBinder binder) {
    Registry()[{role, name}] = binder;
    return true;
}

bool BindLevelStrategy(LevelStrategyRole role, const std::string& name, plat::Context& context) {
    auto found = Registry().find({role, name});
    if (found == Registry().end() || !found->second) return false;
    found->second(context);
    return true;
}

}  // namespace Harrowdel

// The signals about the player's dice that map screens listen to: a die became owned, levelled up, evolved, or got
// shards.
#pragma once

#include <string>

#include "game/player/sync/resource_container.h"
#include "platform/core/callback.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

class DiceAvailabilitySignal : public plat::Signal<std::string, bool> {};
class DiceLevelChangedSignal : public plat::Signal<> {};
class DiceEvolutionChangedSignal : public plat::Signal<std::string> {};
class DiceShardsChangedSignal : public plat::Signal<> {};

// The map's bundle of the dice signals.
class DiceSignals : public plat::Object {
  public:
    plat::Inject<DiceAvailabilitySignal> diceAvailable;
    plat::Inject<DiceLevelChangedSignal> levelChanged;
    plat::Inject<DiceEvolutionChangedSignal> evoChanged;
    plat::Inject<ResourcesChangedSignal> resourcesChange;  // gold, diamonds or dice changed
    plat::Inject<DiceShardsChangedSignal> shardsChanged;

    DiceAvailabilitySignal& DiceAvailable() { return *diceAvailable; }
    DiceLevelChangedSignal& LevelChanged() { return *levelChanged; }
    DiceEvolutionChangedSignal& EvolutionChanged() { return *evoChanged; }
    ResourcesChangedSignal& ResourcesChanged() { return *resourcesChange; }
    DiceShardsChangedSignal& ShardsChanged() { return *shardsChanged; }
};

}  // namespace Harrowdel

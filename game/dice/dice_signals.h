// The signals about the player's dice that map screens listen to: a die became owned, levelled up, evolved, or got
// shards.
#pragma once

#include <string>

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
    // TODO(meta): the resources-changed signal of the map's resource bar joins the bundle with the map's HUD.
    plat::Inject<DiceShardsChangedSignal> shardsChanged;

    DiceAvailabilitySignal& DiceAvailable() { return *diceAvailable; }
    DiceLevelChangedSignal& LevelChanged() { return *levelChanged; }
    DiceEvolutionChangedSignal& EvolutionChanged() { return *evoChanged; }
    DiceShardsChangedSignal& ShardsChanged() { return *shardsChanged; }
};

}  // namespace Harrowdel

// The shard meter: the small bar that shows how many shards a die has towards its next step ("{0} / {1}"). On dice
// box items and in the dice info dialog it is only drawn; in reward screens it pops up with the die's name and the
// amount won, fills from the old to the new amount, celebrates a full bar and hides again. A tutorial can hold a
// collecting meter open until it is done.
#pragma once

#include <string>

#include "platform/core/callback.h"
#include "platform/core/promise.h"

namespace Harrowdel {

class IEffect;
class IShowHide;

// Which screen a meter belongs to; set in its template.
enum class ShardMeterContext {
    Unknown = 0,
    Gacha = 1,  // the meter of the gacha's results
};

class IShardMeter {
  public:
    virtual ~IShardMeter() = default;
    // The amount last drawn, 0 before the first drawing.
    virtual int Amount() const = 0;
    virtual IShowHide* Toggle() = 0;
    // Draws amount of shardsToMax; a target below 1 draws a full bar with the "max" label. Answers whether full.
    virtual bool SetAmount(int amount, int shardsToMax) = 0;
    // Fills the bar by n from the amount it shows; resolved when the fill (and a filled effect) has ended.
    virtual plat::Ref<plat::Promise<>> Increase(int increaseAmount) = 0;
    virtual plat::Ref<plat::Promise<>> Hide(plat::Ref<IEffect> hideEffect) = 0;
    // Shows the shards just added to the die's record: pops in, fills by increase, waits while interrupted, hides.
    // pendingIncrease counts shards of the record that a later collect will show.
    virtual plat::Ref<plat::Promise<>> Collect(const std::string& diceName, int increase, int pendingIncrease) = 0;
};

// What a tutorial sees of a collecting meter: where it is, and a hold that keeps it shown after filling.
class ITutorialShardMeter : public virtual IShardMeter {
  public:
    virtual ShardMeterContext Context() const = 0;
    virtual bool Interrupt() const = 0;
    // True holds a running collect after its fill; false lets it hide.
    virtual void SetInterrupt(bool interrupt) = 0;
};

// Dispatched at the start of every collect, with the collecting meter; one per scene.
class ShardMeterCollectSignal : public plat::Signal<plat::Ref<ITutorialShardMeter>> {};

}  // namespace Harrowdel

// The level's dice roller: a swipe across the dice rolls every die that may roll.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/callback.h"
#include "platform/core/object.h"
#include "platform/core/promise.h"

namespace Harrowdel {

class IDiceView;
class IForceRoll;
enum class DiceState;

using DiceViews = std::vector<plat::Ref<IDiceView>>;

// Raised after every roll with the roller's whole dice list (none for a roller without level dice).
using OnRollEvent = plat::Event<const DiceViews*>;

class ISwipeRoller {
  public:
    virtual ~ISwipeRoller() = default;
    // Some die of the last roll is still in the air.
    virtual bool Rolling() const = 0;
    // Rolls every rollable die; resolves once all landed and the roll's end was reported. A real roll counts as the
    // player's and signals its start and end.
    virtual plat::Ref<plat::Promise<>> Roll(bool real) = 0;
    // Every die is in one of the states (true without dice).
    virtual bool Is(const std::vector<DiceState>& states) const = 0;
    // A new list of the dice the next roll rolls.
    virtual DiceViews Rollables() const = 0;
    virtual bool RollBlocked() const = 0;
    virtual void SetRollBlocked(bool blocked) = 0;
    // The script of the next roll, consumed by it.
    virtual std::shared_ptr<const IForceRoll> ForceRoll() const = 0;
    virtual void SetForceRoll(std::shared_ptr<const IForceRoll> forceRoll) = 0;
    virtual OnRollEvent& OnRoll() = 0;
};

class ISwipeRollerWithAutoPlay : public virtual ISwipeRoller {
  public:
    // Turns played by auto play in this level.
    virtual int AutoPlayTurns() const = 0;
    virtual void SetAutoPlayEnabled(bool enabled) = 0;
};

}  // namespace Harrowdel

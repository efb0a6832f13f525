// Free gacha rolls handed to the player: the widget pops up with the number of rolls, stays a moment and goes. The
// calendar, the quests and the other reward screens play it for a reward of free rolls.
#pragma once

#include "framework/engine/component.h"
#include "platform/core/promise.h"
#include "platform/scene/routine.h"

namespace plat {
class GameObject;
class Text;
}  // namespace plat

namespace Harrowdel {

class IFreeHuntReward {
  public:
    virtual ~IFreeHuntReward() = default;
    // Plays the widget for that many rolls; resolved once it has shown and gone again, at once for fewer than 1.
    virtual plat::Ref<plat::Promise<>> Collect(int amount) = 0;
};

class FreeHuntReward : public kestrel::engine::EngineComponent, public IFreeHuntReward {
  public:
    plat::Ref<plat::Text> amount;
    // Holds the count; shown only for more than one roll.
    plat::Ref<plat::GameObject> amountContainer;
    float showTime = 0.25f;
    float holdTime = 0.9f;
    float hideTime = 0.2f;

    plat::Ref<plat::Promise<>> Collect(int rolls) override;

  private:
    plat::Routine Play(plat::Ref<plat::Promise<>> done);
    plat::RoutineHandle playing_;
};

}  // namespace Harrowdel

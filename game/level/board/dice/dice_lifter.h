// Moves each registered die up and down as its state changes (a ready die floats, a locked or cursed one sits on
// the tray, an examined one rises), and makes a floating die sway until it is stopped or rolls.
#pragma once

#include <vector>

#include "game/dice/dice_view.h"
#include "game/level/core/dice_lifter.h"
#include "platform/core/promise.h"
#include "platform/inject/inject.h"
#include "platform/tween/tween_engine.h"

namespace Harrowdel {

class DiceSwayer : public plat::Object, public IDiceSwayer {
  public:
    void Stop(plat::Ref<IDiceView> die) override;
    void Sway(plat::Ref<IDiceView> die) override { Sway(die, {}); }

    // Running sways of a die, for checks.
    bool Swaying(const plat::Ref<IDiceView>& die) const;

  private:
    struct Entry {
        plat::Ref<IDiceView> die;
        std::vector<plat::TweenId> tweens;
    };

    // One sway; `previousAngle` is the angle of the sway before, none for the first.
    void Sway(plat::Ref<IDiceView> die, std::optional<float> previousAngle);
    void OnDiceState(plat::Ref<IDiceView> die, DiceState from, DiceState to);
    Entry& EntryOf(const plat::Ref<IDiceView>& die);

    std::vector<Entry> swayTweens_;
};

class DiceLifter : public plat::Object, public IDiceLifter {
  public:
    plat::Inject<IDiceSwayer> diceSwayer;

    bool VerticalMovement() const override;
    void Register(plat::Ref<IDiceView> die) override;
    void Unregister(plat::Ref<IDiceView> die) override;

  private:
    struct Entry {
        plat::Ref<IDiceView> die;
        std::vector<plat::TweenId> tweens;
    };

    void OnDiceState(plat::Ref<IDiceView> die, DiceState from, DiceState to);
    void Float(const plat::Ref<IDiceView>& die, DiceState from);
    void SitDown(const plat::Ref<IDiceView>& die, DiceState from);
    void Rise(const plat::Ref<IDiceView>& die, DiceState from);
    void Cancel(const plat::Ref<IDiceView>& die);
    plat::Ref<plat::Promise<>> VerticalMove(const plat::Ref<IDiceView>& die, float height, glm::vec3 rotation,
                                            plat::Ease ease, float duration, bool toRestingAngle);
    void CancelVertical(const plat::Ref<IDiceView>& die);
    Entry& EntryOf(const plat::Ref<IDiceView>& die);

    std::vector<Entry> verticalTweens_;
};

// A uniform random point inside the unit sphere.
glm::vec3 RandomInsideUnitSphere();

}  // namespace Harrowdel

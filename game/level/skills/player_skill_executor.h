// The frame every skill executor shares: readied on a charged die, it follows the finger through the touch targeter;
// released, it fires at the target, uncharges the die, turns it back to its face, plays the cast effect and hands
// over to the skill's own work, which ends with AfterSkill. The promise says whether the skill acted.
#pragma once

#include <vector>

#include "game/effects/effector.h"
#include "game/effects/targeting_effect.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/player_skill.h"
#include "game/level/core/targeting.h"
#include "game/level/core/touch_targeting.h"
#include "platform/core/resolved_promise.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

// The targeter and the marker interface of each kind of target.
template <class T>
struct SkillTargetKind;
template <>
struct SkillTargetKind<ITileView> {
    using Targeter = IGridTargeter;
    using Marker = IPlayerTileSkillExecutor;
};
template <>
struct SkillTargetKind<IDiceView> {
    using Targeter = IDiceTargeter;
    using Marker = IPlayerDiceSkillExecutor;
};

// S is the skill's data interface, T what it aims at.
template <class S, class T>
class PlayerSkillExecutor : public AbstractExecutor<S>, public virtual SkillTargetKind<T>::Marker {
  public:
    using Targeter = typename SkillTargetKind<T>::Targeter;

    plat::Inject<Targeter> targeter;
    plat::Inject<SkillChargedSignal> skillCharged;

    const plat::Ref<S>& Skill() const { return this->TypeExecutable(); }
    plat::Ref<IDiceView> Dice() const final { return dice; }
    bool Firing() const final { return firing; }
    const plat::Ref<T>& Target() const { return target; }
    const plat::Ref<plat::Promise<bool>>& ExecutePromise() const { return executePromise; }

    bool ClearArrowOnRelease() const override { return true; }
    bool SkipUnhighlight() const override { return false; }
    virtual bool AutomaticUncharge() const { return true; }

    void Cancel() override { executePromise->Resolve(false); }

    void Ready(const plat::Ref<IDiceView>& die) override {
        executePromise = plat::MakePromise<bool>();
        // However the firing ends, the executor stops following the finger.
        executePromise->Finally(this, [this] {
            firing = false;
            if (targeter) targeter->Remove(plat::Ref<ITouchCallback<T>>(this));
        });
        dice = die;
        targeter->Add(plat::Ref<ITouchCallback<T>>(this));
        DoInvoke(die, Skill());
    }

    plat::Ref<plat::Promise<bool>> Fire() final {
        firing = true;
        if (!ValidTarget(target)) {
            Cancel();
            return executePromise;
        }
        dice->SetState(DiceState::Skilling);
        if (AutomaticUncharge()) {
            SkillChargePayload uncharge;
            uncharge.dice = dice;
            uncharge.execute = true;
            uncharge.chargeTo = 0;
            uncharge.activate = true;
            uncharge.animate = false;
            skillCharged->Dispatch(uncharge);
        }
        dice->RotateToResult()->Then(this, [this] { CastAndExecute(); });
        return executePromise;
    }

    void Move(plat::Ref<T> value) override {
        if (!firing) target = std::move(value);
    }
    void Hold(plat::Ref<T> value, float) override {
        if (!firing) target = std::move(value);
    }

  protected:
    virtual void DoInvoke(const plat::Ref<IDiceView>&, const plat::Ref<S>&) {}
    virtual bool ValidTarget(const plat::Ref<T>& candidate) = 0;
    virtual void ExecuteSkill() = 0;
    virtual void AfterSkill() {
        dice->SetState(DiceState::Examined);
        executePromise->Resolve(true);
    }

    // The die's stage record, typed.
    template <class L>
    const L* GetLevel() const {
        return dynamic_cast<const L*>(dice ? dice->SkillLevel() : nullptr);
    }
    // Plays the effect on the object; an already resolved promise for none.
    static plat::Ref<plat::Promise<>> Play(const plat::Ref<IEffect>& effect, const GameObjectRef& sceneObject) {
        if (!effect) {
            return plat::ResolvedPromise();
        }
        return effect->Play(sceneObject)->Promise();
    }
    // Aims the source view (usually the die) at the object when the effect is a targeting effect.
    static void TargetAt(const plat::Ref<IEffect>& effect, IEffectView& source, const GameObjectRef& sceneObject) {
        if (plat::Cast<ITargetingEffect>(effect)) source.Target(sceneObject, nullptr);
    }
    // The same from a die, whose effect target sits on its own object, at an object on the HUD canvas. The effect
    // flies among the dice, so the aim goes through the screen: where the HUD camera shows the object, seen by the
    // dice camera on the dice plane. Without the cameras the object's own position is aimed at.
    static void TargetAtHud(const plat::Ref<IEffect>& effect, IDiceView& die, const GameObjectRef& hudObject,
                            const plat::Ref<ITargeting>& targeting) {
        if (!plat::Cast<ITargetingEffect>(effect)) return;
        plat::Ref<EffectTarget> aim = TargetOn(die.GameObject(), hudObject);
        if (!targeting || !targeting->HudCamera() || !targeting->DiceCamera()) return;
        if (const auto& plane = targeting->Planes().DicePlane())
            aim->TargetWithCameras(plat::Ref<kestrel::engine::ICamera>(targeting->HudCamera()),
                                   plat::Ref<kestrel::engine::ICamera>(targeting->DiceCamera()), *plane, false);
    }

    void CastAndExecute() {
        plat::Ref<IPlayerSkill> skill = plat::Cast<IPlayerSkill>(this->Executable());
        plat::Ref<Effect> cast = skill ? skill->CastEffect() : plat::Ref<Effect>();
        if (!cast) {
            ExecuteSkill();
            return;
        }
        plat::Ref<plat::Promise<>> played = cast->Play(plat::Ref<plat::GameObject>(&dice->GameObject()))->Promise();
        if (skill->TransientCastEffect()) {
            // The cast keeps playing; the skill does not wait for it.
            ExecuteSkill();
            return;
        }
        played->Then(this, [this] { ExecuteSkill(); });
    }

    plat::Ref<IDiceView> dice;
    plat::Ref<T> target;
    bool firing = false;
    plat::Ref<plat::Promise<bool>> executePromise = plat::MakePromise<bool>();
};

}  // namespace Harrowdel

// The dice rollers. A swipe that leaves the pressed die quickly and travels far enough rolls every die that may
// roll; each die's face is drawn before it leaves the tray, and its bounces turn it so that it lands on that face.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "framework/engine/audio_player.h"
#include "framework/engine/component.h"
#include "framework/engine/engine_services.h"
#include "framework/engine/target_framerate.h"
#include "game/dialogs/dialog_stack.h"
#include "game/dice/dice_properties.h"
#include "game/dice/dice_view.h"
#include "game/level/core/dice_result.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/grid_view.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/phase.h"
#include "game/level/core/swipe_roller.h"
#include "game/level/core/touch_targeting.h"
#include "platform/core/promise.h"
#include "platform/inject/inject.h"
#include "platform/inject/view.h"

namespace plat {
class Input;
}

namespace Harrowdel {

class DiceRollSettings;

// The gesture rules, the roll itself, the bounces and the end-of-roll report, shared by every roller.
class AbstractSwipeRoller : public plat::Object,
                            public virtual ISwipeRoller,
                            public Harrowdel::IOnTouchBegin<IDiceView>,
                            public Harrowdel::IOnTouchMove<IDiceView>,
                            public Harrowdel::IOnTouchEnd<IDiceView>,
                            public IOnBlocked<IDiceView> {
  public:
    static constexpr float kSwipeThreshold = 100.0f;
    static constexpr float kPressTimeThreshold = 0.2f;

    plat::Inject<kestrel::engine::ITime> time;
    plat::Inject<IDiceTargeter> diceTargeter;
    plat::InjectOptional<kestrel::performance::ITargetFramerate> TargetFramerate;
    plat::InjectOptional<DiceRollSettings> settings;
    plat::InjectOptional<kestrel::audio::IAudioPlayer> audioPlayer;

    // With a bounce, every die of every roll starts with that one object.
    explicit AbstractSwipeRoller(std::shared_ptr<Bounce> firstBounce = {}) : firstBounce_(std::move(firstBounce)) {}

    bool Rolling() const override { return !bounces_.empty(); }
    plat::Ref<plat::Promise<>> Roll(bool real) override;
    bool Is(const std::vector<DiceState>& states) const override;
    DiceViews Rollables() const override;
    bool RollBlocked() const override { return rollBlocked_; }
    void SetRollBlocked(bool blocked) override {
        rollBlocked_ = blocked;
        tempBlock_ = false;
    }
    std::shared_ptr<const IForceRoll> ForceRoll() const override { return forceRoll_; }
    void SetForceRoll(std::shared_ptr<const IForceRoll> forceRoll) override { forceRoll_ = std::move(forceRoll); }
    OnRollEvent& OnRoll() override { return onRoll_; }

    // The dice targeter's callbacks.
    void Press(plat::Ref<IDiceView> target) override;
    void Move(plat::Ref<IDiceView> target) override { DoTouchMove(target); }
    void Release(plat::Ref<IDiceView> target, float distance) override;
    void SetBlocked(bool blocked) override { SetRollBlocked(blocked); }

    virtual float SwipeThreshold() const;
    virtual float PressTimeThreshold() const;

  protected:
    // The level's dice; none for a roller without them.
    virtual const DiceViews* LevelDice() const = 0;
    virtual IResultForcer* Forcer() const { return nullptr; }
    virtual RollStartSignal* StartSignal() const { return nullptr; }
    virtual RollEndSignal* EndSignal() const { return nullptr; }

    virtual bool CanRoll() const { return true; }
    virtual void DoTouchBegin(plat::Ref<IDiceView> target);
    virtual void DoTouchMove(plat::Ref<IDiceView> target);
    virtual void DoTouchEnd(plat::Ref<IDiceView> target);
    virtual void OnRollComplete(const DiceViews& rolled);

    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Enabled() const { return enabled_; }
    void ForgetPressedDie() { interactionBeganDice_ = {}; }

  private:
    plat::Ref<plat::Promise<>> BounceTweens(plat::Ref<IDiceView> die, std::shared_ptr<Bounce> bounce);
    void Ready(const plat::Ref<IDiceView>& die, const plat::Ref<plat::Promise<>>& promise);

    std::shared_ptr<Bounce> firstBounce_;
    plat::Ref<IDiceView> interactionBeganDice_;
    std::shared_ptr<const IForceRoll> forceRoll_;
    OnRollEvent onRoll_;
    // The dice in the air, each with the first bounce of its chain.
    std::vector<std::pair<plat::Ref<IDiceView>, std::shared_ptr<Bounce>>> bounces_;
    bool real_ = false;
    bool rollBlocked_ = false;
    bool rolling_ = false;
    float pressTime_ = 0.0f;
    bool ignoreNextRoll_ = false;

  protected:
    bool tempBlock_ = false;

  private:
    bool enabled_ = true;
};

// The player's roller in a level: it listens to dice, tiles and HUD elements while the roll phase runs, and a press
// on a tile or a HUD element, or a dialog during the touch, keeps the touch from rolling.
class BatchSwipeRoller : public AbstractSwipeRoller,
                         public Harrowdel::IOnTouchBegin<ITileView>,
                         public Harrowdel::IOnTouchBegin<IHighlightable> {
  public:
    using AbstractSwipeRoller::Press;

    plat::Inject<LevelDiceViews> dice;
    plat::Inject<IGridTargeter> gridTargeter;
    plat::Inject<IHudTouchTargeter> hudTargeter;
    plat::Inject<IDialogStack> dialogs;
    plat::Inject<IResultForcer> resultForcer;
    plat::Inject<RollStartSignal> rollStartSignal;
    plat::Inject<RollEndSignal> rollEndSignal;
    plat::Listen<PhaseLifecycleSignal> phaseLifecycle{this, &BatchSwipeRoller::OnPhase};

    void PostConstruct();

    void Press(plat::Ref<ITileView> tile) override;
    void Press(plat::Ref<IHighlightable> element) override;
    void Release(plat::Ref<IDiceView> target, float distance) override;

    bool Active() const { return active_; }
    virtual void SetActive(bool active) { active_ = active; }
    // Listens as at the start of a roll phase: a roll phase waits for the player's roll.
    void AwaitRoll();
    virtual void OnPhase(plat::Ref<IPhase> phase, PhaseLifecycle lifecycle);

  protected:
    const DiceViews* LevelDice() const override { return dice.Get().get(); }
    IResultForcer* Forcer() const override { return resultForcer.Get().Peek(); }
    RollStartSignal* StartSignal() const override { return rollStartSignal.Get().Peek(); }
    RollEndSignal* EndSignal() const override { return rollEndSignal.Get().Peek(); }
    bool CanRoll() const override { return !dialogBlock_; }
    void DoTouchEnd(plat::Ref<IDiceView> target) override;
    // Whether this roller listens to the targeters now.
    void Listen(bool enabled);

  private:
    void OnDialog();

    bool dialogBlock_ = false;
    bool active_ = true;
};

// Rolls dice shown outside a level: always its own dice, whatever their states; any swipe off a die rolls them, and
// it reports to no level.
class MetaDiceRoller : public AbstractSwipeRoller {
  public:
    MetaDiceRoller(std::vector<plat::Ref<IDiceView>> dice, std::shared_ptr<Bounce> bounce = {});

    // Registers with the targeter for exactly its dice.
    void Register();
    DiceViews Rollables() const override { return rollDice_; }
    float SwipeThreshold() const override { return 0.0f; }
    float PressTimeThreshold() const override { return 0.0f; }

  protected:
    const DiceViews* LevelDice() const override { return nullptr; }

  private:
    DiceViews rollDice_;
};

// Rolls the level's dice when the space bar is released, during the roll phase only.
class KeyRoller : public kestrel::engine::EngineComponent {
  public:
    plat::Inject<ISwipeRoller> SwipeRoller;
    plat::Inject<IDiceTargeter> DiceTargeter;
    plat::Listen<PhaseLifecycleSignal> lifecycle{this, &KeyRoller::OnPhase};
    // The keys read; the host's when none is set.
    plat::Input* input = nullptr;

    void OnPhase(plat::Ref<IPhase> phase, PhaseLifecycle step);

  protected:
    void Update() override;

  private:
    bool pressed_ = false;
    bool rollPhase_ = false;
};

}  // namespace Harrowdel

// Auto play: a roller that plays the player's side of each turn (fires some charged skills at random targets,
// sometimes locks dice, and rolls), and the level's roller that hands the dice to it or to the player by the
// player's auto-play toggle.
#pragma once

#include <vector>

#include "framework/util/random.h"
#include "game/data/feature_records.h"
#include "game/level/board/dice/swipe_rollers.h"
#include "game/level/core/dice_examiner.h"
#include "game/level/core/dice_locker.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/player_skill.h"
#include "platform/tween/tween_engine.h"

namespace Harrowdel {

// Plays a turn as a chain of promises: wait until the dice are released, fire skills, perhaps
// lock, roll, end. turnActive_ covers the whole chain and stops a second turn from starting inside
// it.
class MonkeyRoller : public BatchSwipeRoller {
  public:
    plat::Inject<IDiceExaminer> diceExaminer;
    plat::Inject<IDiceLocker> diceLocker;
    plat::Inject<IGameRecorder> gameRecorder;
    // Without this feature a charged die's skill fires with a chance of 0.25.
    plat::InjectOptional<IAutoPlayFeature> autoPlayFeature;

    // Starts a turn now when active and none is under way; resolved when a turn ends while inactive.
    plat::Ref<plat::Promise<>> AutoPlay();
    bool TurnActive() const { return turnActive_; }
    void SetTurnActive(bool active) { turnActive_ = active; }
    const plat::Ref<plat::Promise<>>& AutoPlaying() const { return autoPlaying_; }
    int AutoPlayTurns() const { return autoPlayTurns_; }
    // This also picks the random stream, which is keyed by the count after it goes up: setting 4
    // makes the next turn draw from stream 5.
    void SetAutoPlayTurns(int turns) { autoPlayTurns_ = turns; }

    // Switching off cancels a turn still waiting out its delay, but one already under way plays to
    // its end.
    void SetActive(bool active) override;
    void OnPhase(plat::Ref<IPhase> phase, PhaseLifecycle lifecycle) override;

  protected:
    // Touches never roll: auto play rolls by itself.
    void DoTouchBegin(plat::Ref<IDiceView>) override {}
    void DoTouchMove(plat::Ref<IDiceView>) override {}
    void DoTouchEnd(plat::Ref<IDiceView>) override {}

  private:
    void AutoPlayTurn();
    void EndTurn();
    // The dice are chosen before the first skill fires, and each then waits for the one before it.
    // With none chosen the promise is already resolved.
    plat::Ref<plat::Promise<>> Skills();
    // Skill and charge are tested again, since an earlier skill in the chain may have changed the
    // die.
    plat::Ref<plat::Promise<>> ExecuteSkills(plat::Ref<IDiceView> die);
    // A dice skill gets a limited number of draws to hit another, uncharged die; if all miss,
    // nothing is aimed at.
    void AimAtRandomTarget(const plat::Ref<IDiceView>& die);
    void Lock();
    float SpecialActivationProb() const;

    plat::Tween delayedAutoPlay_;
    // The draws of the turn under way.
    kestrel::util::RandomSource turnDraws_;
    bool turnActive_ = false;
    // Pending from the start, so callers can chain on it before any turn; a new turn replaces it
    // only once it is resolved.
    plat::Ref<plat::Promise<>> autoPlaying_ = plat::MakePromise<>();
    int autoPlayTurns_ = 0;
};

// Passes rolls and touches to whichever of the two rollers autoRollEnabled_ selects, so that flag
// must not change in the middle of an auto-play turn.
class SwipeRollerWithAutoPlay : public plat::Object,
                                public ISwipeRollerWithAutoPlay,
                                public Harrowdel::IOnTouchBegin<IDiceView>,
                                public Harrowdel::IOnTouchMove<IDiceView>,
                                public Harrowdel::IOnTouchEnd<IDiceView>,
                                public IOnBlocked<IDiceView> {
  public:
    plat::Inject<BatchSwipeRoller> swipeRoller;
    plat::Inject<MonkeyRoller> monkeyRoller;
    plat::Listen<PhaseLifecycleSignal> lifecycle{this, &SwipeRollerWithAutoPlay::OnPhase};
    plat::Listen<RollStartSignal> rollStart{this, &SwipeRollerWithAutoPlay::OnRollStart};

    void PostConstruct();

    bool Rolling() const override { return Active().Rolling(); }
    plat::Ref<plat::Promise<>> Roll(bool real) override { return Active().Roll(real); }
    bool Is(const std::vector<DiceState>& states) const override { return Active().Is(states); }
    DiceViews Rollables() const override { return Active().Rollables(); }
    bool RollBlocked() const override { return Active().RollBlocked(); }
    void SetRollBlocked(bool blocked) override { Active().SetRollBlocked(blocked); }
    std::shared_ptr<const IForceRoll> ForceRoll() const override { return Active().ForceRoll(); }
    void SetForceRoll(std::shared_ptr<const IForceRoll> roll) override { Active().SetForceRoll(std::move(roll)); }
    OnRollEvent& OnRoll() override { return Active().OnRoll(); }
    int AutoPlayTurns() const override { return monkeyRoller->AutoPlayTurns(); }
    // Takes effect at once between turns. During a turn the hand-over waits for the turn's promise
    // and then uses the latest value asked for, so off and on again within one turn leaves auto
    // play enabled.
    void SetAutoPlayEnabled(bool enabled) override;
    bool AutoPlayEnabled() const { return autoRollEnabled_; }

    void Press(plat::Ref<IDiceView> target) override {
        if (target) Active().Press(target);
    }
    void Move(plat::Ref<IDiceView> target) override { Active().Move(target); }
    void Release(plat::Ref<IDiceView> target, float distance) override { Active().Release(target, distance); }
    void SetBlocked(bool blocked) override { Active().SetBlocked(blocked); }

    void OnPhase(plat::Ref<IPhase> phase, PhaseLifecycle lifecycle);
    void OnRollStart();

  private:
    BatchSwipeRoller& Active() const;
    void UpdateAutoPlayEnabledValue();

    bool autoRollEnabled_ = false;
    bool autoRollNewValue_ = false;
    // Tells a switch whether a roll is still owed, in which case the roller taking over must be
    // started or set listening.
    bool waitingForRoll_ = false;
};

}  // namespace Harrowdel

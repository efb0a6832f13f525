// Auto play takes the dice and gives them back: which roller rolls when the toggle changes before, during and
// between auto-played turns, and how many dice a locking turn locks.
#include <gtest/gtest.h>

#include "dice_fixture.h"
#include "game/level/board/dice/auto_play.h"
#include "game/level/board/game_recorder.h"
#include "platform/core/resolved_promise.h"

namespace Harrowdel::testing {
namespace {

// An examiner with nothing to examine: the dice of these tests carry no charged skill.
class IdleExaminer : public plat::Object, public IDiceExaminer {
  public:
    void OnTouchBegin(kestrel::touch::TouchInput) override {}
    void OnTouchMove(kestrel::touch::TouchInput) override {}
    void OnTouchEnd(kestrel::touch::TouchInput, float) override {}
    void Press(plat::Ref<IDiceView>) override {}
    void Move(plat::Ref<IDiceView>) override {}
    void Hold(plat::Ref<IDiceView>, float) override {}
    void Release(plat::Ref<IDiceView>, float) override {}
    void Update(float) override {}
    bool Blocked() const override { return false; }
    void SetBlocked(bool) override {}
    // This and the other promises here are already resolved, so a roller that waits for the
    // examiner is not held up.
    plat::Ref<plat::Promise<>> Examine(plat::Ref<IDiceView>) override { return plat::ResolvedPromise(); }
    plat::Ref<plat::Promise<>> Release() override { return plat::ResolvedPromise(); }
    plat::Ref<IPlayerSkillExecutor> SkillExecutor() const override { return {}; }
    plat::Ref<plat::Promise<>> WaitUntilReleased() const override { return plat::ResolvedPromise(); }
};

// Every lock succeeds and spends one of the level's locks.
class SpendingLocker : public plat::Object, public IDiceLocker {
  public:
    plat::Ref<IGameRecorder> recorder;
    int locked = 0;
    bool Blocked() const override { return false; }
    void SetBlocked(bool) override {}
    // A die that is locked already returns before anything is spent, so the count is of dice
    // locked and not of calls. Unlocking does nothing here, so dice stay locked until the test
    // sets them ready.
    void Lock(plat::Ref<IDiceView> die) override {
        if (die->Is(DiceState::Locked)) return;
        die->SetState(DiceState::Locked);
        recorder->UseLocks(1, false, true);
        ++locked;
    }
    void Unlock(plat::Ref<IDiceView>) override {}
    void ToggleLock(plat::Ref<IDiceView>) override {}
};

class AutoPlayTest : public DiceFixture {
  protected:
    void SetUp() override {
        DiceFixture::SetUp();
        MakeDice({"Critter", "Orc", "Cyclops", "Knight", "Wizard", "Yeti"});
        counter = plat::New<GameCounter>();
        counter->occupantDestroyedSignal.Set(plat::New<OccupantDestroyedSignal>());
        counter->rollEndSignal.Set(plat::New<RollEndSignal>());
        counter->damageSignal.Set(plat::New<DamageSignal>());
        // Called by hand because the counter is not made by the binder, and after its signals are
        // set, since it may need them from here on. The same goes for the recorder below.
        counter->PostConstruct();
        recorder = plat::New<GameRecorder>();
        // The same signal that Locks dispatches on, which is how a test changes the number of
        // locks left.
        recorder->levelReadySignal.Set(levelReady);
        recorder->diceLockedSignal.Set(plat::New<DiceLockedSignal>());
        recorder->targetSignal.Set(plat::New<TargetSignal>());
        recorder->counter.Set(plat::Ref<IGameCounter>(counter));
        recorder->dice.Set(dice);
        recorder->PostConstruct();
        locker->recorder = plat::Ref<IGameRecorder>(recorder);

        binder->Bind<DiceRollSettings>().ToValue(settings);
        binder->Bind<IDiceExaminer>().ToValue(plat::Ref<IDiceExaminer>(plat::New<IdleExaminer>()));
        binder->Bind<IDiceLocker>().ToValue(plat::Ref<IDiceLocker>(locker));
        // Handed out as made: the recorder is wired above and needs nothing more.
        binder->Bind<IGameRecorder>().ToProvider([this] { return plat::Ref<IGameRecorder>(recorder); });
        // Singletons, so the player's and the monkey's rollers fetched below are the ones the
        // combined roller works with; separate instances would tell the tests nothing about it.
        binder->Bind<BatchSwipeRoller>().ToSingleton();
        binder->Bind<MonkeyRoller>().ToSingleton();
        binder->Bind<SwipeRollerWithAutoPlay>().ToSingleton();
        roller = binder->GetInstance<SwipeRollerWithAutoPlay>();
        player = binder->GetInstance<BatchSwipeRoller>();
        monkey = binder->GetInstance<MonkeyRoller>();
        // The player's roller is listening for nothing, as after the phases before a turn.
        Phase(otherPhase, PhaseLifecycle::Start);
    }

    void Phase(const plat::Ref<IPhase>& phase, PhaseLifecycle step) {
        binder->GetInstance<PhaseLifecycleSignal>()->Dispatch(phase, step);
    }
    // Announces a level with this many locks left, which the recorder takes over. The maximum of 6
    // stays above the largest number tested, 5.
    void Locks(int locks) {
        auto level = plat::New<LevelMeta>();
        level->SetLocks(locks);
        level->SetMaxLocks(6);
        levelReady->Dispatch(level);
    }
    // A long quick swipe off the first free die, as the player makes it.
    void PlayerSwipe() {
        // The swipe goes straight to the player's roller, past the combined one, so it shows
        // whether that roller has really been given the awaited roll. The empty die in the last
        // move and in the release means the finger has left the dice.
        plat::Ref<IDiceView> die = (*dice)[1];
        player->Press(die);
        player->Move(die);
        player->Move({});
        player->Release({}, 300.0f);
    }
    bool Landed() {
        // Both conditions are needed: the dice change hands at the end of the turn, not merely
        // when nothing is rolling. False means the frames ran out first.
        return FramesUntil([&] { return !roller->Rolling() && !monkey->TurnActive(); });
    }
    void Ready() {
        // Also frees locked dice, so a test can start another turn with all of them.
        for (const auto& die : *dice) die->SetState(DiceState::Ready);
    }

    // The binder hands out this very object, so a test can still change a setting after the
    // rollers are made.
    plat::Ref<DiceRollSettings> settings = plat::New<DiceRollSettings>();
    plat::Ref<LevelReadySignal> levelReady = plat::New<LevelReadySignal>();
    plat::Ref<GameCounter> counter;
    plat::Ref<GameRecorder> recorder;
    plat::Ref<SpendingLocker> locker = plat::New<SpendingLocker>();
    // Qualified because the method Phase hides the type of that name inside this class.
    plat::Ref<IPhase> otherPhase = plat::New<Harrowdel::Phase>();
    plat::Ref<SwipeRollerWithAutoPlay> roller;
    plat::Ref<BatchSwipeRoller> player;
    plat::Ref<MonkeyRoller> monkey;
};

TEST_F(AutoPlayTest, SwitchedOnWhileTheRollIsAwaitedItRollsAtOnce) {
    Phase(rollPhase, PhaseLifecycle::Start);
    roller->SetAutoPlayEnabled(true);
    // No frame has passed yet: switching on during an awaited roll must start it within the call
    // itself, while a turn that begins with auto play already on waits first.
    EXPECT_EQ(rollStarts, 1);
    EXPECT_EQ(monkey->AutoPlayTurns(), 1);
    ASSERT_TRUE(Landed());
    EXPECT_TRUE(roller->AutoPlayEnabled());
    Ready();
    Phase(rollPhase, PhaseLifecycle::Start);
    EXPECT_EQ(rollStarts, 1) << "the turn waits its short delay";
    Frames(30);
    ASSERT_TRUE(Landed());
    EXPECT_EQ(rollStarts, 2) << "the next turn is auto-played as well";
}

TEST_F(AutoPlayTest, SwitchedOffBeforeItsTurnBeganThePlayerRollsInstead) {
    roller->SetAutoPlayEnabled(true);
    Phase(rollPhase, PhaseLifecycle::Start);
    // Within the short wait before the auto-played turn.
    roller->SetAutoPlayEnabled(false);
    // The same thirty frames in which the test above sees its second turn begin, so a turn that
    // was still scheduled would show up here.
    Frames(30);
    EXPECT_EQ(rollStarts, 0);
    EXPECT_EQ(monkey->AutoPlayTurns(), 0);
    PlayerSwipe();
    EXPECT_EQ(rollStarts, 1) << "nobody rolls the awaited roll";
}

TEST_F(AutoPlayTest, SwitchedOffDuringItsTurnTheTurnEndsBeforeThePlayerHasTheDice) {
    Phase(rollPhase, PhaseLifecycle::Start);
    roller->SetAutoPlayEnabled(true);
    // Makes sure the switch below comes in the middle of a turn; otherwise this would repeat the
    // test before it.
    ASSERT_TRUE(monkey->TurnActive());
    roller->SetAutoPlayEnabled(false);
    EXPECT_TRUE(roller->AutoPlayEnabled()) << "the dice change hands only when the turn ends";
    ASSERT_TRUE(Landed());
    // The request made during the turn takes effect when the turn ends, with no second call.
    EXPECT_FALSE(roller->AutoPlayEnabled());
    Ready();
    Phase(rollPhase, PhaseLifecycle::Start);
    Frames(30);
    EXPECT_EQ(rollStarts, 1) << "auto play played a turn after it was switched off";
    PlayerSwipe();
    EXPECT_EQ(rollStarts, 2);
}

TEST_F(AutoPlayTest, ALockingTurnLocksHalfTheLocksLeftRoundedUp) {
    // A chance of one makes every auto-played turn a locking turn, so the counts below do not
    // depend on luck.
    settings->autoLockChance = 1.0f;
    // Half rounded up is (n + 1) / 2 in whole numbers: 5 locks give 3, 4 give 2, and a single lock
    // is still used.
    const std::vector<std::pair<int, int>> cases{{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}};
    for (const auto& [locks, expected] : cases) {
        // Dice locked in the round before must be freed first, because the locker skips locked
        // dice and would count too few.
        Ready();
        locker->locked = 0;
        Locks(locks);
        Phase(rollPhase, PhaseLifecycle::Start);
        // Switched on after the phase has started, so the turn begins at once and its locks can be
        // counted on the next line without stepping a frame.
        roller->SetAutoPlayEnabled(true);
        EXPECT_EQ(locker->locked, expected) << locks << " locks left";
        ASSERT_TRUE(Landed());
        // Left on, auto play would meet the next phase with its short wait, and the count would be
        // read before any die was locked.
        roller->SetAutoPlayEnabled(false);
    }
}

}  // namespace
}  // namespace Harrowdel::testing

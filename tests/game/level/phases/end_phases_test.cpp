// The win and lose phases on a real board: a victory held back once, loot that holds the win, and a level that ends
// once per level start whatever the cycle does next.
#include <gtest/gtest.h>

#include "framework/core/coroutine_starter.h"
#include "game/data/level_values.h"
#include "game/level/core/level_end_dialogs.h"
#include "game/level/phases/end_phases.h"
#include "tests/game/dialogs/stub_dialog.h"
#include "tests/game/level/board/board_fixture.h"

namespace Harrowdel::testing {
namespace {

// Its flags are set by the tests and EndLevel only notes the result, so ending a level does not
// change what Victory and Failure answer. A second end can then be refused only by something
// outside this class.
class FakeLevelEnder : public plat::Object, public ILevelEnder {
  public:
    bool victory = false;
    bool failure = false;
    bool forceEnded = false;
    bool supportRevive = false;
    bool blockVictory = false;
    // One entry for each EndLevel call in order, true for a win; comparing the whole list also
    // catches an extra call.
    std::vector<bool> ends;

    bool End() override { return victory || failure; }
    bool Victory() override { return victory; }
    bool Failure() override { return failure; }
    bool SupportRevive() override { return supportRevive; }
    bool ForceEnded() override { return forceEnded; }
    bool CollectStatistics() override { return false; }
    plat::Ref<IMetaRecorder> MetaRecorder() override { return {}; }
    Harrowdel::Progression* Progression() override { return nullptr; }
    plat::Ref<LevelMeta> Level() override { return {}; }
    plat::Ref<IGameRecorder> GameRecorder() override { return {}; }
    plat::Ref<kestrel::sync::ISyncable<Harrowdel::Player>> Player() override { return {}; }
    bool CompletedFirstTime() override { return false; }
    void SetCompletedFirstTime(bool) override {}
    bool BlockVictory() override { return blockVictory; }
    void SetBlockVictory(bool value) override { blockVictory = value; }
    void EndLevel(bool win) override { ends.push_back(win); }
    // The conditional picks one of the two fields itself, not its value, so the assignment sets
    // victory or failure and leaves the other alone.
    void ForceEnd(bool win) override {
        forceEnded = true;
        (win ? victory : failure) = true;
    }
    void DispatchDialogSignal(bool, plat::Ref<IEpisode>, int) override {}
    bool UpdateQuests(bool) override { return false; }
};

// A revive offer whose close the test decides: a close action, or a failure to show at all.
class FakeReviveDialog : public StubDialog, public IReviveDialog {
  public:
    // Made along with the dialog and still pending when it opens, so the test can settle it later,
    // while the phase is waiting.
    CloseActionPromise answer = plat::MakePromise<std::string>();
    int opened = 0;

    CloseActionPromise DirectOpen() override {
        ++opened;
        return answer;
    }
    // Goes through DirectOpen so that either way of opening is counted and gives the same promise.
    CloseActionPromise OpenStandalone() override { return DirectOpen(); }
    bool IsRevived(const std::string& action) const override { return action == "revive"; }
};

// Both executors share one ender and one latch, which is how a win can shut out the lose phase
// that follows it.
class EndPhasesTest : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        ender = plat::New<FakeLevelEnder>();
        levelStart = plat::New<LevelStartSignal>();
        latch = plat::New<LevelEndLatch>();
        // The signal must be in place before PostConstruct, which is called by hand because no
        // binder builds the latch here.
        latch->levelStartSignal.Set(levelStart);
        latch->PostConstruct();
        win = plat::New<WinPhaseExecutor>();
        win->levelEnder.Set(plat::Ref<ILevelEnder>(ender));
        win->gridController.Set(model);
        win->latch.Set(latch);
        winPhase = plat::New<WinPhase>();
        win->SetExecutable(plat::Ref<IExecutable>(plat::Ref<IWinPhase>(winPhase)));
        lose = plat::New<LosePhaseExecutor>();
        lose->levelEnder.Set(plat::Ref<ILevelEnder>(ender));
        lose->gridController.Set(model);
        lose->latch.Set(latch);
        losePhase = plat::New<LosePhase>();
        lose->SetExecutable(plat::Ref<IExecutable>(plat::Ref<ILosePhase>(losePhase)));
        auto root = plat::GameObject::Create("Starter");
        starter = root->AddComponent<kestrel::context::CoroutineStarter>();
    }

    // An item that drops loot, standing on the front row.
    plat::Ref<ITileOccupantView> PlaceLootItem() {
        auto settings = plat::New<ItemSettings>();
        settings->loot = plat::New<OccupantLoot>();
        HasLoot drop;
        settings->loot->loots.list.push_back(drop);
        settings->cascadeRules = plat::New<CascadeRule>();
        plat::Ref<ITileOccupantView> item(MakeOccupant<ItemView>(1, 1, settings));
        controller->AddOccupant(Coordinate::Get(2, rows - 1), item);
        return item;
    }

    // Runs a phase to its end within 30 frames. A start that gives no task counts as finished,
    // hence the null checks. Callers ask Intercept first, since this does not.
    void Run(const plat::Ref<IPhaseExecutor>& executor) {
        auto task = starter->Start(executor->Start());
        for (int i = 0; i < 30 && task && task->IsRunning(); ++i) Frames(1);
        EXPECT_FALSE(task && task->IsRunning());
    }

    plat::Ref<FakeLevelEnder> ender;
    plat::Ref<LevelStartSignal> levelStart;
    plat::Ref<LevelEndLatch> latch;
    plat::Ref<WinPhaseExecutor> win;
    plat::Ref<WinPhase> winPhase;
    plat::Ref<LosePhaseExecutor> lose;
    plat::Ref<LosePhase> losePhase;
    plat::Ref<kestrel::context::CoroutineStarter> starter;
};

// Intercept is not a pure question: the refusal at the first check clears the block, so the same
// call made again succeeds.
TEST_F(EndPhasesTest, AHeldVictoryCostsOneCheckAndLootOnTheBoardHoldsTheWinUnlessForced) {
    EXPECT_FALSE(win->Intercept());
    ender->victory = true;
    ender->blockVictory = true;
    EXPECT_FALSE(win->Intercept());
    EXPECT_FALSE(ender->blockVictory);
    EXPECT_TRUE(win->Intercept());

    plat::Ref<ITileOccupantView> item = PlaceLootItem();
    EXPECT_FALSE(win->Intercept());
    ender->forceEnded = true;
    EXPECT_TRUE(win->Intercept());
    // Taken back so that the last check can pass only because the item is detached, not because
    // the end is forced.
    ender->forceEnded = false;
    // The item is not removed from the board; the change of state alone stops its loot from
    // holding the win.
    item->SetState(OccupantState::Detached);
    EXPECT_TRUE(win->Intercept());
}

// Victory and failure are both set, so after the win the lose phase has its reason to run and is
// refused only because the level is over.
TEST_F(EndPhasesTest, ALevelEndsOncePerLevelStart) {
    ender->victory = true;
    ender->failure = true;
    ASSERT_TRUE(win->Intercept());
    Run(plat::Ref<IPhaseExecutor>(win));
    ASSERT_EQ(ender->ends, std::vector<bool>{true});
    // The second win of the cycle and the lose phase find the level over.
    EXPECT_FALSE(win->Intercept());
    EXPECT_FALSE(lose->Intercept());

    // Opens the latch for a new level. The fake's list is not cleared by this, so the final check
    // sees the win and the loss together.
    levelStart->Dispatch();
    ender->victory = false;
    ASSERT_TRUE(lose->Intercept());
    Run(plat::Ref<IPhaseExecutor>(lose));
    EXPECT_EQ(ender->ends, (std::vector<bool>{true, false}));
    EXPECT_FALSE(lose->Intercept());
}

// The lose phase offers the revive and waits for its answer: a revive goes on playing, while a decline and an offer
// that fails to show at all both end the level as lost.
TEST_F(EndPhasesTest, AReviveOfferThatFailsCountsAsDeclined) {
    enum class Answer { Revive, Decline, Fail };
    struct Case {
        Answer answer;
        std::vector<bool> ends;
    };
    for (const Case& c : {Case{Answer::Revive, {}}, Case{Answer::Decline, {false}}, Case{Answer::Fail, {false}}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        // A declined offer ends the level and closes the latch, so without a new level start the
        // next case would be refused at Intercept.
        levelStart->Dispatch();
        ender->ends.clear();
        ender->failure = true;
        ender->supportRevive = true;
        // A promise settles only once, so each case needs a new dialog, which also starts its open
        // count at zero.
        auto dialog = plat::New<FakeReviveDialog>();
        lose->reviveDialog.Set(plat::Ref<IReviveDialog>(dialog));
        ASSERT_TRUE(lose->Intercept());
        // Run would not do here: it expects the phase to finish, while this one must stay open
        // until the answer is given below.
        auto task = starter->Start(lose->Start());
        Frames(2);
        ASSERT_EQ(dialog->opened, 1);
        if (c.answer == Answer::Revive) dialog->answer->Resolve("revive");
        if (c.answer == Answer::Decline) dialog->answer->Resolve("close");
        if (c.answer == Answer::Fail) dialog->answer->ReportFail(std::runtime_error("the dialog did not load"));
        for (int i = 0; i < 30 && task->IsRunning(); ++i) Frames(1);
        EXPECT_FALSE(task->IsRunning()) << "the lose phase still waits";
        // After a revive the list stays empty even though the failure flag is still set, so the
        // answer decides and not the flag.
        EXPECT_EQ(ender->ends, c.ends);
    }
}

}  // namespace
}  // namespace Harrowdel::testing

// The live-event dispatcher over a stand-in executor: the dialog opens only once the player record is there, and its
// answer completes the executor and is kept in the record as the message's read mark for that period.
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/dialogs/dialog_stack.h"
#include "game/timed/live_events/live_event_dialogs.h"

namespace {

using namespace Harrowdel;

// Counts the saves and writes nothing, so a test can tell whether the read mark was also handed on
// to be kept.
struct Record : kestrel::sync::Syncable<Player> {
    int saves = 0;
    void Save(kestrel::network::RetryPolicyPtr) override { ++saves; }
};

// Opens a dialog the test answers, and counts its completions.
struct Executor : plat::Object, ILiveEventExecutor {
    LiveEventPtr event;
    int period = 3;
    int opened = 0;
    int completed = 0;
    // One promise for the executor's whole life: OpenDialog hands out this same one on each call,
    // so a test settles it here to play the player's answer or a failure.
    plat::Ref<plat::Promise<std::string>> dialog = plat::MakePromise<std::string>();
    plat::Event<> onComplete;

    int Period() const override { return period; }
    DonePromise Start(int) override { return plat::MakePromise<>(); }
    // The promise returned is never settled. The caller in the first test still gets its answer,
    // so that answer does not wait for the completion to finish.
    DonePromise Complete() override {
        ++completed;
        return plat::MakePromise<>();
    }
    LiveEventPtr Event() const override { return event; }
    bool IsMessage() const override { return true; }
    bool Started() const override { return true; }
    bool Completed() const override { return completed > 0; }
    // Stays false even after an answer, so the tests look for the read mark in the player record
    // and not here.
    bool HasBeenRead() const override { return false; }
    bool IsEvent() const override { return false; }
    plat::Ref<plat::Promise<std::string>> OpenDialog() override {
        ++opened;
        return dialog;
    }
    plat::Event<>& OnComplete() override { return onComplete; }
};

// A concrete event dialog, so that the generic dialog, mediator, signal and command are all built.
struct FairDialog : EventDialog<Executor> {};
struct FairDialogMediator : EventDialogMediator<FairDialog, Executor> {};
struct FairDialogCommand : EventDialogCommand<FairDialog, Executor> {};
struct FairDialogSignal : EventDialogSignal<Executor> {};

class LiveEventDispatch : public ::testing::Test {
  protected:
    // The dispatcher gets its player promise still pending, so each test decides whether the
    // record arrives before or after the dispatch. The record needs its Player here because the
    // tests read Data() directly.
    LiveEventDispatch() {
        auto live = std::make_shared<LiveEvent>();
        live->id = "harvest-fair";
        executor->event = live;
        record->Initialize(std::make_shared<Player>());
        dispatcher->PlayerPromise.Set(playerPromise);
    }

    plat::Ref<Record> record = plat::New<Record>();
    plat::Ref<SyncablePlayerPromise> playerPromise = plat::MakePromise<plat::Ref<kestrel::sync::ISyncable<Player>>>();
    plat::Ref<Executor> executor = plat::New<Executor>();
    plat::Ref<LiveEventDispatcher> dispatcher = plat::New<LiveEventDispatcher>();
};

TEST_F(LiveEventDispatch, TheDialogWaitsForThePlayerAndItsAnswerCompletesTheEventAndIsKeptForItsPeriod) {
    std::string answer;
    dispatcher->Dispatch(plat::Ref<ILiveEventExecutor>(executor))->Then(dispatcher.Get(), [&](const std::string& a) {
        answer = a;
    });
    EXPECT_EQ(executor->opened, 0) << "no dialog before the record";
    // Resolving runs the waiting steps within this call, which is why the next line can expect the
    // dialog at once.
    playerPromise->Resolve(plat::Ref<kestrel::sync::ISyncable<Player>>(record));
    EXPECT_EQ(executor->opened, 1);
    EXPECT_EQ(executor->completed, 0) << "open until answered";
    EXPECT_FALSE(record->Data()->HasReadMessage("harvest-fair", 3));
    executor->dialog->Resolve("Visit");
    EXPECT_EQ(answer, "Visit");
    EXPECT_EQ(executor->completed, 1);
    EXPECT_TRUE(record->Data()->HasReadMessage("harvest-fair", 3));
    // The mark is kept by event id and period: 3 comes from the executor, so the same event in
    // period 4 still counts as unread.
    EXPECT_FALSE(record->Data()->HasReadMessage("harvest-fair", 4)) << "only the period shown";
    EXPECT_EQ(record->saves, 1);
}

TEST_F(LiveEventDispatch, ADialogThatFailsLeavesTheEventOpenAndUnread) {
    bool failed = false;
    // The record is there before the dispatch, the reverse of the test above, so the failure comes
    // from the dialog and not from a missing player.
    playerPromise->Resolve(plat::Ref<kestrel::sync::ISyncable<Player>>(record));
    dispatcher->Dispatch(plat::Ref<ILiveEventExecutor>(executor))->Fail(dispatcher.Get(), [&](const plat::Error&) {
        failed = true;
    });
    executor->dialog->ReportFail(plat::Error(std::runtime_error("closed by the scene")));
    EXPECT_TRUE(failed);
    EXPECT_EQ(executor->completed, 0);
    EXPECT_FALSE(record->Data()->HasReadMessage("harvest-fair", 3));
    EXPECT_EQ(record->saves, 0);
}

TEST_F(LiveEventDispatch, TheEventDialogSignalHandsOnTheExecutorAsItsOwnType) {
    auto signal = plat::New<FairDialogSignal>();
    plat::Ref<Executor> received;
    signal->AddListener(dispatcher.Get(),
                        [&](DialogOptions, plat::Ref<Executor> executorOfType) { received = executorOfType; });
    IEventDialogSignal& generic = *signal;
    // The call goes through the general interface, so the signal itself has to turn the executor
    // back into Executor before the listener can take it.
    generic.Dispatch(DialogOptions(), plat::Ref<ILiveEventExecutor>(executor));
    EXPECT_EQ(received.Get(), executor.Get());
    // Creating the mediator and the command makes the compiler instantiate both templates, so a
    // break in either shows up when this test is built.
    EXPECT_TRUE(plat::New<FairDialogMediator>());
    EXPECT_TRUE(plat::New<FairDialogCommand>());
}

}  // namespace

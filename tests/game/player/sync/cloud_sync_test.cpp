// Synced records through the cloud storage against the stand-in server: tags on the wire, writes queued behind the
// one in flight, a refused tag that is final, failed writes that come back, deferred saves gathered into one write.
#include <gtest/gtest.h>

#include "game/player/sync/json_document.h"
#include "platform/core/reflect.h"
#include "platform/doc/json.h"
#include "sync_fixture.h"

namespace Harrowdel::testing {

// The type's name serves as the record's name on the wire: the tests below expect Key() to be
// "Ledger" and count requests under "/v1/sync/Ledger". Renaming the type breaks those paths and
// the expected error text.
PLAT_RECORD(Ledger, gold, note);
PLAT_RECORD(Vault, coins);

namespace {

using sync::SyncException;
using sync::SyncState;

// Holds nothing; it exists only to be the owner that AddListener asks for.
struct Listener : plat::Object {};

// An error that is no SyncException gives UNKNOWN, so a comparison with the expected state fails
// with a readable mismatch instead of going through a null pointer.
SyncState StateOf(const plat::Error& error) {
    auto* sync = error.As<SyncException>();
    return sync ? sync->State() : SyncState::UNKNOWN;
}

class CloudSyncTest : public SyncFixture {
  protected:
    // The server's copy of the ledger, read by a second record.
    Ledger ServerCopy() {
        // A new record is used because one that already holds the current tag would be answered
        // NOT_MODIFIED and show its own data. Every call adds one request to the path's count, so
        // tests compare their request counts before calling this, or include the call in the
        // number.
        auto reader = NewSyncable<Ledger>();
        auto load = reader->Load(nullptr);
        Settle(load);
        // EXPECT rather than ASSERT, since a fatal assertion cannot leave a function that returns
        // a value. The result is read only once the promise is known to have resolved.
        EXPECT_TRUE(load->IsResolved() && std::get<0>(load->Result()));
        return *reader->Data();
    }
};

TEST_F(CloudSyncTest, ANewAccountLoadsNothingThenSavesWithoutAndThenWithItsTag) {
    auto ledger = NewSyncable<Ledger>();
    EXPECT_EQ(ledger->Key(), "Ledger");
    EXPECT_EQ(ledger->GetFileName(), (folder / "Ledger").string());
    // A value other than the default, so that the 0 expected after the load proves the data was
    // reset and not merely left alone.
    ledger->Data()->gold = 9;
    auto load = ledger->Load(nullptr);
    Settle(load);
    ASSERT_TRUE(load->IsResolved());
    // A missing record is a resolved load carrying false, not a failed one. Callers have to look
    // at the result to tell a new account from a loaded one.
    EXPECT_FALSE(std::get<0>(load->Result()));
    EXPECT_FALSE(ledger->IsLoaded());
    EXPECT_EQ(ledger->Data()->gold, 0) << "a missing record is a new default one";
    EXPECT_TRUE(ledger->ETag().empty());

    ledger->Data()->gold = 40;
    auto first = ledger->SaveNow(nullptr);
    Settle(first);
    ASSERT_TRUE(first->IsResolved()) << first->Failure().What();
    // Copied before the second save, which replaces the tag in the record; the inequality below
    // needs the old value.
    std::string tag = ledger->ETag();
    EXPECT_FALSE(tag.empty());
    EXPECT_TRUE(ledger->ETagFromLastSave());

    ledger->Data()->note = "second";
    auto second = ledger->SaveNow(nullptr);
    Settle(second);
    ASSERT_TRUE(second->IsResolved()) << "the second save carries the first one's tag";
    EXPECT_NE(ledger->ETag(), tag);

    Ledger copy = ServerCopy();
    EXPECT_EQ(copy.gold, 40);
    EXPECT_EQ(copy.note, "second");
    EXPECT_EQ(Faults().Requests("/v1/sync/Ledger"), 4) << "a load, two saves and the reading load";
}

TEST_F(CloudSyncTest, SavesDuringAWriteShareOneQueuedWriteWithTheDataAsItIsThen) {
    auto ledger = NewSyncable<Ledger>();
    ledger->Data()->gold = 1;
    // These three calls go straight to the storage, with no frame run in between, so the first
    // write is still in flight when the other two are asked for.
    auto first = storage->Save(plat::Ref<sync::ISyncableResult>(ledger), network::RetryPolicy::AlwaysIfExists());
    auto second = storage->Save(plat::Ref<sync::ISyncableResult>(ledger), network::RetryPolicy::AlwaysIfExists());
    auto third = storage->Save(plat::Ref<sync::ISyncableResult>(ledger), network::RetryPolicy::Once());
    // The second and third callers get the very same promise even though their retry policies
    // differ; only the first write has one of its own.
    EXPECT_EQ(second.Get(), third.Get());
    EXPECT_NE(first.Get(), second.Get());
    // Changed after all three calls but before the queued write goes out. The server ending up
    // with 3 shows that the queued write reads the record when it is sent, not when it was asked
    // for.
    ledger->Data()->gold = 3;
    Settle(third);
    ASSERT_TRUE(first->IsResolved());
    ASSERT_TRUE(third->IsResolved()) << third->Failure().What() << ": the queued write takes the first one's tag";
    // Three saves make two requests. This comes before ServerCopy(), whose load would make it
    // three.
    EXPECT_EQ(Faults().Requests("/v1/sync/Ledger"), 2);
    EXPECT_EQ(ServerCopy().gold, 3);
}

TEST_F(CloudSyncTest, AQueuedWriteRunsWithTheOldTagWhenTheOneInFlightFails) {
    auto ledger = NewSyncable<Ledger>();
    // Gives the record a tag to start from, so both writes below replace a stored copy.
    Settle(ledger->SaveNow(nullptr));
    std::string tag = ledger->ETag();
    // Only one request is made to fail: the write in flight takes the 500 and the queued one
    // reaches the server. The tag did not change with the failure, so the queued write is accepted
    // under it.
    Faults().FailRequests(500, 1, "/v1/sync/Ledger");
    auto failing = storage->Save(plat::Ref<sync::ISyncableResult>(ledger), network::RetryPolicy::AlwaysIfExists());
    auto queued = storage->Save(plat::Ref<sync::ISyncableResult>(ledger), network::RetryPolicy::AlwaysIfExists());
    Settle(queued);
    EXPECT_TRUE(failing->IsFailed());
    EXPECT_EQ(StateOf(failing->Failure()), SyncState::ERROR_UKNOWN);
    ASSERT_TRUE(queued->IsResolved()) << queued->Failure().What();
    EXPECT_NE(ledger->ETag(), tag);
}

TEST_F(CloudSyncTest, ARefusedTagIsFinalUnderThePoliciesThatRetryForEver) {
    auto owner = plat::New<Listener>();
    for (auto policy : {network::RetryPolicy::AlwaysIfExists(), network::RetryPolicy::Always()}) {
        auto ledger = NewSyncable<Ledger>();
        // The second pass meets the record left by the first, so the ledger loads before it saves
        // in order to hold the server's current tag.
        Settle(ledger->Load(nullptr));
        Settle(ledger->SaveNow(nullptr));
        auto other = NewSyncable<Ledger>();
        Settle(other->Load(nullptr));
        // The other record writes on top of the ledger's save and moves the server to a new tag.
        // From here on the ledger's tag is out of date.
        other->Data()->gold += 1;
        Settle(other->SaveNow(nullptr));
        // Read after all the preparing requests, so that the difference further down counts
        // nothing but the refused save.
        int before = Faults().Requests("/v1/sync/Ledger");
        std::string stale = ledger->ETag();

        std::vector<SyncState> reported;
        ledger->OnSaveError().AddListener(owner.Get(),
                                          [&](const plat::Error& error) { reported.push_back(StateOf(error)); });
        auto refused = ledger->SaveNow(policy);
        Settle(refused, 5.0);
        ASSERT_TRUE(refused->IsFailed()) << policy->ToString();
        EXPECT_EQ(StateOf(refused->Failure()), SyncState::ERROR_ETAG_MISMATCH);
        EXPECT_EQ(std::string(refused->Failure().What()),
                  "Error ERROR_ETAG_MISMATCH syncing Syncable<Ledger>: Got network error on sync.");
        EXPECT_EQ(Faults().Requests("/v1/sync/Ledger"), before + 1) << "sent once, not again with the same tag";
        // The refused save leaves the old tag in place. The ledger's earlier save had succeeded,
        // so the flag on the next line has to be cleared by the refusal, and no deferred write may
        // be left that would be refused in the same way.
        EXPECT_EQ(ledger->ETag(), stale);
        EXPECT_FALSE(ledger->ETagFromLastSave());
        EXPECT_FALSE(ledger->SavePending());
        EXPECT_EQ(reported, std::vector<SyncState>{SyncState::ERROR_ETAG_MISMATCH});
    }
}

// A failed write is the caller's to report: the record itself only warns of the ones it writes again, and never
// logs an error.
TEST_F(CloudSyncTest, AServerErrorOrTooManyRequestsMakeTheSavePendingAgainAndARefusedTokenRestarts) {
    struct Case {
        int status;
        SyncState state;
        bool pendingAgain;
        int restarts;
        plat::LogLevel logged;
    };
    std::vector<plat::LogLevel> levels;
    // Keeps only the record's own message about a failed save, so other log lines do not disturb
    // the comparison. The sink writes to a local vector and is therefore removed before the test
    // ends.
    int sink = plat::AddLogSink([&](const plat::LogRecord& record) {
        if (record.message.starts_with("[Syncable] Failed to save Ledger")) levels.push_back(record.level);
    });
    for (Case c : {Case{500, SyncState::ERROR_UKNOWN, true, 0, plat::LogLevel::Warning},
                   Case{429, SyncState::ERROR_UKNOWN, true, 0, plat::LogLevel::Warning},
                   Case{401, SyncState::ERROR_AUTHENTICATION, false, 1, plat::LogLevel::Debug}}) {
        SCOPED_TRACE(c.status);
        // The restart counter belongs to the fixture and lives through all three cases, so each
        // one starts it from 0.
        restart->refreshes = 0;
        levels.clear();
        auto ledger = NewSyncable<Ledger>();
        Settle(ledger->Load(nullptr));
        ledger->StartSyncable();
        // The status doubles as the data, so each case writes a different amount. After the 429
        // case the server must hold 429; the 500 left by the case before cannot pass for it.
        ledger->Data()->gold = c.status;
        Faults().FailRequests(c.status, 1, "/v1/sync/Ledger");
        auto write = ledger->SaveNow(nullptr);
        Settle(write);
        ASSERT_TRUE(write->IsFailed());
        EXPECT_EQ(StateOf(write->Failure()), c.state);
        // Read straight after the write settles, before the frames that would send the pending
        // save again.
        EXPECT_EQ(ledger->SavePending(), c.pendingAgain);
        EXPECT_EQ(restart->refreshes, c.restarts) << "a refused token goes the way of a new login";
        EXPECT_EQ(levels, std::vector<plat::LogLevel>{c.logged});
        // After a 401 nothing is pending and no second write is due; the rest applies only to 500
        // and 429.
        if (!c.pendingAgain) continue;
        // Half a second more than the ten seconds a deferred save may wait. The answer comes from
        // a server running in real time, hence the wait on the next line.
        RunFor(10.5);
        ASSERT_TRUE(Until([&] { return ledger->ETagFromLastSave(); }));
        EXPECT_FALSE(ledger->SavePending());
        EXPECT_EQ(ServerCopy().gold, c.status);
    }
    plat::RemoveLogSink(sink);
}

TEST_F(CloudSyncTest, ThreeDeferredSavesWithinTenSecondsBecomeOneWriteOfTheLastData) {
    auto ledger = NewSyncable<Ledger>();
    Settle(ledger->Load(nullptr));
    ledger->StartSyncable();
    int before = Faults().Requests("/v1/sync/Ledger");
    // Counted from StartSyncable, the saves fall at 1, 4 and 7 seconds and the last run ends at
    // 10.5, just past the ten-second pass. Longer pauses here would spread the saves over two
    // passes.
    RunFor(1.0);
    ledger->Data()->gold = 1;
    ledger->Save(network::RetryPolicy::Once());
    RunFor(3.0);
    ledger->Data()->gold = 2;
    ledger->Save(network::RetryPolicy::Always());
    RunFor(3.0);
    ledger->Data()->gold = 3;
    ledger->Save(nullptr);
    EXPECT_EQ(Faults().Requests("/v1/sync/Ledger"), before) << "nothing is written before the pass";
    RunFor(3.5);
    ASSERT_TRUE(Until([&] { return ledger->ETagFromLastSave(); }));
    // More than two further ten-second stretches with nothing pending: a save that was not cleared
    // by its write would show up as an extra request.
    RunFor(25.0, 0.5);
    EXPECT_EQ(Faults().Requests("/v1/sync/Ledger"), before + 1);
    EXPECT_EQ(ServerCopy().gold, 3);
}

TEST_F(CloudSyncTest, APendingSaveIsWrittenOnQuitAndHoldsTheExitWhileOnItsWay) {
    auto appState = plat::GameObject::Create("AppState")->AddComponent<kestrel::context::AppState>();
    auto ledger = NewSyncable<Ledger>();
    // Set before StartSyncable, so the record already has the app state when its routine starts.
    ledger->appState.Set(plat::Ref<kestrel::context::IAppState>(appState));
    Settle(ledger->Load(nullptr));
    ledger->StartSyncable();
    Frame();
    ledger->Data()->gold = 64;
    ledger->Save(nullptr);
    appState->OnQuit();
    // The write needs further frames to finish, so the exit is held meanwhile. The save no longer
    // counts as pending because it is already on its way.
    EXPECT_TRUE(engine->ExitHeld());
    EXPECT_FALSE(ledger->SavePending());
    ASSERT_TRUE(Until([&] { return !engine->ExitHeld(); }));
    EXPECT_EQ(ServerCopy().gold, 64);
}

TEST_F(CloudSyncTest, ASaveWhoseReplyIsLostIsTakenWhenItIsSentAgain) {
    auto ledger = NewSyncable<Ledger>();
    Settle(ledger->Load(nullptr));
    Settle(ledger->SaveNow(nullptr));
    Faults().SetHoldLimit(std::chrono::milliseconds(3000));
    // The server handles this write and only the answer goes missing, so the stored tag moves on
    // while the record still has the one before.
    Faults().LoseReplies(1, "/v1/sync/Ledger");
    ledger->Data()->gold = 77;
    int before = Faults().Requests("/v1/sync/Ledger");
    auto quick =
        std::make_shared<const network::RetryPolicy>("Quick", 1, network::RetryPolicy::Inf, 1, std::vector<int>{404});
    auto write = ledger->SaveNow(quick);
    Settle(write, 15.0);
    // The write took effect; sent again under the tag it had, it is known for the same write and not refused.
    ASSERT_TRUE(write->IsResolved());
    // One request whose reply was lost and one repeat. The load and the first save came before the
    // count was taken.
    EXPECT_EQ(Faults().Requests("/v1/sync/Ledger"), before + 2);
    EXPECT_EQ(ServerCopy().gold, 77);
    // A new record reads the tag the server holds now. If the ledger's tag differed, its next save
    // would be refused.
    auto check = NewSyncable<Ledger>();
    Settle(check->Load(nullptr));
    EXPECT_EQ(ledger->ETag(), check->ETag()) << "the repeated write reads the tag of the stored copy";
    EXPECT_FALSE(ledger->SavePending());
}

// A write that took effect lost its reply and was not sent again; the player played on. The next write carries more
// than the lost one under the tag before it. Refused, the game would load the server's copy and lose what was done
// meanwhile; so the unanswered write is sent again first, which the server knows for the one it stored, and the new
// one goes on top. When someone else has written the record since, the refusal stands.
TEST_F(CloudSyncTest, TheWriteAfterALostReplyKeepsWhatWasDoneMeanwhile) {
    for (bool writtenElsewhere : {false, true}) {
        SCOPED_TRACE(writtenElsewhere ? "written elsewhere meanwhile" : "nobody else wrote");
        auto ledger = NewSyncable<Ledger>();
        Settle(ledger->Load(nullptr));
        Settle(ledger->SaveNow(nullptr));
        Faults().SetHoldLimit(std::chrono::milliseconds(100));
        Faults().LoseReplies(1, "/v1/sync/Ledger");
        ledger->Data()->gold = 77;
        // Under Once the write is not repeated, so the record is left with a failed save and the
        // old tag although the server already stores 77.
        auto lost = ledger->SaveNow(network::RetryPolicy::Once());
        Settle(lost, 10.0);
        ASSERT_TRUE(lost->IsFailed());
        ASSERT_EQ(ServerCopy().gold, 77) << "the write took effect";
        if (writtenElsewhere) {
            auto other = NewSyncable<Ledger>();
            Settle(other->Load(nullptr));
            // The values 77, 5 and 90 stand for the lost write, the other writer and the next
            // write, so the final amount tells whose data the server kept.
            other->Data()->gold = 5;
            Settle(other->SaveNow(nullptr));
        }
        ledger->Data()->gold = 90;
        auto next = ledger->SaveNow(nullptr);
        Settle(next, 10.0);
        if (writtenElsewhere) {
            ASSERT_TRUE(next->IsFailed());
            EXPECT_EQ(StateOf(next->Failure()), SyncState::ERROR_ETAG_MISMATCH);
            // The other writer's 5 survives: sending the lost write again must not put 77 or 90
            // over it.
            EXPECT_EQ(ServerCopy().gold, 5);
            continue;
        }
        ASSERT_TRUE(next->IsResolved()) << next->Failure().What();
        EXPECT_EQ(ServerCopy().gold, 90);
        auto check = NewSyncable<Ledger>();
        Settle(check->Load(nullptr));
        EXPECT_EQ(ledger->ETag(), check->ETag());
        EXPECT_FALSE(ledger->SavePending());
    }
}

// A stored record answered whole but with nothing in the body is no record: the load fails, so nothing takes a blank
// record for the player's and writes it over the stored one.
TEST_F(CloudSyncTest, ALoadAnsweredWithAnEmptyBodyFailsAndKeepsTheStoredRecord) {
    auto ledger = NewSyncable<Ledger>();
    ledger->Data()->gold = 40;
    Settle(ledger->SaveNow(nullptr));
    plat::ExpectLoggedError unreadable("answered a body that cannot be read");
    // Just one reply is replaced. The reader's load takes it, and the later ServerCopy() gets the
    // stored record as it is.
    Faults().ReplaceReplies("", 1, "/v1/sync/Ledger");
    auto reader = NewSyncable<Ledger>();
    auto load = reader->Load(nullptr);
    Settle(load);
    ASSERT_TRUE(load->IsFailed());
    EXPECT_FALSE(reader->IsLoaded());
    EXPECT_EQ(ServerCopy().gold, 40);
}

TEST_F(CloudSyncTest, ATagThatTheServerStillHoldsLoadsAsNotModified) {
    auto ledger = NewSyncable<Ledger>();
    ledger->Data()->gold = 5;
    Settle(ledger->SaveNow(nullptr));
    std::string tag = ledger->ETag();
    // An unsaved change. If the load put the server's copy in the record, this would fall back to
    // 5.
    ledger->Data()->gold = 6;
    auto load = ledger->Load(nullptr);
    Settle(load);
    // Not modified arrives as a failed promise, so a caller has to check the state before treating
    // it as an error.
    ASSERT_TRUE(load->IsFailed());
    EXPECT_EQ(StateOf(load->Failure()), SyncState::NOT_MODIFIED);
    EXPECT_EQ(ledger->Data()->gold, 6);
    EXPECT_EQ(ledger->ETag(), tag);
}

}  // namespace
}  // namespace Harrowdel::testing

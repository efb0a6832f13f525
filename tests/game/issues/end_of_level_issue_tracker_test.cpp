/*
 * Checks the short trail of level events that is saved as one line of text when a level seems
 * stuck at its end. Entries gather in the tracker, StartLogTimer starts a 5 second countdown, and
 * when it runs out the trail goes to the device data; ForceWriteLog writes it without waiting. A
 * written trail is closed for good, while Dispose drops an unwritten one and StartStage then opens
 * a fresh one. Later entries can restart a running countdown, so the order of calls decides when
 * the line appears.
 */
#include "game/issues/end_of_level_issue_tracker.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "platform/device/data_directory.h"
#include "tests/support/fake_meta_recorder.h"

namespace Harrowdel::Debugging {
namespace {

// A tracker over the real countdown service and device data, in a data folder of its own.
struct TrackerTest : ::testing::Test {
    // The process id keeps test programs that run side by side out of each other's folder.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("harrowdel_issue_tracker_" + std::to_string(::getpid()));
    plat::Ref<kestrel::util::CountdownService> countdowns = plat::New<kestrel::util::CountdownService>();
    plat::Ref<LocalDeviceData> device;
    plat::Ref<Harrowdel::testing::FakeMetaRecorder> recorder = plat::New<Harrowdel::testing::FakeMetaRecorder>();

    void SetUp() override {
        std::filesystem::remove_all(folder);
        // Set before the device data is built, so that it works in the emptied folder and no log
        // of an earlier run is counted.
        plat::SetDataDirectory(folder);
        device = plat::New<LocalDeviceData>();
        device->PostConstruct();
        // These counters are static and outlive a test, so each test sets them anew. Three
        // different values show their order in the "(1,2,3)" that ends a line.
        EndOfLevelIssueTracker::SplashContextVisits = 1;
        EndOfLevelIssueTracker::MetaContextVisits = 2;
        EndOfLevelIssueTracker::LevelContextVisits = 3;
    }
    void TearDown() override {
        // The data directory is a setting of the whole process and would otherwise still name the
        // folder deleted next.
        plat::SetDataDirectory({});
        std::filesystem::remove_all(folder);
    }
    // Trackers made in one test share the countdowns and the device data, so their lines add up in
    // the same log.
    plat::Ref<EndOfLevelIssueTracker> Make() { return plat::New<EndOfLevelIssueTracker>(countdowns, device, recorder); }
    std::vector<std::string> Logs() {
        std::vector<std::string> logs;
        device->GetEndOfLevelIssueLogs(logs);
        return logs;
    }
    // Frames of 50 ms.
    void Run(float seconds) {
        // Rounded, not cut: 4.9 x 20 may come out just under 98 in single precision, and a cut
        // would lose a frame.
        int frames = static_cast<int>(std::lround(seconds * 20.0f));
        for (int i = 0; i < frames; ++i) countdowns->Update(0.05f);
    }
};

TEST_F(TrackerTest, EntriesAreCutAndWrittenAsOneLineAfterTheCountdown) {
    auto tracker = Make();
    // The detail is cut to four characters, "FireballDie" to "Fire" and below "gob1234" to "gob1";
    // the action's own word, "skill", stays whole.
    tracker->RecordAction(EndOfLevelIssueAction::UseSkill, "FireballDie");
    tracker->RecordEvent(EndOfLevelIssueEvent::OccupantDestroyed, "gob1234", "12");
    // A null action is written as "#" and a null detail is left out, hence "A/#/x" for three
    // arguments.
    tracker->RecordAction(nullptr, nullptr, "x");
    tracker->RecordWinPhase(EndOfLevelIssueWinPhase::StartWinPhase);
    tracker->RecordWinPhase(EndOfLevelIssueWinPhase::LevelEnderDelegateEnd, std::string("LevelEnder"));
    // Error text is not cut, and its "/" and "|" go into the line as they are.
    tracker->RecordError("getqp[3|?>4]", std::runtime_error("quest not ready"));
    Run(10);
    EXPECT_TRUE(Logs().empty()) << "entries alone start no countdown";

    tracker->StartLogTimer();
    // This entry comes with all 5 s left. The line still appears between 4.9 and 5.2 s, so the
    // restart does not stretch the wait past five.
    tracker->RecordWinPhase(EndOfLevelIssueWinPhase::CallEndLevel);
    Run(4.9f);
    EXPECT_TRUE(Logs().empty());
    Run(0.3f);
    ASSERT_EQ(Logs().size(), 1u);
    EXPECT_EQ(Logs()[0],
              "#/#=A/skill/Fire=E/kill/gob1/12=A/#/x=P/1=P/n3Leve=Err{getqp[3|?>4]/quest not ready}=P/2 (1,2,3) ()");

    // Once written nothing more is recorded or written.
    tracker->RecordWinPhase(EndOfLevelIssueWinPhase::DispatchLevelEndSignal);
    tracker->ForceWriteLog();
    EXPECT_EQ(Logs().size(), 1u);
}

TEST_F(TrackerTest, TheLevelLineStaysWhileTheOldestEntriesGo) {
    // The level type is cut to six characters, "Tournament" to "Tourna".
    recorder->selection = Harrowdel::SelectedLevel{{}, {}, LevelType::Tournament};
    auto tracker = Make();
    for (int i = 0; i < 25; ++i) tracker->RecordAction("roll", std::to_string(i).c_str());
    // The level line takes one of the 20 places, which leaves 19 for the rolls: of 0 to 24 the
    // last 19 are 6 to 24.
    ASSERT_EQ(tracker->Entries().size(), 20u);
    EXPECT_EQ(tracker->Entries()[0], "Tourna/#");
    EXPECT_EQ(tracker->Entries()[1], "=A/roll/6");
    EXPECT_EQ(tracker->Entries()[19], "=A/roll/24");
    tracker->ForceWriteLog();
    EXPECT_EQ(Logs().size(), 1u);
}

TEST_F(TrackerTest, AnEntryRestartsTheCountdownFromTheRoundedRemainingTime) {
    struct Case {
        float elapsed;  // of the 5 seconds, when the entry comes
        float rewrite;  // the restarted countdown
    };
    // 2.6 s left: 4 s; 2.5 s left: 3 s (the half rounds to the even 2); 3.6 s left: 5 s; 0.4 s left: 1 s.
    for (Case c : {Case{2.4f, 4}, Case{2.5f, 3}, Case{1.4f, 5}, Case{4.6f, 1}}) {
        // Cleared for each case so that one line means this case wrote it; the tracker is new as
        // well, since a written one records nothing more.
        device->ClearEndOfLevelIssueLogs();
        auto tracker = Make();
        tracker->StartLogTimer();
        Run(c.elapsed);
        tracker->RecordAction("roll");
        // Checked 0.1 s on either side of the expected end, two frames each way, which tells a 3 s
        // restart from a 4 s one.
        Run(c.rewrite - 0.1f);
        EXPECT_TRUE(Logs().empty()) << c.elapsed;
        Run(0.2f);
        EXPECT_EQ(Logs().size(), 1u) << c.elapsed;
    }
}

TEST_F(TrackerTest, DisposeThrowsTheTrailAwayAndALeftSceneWritesNothing) {
    auto tracker = Make();
    tracker->StartLogTimer();
    tracker->Dispose();
    // What the board still does under the shown dialog neither restarts the countdown nor is kept.
    tracker->RecordAction(EndOfLevelIssueAction::EndRoll);
    Run(6);
    EXPECT_TRUE(Logs().empty());
    EXPECT_TRUE(tracker->Entries().empty());
    EXPECT_FALSE(tracker->Logged());

    auto left = Make();
    left->StartLogTimer();
    // A scene change drops the running countdown, so the 6 s that follow pass its end without a
    // line.
    countdowns->OnSceneChanging();
    Run(6);
    EXPECT_TRUE(Logs().empty());

    auto forced = Make();
    forced->RecordOpenDialog(true, false, true);
    forced->ForceWriteLog();
    ASSERT_EQ(Logs().size(), 1u);
    // The log holds this line alone, so neither tracker above wrote anything.
    EXPECT_EQ(Logs()[0], "#/#=A/menu (1,2,3) ()");
}

// The win dialog between two stages drops the first stage's trail; the next stage records and writes its own,
// while a level whose trail was already written writes no second line.
TEST_F(TrackerTest, TheNextStageStartsAFreshTrail) {
    auto tracker = Make();
    tracker->RecordAction(EndOfLevelIssueAction::EndRoll);
    tracker->StartLogTimer();
    tracker->Dispose();
    // The trail is open again but holds only the level line: the first stage's roll is gone.
    tracker->StartStage();
    ASSERT_EQ(tracker->Entries().size(), 1u);
    EXPECT_EQ(tracker->Entries()[0], "#/#");
    Run(6);
    EXPECT_TRUE(Logs().empty()) << "the dropped countdown does not come back with the stage";
    tracker->RecordAction(EndOfLevelIssueAction::UseSkill, "Ice");
    tracker->StartLogTimer();
    Run(5.2f);
    ASSERT_EQ(Logs().size(), 1u);
    EXPECT_EQ(Logs()[0], "#/#=A/skill/Ice (1,2,3) ()");

    // The trail was written above, so a new stage does not reopen it and even a forced write adds
    // nothing.
    tracker->StartStage();
    tracker->RecordAction(EndOfLevelIssueAction::EndRoll);
    tracker->ForceWriteLog();
    EXPECT_EQ(Logs().size(), 1u);
}

TEST_F(TrackerTest, TheLevelSceneBindingMakesOneTrackerWithItsLevelLine) {
    recorder->selection = Harrowdel::SelectedLevel{{}, {}, LevelType::DailyEvent};
    auto binder = plat::New<plat::InjectionBinder>();
    binder->Bind<kestrel::util::ICountdownService>().ToValue(countdowns);
    binder->Bind<ILocalDeviceData>().ToValue(device);
    binder->Bind<IMetaRecorder>().ToValue(recorder);
    // The tracker is built from the three services bound above, so they must be bound before the
    // first GetInstance.
    binder->Bind<IEndOfLevelIssueTracker>().To<EndOfLevelIssueTracker>().ToSingleton();
    auto tracker = binder->GetInstance<IEndOfLevelIssueTracker>();
    EXPECT_EQ(tracker, binder->GetInstance<IEndOfLevelIssueTracker>());
    tracker->ForceWriteLog();
    ASSERT_EQ(Logs().size(), 1u);
    EXPECT_EQ(Logs()[0], "DailyE/# (1,2,3) ()");
}

}  // namespace
}  // namespace Harrowdel::Debugging

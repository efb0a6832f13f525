// The analytics step on the player record: retention days, the daily segment check and the end-of-level issue
// lines, with server time set by hand and the "never" dates of a new record in year 1.
#include <gtest/gtest.h>

#include "framework/engine/engine_services.h"
#include "framework/engine/level_loader.h"
#include "game/app/meta/service_startup_events.h"
#include "platform/device/data_directory.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace Harrowdel {
namespace {

using plat::DateTime;

constexpr std::int64_t kHour = DateTime::TicksPerSecond * 3600;
constexpr std::int64_t kDay = DateTime::TicksPerDay;
// Ticks count from year 1, so the days up to the Unix epoch are added before the 20,000 days after
// it. The result is a fixed midnight in UTC.
const DateTime kNow{DateTime::UnixEpochDays * kDay + 20'000 * kDay, DateTime::Kind::Utc};

DateTime Ago(std::int64_t ticks) {
    return {kNow.ticks - ticks, DateTime::Kind::Utc};
}

class AnalyticsStartupTest : public testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's data.
        dataDir = std::filesystem::temp_directory_path() / ("harrowdel-analytics-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        // Must come before LocalDeviceData is set up below, so that its storage lands in the
        // test's own directory.
        plat::SetDataDirectory(dataDir);
        // The engine clock stands at zero; the dates the step works with come from the server time
        // set below.
        engine = std::make_unique<plat::Engine>(plat::EngineOptions{[] { return 0.0; }});
        starter = plat::GameObject::Create("Meta")->AddComponent<kestrel::context::CoroutineStarter>();
        auto time = plat::New<kestrel::network::ServerTime>(plat::New<kestrel::engine::EngineTime>());
        time->SetSynchTime(kNow);
        step = plat::New<AnalyticsStartup>();
        step->ServerTime.Set(time);
        step->Analytics.Set(plat::New<RunewardEngineAnalytics>(
            plat::New<kestrel::engine::EngineLevelLoader>(plat::New<kestrel::engine::ChangingSceneSignal>())));
        step->MetaSettings.Set(plat::New<MetaSettingsFeature>());
        local = plat::New<LocalDeviceData>();
        // The object is made by hand and not by an injector, so its PostConstruct has to be called
        // here.
        local->PostConstruct();
        step->LocalDeviceData.Set(local);
        record = std::make_shared<Player>();
        synced = plat::New<kestrel::sync::Syncable<Player>>();
        synced->Initialize(record);
        step->Player.Set(synced);
    }
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(dataDir);
    }
    // Can be called several times in one test, because the same step object is started again on
    // the same record. The assertion requires the routine to have finished by the time Start
    // returns.
    void Run() {
        starter->Start(step->StartRoutine());
        ASSERT_FALSE(step->Running()) << "one step, no waits";
    }

    std::filesystem::path dataDir;
    std::unique_ptr<plat::Engine> engine;
    plat::Ref<kestrel::context::CoroutineStarter> starter;
    plat::Ref<AnalyticsStartup> step;
    plat::Ref<LocalDeviceData> local;
    std::shared_ptr<Player> record;
    plat::Ref<kestrel::sync::Syncable<Player>> synced;
};

TEST_F(AnalyticsStartupTest, RetentionDaysCountWholeDaysSinceTheLastActivity) {
    struct Case {
        const char* what;
        DateTime lastActivity;
        int level, experience, retentionDay;
        int wantDay;
        bool activityMoves;
    };
    // Whole days are added to the stored retention day: 53 hours make 2 days, so 3 becomes 5.
    // After 23 hours the activity date also stays put; moving it would lose those hours, and a
    // player returning every 23 hours would never gain a day. Without a date, level 1 with no
    // experience counts as new, and level 2 gives -1.
    const Case cases[] = {
        {"a new player starts at day 0", DateTime{}, 1, 0, 0, 0, true},
        {"an old record without a date is not tracked", DateTime{}, 2, 0, 0, -1, true},
        {"two days and five hours add two", Ago(2 * kDay + 5 * kHour), 3, 10, 3, 5, true},
        {"23 hours add nothing", Ago(23 * kHour), 3, 10, 3, 3, false},
    };
    for (const Case& c : cases) {
        // The record is shared by all the rows, so every field the step reads for retention is set
        // again before each run.
        record->lastActivity = c.lastActivity;
        record->playerLevel = c.level;
        record->experience = c.experience;
        record->lastRetentionDay = c.retentionDay;
        Run();
        EXPECT_EQ(record->lastRetentionDay, c.wantDay) << c.what;
        EXPECT_EQ(record->lastActivity.ticks == kNow.ticks, c.activityMoves) << c.what;
    }
}

TEST_F(AnalyticsStartupTest, SegmentsAreCheckedOnceADayAndAYearOneDateIsLongAgo) {
    record->lastSegmentCheck = DateTime{};  // a new record's "never"
    Run();
    EXPECT_EQ(record->lastSegmentCheck.ticks, kNow.ticks);
    record->lastSegmentCheck = Ago(23 * kHour);
    Run();
    EXPECT_EQ(record->lastSegmentCheck.ticks, Ago(23 * kHour).ticks);
    // Exactly 24 hours is enough for a new check, while the 23 hours above left the date
    // untouched.
    record->lastSegmentCheck = Ago(24 * kHour);
    Run();
    EXPECT_EQ(record->lastSegmentCheck.ticks, kNow.ticks);
    // A date in year 1 must give a large, finite number of days, so that "never" passes the
    // once-a-day test without a special case.
    EXPECT_GT(DaysBetween(DateTime{}, kNow), 700'000.0);
}

TEST_F(AnalyticsStartupTest, EndOfLevelLinesJoinTheRecordKeepingTheNewestFive) {
    // Four lines are stored and two arrive from the device, making six, so the oldest, "a", is
    // dropped.
    record->levelEndIssuesLogs = std::vector<std::string>{"a", "b", "c", "d"};
    local->RecordEndOfLevelIssueLog("e");
    local->RecordEndOfLevelIssueLog("f");
    // Without a sync service the immediate save fails: the step is logged and skipped, and the local lines stay
    // for the next start.
    plat::ExpectLoggedError saveFails("AnalyticsStartup failed");
    Run();
    // The lines reach the record before the save is tried, so they are present even though the
    // step then fails.
    EXPECT_EQ(record->levelEndIssuesLogs, (std::vector<std::string>{"b", "c", "d", "e", "f"}));
    std::vector<std::string> kept;
    local->GetEndOfLevelIssueLogs(kept);
    EXPECT_EQ(kept, (std::vector<std::string>{"e", "f"}));
    EXPECT_EQ(saveFails.Seen(), 1);
}

}  // namespace
}  // namespace Harrowdel

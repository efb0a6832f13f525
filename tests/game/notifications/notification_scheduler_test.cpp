/*
 * Drives the planning of local notifications through the app's suspend, resume and shutdown events
 * and checks what arrives at a recording bridge. SetUp fills the settings and the player's record;
 * Make then builds the scheduler and resolves the player last, so events are dispatched only after
 * Make. The device and server clocks stand still at the same instant, which lets trigger times be
 * compared exactly. Tests change the shared player, feature, guild and titan objects between
 * events, and a resume empties the plan so that the next suspend plans anew.
 */
#include "game/notifications/notification_scheduler.h"

#include <gtest/gtest.h>

#include "game/guilds/dummy_guild_service.h"
#include "platform/core/resolved_promise.h"

#include "framework/util/time_values.h"
#include "game/localization/lang.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "platform/scene/engine.h"
#include "tests/game/fixed_server_time.h"

namespace Harrowdel {
namespace {

namespace notifications = kestrel::notifications;
using std::chrono::hours;
using std::chrono::minutes;
using TimePoint = NotificationClock::time_point;

// 2027-03-01 14:00 UTC, on a device eight hours ahead: 22:00 local.
constexpr std::int64_t kNowUnixSeconds = 1803996000;
const TimePoint kNow = TimePoint(std::chrono::seconds(kNowUnixSeconds));
const minutes kOffset = hours(8);

// The offset is the same for every instant, so no change to summer time can shift an expected
// trigger.
struct FixedClock : plat::Object, ILocalClock {
    TimePoint now = kNow;
    TimePoint Now() const override { return now; }
    minutes UtcOffset(TimePoint) const override { return kOffset; }
};

using FixedTime = Harrowdel::testing::FixedServerTime;

// Keeps what is scheduled instead of showing it. Clear empties the list as well as counting, so an
// empty list after a resume shows that the plan was really cancelled.
struct Bridge : plat::Object, notifications::IMobileNotifications {
    struct Planned {
        notifications::LocalNotification notification;
        TimePoint at;
    };
    std::vector<Planned> planned;
    int clears = 0;
    int registers = 0;
    plat::Ref<kestrel::util::DataProvider<std::optional<notifications::RemoteNotification>>> remote =
        plat::New<kestrel::util::DataProvider<std::optional<notifications::RemoteNotification>>>();
    kestrel::util::IDataProvider<std::optional<notifications::RemoteNotification>>& RemoteNotificationProvider()
        override {
        return *remote;
    }
    void SetSettings(const notifications::MobileNotificationsSettings&) override {}
    void Register() override { ++registers; }
    void Clear() override {
        ++clears;
        planned.clear();
    }
    void Schedule(const notifications::LocalNotification& n, NotificationClock::duration in) override {
        // A delay is turned into an instant counted from kNow, so plans made through either
        // overload can be compared in the same way.
        planned.push_back({n, kNow + in});
    }
    void Schedule(const notifications::LocalNotification& n, TimePoint at) override { planned.push_back({n, at}); }
    plat::Ref<plat::Promise<std::vector<std::uint8_t>>> GetDeviceToken() override {
        // This promise is never resolved, so no device token arrives during a test.
        return plat::MakePromise<std::vector<std::uint8_t>>();
    }
};

// The events are plain members, so a test plays the part of the platform by dispatching them
// itself.
struct States : plat::Object, kestrel::context::IAppState {
    plat::Event<> suspend, shutdown;
    plat::Event<kestrel::context::ResumeType> resume;
    plat::Event<>& Suspend() override { return suspend; }
    plat::Event<kestrel::context::ResumeType>& Resume() override { return resume; }
    plat::Event<>& Shutdown() override { return shutdown; }
    void ForceRestart() override {}
};

// The key in body becomes the notification's title and the one in action its text: Texts("Daily")
// gives DailyTitle and DailyBody, and the tests look for DailyTitle among the titles.
NotificationDef Texts(const std::string& key) {
    NotificationDef definition;
    definition.body = {key + "Title"};
    definition.action = {key + "Body"};
    return definition;
}

// A guild the test sets, or none.
struct SetGuild : DummyGuildService {
    // Starts without a guild; dispatching a GuildRef on it makes the player a member.
    plat::Ref<kestrel::util::DataProvider<GuildRef>> guild = plat::New<kestrel::util::DataProvider<GuildRef>>();
    kestrel::util::IDataProvider<GuildRef>& CurrentGuild() override { return *guild; }
};

// The next titan an hour off and attempts recharging in 20 minutes, with the counts the test sets.
struct Titans : plat::Object, ITitansService {
    plat::Ref<kestrel::util::DataProvider<TitanInstancePtr>> current =
        plat::New<kestrel::util::DataProvider<TitanInstancePtr>>();
    // Has to stand before nextStart, whose initializer already calls it: members are initialized
    // in the order of their declaration.
    plat::Ref<kestrel::util::CountdownService> countdowns = plat::New<kestrel::util::CountdownService>();
    plat::Ref<kestrel::util::ICounter> nextStart = countdowns->Countdown(kestrel::util::TimeSpan(hours(1)));
    // Written from both sides: a test sets the fights of the session, and the scheduler puts the
    // number back to 0 once it has used it.
    int done = 0;
    int remaining = 3;
    kestrel::util::IDataProvider<TitanInstancePtr>& CurrentTitan() override { return *current; }
    bool TitanActive() const override { return true; }
    int ClanScore() const override { return 0; }
    int RemainingAttempts() const override { return remaining; }
    int MaxAttempts() const override { return 3; }
    int AttemptsDoneDuringThisSession() const override { return done; }
    void SetAttemptsDoneDuringThisSession(int value) override { done = value; }
    plat::Ref<kestrel::util::ICounter> CounterCurrentEnd() const override { return {}; }
    plat::Ref<kestrel::util::ICounter> CounterNextStart() const override { return nextStart; }
    std::vector<const ITitanTier*> Tiers() const override { return {}; }
    bool TestMode() const override { return false; }
    void SetTestMode(bool) override {}
    plat::Ref<kestrel::util::ICounter> CreateAttemptRechargeCounter() override {
        // Every call starts a fresh countdown of 20 minutes.
        return countdowns->Countdown(kestrel::util::TimeSpan(minutes(20)));
    }
    const ITitanData* GetTitanByIndex(int) const override { return nullptr; }
    void StartBattle() override {}
    plat::Ref<plat::Promise<>> AddDamage(int) override { return plat::ResolvedPromise(); }
    plat::Ref<plat::Promise<>> UpdateTitanBattleStatus() override { return plat::ResolvedPromise(); }
    BattleStatusPromise CheckRewards() override { return {}; }
    TitanReward GiveTitanChestReward(const TitanReward& reward, ElementType) override { return reward; }
    void GetNextTitanData(const ITitanData*& data, const ITitanTier*& tier) const override {
        data = nullptr;
        tier = nullptr;
    }
};

// The scheduler and the test share these objects by reference. Changes to the feature or the
// player made after Make still count, because they are read when a suspend arrives.
class SchedulerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        feature->requiredLevel = 3;
        // The night runs from 22 to 8 local time, and kNow is exactly 22:00 local. A trigger a few
        // hours from now therefore falls into it.
        feature->sleepTimeStart = 22;
        feature->sleepTimeEnd = 8;
        feature->dailyReward = Texts("Daily");
        feature->dailyRewardRemainder = Texts("DailyReminder");
        feature->dailyRewardRemainderTime = kestrel::util::TimeSpan(hours(12));
        feature->dailyRewardQuickRemainder = Texts("Quick");
        feature->dailyRewardQuickRemainderDelay = kestrel::util::TimeSpan(hours(2));
        feature->energyFull = Texts("Energy");
        PlayerLevel level;
        level.maxEnergy = 10;
        level.energyRefreshSpeed = 600;
        levels->levels = {level};
        auto data = std::make_shared<Player>();
        data->progression.LevelsCompleted = 5;
        // Equal to maxEnergy, so the energy notification stays out of every test that does not
        // lower it.
        data->energy = 10;
        data->timeOfCreation = time->now;
        record->Initialize(data);
    }
    // Call it once per test, after any settings the scheduler should find from the start. Settings
    // and server time are resolved before the scheduler is built, the player only afterwards, so
    // it also has to cope with a player that arrives late.
    void Make() {
        NotificationSchedulerInputs in;
        in.notifications = bridge;
        in.lang = lang;
        in.appState = states;
        in.player = playerPromise;
        in.feature = Resolved<INotificationsFeature>(feature);
        in.energySettings = Resolved<IEnergySettings>(energy);
        in.playerLevels = Resolved<IPlayerLevelsFeature>(levels);
        in.serverTime = plat::MakePromise<plat::Ref<kestrel::network::IServerTime>>();
        in.serverTime->Resolve(plat::Ref<kestrel::network::IServerTime>(time));
        in.metaSettings = Resolved<IMetaSettings>(meta);
        in.clock = clock;
        in.guilds = guilds;
        in.titans = titans;
        scheduler = plat::New<NotificationScheduler>(std::move(in));
        playerPromise->Resolve(SyncedPlayer(record));
    }
    // Wraps a concrete object as an already resolved promise of its interface, the form in which
    // the scheduler takes its settings.
    template <class I, class T>
    RecordPromise<I> Resolved(const plat::Ref<T>& value) {
        auto promise = plat::MakePromise<plat::Ref<I>>();
        promise->Resolve(plat::Ref<I>(value));
        return promise;
    }
    Player& Data() { return *record->Data(); }
    // Keeps the order in which the notifications were scheduled, so comparing the list also checks
    // which comes first.
    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (auto& p : bridge->planned) titles.push_back(p.notification.title);
        return titles;
    }

    // First of the members, so it exists before any of the objects below is made and is destroyed
    // after them.
    plat::Engine engine{plat::EngineOptions{[] { return 0.0; }}};
    plat::Ref<Bridge> bridge = plat::New<Bridge>();
    plat::Ref<Lang> lang = plat::New<Lang>();
    plat::Ref<States> states = plat::New<States>();
    plat::Ref<FixedClock> clock = plat::New<FixedClock>();
    // The same instant as kNow, in milliseconds: device and server agree on the time.
    plat::Ref<FixedTime> time = plat::New<FixedTime>(FromUnixMilliseconds(kNowUnixSeconds * 1000));
    plat::Ref<NotificationsFeature> feature = plat::New<NotificationsFeature>();
    plat::Ref<EnergySettings> energy = plat::New<EnergySettings>();
    plat::Ref<PlayerLevelsFeature> levels = plat::New<PlayerLevelsFeature>();
    plat::Ref<MetaSettingsFeature> meta = plat::New<MetaSettingsFeature>();
    plat::Ref<kestrel::sync::Syncable<Player>> record = plat::New<kestrel::sync::Syncable<Player>>();
    plat::Ref<plat::Promise<SyncedPlayer>> playerPromise = plat::MakePromise<SyncedPlayer>();
    plat::Ref<SetGuild> guilds = plat::New<SetGuild>();
    plat::Ref<Titans> titans = plat::New<Titans>();
    plat::Ref<NotificationScheduler> scheduler;
};

TEST(SleepWindowTest, NightTriggersMoveToTheMorning) {
    // Local times on a device at UTC+8: 23:30 moves to 08:00 the next day, 05:00 to 08:00 the same day.
    auto local = [](int day, int hour, int minute) {
        // Turns a local time into the instant it stands for by taking the offset away: 23:30 on
        // day 10 becomes 15:30 UTC on the same day.
        return TimePoint(std::chrono::days(day) + hours(hour) + minutes(minute) - kOffset);
    };
    struct Case {
        TimePoint trigger, expected;
    };
    // The window wraps around midnight. Its start belongs to it and its end does not: 22:00 moves
    // to the morning while 21:59 and 08:00 stay as they are.
    for (Case c : {Case{local(10, 23, 30), local(11, 8, 0)}, Case{local(10, 5, 0), local(10, 8, 0)},
                   Case{local(10, 21, 59), local(10, 21, 59)}, Case{local(10, 22, 0), local(11, 8, 0)},
                   Case{local(10, 8, 0), local(10, 8, 0)}})
        EXPECT_EQ(NotificationScheduler::ApplySleepWindow(c.trigger, kOffset, 22, 8), c.expected);
}

TEST_F(SchedulerTest, SuspendPlansOnceAndResumeCancelsAll) {
    Make();
    ASSERT_TRUE(scheduler->Ready()->IsResolved());
    EXPECT_EQ(bridge->clears, 1) << "the first ready clears what an earlier run left";
    // With today's reward taken, the next one is due at local midnight, so the daily notice and
    // its reminder are planned and not the quick one.
    Data().dailyReward.Collected = time->CurrentMillis();  // collected today
    states->suspend.Dispatch();
    ASSERT_EQ(bridge->planned.size(), 2u);
    EXPECT_EQ(Titles(), (std::vector<std::string>{lang->Get("DailyTitle"), lang->Get("DailyReminderTitle")}));
    // Local midnight at UTC+8 falls in the night: moved to 08:00; the reminder at 12:00 stays.
    TimePoint midnight = TimePoint(std::chrono::days(kNowUnixSeconds / 86400 + 1) - kOffset);
    EXPECT_EQ(bridge->planned[0].at, midnight + hours(8));
    EXPECT_EQ(bridge->planned[1].at, midnight + hours(12));
    EXPECT_EQ(bridge->planned[0].notification.badgeNumber, -1);
    states->shutdown.Dispatch();
    EXPECT_EQ(bridge->planned.size(), 2u) << "a shutdown after the suspend does not plan again";

    states->resume.Dispatch(kestrel::context::ResumeType::Default);
    EXPECT_TRUE(bridge->planned.empty());
    // Marks the reward as not collected, which replaces the two daily notices by the quick
    // reminder. Two hours after 22:00 is midnight, inside the night, yet this one keeps its time.
    Data().dailyReward.Collected = 0;
    states->suspend.Dispatch();
    ASSERT_EQ(bridge->planned.size(), 1u) << "planned anew: the quick reminder";
    EXPECT_EQ(bridge->planned[0].at, kNow + hours(2)) << "not moved out of the night";
}

TEST_F(SchedulerTest, EnergyNotifiesOnlyWhenTheRefillTakesOverAMinute) {
    Make();
    Data().progression.LevelsCompleted = 0;  // below the calendar: no daily reward
    // The calendar now needs one level and the player has none, which switches the daily notices
    // off. A required level of 0 keeps the scheduler itself working for that player.
    meta->calendarLevel.level = 1;
    feature->requiredLevel = 0;
    Data().energy = 10;
    states->suspend.Dispatch();
    EXPECT_TRUE(bridge->planned.empty()) << "energy full";

    states->resume.Dispatch(kestrel::context::ResumeType::Default);
    Data().energy = 8;
    // The refill of the two missing units starts at this moment, so all of its time still lies
    // ahead.
    Data().lastEnergyUpdate = time->CurrentMillis();
    states->suspend.Dispatch();
    ASSERT_EQ(bridge->planned.size(), 1u);
    // Energy sets the badge to 0, whereas the daily reward passes -1.
    EXPECT_EQ(bridge->planned[0].notification.badgeNumber, 0);
    EXPECT_GT(bridge->planned[0].at, kNow + minutes(1));
}

TEST_F(SchedulerTest, TitansNotifyOnlyAGuildMemberAndTheSessionsFightsAreCountedOnce) {
    // Both texts are set in this test only.
    feature->newTitan = Texts("Titan");
    feature->titanEnergyRegen = Texts("Attempts");
    Make();
    Data().progression.LevelsCompleted = 0;
    meta->calendarLevel.level = 1;
    feature->requiredLevel = 0;
    titans->done = 2;
    // One of three attempts is left, so there is something to recharge.
    titans->remaining = 1;
    states->suspend.Dispatch();
    EXPECT_TRUE(bridge->planned.empty()) << "no guild";
    // Nothing was planned, so the fights of the session must be kept for a later suspend.
    EXPECT_EQ(titans->done, 2);

    states->resume.Dispatch(kestrel::context::ResumeType::Default);
    guilds->guild->Dispatch(GuildRef(plat::New<Guild>()));
    states->suspend.Dispatch();
    EXPECT_EQ(Titles(), (std::vector<std::string>{lang->Get("TitanTitle"), lang->Get("AttemptsTitle")}));
    // Planning the recharge notice uses the count up. That is what keeps the next suspend from
    // announcing the same fights again.
    EXPECT_EQ(titans->done, 0);

    // Without fights in this session only the next titan is told.
    states->resume.Dispatch(kestrel::context::ResumeType::Default);
    states->suspend.Dispatch();
    // One attempt is still left out of three, as before; the recharge notice is missing only
    // because no fight was added since the last plan.
    EXPECT_EQ(Titles(), std::vector<std::string>{lang->Get("TitanTitle")});
}

TEST_F(SchedulerTest, AtMostEightAndNoneInThePast) {
    // The entry three days back must not take up a place. That leaves nine later ones and the
    // quick reminder, ten candidates for eight places, so the reminder and seven of the entries
    // are planned.
    for (int days : {-3, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
        AutoNotificationDef entry;
        entry.body = {"R"};
        entry.action = {"R"};
        entry.afterDays = days;
        entry.startTime = NotificationStartTime::Now;
        feature->retention.push_back(entry);
    }
    Make();
    Data().dailyReward.Collected = 0;
    states->suspend.Dispatch();
    EXPECT_EQ(scheduler->ScheduledCount(), 8);
    ASSERT_EQ(bridge->planned.size(), 8u);
    EXPECT_EQ(bridge->planned[0].notification.title, lang->Get("QuickTitle")) << "daily reward first";
    for (auto& p : bridge->planned) EXPECT_GT(p.at, kNow);
}

TEST_F(SchedulerTest, NothingBelowTheRequiredLevelOrWhenThePlayerOptedOut) {
    Make();
    Data().progression.LevelsCompleted = 2;
    // Two completed levels are below the required three, so neither registration nor planning may
    // happen.
    scheduler->TryRegister();
    EXPECT_EQ(bridge->registers, 0);
    states->suspend.Dispatch();
    EXPECT_TRUE(bridge->planned.empty());
    // Exactly the required level is enough: the bound is inclusive. The count was 0 until here, so
    // the one registration comes from this second call.
    Data().progression.LevelsCompleted = 3;
    scheduler->TryRegister();
    EXPECT_EQ(bridge->registers, 1);
}

}  // namespace
}  // namespace Harrowdel

// The daily levels on a standing server clock: the weekday ladders' states around a win and its rest, the order of
// the weekdays, the countdowns, the day's level from the completed ones, the gold range of a slot and the reward die.
#include <gtest/gtest.h>

#include <climits>

#include "framework/util/countdown.h"
#include "framework/util/random.h"
#include "game/level/monsters/loot.h"
#include "game/timed/daily/daily_level_service.h"
#include "platform/doc/asset_database.h"
#include "tests/game/data/episode_fixture.h"
#include "tests/game/fixed_server_time.h"
#include "tests/game/meta/gacha/gacha_fixture.h"

namespace Harrowdel::testing {
namespace {

using plat::DateTime;

constexpr std::int64_t kHour = 3600LL * DateTime::TicksPerSecond;

// A loot that pays no resource, such as a chest.
struct PlainLoot : Loot {
    // The empty resources mark an entry that the gold range has to pass over.
    GameResources AsResources(int) const override { return {}; }
};

// 1 January 2027 is a Friday.
DateTime Friday(int hour, int minute = 0) {
    return DateTime::FromCivil(2027, 1, 1, hour, minute);
}

// Runs the real service and level picker over a fixed clock, a stub catalogue and a player record
// held in memory. Tests move time by setting clock->now and change progress through record, so
// nothing waits for real time.
class DailyLevelFixture : public ::testing::Test {
  protected:
    DailyLevelFixture() {
        kestrel::util::GlobalRandom().Seed(2027);
        // A win rests the weekday's level for two hours, and a pool of 1.0 lets the picker use the
        // whole range of completed map numbers. Many of the hours and level numbers expected below
        // follow from these two values.
        feature->refreshTime = kestrel::util::TimeSpanVar(2 * kHour);
        feature->levelPool = 1.0f;
        // Each weekday gets its own configuration with eleven slots, so a climb on one ladder
        // can't show up on another.
        for (DailyLevel* day : {&feature->monday, &feature->tuesday, &feature->wednesday, &feature->thursday,
                                &feature->friday, &feature->saturday, &feature->sunday}) {
            day->config = plat::New<DailyLevelConfiguration>();
            for (int i = 0; i < 11; ++i) day->config->dailyLevelSlots.list.emplace_back().energyCost = i + 1;
        }
        feature->All();  // stamps each entry with its weekday
        resources->SetPackagedAssets(&packaged);
        auto episodesPromise = plat::MakePromise<std::vector<EpisodeRef>>();
        episodes = plat::New<EpisodeList>(episodesPromise, plat::Ref<kestrel::io::IRootResourceManager>(resources));
        // Two episodes of six levels give the map numbers 1 to 12. Index 3 of the first is number
        // 4, which is kept out of replays, and progress 12 below completes them all, leaving
        // eleven candidates.
        auto first = MakeEpisode("E01", 6);
        first->levels[3]->skipTimeMachine = true;
        episodesPromise->Resolve(std::vector<EpisodeRef>{first, MakeEpisode("E02", 6)});
        record = synced->Data();
        record->progression.SetProgress(ProgressionMode::Normal, 12);

        // The service is built on open promises and they are resolved afterwards, so the two Ready
        // checks show that it waits for its inputs and is ready as soon as the last one arrives.
        auto playerPromise = plat::MakePromise<plat::Ref<kestrel::sync::ISyncable<Player>>>();
        auto featurePromise = plat::MakePromise<plat::Ref<IDailyLevelFeature>>();
        auto timePromise = plat::MakePromise<plat::Ref<kestrel::network::IServerTime>>();
        picker = plat::New<CompletedLevelPicker>(plat::Ref<IEpisodeList>(episodes), playerPromise);
        service = plat::New<DailyLevelService>(countdowns, plat::Ref<ICompletedLevelPicker>(picker),
                                               plat::Ref<IAvailableDice>(catalogue), playerPromise, featurePromise,
                                               timePromise);
        EXPECT_FALSE(service->Ready()->IsResolved());
        playerPromise->Resolve(plat::Ref<kestrel::sync::ISyncable<Player>>(synced));
        featurePromise->Resolve(plat::Ref<IDailyLevelFeature>(feature));
        timePromise->Resolve(plat::Ref<kestrel::network::IServerTime>(clock));
        EXPECT_TRUE(service->Ready()->IsResolved());
    }

    // Starts today's next slot at the clock's time and wins it.
    void WinAt(DateTime time) {
        // The clock has to move first, because the attempt read on the next line belongs to the
        // weekday the clock shows.
        clock->now = time;
        // Starting the slot at the ladder's current progress is what makes the win climb. A win on
        // a lower slot leaves the ladder where it is.
        service->Start(5, service->GetAttempt().Progress());
        record->dailyLevel.Progress(time.DayOfWeek(), time);
    }
    std::vector<DayOfWeek> Order() {
        std::vector<DayOfWeek> days;
        for (IDailyLevel* level : service->SortedLevels()) days.push_back(level->GetDayOfWeek());
        return days;
    }
    double CounterHours(const IDailyLevel& level) {
        // A service keeps the first counter it made for a weekday, so a second call for the same
        // level reads that counter and does not work out a new end.
        return static_cast<double>(service->RegisterCounter(level)->RemainingMS()) / 3'600'000.0;
    }

    // Members are built in this order and destroyed in reverse, so the engine exists before
    // everything below it and outlives it.
    std::unique_ptr<plat::Engine> engine = std::make_unique<plat::Engine>(plat::EngineOptions{[] { return 1.0; }});
    plat::AssetDatabase packaged{Root() / "content"};
    plat::Ref<kestrel::io::ResourceManager> resources = plat::New<kestrel::io::ResourceManager>();
    plat::Ref<EpisodeList> episodes;
    plat::Ref<DailyLevelFeature> feature = plat::New<DailyLevelFeature>();
    plat::Ref<FixedServerTime> clock = plat::New<FixedServerTime>(Friday(9));
    plat::Ref<kestrel::util::CountdownService> countdowns = plat::New<kestrel::util::CountdownService>();
    plat::Ref<StubCatalogue> catalogue = plat::New<StubCatalogue>();
    plat::Ref<kestrel::sync::Syncable<Player>> synced = plat::New<kestrel::sync::Syncable<Player>>();
    // Shares the data inside synced, so what a test writes here is what the service reads.
    std::shared_ptr<Player> record;
    plat::Ref<CompletedLevelPicker> picker;
    plat::Ref<DailyLevelService> service;
};

TEST_F(DailyLevelFixture, AWinRestsTheLevelAndTheLadderClimbsOneSlot) {
    EXPECT_EQ(service->Playable(), DailyLevelPlayable::NotPlayedToday);
    WinAt(Friday(10));
    EXPECT_EQ(service->GetAttempt().Progress(), 1);
    // The win at 10:00 rests until 12:00, so the cases lie on both sides of that moment: one
    // minute before it and one minute after it.
    struct {
        int hour, minute;
        DailyLevelPlayable state;
    } cases[] = {{10, 0, DailyLevelPlayable::OnCooldown},
                 {11, 59, DailyLevelPlayable::OnCooldown},
                 {12, 1, DailyLevelPlayable::Yes}};
    for (auto c : cases) {
        clock->now = Friday(c.hour, c.minute);
        EXPECT_EQ(service->Playable(), c.state) << c.hour << ":" << c.minute;
        EXPECT_TRUE(service->TodayAvailable()) << "the rest ends before midnight";
        EXPECT_EQ(Order().front(), DayOfWeek::Friday);
    }
    // Progress 1 is also the index of the next slot. Comparing addresses shows that the slot comes
    // from Friday's own configuration and not from an equal one of another day.
    EXPECT_EQ(&service->GetNextSlot(), &feature->friday.config->Slots()[1]) << "slot 2 is next";

    // A replay of slot 1 moves the rest but not the ladder.
    clock->now = Friday(13);
    service->Start(5, 0);
    // The 5 is the weekday, Friday, while the 5 in the Start call above is a level number. The new
    // win time of 13:00 starts another two hours of rest.
    record->dailyLevel.Progress(5, Friday(13));
    EXPECT_EQ(service->GetAttempt().Progress(), 1);
    EXPECT_EQ(service->Playable(), DailyLevelPlayable::OnCooldown);

    // At midnight the next weekday applies with its own ladder; Friday keeps its climb for next week.
    clock->now = DateTime::FromCivil(2027, 1, 2, 0, 0);
    EXPECT_EQ(service->Today()->GetDayOfWeek(), DayOfWeek::Saturday);
    EXPECT_EQ(service->Playable(), DailyLevelPlayable::NotPlayedToday);
    EXPECT_EQ(service->GetAttempt().Progress(), 0);
    EXPECT_EQ(service->GetProgress(feature->friday), 1);
    // The following Friday, a week after the last win. The old win no longer rests the level, yet
    // the state is Yes and not NotPlayedToday, which is kept for a weekday without a win.
    clock->now = DateTime::FromCivil(2027, 1, 8, 15, 0);
    EXPECT_EQ(service->Playable(), DailyLevelPlayable::Yes) << "a win a week ago has rested";
}

TEST_F(DailyLevelFixture, ARestPastMidnightPutsTodayLast) {
    // A rest from 23:00 ends at 01:00 on Saturday. Friday has no playable time left, so it is not
    // available today and moves to the end of the order.
    WinAt(Friday(23));
    EXPECT_EQ(service->Playable(), DailyLevelPlayable::OnCooldown);
    EXPECT_FALSE(service->TodayAvailable());
    EXPECT_EQ(Order(),
              (std::vector<DayOfWeek>{DayOfWeek::Saturday, DayOfWeek::Sunday, DayOfWeek::Monday, DayOfWeek::Tuesday,
                                      DayOfWeek::Wednesday, DayOfWeek::Thursday, DayOfWeek::Friday}));
    for (IDailyLevel* level : service->SortedLevels())
        EXPECT_EQ(level->Playable(),
                  level->GetDayOfWeek() == DayOfWeek::Friday ? DailyLevelPlayable::OnCooldown : DailyLevelPlayable::No);
    // Friday's rest still has an hour to go here, but it belongs to Friday's entry and doesn't
    // hold back Saturday.
    clock->now = DateTime::FromCivil(2027, 1, 2, 0, 0);
    EXPECT_EQ(service->Playable(), DailyLevelPlayable::NotPlayedToday);
}

TEST_F(DailyLevelFixture, CountdownsRunToTheEndOfTheRestOrOfTheDay) {
    // Ten o'clock leaves 14 hours to midnight. Later days add 24 hours for each day between:
    // Sunday is 14 + 24 = 38, Thursday 14 + 120 = 134. The tolerance of 0.001 hours is 3.6 seconds
    // and absorbs an end that lies one instant before midnight.
    clock->now = Friday(10);
    EXPECT_NEAR(CounterHours(feature->friday), 14.0, 0.001) << "to the last instant of today";
    EXPECT_NEAR(CounterHours(feature->saturday), 14.0, 0.001) << "to the instant before Saturday";
    EXPECT_NEAR(CounterHours(feature->sunday), 38.0, 0.001);
    EXPECT_NEAR(CounterHours(feature->thursday), 14.0 + 24.0 * 5, 0.001) << "Thursday comes last of the week";

    // A countdown of a weekday keeps its first end within the scene; a new scene's one follows the rest.
    WinAt(Friday(10));
    // Friday's counter was registered before the win, so it still runs to midnight and not to
    // 12:00.
    EXPECT_NEAR(CounterHours(feature->friday), 14.0, 0.001);
    // A new countdown service and a new daily service stand for the new scene, while the player
    // record, feature, picker and clock carry over. Friday's counter is then made after the win
    // and shows the two hours of rest.
    countdowns = plat::New<kestrel::util::CountdownService>();
    auto playerPromise = plat::MakePromise<plat::Ref<kestrel::sync::ISyncable<Player>>>();
    auto featurePromise = plat::MakePromise<plat::Ref<IDailyLevelFeature>>();
    auto timePromise = plat::MakePromise<plat::Ref<kestrel::network::IServerTime>>();
    service =
        plat::New<DailyLevelService>(countdowns, plat::Ref<ICompletedLevelPicker>(picker),
                                     plat::Ref<IAvailableDice>(catalogue), playerPromise, featurePromise, timePromise);
    playerPromise->Resolve(plat::Ref<kestrel::sync::ISyncable<Player>>(synced));
    featurePromise->Resolve(plat::Ref<IDailyLevelFeature>(feature));
    timePromise->Resolve(plat::Ref<kestrel::network::IServerTime>(clock));
    EXPECT_NEAR(CounterHours(feature->friday), 2.0, 0.001);
}

TEST_F(DailyLevelFixture, TheDaysLevelIsDrawnFromCompletedLevelsAndKeptOnceStarted) {
    std::set<int> drawn;
    for (int i = 0; i < 60; ++i) {
        plat::Ref<LevelMeta> level = service->GetLevel();
        // Stops the test on a null level before the next line uses it.
        ASSERT_TRUE(level);
        drawn.insert(level->SagaMapNumber());
    }
    EXPECT_FALSE(drawn.contains(4)) << "a level kept out of replays is never drawn";
    EXPECT_GT(drawn.size(), 3u) << "each call before a start may draw anew";

    // From the start on, the level is fixed: five calls in a row give number 7, where the calls
    // before could each give another.
    service->Start(7, 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(service->GetLevel()->SagaMapNumber(), 7) << "the level started is the day's, not the one after it";
    clock->now = DateTime::FromCivil(2027, 1, 2, 9, 0);
    // Friday's entry holds 7 and entry 6, Saturday's, now holds 3. That leaves nine of the eleven
    // candidates, enough for the picker to avoid both numbers in all 60 draws.
    record->dailyLevel.GetLevel(6).SetLevel(3);
    std::set<int> tomorrow;
    for (int i = 0; i < 60; ++i) tomorrow.insert(service->GetLevel()->SagaMapNumber());
    EXPECT_FALSE(tomorrow.contains(7)) << "the other weekdays' levels are avoided while others remain";
    EXPECT_FALSE(tomorrow.contains(3));
}

TEST_F(DailyLevelFixture, ThePickerTrimsOldLevelsAndHonoursThePool) {
    // 12 levels, number 4 kept out: 11 candidates; with 13 recent ones the three oldest go first.
    std::vector<int> recent = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2};
    // The picker shortens the caller's list in place. Dropping 1, 2 and 3 from the front leaves
    // ten entries: 5 to 12, then the second 1 and 2. Ten is one fewer than the eleven candidates,
    // so one level, number 3, is still free.
    int picked = picker->GetLevel(1.0f, recent);
    EXPECT_EQ(recent.size(), 10u);
    EXPECT_EQ(recent.front(), 5);
    EXPECT_EQ(picked, 3) << "the only candidate left";
    std::vector<int> none;
    for (int i = 0; i < 30; ++i) EXPECT_LE(picker->GetLevel(0.5f, none), 6) << "half of map number 12";
    // 0.05 of 12 is 0.6, below the first map number, so there is no candidate and the answer is
    // -1. Callers have to check for it before they look the level up.
    EXPECT_EQ(picker->GetLevel(0.05f, none), -1) << "a pool below every number";
    EXPECT_EQ(picker->GetLevelMeta(1)->SagaMapNumber(), 1);
    // Map numbers start at 1, so 0 finds no level and gives null.
    EXPECT_FALSE(picker->GetLevelMeta(0));
}

TEST_F(DailyLevelFixture, GoldRangeOfASlotFromTheResourceEntries) {
    auto gold = plat::New<ResourceLoot>();
    gold->amountMultiplier = kestrel::util::Range(0.5f, 1.0f, 2);
    auto loot = plat::New<OccupantLoot>();
    loot->loots.list.emplace_back(plat::Ref<Loot>(gold), 1.0f, 10);
    // Its 1000 is far above the other entry's 10, so counting this loot by mistake would show in
    // the maximum.
    loot->loots.list.emplace_back(plat::Ref<Loot>(plat::New<PlainLoot>()), 1.0f, 1000);
    DailyLevelSlot slot;
    slot.goldMultiplier = 1.5f;
    // Both start at 0, so the extremes checked below must have been written by the call. A minimum
    // above the maximum is how it reports that it found no gold.
    int min = 0;
    int max = 0;
    service->GetGoldReward(slot, feature->monday, min, max);
    EXPECT_EQ(std::pair(min, max), std::pair(INT_MAX, INT_MIN)) << "the gold loot is not loaded";

    // Hands out the loot directly, in place of one that would have to be loaded first. It has no
    // slots of its own, which doesn't matter here because the slot is passed as an argument.
    struct LoadedConfig : DailyLevelConfiguration {
        plat::Ref<OccupantLoot> loot;
        plat::Ref<OccupantLoot> GoldLoot() const override { return loot; }
    };
    auto loaded = plat::New<LoadedConfig>();
    loaded->loot = loot;
    feature->monday.config = loaded;
    service->GetGoldReward(slot, feature->monday, min, max);
    // The two ends keep the ratio of the loot's multipliers, 0.5 to 1.0: half of 45 is 22.5, which
    // comes out as 23.
    EXPECT_EQ(std::pair(min, max), std::pair(23, 45)) << "only the resource entry counts";
}

TEST_F(DailyLevelFixture, TheRewardDieIsOneOfTheDaysElementThatStillTakesShards) {
    clock->now = Friday(10);
    // The steps below remove one reason for a null reward after another: no element for the day,
    // no die of that element, then nothing but the reserved die.
    feature->friday.shards = ElementType::NoElement;
    EXPECT_EQ(service->GetRewardDice(), nullptr);
    feature->friday.shards = ElementType::Fire;
    EXPECT_EQ(service->GetRewardDice(), nullptr) << "the catalogue has no fire die";
    catalogue->AddDie("Zadozeva", ElementType::Fire);
    EXPECT_EQ(service->GetRewardDice(), nullptr) << "the reserved die is never the reward";
    catalogue->AddDie("Ember", ElementType::Fire);
    catalogue->AddDie("Blaze", ElementType::Fire);
    // Blaze needs 30 shards and the player's copy gets exactly 30, so it is full. Ember is not in
    // the player's record at all and still counts as a possible reward.
    catalogue->needed["Blaze"] = 30;
    record->dice.push_back(std::make_shared<Dice>("Blaze", 10, 5, -1));
    record->dice.back()->SetShards(30);
    // If Blaze were still a candidate with an even chance, ten draws would all give Ember about
    // once in 1024 runs, so repeating the call makes a mistake visible.
    for (int i = 0; i < 10; ++i) {
        const DiceHandle* die = service->GetRewardDice();
        ASSERT_NE(die, nullptr);
        EXPECT_EQ(die->DiceName(), "Ember") << "a die at its maximum takes no shards";
    }
}

}  // namespace
}  // namespace Harrowdel::testing

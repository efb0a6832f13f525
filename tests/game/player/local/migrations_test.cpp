// Player-state migrations: which steps a stored version runs, in what order, what each changes, and when the run
// stamps the record.
#include "game/data/calendar_feature.h"
#include "game/data/feature_records.h"
#include "game/player/json_adapter.h"
#include "game/player/local/local_device_data.h"
#include "game/player/local/player_state_migrations.h"
#include "game/player/player.h"
#include "game/player/version_notice_mark.h"
#include "game/quests/quest_feature.h"
#include "game/quests/service/quest_service_impl.h"
#include "platform/device/preferences.h"
#include "platform/inject/injection_binder.h"
#include "tests/game/player/local/local_test_support.h"

namespace {

using namespace Harrowdel;

AppVersion Version(const std::string& text) {
    return AppVersion::Parse(text);
}

std::shared_ptr<Dice> Die(const std::string& type, int level, int evolution, int shards = 0, int position = -1) {
    auto die = std::make_shared<Dice>(type, level, evolution, position);
    die->SetShards(shards);
    return die;
}

class MigrationsTest : public persist_test::DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        preferences = std::make_shared<plat::Preferences>(root / "prefs.json");
        device = plat::New<LocalDeviceData>();
        device->preferences.Set(preferences);
        device->PostConstruct();
        binder->Bind<ILocalDeviceData>().ToValue(plat::Ref<ILocalDeviceData>(device));
        binder->Bind<std::shared_ptr<plat::Preferences>>().ToValue(preferences);
        PlayerStateMigrations::Register(*binder, list, start);
    }
    // A fresh chain, as a new start of the splash makes it.
    void Rebuild() {
        list = plat::New<PlayerStateMigrations>();
        start = plat::MakePromise<>();
        PlayerStateMigrations::Register(*binder, list, start);
    }
    // Runs the chain over the record as the splash does; gives whether the record is to be saved.
    bool Run(Player& player, bool resolve = true) {
        if (resolve) {
            start->Resolve();
        } else {
            start->ReportFail(std::runtime_error("a feature did not load"));
        }
        PlayerStateMigrationRun run(player, list->steps, list->startResolved);
        while (run.ExecuteNext()) {
        }
        return run.Finish();
    }

    plat::Ref<plat::InjectionBinder> binder = plat::New<plat::InjectionBinder>();
    plat::Ref<PlayerStateMigrations> list = plat::New<PlayerStateMigrations>();
    plat::Ref<plat::Promise<>> start = plat::MakePromise<>();
    std::shared_ptr<plat::Preferences> preferences;
    plat::Ref<LocalDeviceData> device;
};

TEST(MigrationVersions, AbsentPartsAreBelowZeroAndNoVersionIsBelowAll) {
    EXPECT_TRUE(VersionBelow(ParseMigrationVersion("2.0.1"), ParseMigrationVersion("2.0.1.0")));
    EXPECT_FALSE(VersionBelow(ParseMigrationVersion("2.0.1.5"), ParseMigrationVersion("2.0.1")));
    EXPECT_TRUE(VersionBelow(ParseMigrationVersion("2.9"), ParseMigrationVersion("2.9.0")));
    EXPECT_TRUE(VersionBelow(ParseMigrationVersion(""), ParseMigrationVersion("0.0")));
    EXPECT_FALSE(VersionBelow(ParseMigrationVersion("1.0"), ParseMigrationVersion("garbage")));
}

TEST_F(MigrationsTest, ACurrentRecordRunsNothingAndIsNotSaved) {
    Player player;
    player.playerLevel = 15;
    player.experience = 10;
    EXPECT_FALSE(Run(player));
    EXPECT_EQ(player.experience, 10);
    EXPECT_EQ(player.clientVersion, GameSettings::Version());
    EXPECT_TRUE(player.messages.empty()) << "no update, no notice";
}

TEST_F(MigrationsTest, ARecordAt290RunsTheLaterStepsInOrderAndEndsStampedOnce) {
    Player player;
    player.clientVersion = Version("2.9.0");
    player.playerLevel = 15;  // 2.3.0 would add experience: it must not run
    player.requestedGuild = "guild";
    player.dice = {Die("Orc", 3, 2, 0, 1), Die("Orc", 4, 0, 7), Die("Imp", 1, 1, 0, 0)};
    player.progression.SetProgress(ProgressionMode::Normal, 130);
    EXPECT_TRUE(Run(player));
    EXPECT_EQ(player.clientVersion, GameSettings::Version());
    // The update's notice waits, in the same save as the stamp.
    EXPECT_TRUE(VersionNoticeMark::IsDue(player, GameSettings::Version().ToString()));
    EXPECT_EQ(player.experience, 0);
    EXPECT_EQ(player.dice[0]->StartEvo(), 0);  // 2.7.5 did not run
    // 4.0.0: tutorial done, normal one lower; 5.0.0 then sees 129 and leaves the challenge mode alone.
    EXPECT_EQ(player.progression.GetTotalProgress(ProgressionMode::Tutorial), 5);
    EXPECT_EQ(player.progression.GetTotalProgress(ProgressionMode::Normal), 129);
    EXPECT_EQ(player.challengeModeState, ChallengeModeState::Disabled);
    EXPECT_EQ(player.completedTutorials, (std::vector<std::string>{"NormalUnlockedTutorial", "TwoDiceSlotsTutorial"}));
    EXPECT_FALSE(player.requestedGuild);
    // 5.1.0 rotated the saga-map slots; 5.1.1 folded the locked orc into the owned one.
    ASSERT_EQ(player.dice.size(), 2u);
    EXPECT_EQ(player.dice[0]->Position(), 2);
    EXPECT_EQ(player.dice[1]->Position(), 0);  // slot 0 is not rotated
    EXPECT_EQ(player.dice[0]->Level(), 6);
    EXPECT_EQ(player.dice[0]->Shards(), 7);
    // 3.1.0 ran while the record was below 3.1.0: no purchases is "Unknown"; 4.2.0 then sees an old record.
    EXPECT_EQ(player.spending.status, PlayerSpendingStatus::Unknown);
}

TEST_F(MigrationsTest, AFailedStartPromiseRunsNothingAndDoesNotStampTheRecord) {
    Player player;
    player.clientVersion = Version("2.9.0");
    EXPECT_FALSE(Run(player, false));
    EXPECT_TRUE(list->steps.empty());
    EXPECT_EQ(player.clientVersion, Version("2.9.0"));
    EXPECT_TRUE(player.messages.empty()) << "the next start, still an update, marks the notice";
}

TEST_F(MigrationsTest, EarlyStepsChangeWhatTheySayAndAFourPartVersionSkipsItsOwnStep) {
    Player player;
    player.clientVersion = Version("2.0.0");
    player.playerLevel = 19;
    player.quests.Claimed = {"q-5", "w-2-x", "plain"};
    player.quests.DailyClaimed = {"d1"};
    player.dice = {Die("Witch", 2, 1, 0, 3), Die("Yeti", 1, 0)};
    Run(player);
    EXPECT_EQ(player.experience, 900);
    EXPECT_EQ(player.quests.Claimed, (std::vector<std::string>{"q-4", "w-1", "plain"}));
    EXPECT_EQ(player.quests.DailyClaimed, (std::vector<std::string>{"d1/0"}));
    EXPECT_EQ(player.dice[0]->StartEvo(), 3);
    EXPECT_EQ(player.dice[1]->StartEvo(), 0);      // locked: no start evolution
    EXPECT_EQ(player.dice[0]->FirePosition(), 4);  // 2.0.1 copied slot 3, which 5.1.0 turned into 4
    EXPECT_EQ(player.dice[0]->TournamentPosition(), 4);

    Player later;
    later.clientVersion = Version("2.0.1.5");
    later.dice = {Die("Imp", 1, 1, 0, 2)};
    MigrationsTest::list->steps.clear();
    PlayerStateMigrationRun run(later, list->steps, true);
    EXPECT_TRUE(run.IsAnUpdate());
}

TEST_F(MigrationsTest, ProgressZeroAtFourStoresMinusOneAndNoOwnedDieResetsTheProgress) {
    Player player;
    player.clientVersion = Version("3.9.0");
    player.dice = {Die("Imp", 1, 1)};
    Run(player);
    EXPECT_EQ(player.progression.GetTotalProgress(ProgressionMode::Normal), 0);

    auto fresh = plat::New<PlayerStateMigrations>();
    auto again = plat::MakePromise<>();
    PlayerStateMigrations::Register(*binder, fresh, again);
    again->Resolve();
    Player noDice;
    noDice.clientVersion = Version("3.9.0");
    noDice.progression.SetProgress(ProgressionMode::Normal, 40);
    PlayerStateMigrationRun run(noDice, fresh->steps, true);
    run.Finish();
    EXPECT_EQ(noDice.progression.GetTotalProgress(ProgressionMode::Normal), 0);
    EXPECT_TRUE(noDice.completedTutorials.empty());
}

TEST_F(MigrationsTest, LegacyPreferencesMoveIntoTheDeviceDataInOneWriteAndAreDeleted) {
    preferences->SetString("Lang", "en");
    preferences->SetInt("SkipNotifications", 1);
    preferences->SetInt("LastViewedStory", 4);
    preferences->SetInt("HasSeenSlotUnlock_2", 1);
    preferences->SetInt("FacesInfo", 1);
    Player player;
    player.clientVersion = Version("2.8.0");
    Run(player);
    auto reread = plat::New<LocalDeviceData>();
    reread->PostConstruct();
    EXPECT_EQ(reread->Language(), "en");
    EXPECT_TRUE(reread->SkipNotifications());
    EXPECT_EQ(reread->LastViewedStoryEntry(), 4);
    EXPECT_EQ(reread->LastViewedNoteEntry(), -1);
    EXPECT_TRUE(reread->HasSeenDiceSlotUnlock(2));
    EXPECT_FALSE(reread->HasSeenDiceSlotUnlock(1));
    EXPECT_TRUE(reread->ShowDiceFaceInfo());
    plat::Preferences saved(root / "prefs.json");
    for (const char* key : {"Lang", "SkipNotifications", "LastViewedStory", "HasSeenSlotUnlock_2", "FacesInfo"})
        EXPECT_FALSE(saved.HasKey(key)) << key;
}

TEST_F(MigrationsTest, WithoutLegacyKeysTheDefaultsAreWritten) {
    Player player;
    player.clientVersion = Version("2.8.0");
    Run(player);
    ASSERT_TRUE(std::filesystem::exists(root / LocalDeviceData::FILENAME));
    auto reread = plat::New<LocalDeviceData>();
    reread->PostConstruct();
    EXPECT_EQ(reread->Language(), "zh-Hans");
    EXPECT_FALSE(reread->SkipNotifications());
}

TEST_F(MigrationsTest, FoldingLockedDiceWorksWhateverTheirOrder) {
    Player player;
    player.clientVersion = Version("5.1.0");
    player.dice = {Die("Hydra", 1, 0, 3), Die("Hydra", 2, 2, 1), Die("Hydra", 0, 0, 5), Die("Naga", 3, 0, 2)};
    Run(player);
    ASSERT_EQ(player.dice.size(), 2u);
    EXPECT_EQ(player.dice[0]->Type(), "Hydra");
    EXPECT_EQ(player.dice[0]->Level(), 2);  // levels 1 and 0 add nothing
    EXPECT_EQ(player.dice[0]->Shards(), 9);
    EXPECT_EQ(player.dice[1]->Type(), "Naga");  // no owned Naga: kept
}

TEST_F(MigrationsTest, FiveOneZeroAtLevelFiveOnlyClearsTheGuildRequest) {
    Player player;
    player.clientVersion = Version("5.0.0");
    player.playerLevel = 5;
    player.requestedGuild = "g";
    player.dice = {Die("Imp", 1, 1, 0, 1)};
    Run(player);
    EXPECT_FALSE(player.requestedGuild);
    EXPECT_EQ(player.dice[0]->Position(), 1);
    EXPECT_TRUE(player.completedTutorials.empty());
}

// Records stored by each older version: before 2.5.0 a daily quest's progress key had no reward tier, and every key
// but a progress quest's (unknown ones too) takes the first; a record stored from 2.5.0 on keeps its keys.
TEST_F(MigrationsTest, StoredQuestKeysTakeTheirRewardTierOnceAndKeepTheirClaims) {
    auto feature = plat::New<QuestFeature>();
    feature->dailyLevelQuest = plat::New<DailyLevelQuest>();
    feature->playWithDice = plat::New<PlayWithDiceQuest>();
    auto knight = plat::New<PlayWithDiceSubQuest>();
    knight->id = "knight";
    feature->playWithDice->subQuests = {knight};
    feature->levelUpDiceQuest = plat::New<LevelUpDiceQuest>();
    auto features = plat::MakePromise<plat::Ref<IQuestFeature>>();
    auto service =
        plat::New<QuestService>(nullptr, plat::MakePromise<plat::Ref<IMetaSettings>>(), features,
                                plat::MakePromise<plat::Ref<kestrel::network::IServerTime>>(),
                                plat::MakePromise<plat::Ref<kestrel::sync::ISyncable<Player>>>(), nullptr, nullptr);
    features->Resolve(plat::Ref<IQuestFeature>(feature));
    binder->Bind<IQuestService>().ToValue(plat::Ref<IQuestService>(service));

    const std::string quests = R"("quests":{"n":false,"r":0,"c":["lud-3"],"dc":["dl"],)"
                               R"("p":{"dl":1,"pwd/knight":2,"lud":12,"gone":3}})";
    JsonLibJson json;
    auto stored = [&](const std::string& version) {
        return json.Deserialize<Player>(R"({"clientVersion":")" + version + R"(",)" + quests + "}");
    };
    for (const std::string version : {"2.0.0", "2.4.9"}) {
        Player player = stored(version);
        Rebuild();
        Run(player);
        EXPECT_EQ(player.quests.Claimed, std::vector<std::string>{"lud-2"}) << version;
        EXPECT_EQ(player.quests.DailyClaimed, std::vector<std::string>{"dl/0"}) << version;
        plat::OrderedMap<std::string, int> expected{{"dl/0", 1}, {"pwd/knight/0", 2}, {"lud", 12}, {"gone/0", 3}};
        EXPECT_EQ(player.quests.Progress, expected) << version;
    }
    for (const std::string version : {"2.5.0", "2.6.1", "5.1.0"}) {
        Player player = stored(version);
        Rebuild();
        Run(player);
        EXPECT_EQ(player.quests.Claimed, std::vector<std::string>{"lud-3"}) << version;
        EXPECT_EQ(player.quests.DailyClaimed, std::vector<std::string>{"dl"}) << version;
        EXPECT_EQ(player.quests.Progress.size(), 4u) << version;
        EXPECT_TRUE(player.quests.Progress.contains("pwd/knight")) << version;
    }
}

// The rotation of the recurring event as the 2.7.0 step sees it: two events, in the period the timetable is in.
class FakeRotation : public plat::Object, public IRecurringEventNames {
  public:
    int CurrentPeriod() const override { return 2893; }
    std::string EventEpisodeKey(int index) const override {
        static const std::vector<std::string> keys = {"frostfair", "harvest"};
        return index >= 0 && index < 2 ? keys[static_cast<std::size_t>(index)] : std::string();
    }
};

// A record stored by 2.6 names the recurring event's quests "rec" and the event's index: the first claim, the first
// progress key and the chosen event take the episode's key, and the record counts the current period. Anything
// else, and an index that the rotation no longer holds, stays as it was. From 2.7.0 on nothing is renamed.
TEST_F(MigrationsTest, StoredRecurringEventNamesTakeTheirEpisodesKeyAndThePeriod) {
    binder->Bind<IRecurringEventNames>().ToValue(plat::Ref<IRecurringEventNames>(plat::New<FakeRotation>()));
    const std::string rest = R"(","progression":{"recEvent":"rec0","recPeriod":4,"recEventP":2},)"
                             R"("quests":{"n":false,"r":0,"c":["lud-3","rec1-2","rec0-1","rec7-1"],"dc":[],)"
                             R"("p":{"lud":12,"rec9":4,"rec1":3,"rec0":5}}})";
    JsonLibJson json;
    Player player = json.Deserialize<Player>(R"({"clientVersion":"2.6.3)" + rest);
    Rebuild();
    Run(player);
    EXPECT_EQ(player.quests.Claimed, (std::vector<std::string>{"lud-3", "rec0-1", "rec7-1", "harvest-2"}));
    plat::OrderedMap<std::string, int> expected{{"lud", 12}, {"rec9", 4}, {"harvest", 3}, {"rec0", 5}};
    EXPECT_EQ(player.quests.Progress, expected);
    EXPECT_EQ(player.progression.RecurringEvent, std::optional<std::string>("frostfair"));
    EXPECT_EQ(player.progression.RecurringEventPeriod, 2893);
    EXPECT_EQ(player.progression.RecurringEventProgression, 2);

    Player later = json.Deserialize<Player>(R"({"clientVersion":"2.7.0)" + rest);
    Rebuild();
    Run(later);
    EXPECT_EQ(later.quests.Claimed, (std::vector<std::string>{"lud-3", "rec1-2", "rec0-1", "rec7-1"}));
    EXPECT_EQ(later.progression.RecurringEvent, std::optional<std::string>("rec0"));
    EXPECT_EQ(later.progression.RecurringEventPeriod, 4);
}

// The booster as the 3.1.2 step sees it: the 3.1.0 issue from 1 to 6 May 2018, two extra days, both flags on.
class FakeBooster : public plat::Object, public IBoosterCompensation {
  public:
    FakeBooster() {
        feature = plat::New<BoosterFeature>();
        feature->androidChina =
            Compensation310{DateTime::FromCivil(2018, 5, 1), DateTime::FromCivil(2018, 5, 6, 20), 2, true, true};
    }
    plat::Ref<IBoosterFeature> Feature() const override { return feature; }
    void ExtendByDays(int value) override { extensions.push_back(value); }

    plat::Ref<BoosterFeature> feature;
    std::vector<int> extensions;
};

// A record stored by 3.1.0 (or by 3.0.9, which the 3.1.0 step raises first) that bought the booster on 3 May and
// took calendar slot 2 last gets the four affected days back (3 to 6 May): the walk takes slot 2, then wraps from
// slot 1 to 4 and 3. A shard slot with no die name left is not paid, and its day lengthens the booster instead. A
// booster that ran out before the issue, and a record from 3.1.2 on, get nothing.
TEST_F(MigrationsTest, StoredBoosterBuyersGetTheIssuesCalendarDaysBackOrBoosterDays) {
    auto booster = plat::New<FakeBooster>();
    binder->Bind<IBoosterCompensation>().ToValue(plat::Ref<IBoosterCompensation>(booster));
    auto calendar = plat::New<Calendar>();
    auto reward = [](RewardType type, int amount) {
        DailyReward slot;
        slot.rewardType = type;
        slot.amount = amount;
        return slot;
    };
    calendar->rewards = {reward(RewardType::Gold, 100), reward(RewardType::Shard, 5), reward(RewardType::Diamond, 3),
                         reward(RewardType::Wyrdlot, 1)};
    auto feature = plat::New<CalendarFeature>();
    feature->defaultCalendar = calendar;
    auto features = plat::MakePromise<plat::Ref<ICalendarFeature>>();
    features->Resolve(plat::Ref<ICalendarFeature>(feature));
    binder->Bind<plat::Promise<plat::Ref<ICalendarFeature>>>().ToValue(features);

    struct Case {
        std::string version;
        std::string dice;
        std::string expiry;
        int gold, diamonds, shards, rolls;
        std::vector<int> extensions;
    };
    const Case cases[] = {
        {"3.1.0", R"(["Orc"])", "2018-05-20T00:00:00", 100, 3, 5, 1, {2}},
        {"3.0.9", R"(["Orc"])", "2018-05-20T00:00:00", 100, 3, 5, 1, {2}},
        {"3.1.0", "[]", "2018-05-20T00:00:00", 100, 3, 0, 1, {3}},
        {"3.1.0", R"(["Orc"])", "2018-04-30T00:00:00", 0, 0, 0, 0, {}},
        {"3.1.2", R"(["Orc"])", "2018-05-20T00:00:00", 0, 0, 0, 0, {}},
    };
    JsonLibJson json;
    for (const Case& c : cases) {
        // Slot 2 taken on 10 May 2018, 08:00 UTC.
        Player player = json.Deserialize<Player>(
            R"({"clientVersion":")" + c.version + R"(","boosterPurchaseTime":"2018-05-03T15:00:00",)" +
            R"("boosterExpireTime":")" + c.expiry + R"(","dailyReward":{"collected":1525939200000,)" +
            R"("collectedCount":2,"days":[1,2],"dice":)" + c.dice + "}}");
        player.dice = {Die("Orc", 3, 1, 0)};
        booster->extensions.clear();
        Rebuild();
        Run(player);
        EXPECT_EQ(player.resources.Gold(), c.gold) << c.version << c.dice << c.expiry;
        EXPECT_EQ(player.resources.Diamonds(), c.diamonds) << c.version << c.dice << c.expiry;
        EXPECT_EQ(player.dice[0]->Shards(), c.shards) << c.version << c.dice << c.expiry;
        EXPECT_EQ(player.freeGachaRolls, c.rolls) << c.version << c.dice << c.expiry;
        EXPECT_EQ(booster->extensions, c.extensions) << c.version << c.dice << c.expiry;
    }
}

}  // namespace

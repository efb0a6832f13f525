/*
 * Runs the live-feature service over real content folders, from the configuration text through the
 * bundles to the typed records, and checks the event timing and settings those records rely on.
 * Some tests read the packaged content, others write a small one of their own below a temporary
 * folder. A Started object points the static settings at a content folder and makes a service,
 * which does nothing until StartLiveFeatures is called. Requests made before that call stay
 * pending and are settled during it, so the tests inspect the promises straight afterwards without
 * waiting.
 */
#include <cstdlib>
#include <filesystem>
#include <set>

#include <unistd.h>

#include <gtest/gtest.h>

#include "game/data/blacklist_feature.h"
#include "game/data/bundle_loader.h"
#include "game/data/daily_level_feature.h"
#include "game/data/event_timing.h"
#include "game/data/feature_records.h"
#include "game/data/game_settings.h"
#include "game/data/live_feature_service.h"
#include "game/data/meta_settings.h"
#include "game/data/notifications_feature.h"
#include "game/data/rewards.h"
#include "game/data/shop_catalogue.h"
#include "game/player/player.h"
#include "game/quests/quest_feature.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/device/atomic_file.h"
#include "platform/device/data_directory.h"
#include "platform/render/sprite_library.h"
#include "tests/support/assert_filled.h"
#include "tests/support/bad_input.h"

namespace {

using namespace kestrel::livefeature;
using Harrowdel::EventStatus;
using Harrowdel::EventTiming;
using kestrel::util::TimeSpan;

// Without HARROWDEL_ROOT the tests must run from the directory that holds the content folder.
std::filesystem::path Root() {
    const char* root = std::getenv("HARROWDEL_ROOT");
    return root ? std::filesystem::path(root) : std::filesystem::current_path();
}

// One service over one content folder, not yet started, so that a test can place requests or
// attach settings first. Members are destroyed in reverse order, so the sprite library outlives
// the service and the resource manager.
struct Started {
    // Records name sprites, which resolve against the library that is current while they load, as in the game.
    plat::render::SpriteLibrary sprites{HARROWDEL_DATA_DIR, false};
    plat::Ref<kestrel::io::ResourceManager> resources = plat::New<kestrel::io::ResourceManager>();
    plat::Ref<LiveFeatureService> service;
    explicit Started(const std::filesystem::path& content) {
        // The packaged folder is static state rather than a constructor argument, so it has to be
        // set before the service looks for its content.
        Harrowdel::GameSettings::SetPackagedFolder(content.string());
        // Loaded bundles outlive the loader object that read them. Without this call a test could
        // be served bundles from an earlier one, and its load counts would change.
        BundleLoader::ForgetLoaded();
        service = plat::New<LiveFeatureService>(plat::Ref<IBundleLoader>(plat::New<BundleLoader>()),
                                                plat::Ref<kestrel::io::IRootResourceManager>(resources));
    }
};

// Gives each test an empty data directory. The process id in its name keeps test processes running
// at the same time apart, and the removal in SetUp clears what an aborted run with the same id may
// have left.
class LiveFeaturesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        data = std::filesystem::temp_directory_path() / ("live_features_" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        plat::SetDataDirectory(data);
    }
    void TearDown() override { std::filesystem::remove_all(data); }
    std::filesystem::path data;
};

// The packaged content loads and every record class of the edition resolves its promise with its record.
TEST_F(LiveFeaturesTest, EveryPackagedRecordIsBound) {
    Started started(Root() / "content");
    std::vector<std::pair<std::string, plat::Ref<plat::Promise<plat::Ref<LiveFeature>>>>> promises;
    auto text = plat::ReadWholeFile(Root() / "content/LiveFeatures/config.json");
    ASSERT_FILLED(text);
    auto config = LiveFeatureConfiguration::FromJsonText(*text);
    // Collects the asset keys seen so far; insert reports false for a key already present, which
    // exposes two features sharing a bundle key.
    std::set<std::string> keys, hashes;
    for (auto& feature : config->features) {
        ASSERT_NE(feature.featureType, nullptr) << feature.key;
        ASSERT_FALSE(feature.assets.empty()) << feature.key;
        EXPECT_TRUE(keys.insert(feature.assets.front().key).second) << feature.key;
        EXPECT_TRUE(feature.assets.front().AssetHash().IsValid()) << feature.key;
        // A class with several records (the episodes) hands out its first one through Get.
        promises.emplace_back(config->GetType(*feature.featureType)->key, started.service->Get(*feature.featureType));
    }
    EXPECT_GE(promises.size(), 36u);
    // Approved before the start, the downloads wait for the bundles that need none; packaged ones leave none to do.
    auto approved = started.service->DownloadApproved();
    EXPECT_TRUE(approved->IsPending());
    started.service->StartLiveFeatures(true, false);
    // The start runs to its end inside the call, so the result is there on return. The text after
    // the assertion is evaluated only when it fails, so Failure is not asked of a promise that
    // resolved.
    ASSERT_TRUE(started.service->Completed()->IsResolved()) << started.service->Completed()->Failure().What();
    EXPECT_TRUE(approved->IsResolved());
    // Asking again hands back the same promise, now resolved, instead of opening a second
    // approval.
    EXPECT_EQ(started.service->DownloadApproved(), approved);
    EXPECT_EQ(started.service->BundlesDownloaded(), 0);
    EXPECT_EQ(started.service->TotalBytesLoaded(), started.service->TotalBytesToLoad());
    EXPECT_EQ(started.service->BundlesLoaded(), static_cast<int>(config->features.size()));
    EXPECT_FALSE(started.service->LoadingFromServer());
    // A first load files the whole bundle count under key 0; the restarted service below files it
    // under key -1.
    EXPECT_EQ(started.service->LoadAnalytics().at(0), static_cast<int>(config->features.size()));
    for (auto& [key, promise] : promises) {
        ASSERT_TRUE(promise->IsResolved()) << key << ": " << promise->Failure().What();
        // Result holds the resolved values as a tuple, and the record is its first element.
        auto record = std::get<0>(promise->Result());
        ASSERT_TRUE(record) << key;
        EXPECT_EQ(record->Info().key, key);
    }
    auto meta = started.service->Get<Harrowdel::MetaSettingsFeature>();
    ASSERT_TRUE(meta->IsResolved());
    EXPECT_EQ(std::get<0>(meta->Result())->languagesChina.front(), "zh");
    auto saved = plat::ReadWholeFile(LiveFeatureService::SavedConfigurationPath());
    ASSERT_FILLED(saved);
    // The saved configuration carries the loaded flag, so it can be read back from the text alone.
    EXPECT_TRUE(LiveFeatureConfiguration::FromJsonText(*saved)->BundlesLoaded());

    // A restart makes a new service and root resource manager; the unchanged bundles come from the loader's store.
    auto restarted = plat::New<LiveFeatureService>(
        plat::Ref<IBundleLoader>(plat::New<BundleLoader>()),
        plat::Ref<kestrel::io::IRootResourceManager>(plat::New<kestrel::io::ResourceManager>()));
    // BundleLoader::ForgetLoaded has not run since the first start, so the second loader object
    // finds what the first one read. The request is again placed before the start.
    auto energy = restarted->Get<Harrowdel::EnergySettings>();
    restarted->StartLiveFeatures(true, false);
    ASSERT_TRUE(restarted->Completed()->IsResolved());
    // Comparing the whole map also proves that no bundle was counted under another key.
    EXPECT_EQ(restarted->LoadAnalytics(), (std::map<int, int>{{-1, static_cast<int>(config->features.size())}}));
    EXPECT_TRUE(energy->IsResolved());
}

// Fetches a record after the start has completed. ASSERT macros need a function returning void, so
// a failed promise is noted with EXPECT and an empty reference is returned.
template <class T>
plat::Ref<T> Packaged(Started& started) {
    auto promise = started.service->Get<T>();
    EXPECT_TRUE(promise->IsResolved()) << promise->Failure().What();
    return promise->IsResolved() ? std::get<0>(promise->Result()) : plat::Ref<T>();
}

// The shipped records hold what the game relies on: sellable products with channel ids and yuan prices, packs,
// positive maximum energy, every unlock, every weekday, every quest and every notification kind.
TEST_F(LiveFeaturesTest, PackagedRecordsAreComplete) {
    Started started(Root() / "content");
    started.service->StartLiveFeatures(true, false);
    ASSERT_TRUE(started.service->Completed()->IsResolved()) << started.service->Completed()->Failure().What();

    auto catalogue = Packaged<Harrowdel::IAPCatalogFeature>(started);
    auto mappings = catalogue->IdMappings();
    EXPECT_EQ(mappings.size(), catalogue->products.size());
    for (auto& product : catalogue->products) {
        EXPECT_GE(product->oneSdkInfo.rmbPrice, 1) << product->ingameId;
        // No product may use the bare text of a number from 1 to 19 as its in-game id.
        for (int alias = 1; alias <= 19; ++alias) EXPECT_NE(product->ingameId, std::to_string(alias));
    }
    auto shop = Packaged<Harrowdel::HardCurrencyShopFeature>(started);
    ASSERT_FALSE(shop->shopPacks.empty());
    ASSERT_TRUE(shop->DirectPurchasePack().Product());
    // The shop names its products on its own, so each pack is checked against the catalogue; the
    // direct purchase pack is checked separately below.
    for (auto& pack : shop->shopPacks) EXPECT_TRUE(catalogue->FindProductInfo(pack.Product()->ingameId));
    EXPECT_TRUE(catalogue->FindProductInfo(shop->DirectPurchasePack().Product()->ingameId));
    EXPECT_EQ(shop->FindSuitableDiamondPack(0).Diamonds(), 60);

    auto levels = Packaged<Harrowdel::PlayerLevelsFeature>(started);
    ASSERT_GE(levels->LevelCount(), 1);
    // Raised before use, so the first entry counts as player level 1 and the third, for example,
    // must allow dice level 3.
    int number = 0;
    for (auto& level : levels->levels) {
        ++number;
        EXPECT_GT(level.MaxEnergy(), 0);
        // Energy comes back over minutes, not seconds: the level's energy cost is a wait, not a formality.
        EXPECT_GE(level.EnergyRefreshSpeed(), 60);
        // The level-up names the dice level the dice box then allows: a die levels up with gold to the player's level.
        EXPECT_EQ(level.MaxDiceLevel(), number) << "player level " << number;
    }
    auto rewards = Packaged<Harrowdel::RewardSettings>(started);
    EXPECT_FALSE(rewards->ResourceRewards().empty());

    auto meta = Packaged<Harrowdel::MetaSettingsFeature>(started);
    EXPECT_FALSE(meta->SupportedLanguages().empty());
    // 4 February 2025 has to lie within the festival dates of the packaged settings; the segments
    // below are worked out for the same day.
    EXPECT_TRUE(meta->IsChinaFestivalActive(kestrel::util::DateTime::FromCivil(2025, 2, 4)));
    std::vector<std::string> segments;
    std::optional<std::string> main;
    // Fills its last two arguments. A default-constructed player has no progress of its own and
    // must end up with the newcomer segment as the main one.
    meta->GetUserSegments(Harrowdel::Player{}, kestrel::util::DateTime::FromCivil(2025, 2, 4), segments, main);
    EXPECT_EQ(main, "newcomer");

    auto daily = Packaged<Harrowdel::DailyLevelFeature>(started);
    EXPECT_EQ(daily->All().size(), 7u);
    EXPECT_EQ(daily->GetLevel(kestrel::util::DayOfWeek::Friday)->Shards(), Harrowdel::ElementType::Chaos);

    auto quests = Packaged<Harrowdel::QuestFeature>(started);
    // Every quest and the eight unique ones, less the three switched off and the Discord quest of other editions.
    EXPECT_EQ(quests->Quests().size(), 43u + 8u - 3u - 1u);
    EXPECT_EQ(quests->SisterShardQuestRequirement(), "co1");

    auto notifications = Packaged<Harrowdel::NotificationsFeature>(started);
    // The start is the larger number because the quiet time runs past midnight, as 22 to 8 would.
    EXPECT_GT(notifications->SleepTimeStart(), notifications->SleepTimeEnd());
    for (auto* def :
         {&notifications->EnergyFull(), &notifications->DailyReward(), &notifications->DailyRewardRemainder(),
          &notifications->DailyRewardQuickRemainder(), &notifications->PatrolNotification(),
          &notifications->NewTitanNotification(), &notifications->TitanEnergyRegenNotification()})
        EXPECT_TRUE(def->Enabled());
    EXPECT_FALSE(notifications->Retention().empty());

    auto enabled = Packaged<Harrowdel::EnabledFeature>(started);
    // Init is called on the record before the first question to IsEnabled.
    enabled->Init();
    EXPECT_TRUE(enabled->IsEnabled(Harrowdel::FeatureId::LocalNotifications));
}

TEST_F(LiveFeaturesTest, MissingRecordClassFailsAndGetAllIsEmpty) {
    Started started(Root() / "content");
    // The configuration has no record of this class. The request for all of them succeeds with an
    // empty list, while the request for one fails with a message naming the class; both are
    // settled by the same start.
    auto list = started.service->GetAll<LiveFeatureList>();
    auto missing = started.service->Get(*plat::TypeOf<LiveFeatureList>());
    started.service->StartLiveFeatures(true, false);
    ASSERT_TRUE(missing->IsFailed());
    EXPECT_EQ(missing->Failure().What(), "Requested feature (LiveFeatureList) not available");
    ASSERT_TRUE(list->IsResolved());
    EXPECT_TRUE(std::get<0>(list->Result()).empty());
}

// An unreadable configuration or bundle fails the start after bounded attempts; a configuration without bundles
// completes at once.
TEST_F(LiveFeaturesTest, UnreadableContentFailsAndEmptyContentCompletes) {
    auto content = data / "content";
    std::filesystem::create_directories(content / "LiveFeatures");
    {
        // Declared before the start that logs the message, so the expectation is in place when the
        // error is written.
        plat::ExpectLoggedError expected("Cannot read");
        // The LiveFeatures folder exists but holds no config.json yet, so reading the
        // configuration is what fails.
        Started missing(content);
        auto record = missing.service->Get<Harrowdel::EnergySettings>();
        missing.service->StartLiveFeatures(true, false);
        EXPECT_TRUE(missing.service->Completed()->IsFailed());
        // A request waiting at that moment fails together with the start and does not stay
        // pending.
        EXPECT_TRUE(record->IsFailed());
    }
    // This configuration is readable, but its one bundle address names a folder that was never
    // created; the failure moves from the configuration to the bundle.
    plat::WriteFileAtomically(
        content / "LiveFeatures/config.json",
        R"({"features":[{"key":"energy","featureType":"Harrowdel.EnergySettings",)"
        R"("assets":[{"key":"energy","assetUrl":"Assets/StreamingAssets/LiveFeatures/none"}]}]})");
    {
        plat::ExpectLoggedError loadFailed("AssetBundle load failed");
        plat::ExpectLoggedError downloading("Error Downloading LiveFeatures");
        Started broken(content);
        broken.service->StartLiveFeatures(true, false);
        ASSERT_TRUE(broken.service->Completed()->IsFailed());
        // Looks for a part of the message, so its remaining text may change without breaking the
        // test.
        EXPECT_NE(broken.service->Completed()->Failure().What().find("AssetBundle download"), std::string::npos);
    }
    // Replaces the file of the previous case. With no features there is nothing to load, and the
    // start resolves instead of reporting missing content.
    plat::WriteFileAtomically(content / "LiveFeatures/config.json", R"({"features":[]})");
    Started empty(content);
    empty.service->StartLiveFeatures(true, false);
    EXPECT_TRUE(empty.service->Completed()->IsResolved());
}

// The configuration's experiment reaches the analytics settings once it is read, a missing one as none.
TEST_F(LiveFeaturesTest, TheExperimentIsHandedToTheAnalyticsSettings) {
    auto content = data / "content";
    std::filesystem::create_directories(content / "LiveFeatures");
    // The values are pasted into the JSON as they stand, which is why the first carries its own
    // quotation marks and null has none.
    for (const char* experiment : {R"("B")", "null"}) {
        plat::WriteFileAtomically(
            content / "LiveFeatures/config.json",
            std::string(R"({"name":"colours","experiment":)") + experiment + R"(,"features":[]})");
        Started started(content);
        auto settings = plat::New<kestrel::analytics::AnalyticsSettings>();
        // Attached before the start, because the experiment is handed over while the configuration
        // is being read; until then the promise is pending.
        started.service->analyticsSettings.Set(plat::Ref<kestrel::analytics::IAnalyticsSettings>(settings));
        EXPECT_TRUE(settings->Experiment()->IsPending());
        started.service->StartLiveFeatures(true, false);
        ASSERT_TRUE(started.service->Completed()->IsResolved());
        ASSERT_TRUE(settings->Experiment()->IsResolved());
        auto told = std::get<0>(settings->Experiment()->Result());
        // One side is made a std::string because comparing two character pointers would compare
        // addresses, not text.
        if (std::string(experiment) == "null") {
            // A null experiment still resolves the promise, so code waiting for it goes on with an
            // empty result rather than waiting for good.
            EXPECT_EQ(told, nullptr);
        } else {
            ASSERT_NE(told, nullptr);
            EXPECT_EQ(told->Group(), "B");
            EXPECT_EQ(told->Name(), "colours");
        }
    }
}

// A record whose content cannot be read fails its own request only: the start completes once, every bundle stays
// loaded and the other features still get their records.
TEST_F(LiveFeaturesTest, UnreadableRecordFailsOnlyItsOwnRequest) {
    auto content = data / "content";
    std::filesystem::create_directories(content / "LiveFeatures/energy");
    std::filesystem::create_directories(content / "LiveFeatures/blacklist");
    // The content breaks at its third line, refillCost; the type and refillPrice before it are
    // accepted. The check on the failure text below expects exactly that position, energy.yaml:3.
    plat::WriteFileAtomically(content / "LiveFeatures/energy/energy.yaml",
                              "type: EnergySettings\nrefillPrice: 60\nrefillCost: 1\n");
    plat::WriteFileAtomically(content / "LiveFeatures/blacklist/blacklist.yaml",
                              "type: BlacklistFeature\nblacklistedNamesGlobal: [villain]\n");
    // Each asset address maps to a folder of the content:
    // Assets/StreamingAssets/LiveFeatures/energy is read from content/LiveFeatures/energy.
    plat::WriteFileAtomically(
        content / "LiveFeatures/config.json",
        R"({"features":[{"key":"energy","featureType":"Harrowdel.EnergySettings",)"
        R"("assets":[{"key":"energy","assetUrl":"Assets/StreamingAssets/LiveFeatures/energy"}]},)"
        R"({"key":"blacklist","featureType":"Harrowdel.BlacklistFeature",)"
        R"("assets":[{"key":"blacklist","assetUrl":"Assets/StreamingAssets/LiveFeatures/blacklist"}]}]})");
    Started started(content);
    auto broken = started.service->Get<Harrowdel::EnergySettings>();
    auto fine = started.service->Get<Harrowdel::BlacklistFeature>();
    int completions = 0;
    // Registered before the start, so a second completion caused by the failing record would be
    // counted too.
    started.service->Completed()->Then(started.service.Get(), [&completions] { ++completions; });
    started.service->StartLiveFeatures(true, false);
    ASSERT_TRUE(started.service->Completed()->IsResolved()) << started.service->Completed()->Failure().What();
    EXPECT_EQ(completions, 1);
    // Loading a bundle and reading its record are separate steps: the energy bundle counts as
    // loaded although its record is refused.
    EXPECT_EQ(started.service->BundlesLoaded(), 2);
    ASSERT_TRUE(broken->IsFailed());
    EXPECT_NE(broken->Failure().What().find("energy.yaml:3"), std::string::npos) << broken->Failure().What();
    ASSERT_TRUE(fine->IsResolved()) << fine->Failure().What();
    EXPECT_EQ(std::get<0>(fine->Result())->Info().key, "blacklist");
}

// The packaged configuration met by broken JSON and hostile strings: each is read or refused with an error, what is
// read writes out again, and no bundle's address leads out of the packaged folder.
TEST_F(LiveFeaturesTest, ABrokenPackagedConfigurationIsReadOrRefusedAndItsBundlesStayInThePackagedFolder) {
    const std::filesystem::path packaged = std::filesystem::path(HARROWDEL_DATA_DIR) / "LiveFeatures" / "config.json";
    std::optional<std::string> text = plat::ReadWholeFile(packaged);
    ASSERT_FILLED(text);
    const nlohmann::json valid = nlohmann::json::parse(*text);
    harrowdel::testing::BadInputCorpus corpus(44);
    std::vector<harrowdel::testing::BadInput> all = corpus.BrokenJson(valid, 80);
    // A changeable copy of the constant original. It remains well-formed JSON, so this entry tests
    // the handling of the address rather than the parser.
    nlohmann::json escaping = valid;
    escaping["features"][0]["assets"][0]["assetUrl"] = "Assets/StreamingAssets/../../../../../../etc/passwd";
    all.push_back({"a bundle outside the packaged folder", escaping.dump()});
    // Made absolute and freed of dot segments, because the check below compares paths as plain
    // text.
    const std::string folder =
        std::filesystem::absolute(Harrowdel::GameSettings::PackagedFolder()).lexically_normal().string();
    for (const auto& bad : all) {
        SCOPED_TRACE(bad.kind + ": " + bad.text.substr(0, 80));
        std::shared_ptr<LiveFeatureConfiguration> config;
        // Refusing the text with a standard exception is an accepted outcome; any other kind of
        // exception would fail the test.
        try {
            config = LiveFeatureConfiguration::FromJsonText(bad.text);
        } catch (const std::exception&) {
            continue;
        }
        ASSERT_TRUE(config);
        // What could be read must also be writable, even when strings or fields inside it were
        // damaged.
        EXPECT_NO_THROW((void)config->ToJsonText());
        for (const auto& feature : config->features)
            for (const auto& bundle : feature.assets) {
                const std::string url = BundleLoader::PackagedUrl(bundle.assetUrl);
                if (url.starts_with("file://")) EXPECT_TRUE(url.substr(7).starts_with(folder + "/")) << url;
            }
    }
}

TEST(LiveFeatureConfigurationTest, ReadsWritesAndMatchesClasses) {
    // The first feature names a class that does not exist and has no assets, yet the text is read
    // and the entry keeps its place at index 0. The second carries a suffix after the comma, which
    // is ignored when its class is looked up.
    auto config = LiveFeatureConfiguration::FromJsonText(
        R"({"experiment":null,"name":"n","features":[{"key":"a","featureType":"Harrowdel.Nothing"},)"
        R"({"key":"b","featureType":"Harrowdel.EnergySettings, harrowdel_data","assets":[{"key":"k","bytes":12345678901,)"
        R"("assetHash":"0123456789abcdef0123456789ABCDEF"}]}],"BundlesLoaded":true})");
    EXPECT_EQ(config->GetExperiment(), nullptr);
    // Asking for RunewardLiveFeature finds the EnergySettings entry, so a more general class
    // matches a record of a more specific one. The entry with the unknown class matches nothing,
    // hence the count of 1.
    EXPECT_EQ(config->GetType<Harrowdel::RunewardLiveFeature>()->key, "b");
    EXPECT_EQ(config->GetTypes(*plat::TypeOf<Harrowdel::RunewardLiveFeature>()).size(), 1u);
    auto again = LiveFeatureConfiguration::FromJsonText(config->ToJsonText());
    EXPECT_TRUE(again->BundlesLoaded());
    EXPECT_EQ(again->features[1].featureType, plat::TypeOf<Harrowdel::EnergySettings>());
    // The size exceeds 4294967295, so a 32-bit field would lose part of it on the way through the
    // text.
    EXPECT_EQ(again->features[1].assets[0].bytes, 12345678901u);
    // The hash was written partly in capitals and is compared with its lower-case form: parsing
    // ignores case.
    EXPECT_EQ(again->features[1].assets[0].AssetHash(), Hash128::Parse("0123456789abcdef0123456789abcdef"));

    RemoteLiveFeatureInfo info("x", "", nullptr);
    // A bundle the feature holds itself is no dependency. Adding bundle d removes the d named
    // before it, and the later list of d and e contributes only e.
    info.AddAssetBundleDependencies({"d", "d"});
    info.AddAssetBundle(AssetBundleData("d", "u", {}, "Android", 1));
    info.AddAssetBundleDependencies({"d", "e"});
    EXPECT_EQ(info.assetDependencies, std::vector<std::string>{"e"});

    // Each address leads to the next one to try: p to m1, m1 to m2. After the last, or for an
    // address that is not in the chain, there is no backup.
    AssetBundleData bundle;
    bundle.assetUrl = "p";
    bundle.assetUrls = {"m1", "m2"};
    EXPECT_EQ(bundle.GetBackupUrl("p"), "m1");
    EXPECT_EQ(bundle.GetBackupUrl("m1"), "m2");
    EXPECT_EQ(bundle.GetBackupUrl("m2"), std::nullopt);
    EXPECT_EQ(bundle.GetBackupUrl("other"), std::nullopt);
}

TEST(EventTimingTest, PeriodsAndStatuses) {
    using std::chrono::hours;
    using std::chrono::minutes;
    auto day0 = kestrel::util::DateTime::FromCivil(2024, 1, 1);
    // Three periods of one hour each, starting at hours 0, 24 and 48.
    EventTiming timing(day0, hours(1), 3, hours(24));
    auto at = [&](TimeSpan offset) { return kestrel::util::Add(day0, offset); };
    // The end of a period is exclusive: at hour 1 period 0 is already Passive. At hour 5 the
    // current period is 1, Scheduled for hour 24. Hour 72.5 would belong to a fourth period, so
    // the result stays at the last index, 2, and is Passive. Before the first start, period 0 is
    // Scheduled.
    struct Case {
        TimeSpan offset;
        int period;
        EventStatus status;
    } cases[] = {{TimeSpan(0), 0, EventStatus::Active},
                 {minutes(30), 0, EventStatus::Active},
                 {hours(1), 0, EventStatus::Passive},
                 {hours(5), 1, EventStatus::Scheduled},
                 {hours(72) + minutes(30), 2, EventStatus::Passive},
                 {-hours(1), 0, EventStatus::Scheduled}};
    for (auto& c : cases) {
        EXPECT_EQ(timing.GetCurrentPeriod(at(c.offset)), c.period) << c.offset.count();
        EXPECT_EQ(timing.GetStatus(at(c.offset)), c.status) << c.offset.count();
    }
    // The next start is at hour 24, and 24 less 5 leaves 19 hours.
    EXPECT_EQ(timing.GetTimeToStart(at(hours(5))), hours(19));
    // A count of 0 lifts the limit. Hour 72.5 now falls in period 3, which runs from hour 72 to
    // hour 73, so 30 minutes remain.
    timing.periodCount = 0;
    EXPECT_EQ(timing.GetCurrentPeriod(at(hours(72) + minutes(30))), 3);
    EXPECT_EQ(timing.GetTimeToEnd(at(hours(72) + minutes(30))), minutes(30));
    // The flag overrides the one-hour duration, and the time left becomes the largest value the
    // type can hold.
    timing.neverEnding = true;
    EXPECT_EQ(timing.GetTimeToEnd(at(minutes(30))), TimeSpan::max());
    // With no distance between periods there is no later one to reach, so even hour 500 gives
    // period 0 although the count is 3.
    EventTiming still(day0, hours(1), 3, TimeSpan(0));
    EXPECT_EQ(still.GetCurrentPeriod(at(hours(500))), 0);
    EventTiming daily(day0, hours(24), 3, hours(24));
    // Built from the daily timing with a factor of 7. Period 2 is the third, so its end comes
    // after 3 times 7 days, or 504 hours, whether the factor is given to GetEndTime or to the
    // constructor.
    EventTiming weekly(daily, 7);
    EXPECT_EQ(daily.GetEndTime(2, 7).ticks, weekly.GetEndTime(2, 1).ticks);
    EXPECT_EQ(weekly.GetEndTime(2, 1).ticks, at(hours(24 * 21)).ticks);
}

TEST(GameSettingsTest, VersionsAndDeployment) {
    EXPECT_EQ(Harrowdel::GameSettings::Version().ToString(), "5.1.1");
    EXPECT_GE(Harrowdel::GameSettings::Version(), (Harrowdel::AppVersion{5, 1, 1}));
    // The minimum is pinned from both sides: below 2.0.1 here and equal to 2.0.0 in the next line.
    EXPECT_LT(Harrowdel::GameSettings::MinimumSupportedVersion(), Harrowdel::AppVersion::Parse("2.0.1"));
    EXPECT_EQ(Harrowdel::GameSettings::MinimumSupportedVersion(), Harrowdel::AppVersion::Parse("2.0.0"));
    // Asking for this value throws instead of returning an empty string, so a caller cannot go on
    // with a blank id.
    EXPECT_THROW(Harrowdel::GameSettings::AppleTeamID(), std::logic_error);
    EXPECT_FALSE(Harrowdel::GameSettings::Deployment().appId.empty());
}

}  // namespace

#include <gtest/gtest.h>

#include "game/data/daily_level_feature.h"
#include "game/data/feature_records.h"
#include "game/data/notifications_feature.h"
#include "game/data/shop_catalogue.h"

namespace {

using namespace Harrowdel;
using std::chrono::seconds;

FeatureState Android(FeatureId id, bool android, std::string versions) {
    FeatureState state;
    state.feature = id;
    state.android = android;
    state.excludedAndroidVersions = std::move(versions);
    return state;
}

TEST(EnabledFeatureTest, PlatformSwitchesAndExcludedVersions) {
    DevicePlatform android{.android = true, .majorOSVersion = 9};
    auto record = plat::New<EnabledFeature>();
    record->settings = {Android(FeatureId::LocalNotifications, true, "9, 10")};
    record->Init(android);
    EXPECT_TRUE(record->IsEnabled(FeatureId::RecoveryCodeSend, android));
    EXPECT_FALSE(record->IsEnabled(FeatureId::LocalNotifications, android));
    android.majorOSVersion = 10;
    EXPECT_FALSE(record->IsEnabled(FeatureId::LocalNotifications, android));
    android.majorOSVersion = 8;
    EXPECT_TRUE(record->IsEnabled(FeatureId::LocalNotifications, android));

    record->settings = {Android(FeatureId::LocalNotifications, false, "")};
    record->Init(android);
    EXPECT_FALSE(record->IsEnabled(FeatureId::LocalNotifications, android));
    record->settings = {Android(FeatureId::LocalNotifications, true, "")};
    record->Init(android);
    EXPECT_TRUE(record->IsEnabled(FeatureId::LocalNotifications, android));

    // iOS reads its own switches and map; an unknown platform has nothing enabled that is listed.
    DevicePlatform iphone{.ios = true, .iPhone = true, .majorOSVersion = 15};
    FeatureState ios;
    ios.feature = FeatureId::LocalNotifications;
    ios.iPhone = false;
    record->settings = {ios};
    record->Init(iphone);
    EXPECT_FALSE(record->IsEnabled(FeatureId::LocalNotifications, iphone));
    EXPECT_FALSE(record->IsEnabled(FeatureId::LocalNotifications, DevicePlatform{}));

    for (const char* bad : {"9,,10", "nine"}) {
        record->settings = {Android(FeatureId::LocalNotifications, true, bad)};
        EXPECT_THROW(record->Init(android), std::invalid_argument) << bad;
    }
    record->settings = {Android(FeatureId::LocalNotifications, true, "9"),
                        Android(FeatureId::LocalNotifications, true, "10")};
    EXPECT_THROW(record->Init(android), std::invalid_argument);
}

TEST(EnergySettingsTest, RefillTimesAndAdCooldown) {
    auto energy = plat::New<EnergySettings>();
    energy->adCooldown = TimeSpan(std::chrono::minutes(10));
    EXPECT_EQ(energy->GetRefillInterval(90.0f), seconds(90));
    EXPECT_EQ(energy->GetRefillInterval(90.0f, 0.5f), seconds(45));
    DateTime last = DateTime::FromCivil(2024, 5, 1);
    // A refill that is due reads 0.01 s, as the designers asked.
    EXPECT_EQ(energy->TimeUntilNextRefill(kestrel::util::Add(last, seconds(90)), last, 90.0f, 1.0f),
              std::chrono::milliseconds(10));
    EXPECT_EQ(energy->TimeUntilNextRefill(kestrel::util::Add(last, seconds(30)), last, 90.0f, 1.0f), seconds(60));
    EXPECT_EQ(energy->GetAdCooldownLeft(std::chrono::minutes(4)), std::chrono::minutes(6));
    EXPECT_EQ(energy->GetAdCooldownLeft(std::chrono::minutes(40)), TimeSpan::zero());
}

TEST(PlayerLevelsFeatureTest, LevelsClampAndDiceSlots) {
    auto levels = plat::New<PlayerLevelsFeature>();
    EXPECT_THROW(levels->GetLevel(1), std::out_of_range);
    for (int i = 1; i <= 30; ++i) levels->levels.emplace_back().requiredExperience = i * 100;
    EXPECT_EQ(levels->GetRequiredExperience(0), 100);
    EXPECT_EQ(levels->GetRequiredExperience(1), 100);
    EXPECT_EQ(levels->GetRequiredExperience(31), 3000);
    levels->levels.resize(4);
    int slots[] = {1, 1, 2, 3};
    for (int i = 0; i < 4; ++i) levels->levels[i].diceSlots = slots[i];
    EXPECT_EQ(levels->GetMinimumLevelForDiceSlot(1), 3);
    EXPECT_EQ(levels->GetMinimumLevelForDiceSlot(3), 4);
}

TEST(SmallRecordsTest, DiceJournalAutoPlayAndTutorials) {
    auto dice = plat::New<DiceFeature>();
    dice->craftingCost1 = 10;
    dice->craftingCost2 = 20;
    dice->craftingCost3 = 30;
    dice->dice.resize(20);
    EXPECT_EQ(dice->TotalDiceCount(), 21);
    int expected[] = {0, 10, 20, 30, 0};
    for (int evolution = 0; evolution <= 4; ++evolution)
        EXPECT_EQ(dice->GetCraftingCost(evolution), expected[evolution]);

    auto journal = plat::New<JournalFeature>();
    journal->storyPages = {{3, 1}, {7, 2}};
    EXPECT_EQ(journal->StoryPageIndexAtLevel(7), 2);
    EXPECT_EQ(journal->StoryPageIndexAtLevel(4), -1);

    auto autoplay = plat::New<AutoPlayFeature>();
    EXPECT_FALSE(autoplay->IsAutoPlayBlockedFor(LevelType::Titan));
    autoplay->doubleSpeedBlocked = {LevelType::Tournament};
    EXPECT_TRUE(autoplay->IsDoubleSpeedBlockedFor(LevelType::Tournament));
    EXPECT_FALSE(autoplay->IsAutoPlayBlockedFor(LevelType::Tournament));

    auto tutorials = plat::New<TutorialsFeature>();
    tutorials->helpDialogLevelTypes = {LevelType::Sagamap};
    EXPECT_TRUE(tutorials->ShouldShowLevelFailHelpDialog(LevelType::Sagamap));
    EXPECT_FALSE(tutorials->ShouldShowLevelFailHelpDialog(LevelType::DailyEvent));
}

TEST(DailyLevelFeatureTest, WeekdaysAreWrittenWhenHandedOut) {
    auto daily = plat::New<DailyLevelFeature>();
    daily->sunday.shards = ElementType::Fire;
    daily->wednesday.shards = ElementType::Water;
    auto* sunday = daily->GetLevel(DayOfWeek::Sunday);
    EXPECT_EQ(sunday->Shards(), ElementType::Fire);
    EXPECT_EQ(sunday->GetDayOfWeek(), DayOfWeek::Sunday);
    EXPECT_EQ(daily->GetLevel(DayOfWeek::Wednesday)->GetDayOfWeek(), DayOfWeek::Wednesday);
    EXPECT_EQ(daily->GetLevel(static_cast<DayOfWeek>(7)), nullptr);
    auto& all = daily->All();
    ASSERT_EQ(all.size(), 7u);
    EXPECT_EQ(all.front(), &daily->monday);
    EXPECT_EQ(all.back(), &daily->sunday);
    EXPECT_EQ(&daily->All(), &all);
    EXPECT_FALSE(daily->TutorialsEnabled());
    EXPECT_THROW(daily->monday.GetSlot(0), std::out_of_range);
}

DiamondPack Pack(int diamonds) {
    DiamondPack pack;
    pack.diamondsChinaAndroid = diamonds;
    pack.diamonds = 9999;  // the global count is never read here
    return pack;
}

TEST(ShopCatalogueTest, DiamondPackChoice) {
    auto shop = plat::New<HardCurrencyShopFeature>();
    EXPECT_THROW(shop->LargestDiamondPack(), std::logic_error);
    shop->shopPacks = {Pack(60), Pack(300), Pack(300), Pack(980)};
    shop->shopPacks[1].gold = 1;
    EXPECT_EQ(shop->FindSuitableDiamondPack(250).gold, 1);
    EXPECT_EQ(shop->FindSuitableDiamondPack(1000).Diamonds(), 980);
    EXPECT_EQ(shop->FindSuitableDiamondPack(0).Diamonds(), 60);
    shop->shopPacks = {Pack(0), Pack(50)};
    EXPECT_EQ(shop->FindSuitableDiamondPack(0).Diamonds(), 50);
    shop->directPurchasePack = Pack(7);
    std::vector<DiamondPack> all = {Pack(1), Pack(2), Pack(3), Pack(4)};
    shop->GetAllPacks(all);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all.back().Diamonds(), 7);
}

TEST(ShopCatalogueTest, ProductsMapToTheChannelIds) {
    auto catalogue = plat::New<IAPCatalogFeature>();
    auto sold = std::make_shared<IAPInfo>();
    sold->ingameId = "diamonds_small";
    sold->value = 6;
    sold->oneSdkInfo.id = "cn.diamonds.small";
    auto unsold = std::make_shared<IAPInfo>();
    unsold->ingameId = "unsold";
    unsold->value = 30;
    unsold->oneSdkInfo.id = "  ";
    catalogue->products = {sold, unsold};
    auto mappings = catalogue->IdMappings();
    ASSERT_EQ(mappings.size(), 1u);
    EXPECT_EQ(mappings[0], (IdMapping{"diamonds_small", "cn.diamonds.small"}));
    EXPECT_EQ(catalogue->TestPrices(), (std::vector<std::string>{"6", "30"}));
    EXPECT_EQ(catalogue->FindProductInfo("diamonds_small"), sold);
    EXPECT_EQ(catalogue->FindProductInfo("Diamonds_Small"), nullptr);
}

TEST(NotificationsFeatureTest, TextsCycleFromARandomStart) {
    NotificationDef def;
    def.body = {"A", "B", "C"};
    EXPECT_FALSE(def.Enabled());
    def.action = {"Go"};
    EXPECT_TRUE(def.Enabled());
    std::string first = def.Body();
    int start = def.bodyInd;
    ASSERT_GE(start, 0);
    ASSERT_LT(start, 3);
    EXPECT_EQ(first, def.body[start]);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(def.Body(), def.body[(start + i) % 3]);
    def.bodyInd = 0;  // as if B came first: B, C, A, B
    EXPECT_EQ(def.Body() + def.Body() + def.Body() + def.Body(), "BCAB");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(def.Action(), "Go");
    NotificationDef empty;
    EXPECT_THROW(empty.Body(), std::out_of_range);

    auto record = plat::New<NotificationsFeature>();
    record->retention.resize(2);
    EXPECT_EQ(record->retention[0].TimeUntilTrigger(), std::chrono::hours(24));
    auto copy = record->Retention();
    copy.pop_back();
    EXPECT_EQ(record->retention.size(), 2u);
}

}  // namespace

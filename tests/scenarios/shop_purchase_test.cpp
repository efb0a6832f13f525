// A diamond pack bought from the shop's diamond section in the real game, through the stand-in channel and against
// the stand-in server in this process: the channel's payment step says it takes no money, the server sees the record
// saved before it verifies the receipt, and the diamonds arrive once.
#include <gtest/gtest.h>

#include "framework/backend/platform/one_sdk_plugin.h"
#include "game/level/views/hud/resource_counters.h"
#include "game/shop/boosters/booster_dialogs.h"
#include "game/shop/boosters/booster_pack_item.h"
#include "game/shop/currency/hard_currency_shop.h"
#include "tests/scenarios/in_process_server.h"
#include "tests/scenarios/scenario_game.h"

namespace {

using namespace Harrowdel;

class ShopPurchase : public InProcessServer, public ScenarioGame {
  protected:
    ShopPurchase() : ScenarioGame("shop-purchase", "en", Url()) {}

    int Requests(const std::string& path) { return backend->Faults().Requests(path); }
    plat::ChannelSdkStandIn& StandIn() {
        auto plugin = std::dynamic_pointer_cast<OneSDK::ChannelStandInPlugin>(OneSDK::OneSDKPlugin::instance());
        EXPECT_TRUE(plugin);
        return plugin->StandIn();
    }
    plat::Ref<HardCurrencyShopDialog> Dialog() { return Scenes().FindFirst<HardCurrencyShopDialog>(); }
    bool Shown(const plat::Ref<plat::GameObject>& object) { return object && object->ActiveInHierarchy(); }
};

TEST_F(ShopPurchase, ADiamondPackIsPaidSavedThenVerifiedAndItsDiamondsArriveOnce) {
    ASSERT_EQ(Play(FirstWinScript("en")), 0) << out_.str();
    SettleOnMap();
    CountThroughTutorials();
    // Past the level that opens the shop to the player.
    Record().progression.SetProgress(ProgressionMode::Normal, 3);
    Save();
    Restart();
    const int start = Record().resources.Diamonds();

    std::vector<plat::PaymentPrompt> prompts;
    StandIn().SetPaymentStep([this, &prompts](const plat::PaymentPrompt& prompt) {
        prompts.push_back(prompt);
        StandIn().ConfirmPayment(prompt.orderNo);
    });
    ASSERT_EQ(Play("tap ShopButton\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return Dialog() && Dialog()->State() == DialogState::Open; }, 600)) << out_.str();
    ASSERT_EQ(Play("tap Tabs/Diamond\nframes 30\n"), 0) << out_.str();
    // The first pack of the list sells 60 diamonds; it takes taps once the store knows its product and price.
    HardCurrencyItem* pack = Dialog()->hardCurrencyPacks.at(0);
    ASSERT_TRUE(Until([pack] { return pack->Interactable(); }, 600)) << "the store never priced the pack";
    EXPECT_EQ(pack->priceLabel->Content(), "6 RMB");
    // The packs run from the smallest down, the direct pack among them by its size.
    std::vector<std::string> amounts;
    for (HardCurrencyItem* item : Dialog()->hardCurrencyPacks) amounts.push_back(item->amountLabel->Content());
    EXPECT_EQ(amounts, (std::vector<std::string>{"60", "120", "300", "980", "1980"}));
    Shot("shop-diamonds-priced");

    const int saves = Requests("/v1/sync/Player");
    const int verifications = Requests("/v1/iap/Player");
    ASSERT_EQ(Play("tap Diamond/Viewport/List/Pack1\n"), 0) << out_.str();
    // The record is on the server before the receipt is verified.
    bool savedFirst = false;
    ASSERT_TRUE(Until(
        [&] {
            if (Requests("/v1/iap/Player") == verifications) return false;
            savedFirst = Requests("/v1/sync/Player") > saves;
            return true;
        },
        1200))
        << out_.str();
    EXPECT_TRUE(savedFirst) << "verified before the record was saved";
    ASSERT_TRUE(Until([&] { return Record().resources.Diamonds() == start + 60 && pack->Interactable(); }, 1200))
        << out_.str();
    Frames(120);
    Shot("shop-diamonds-bought");

    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_NE(prompts[0].text.find("takes no money"), std::string::npos) << prompts[0].text;
    EXPECT_EQ(Requests("/v1/iap/Player"), verifications + 1);
    EXPECT_EQ(Record().resources.Diamonds(), start + 60) << "granted once";
    auto counter = Scenes().FindFirst<ResourceContainer>();
    ASSERT_TRUE(counter && counter->diamond);
    EXPECT_EQ(counter->diamond->Amount(), start + 60) << "the counter shows them";
}

// The special section of a player past the calendar: both boosters with their prices; the timed one bought through
// its dialog, after which its entry counts the days left and sells nothing, while the permanent one still sells.
TEST_F(ShopPurchase, TheBoosterEntriesSellThroughTheirDialogAndThenCountTheDaysLeft) {
    ASSERT_EQ(Play(FirstWinScript("en")), 0) << out_.str();
    SettleOnMap();
    CountThroughTutorials();
    Record().progression.SetProgress(ProgressionMode::Normal, 7);
    Save();
    Restart();
    StandIn().SetPaymentStep([this](const plat::PaymentPrompt& prompt) { StandIn().ConfirmPayment(prompt.orderNo); });

    ASSERT_EQ(Play("tap ShopButton\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return Dialog() && Dialog()->State() == DialogState::Open; }, 600)) << out_.str();
    ASSERT_EQ(Play("tap Tabs/Special\nframes 40\n"), 0) << out_.str();
    auto timed = Dialog()->boosterPack->GameObject().GetComponent<BoosterPackItem>();
    auto permanent = Dialog()->permanentBooster->GameObject().GetComponent<BoosterPackItem>();
    ASSERT_TRUE(timed && permanent);
    ASSERT_TRUE(Shown(Dialog()->boosterPackRoot) && Shown(Dialog()->permanentBoosterRoot));
    ASSERT_TRUE(Until([&] { return timed->FullyInitialized() && permanent->FullyInitialized(); }, 600));
    EXPECT_EQ(timed->priceLabel->Content(), "18 RMB");
    EXPECT_EQ(permanent->priceLabel->Content(), "98 RMB");
    EXPECT_EQ(permanent->titleLabel->Content(), "Forever Booster");
    EXPECT_EQ(timed->descriptionLabel->Content().rfind("7-day booster", 0), 0u) << timed->descriptionLabel->Content();
    EXPECT_TRUE(Shown(Dialog()->noOffersRoot)) << "no special offers today";
    Shot("shop-special-boosters");

    ASSERT_EQ(Play("tap Special/Viewport/List/Booster\n"), 0) << out_.str();
    plat::Ref<BoosterDialog> dialog;
    ASSERT_TRUE(Until(
        [&] {
            dialog = Scenes().FindFirst<BoosterDialog>();
            return dialog && dialog->IsOpen() && dialog->BottomButton()->IsInteractable();
        },
        600))
        << out_.str();
    dialog->BottomButton()->Press();
    ASSERT_TRUE(Until([&] { return !dialog->IsOpen() && Dialog()->State() == DialogState::Open; }, 1200)) << out_.str();
    Frames(30);
    EXPECT_TRUE(Record().boosterExpireTime.ticks > 0);
    EXPECT_FALSE(Shown(timed->priceTagRoot.Get())) << "a running booster sells nothing here";
    EXPECT_NE(timed->descriptionLabel->Content().find("days left"), std::string::npos)
        << timed->descriptionLabel->Content();
    EXPECT_TRUE(Shown(permanent->priceTagRoot.Get()));
    Shot("shop-special-booster-running");
}

}  // namespace

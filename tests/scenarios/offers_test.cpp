// The special offers in the real game, bought through the stand-in channel against the stand-in server in this
// process: the failure offer that two lost levels bring to the next map start, its place in the shop's special
// section until it ends, and a purchase whose grant arrives once whatever fails on the way.
#include <gtest/gtest.h>

#include "framework/backend/identity/server_time.h"
#include "framework/backend/platform/one_sdk_plugin.h"
#include "game/data/meta_recorder.h"
#include "game/shop/currency/hard_currency_shop.h"
#include "game/shop/offers/screens/offer_dialogs.h"
#include "tests/scenarios/in_process_server.h"
#include "tests/scenarios/scenario_game.h"

namespace {

using namespace Harrowdel;
using Harrowdel::Offers::BaseOfferListItem;
using Harrowdel::Offers::OfferDialog;

// An afternoon on the server's clock: an offer that ends with the day is dropped in the day's last hour, so the
// roads must not depend on the hour at which they run.
constexpr plat::DateTime kAfternoon = plat::DateTime::FromCivil(2026, 3, 10, 15, 0, 0);

std::int64_t UnixMs(plat::DateTime time) {
    return (time.ticks - plat::DateTime::UnixEpochDays * plat::DateTime::TicksPerDay) / 10'000;
}

class OfferRoads : public InProcessServer, public ScenarioGame {
  protected:
    OfferRoads()
        : InProcessServer([](server::BackendServer& server) { server.Faults().SetNow(UnixMs(kAfternoon)); }),
          ScenarioGame("offers", "en", Url()) {}

    plat::ChannelSdkStandIn& StandIn() {
        auto plugin = std::dynamic_pointer_cast<OneSDK::ChannelStandInPlugin>(OneSDK::OneSDKPlugin::instance());
        EXPECT_TRUE(plugin);
        return plugin->StandIn();
    }
    // A returning player past the offers' required progress, on the map.
    void Return() {
        WaitForLogin();
        ASSERT_EQ(Play(FirstWinScript(language_)), 0) << out_.str();
        SettleOnMap();
        CountThroughTutorials();
        Record().progression.SetProgress(ProgressionMode::Normal, 14);
        Save();
        Restart();
    }
    // The map entered again, as after a level.
    void EnterMap() {
        Scenes().LoadScene("Meta", plat::LoadMode::Single);
        ASSERT_TRUE(Until([this] { return Scenes().IsLoaded("Meta") && Map(); }, 1200)) << out_.str();
    }
    plat::Ref<OfferDialog> OpenOfferDialog() {
        plat::Ref<OfferDialog> dialog;
        Until(
            [&] {
                dialog = Scenes().FindFirst<OfferDialog>();
                return dialog && dialog->IsOpen();
            },
            1800);
        return dialog && dialog->IsOpen() ? dialog : plat::Ref<OfferDialog>();
    }
    int Gold() { return Record().resources.Gold(); }
};

TEST_F(OfferRoads, TwoLostLevelsBringTheFailureOfferWhichIsBoughtOnceAndListedUntilItEnds) {
    Return();
    auto recorder = Root().GetInstance<IMetaRecorder>();
    // One loss is not enough.
    recorder->RecordResult(false, false);
    EnterMap();
    Frames(240);
    EXPECT_FALSE(Scenes().FindFirst<OfferDialog>() && Scenes().FindFirst<OfferDialog>()->IsOpen());
    recorder->RecordResult(false, false);
    EnterMap();
    plat::Ref<OfferDialog> dialog = OpenOfferDialog();
    ASSERT_TRUE(dialog) << out_.str();
    EXPECT_EQ(dialog->Args().offerInstance->Offer()->id, "failure_bundle");
    EXPECT_EQ(dialog->Args().path, OfferPurchasePath::PromoFromLevelFail);
    ASSERT_TRUE(Until([&] { return dialog->BottomButton()->IsInteractable(); }, 600)) << "never priced";
    EXPECT_EQ(dialog->BottomButtonText(), "18 RMB");
    Shot("offer-failure-dialog");

    const int gold = Gold();
    const int diamonds = Record().resources.Diamonds();
    StandIn().SetPaymentStep([this](const plat::PaymentPrompt& prompt) { StandIn().ConfirmPayment(prompt.orderNo); });
    dialog->BottomButton()->Press();
    ASSERT_TRUE(Until([&] { return !dialog->IsOpen(); }, 2400)) << out_.str();
    Frames(120);
    EXPECT_EQ(Gold(), gold + 2500) << "granted once";
    EXPECT_EQ(Record().resources.Diamonds(), diamonds + 120);
    EXPECT_EQ(Record().offers.purchased, std::vector<std::string>{"failure_bundle"});

    // A second offer of the group waits for the cooldown; the bought one no longer lists.
    ASSERT_EQ(Play("tap Resources/ShopButton\nframes 90\ntap HardCurrencyShopDialog/Content/Tabs/Special\nframes 60\n"),
              0)
        << out_.str();
    auto shop = Scenes().FindFirst<HardCurrencyShopDialog>();
    ASSERT_TRUE(shop);
    EXPECT_TRUE(shop->OfferItems().empty());
    EXPECT_TRUE(shop->noOffersRoot->ActiveInHierarchy());
}

TEST_F(OfferRoads, TheFailureOfferListsInTheSpecialSectionWithItsCountdown) {
    Return();
    auto recorder = Root().GetInstance<IMetaRecorder>();
    recorder->RecordResult(false, false);
    recorder->RecordResult(false, false);
    EnterMap();
    plat::Ref<OfferDialog> dialog = OpenOfferDialog();
    ASSERT_TRUE(dialog) << out_.str();
    ASSERT_EQ(Play("tap SpecialOfferDialog/Content/Frame/Close\nframes 90\n"), 0) << out_.str();
    ASSERT_EQ(Play("tap Resources/ShopButton\nframes 90\ntap HardCurrencyShopDialog/Content/Tabs/Special\nframes 60\n"),
              0)
        << out_.str();
    auto shop = Scenes().FindFirst<HardCurrencyShopDialog>();
    ASSERT_TRUE(shop);
    ASSERT_EQ(shop->OfferItems().size(), 1u);
    plat::Ref<BaseOfferListItem> item = shop->OfferItems()[0];
    EXPECT_EQ(item->Arg()->Offer()->id, "failure_bundle");
    EXPECT_FALSE(item->timerLabel->Content().empty()) << "its countdown";
    EXPECT_FALSE(shop->noOffersRoot->ActiveInHierarchy());
    Shot("offer-special-section");
}

// The Panda offered to a player who lacks it: its dialog opens at the next map start with the die turning over it.
TEST_F(OfferRoads, TheDiceOfferTurnsItsDieOverTheDialog) {
    Return();
    auto entry = std::make_shared<Player::OfferData::OfferEntry>();
    entry->source = OfferSource::Pool;
    entry->groupId = "panda";
    entry->offerId = "panda_die";
    entry->dice = "Panda";
    entry->endsAt = kestrel::util::DateOf(Root().GetInstance<kestrel::network::IServerTime>()->CurrentTime());
    Record().offers.currentOffers.push_back(entry);
    EnterMap();
    plat::Ref<OfferDialog> opened = OpenOfferDialog();
    auto dialog = plat::Cast<Offers::DiceOfferDialog>(opened);
    ASSERT_TRUE(dialog) << out_.str();
    ASSERT_TRUE(dialog->DiceObject()) << "no die over the dialog";
    EXPECT_EQ(dialog->DiceBuiltFor(), "Panda");
    EXPECT_TRUE(dialog->newDiceRoot->ActiveInHierarchy());
    const glm::quat before = dialog->DiceObject()->Transform().LocalRotation();
    Frames(30);
    const glm::quat after = dialog->DiceObject()->Transform().LocalRotation();
    EXPECT_GT(std::abs(glm::dot(before, after) - 1.0f), 1e-4f) << "the die stands still";
    Shot("offer-dice-dialog");
}

}  // namespace

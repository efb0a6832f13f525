// The special offers in the real game, bought through the stand-in channel against the stand-in server in this
// process: the failure offer that two lost levels bring to the next map start, its place in the shop's special
// section until it ends, the spring set met on its third day, and a purchase whose grant arrives once whatever fails
// on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "framework/backend/identity/server_time.h"
#include "framework/backend/platform/one_sdk_plugin.h"
#include "game/app/app_resume_controller.h"
#include "game/app/meta/meta_startup.h"
#include "game/data/meta_recorder.h"
#include "game/meta/dice/info/dice_info_view.h"
#include "game/meta/map/map_view.h"
#include "game/player/device_data.h"
#include "game/player/inventory.h"
#include "game/shop/currency/hard_currency_shop.h"
#include "game/shop/currency/shop_menu.h"
#include "game/shop/offers/screens/offer_dialogs.h"
#include "game/shop/purchase/pending_purchase_dialog.h"
#include "game/shop/purchase/purchase.h"
#include "platform/render/draw_list.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_system.h"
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

// The third day of the spring set, which starts on 20 March with its special offer for three days, then its gold for
// two.
constexpr plat::DateTime kSpringThirdDay = plat::DateTime::FromCivil(2027, 3, 22, 15, 0, 0);

class OfferRoads : public InProcessServer, public ScenarioGame {
  protected:
    explicit OfferRoads(plat::DateTime now = kAfternoon)
        : InProcessServer([now](server::BackendServer& server) { server.Faults().SetNow(UnixMs(now)); }),
          ScenarioGame("offers", "en", Url()) {}

    plat::ChannelSdkStandIn& StandIn() {
        auto plugin = std::dynamic_pointer_cast<OneSDK::ChannelStandInPlugin>(OneSDK::OneSDKPlugin::instance());
        EXPECT_TRUE(plugin);
        return plugin->StandIn();
    }
    // A returning player past the offers' required progress, on the map.
    // With `settle` false an offer is expected over the map at its start.
    void Return(bool settle = true) {
        WaitForLogin();
        ASSERT_EQ(Play(FirstWinScript(language_)), 0) << out_.str();
        SettleOnMap();
        CountThroughTutorials();
        Record().progression.SetProgress(ProgressionMode::Normal, 14);
        Save();
        if (settle)
            Restart();
        else
            Root().GetInstance<IAppResumeController>()->ForceRestart();
    }
    // The player away for so long, on the server's clock as on the device's. Half an hour or more restarts the game
    // onto the map: the id of the offer promoted there, whose dialog is then closed, or empty.
    std::string Away(int seconds) {
        Faults().Advance(std::chrono::seconds(seconds));
        EXPECT_EQ(Play("suspend " + std::to_string(seconds) + "\nframes 30\n"), 0) << out_.str();
        if (seconds < 1800) return {};
        // A day away brings the calendar's next reward, whose dialog opens first; it is closed.
        EXPECT_TRUE(Until(
            [this] {
                CloseStartupCalendar();
                return Map() && (Open<OfferDialog>() || Map()->CanOpenLevel());
            },
            2400))
            << out_.str();
        plat::Ref<OfferDialog> promoted = Open<OfferDialog>();
        if (!promoted) return {};
        const std::string id = promoted->Args().offerInstance->Offer()->id;
        EXPECT_EQ(Play("tap " + promoted->GameObject().Name() + "/Content/Frame/Close\nframes 90\n"), 0) << out_.str();
        return id;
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
                CloseStartupCalendar();
                dialog = Scenes().FindFirst<OfferDialog>();
                return dialog && dialog->IsOpen();
            },
            1800);
        return dialog && dialog->IsOpen() ? dialog : plat::Ref<OfferDialog>();
    }
    int Gold() { return Record().resources.Gold(); }
    // The shop opened on its special section.
    plat::Ref<HardCurrencyShopDialog> OpenSpecialSection() {
        EXPECT_EQ(
            Play("tap Resources/ShopButton\nframes 90\ntap HardCurrencyShopDialog/Content/Tabs/Special\nframes 60\n"),
            0)
            << out_.str();
        return Scenes().FindFirst<HardCurrencyShopDialog>();
    }
    void CloseShop() { ASSERT_EQ(Play("key Escape\nframes 60\n"), 0) << out_.str(); }
};

class SpringOfferRoads : public OfferRoads {
  protected:
    SpringOfferRoads() : OfferRoads(kSpringThirdDay) {}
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

TEST_F(OfferRoads, TheFailureOfferListsInTheSpecialSectionWithItsCountdownUntilItEnds) {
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

    // It runs to the end of its day, nine hours on. The player comes back in the evening: it still lists, counting
    // down; the open shop's entry goes as its end comes, and the section is empty when the shop is opened again.
    CloseShop();
    // The promotion's stamps are saved with the next deferred save, which the return must not promote again.
    ASSERT_TRUE(Until([this] { return !Synced().SavePending(); }, 900)) << "the stamps are never saved";
    EXPECT_EQ(Away(7 * 3600 + 1800), "") << "promoted twice in a day";
    shop = OpenSpecialSection();
    ASSERT_TRUE(shop);
    ASSERT_EQ(shop->OfferItems().size(), 1u) << "gone before its end";
    item = shop->OfferItems()[0];
    EXPECT_EQ(item->Arg()->Offer()->id, "failure_bundle");
    const std::string before = item->timerLabel->Content();
    for (int spell = 0; spell < 4 && item->Arg(); ++spell) Away(1500);
    EXPECT_NE(item->timerLabel->Content(), before) << "the countdown stood still";
    EXPECT_FALSE(item->Arg()) << "still listed after its end";
    EXPECT_FALSE(item->GameObject().ActiveInHierarchy());
    CloseShop();
    shop = OpenSpecialSection();
    ASSERT_TRUE(shop);
    EXPECT_TRUE(shop->OfferItems().empty());
    EXPECT_TRUE(shop->noOffersRoot->ActiveInHierarchy());
    EXPECT_TRUE(Record().offers.currentOffers.empty());
}

// Met first on the third day of its three, the spring set's first entry opens at the map start and runs to the end
// of the set's last day, D+4; after that nothing of the set is left.
TEST_F(SpringOfferRoads, TheSpringSetSeenOnItsThirdDayShowsItsFirstEntryUntilItsLastDayEnds) {
    Return(false);
    plat::Ref<OfferDialog> dialog = OpenOfferDialog();
    ASSERT_TRUE(dialog) << out_.str();
    EXPECT_EQ(dialog->Args().offerInstance->Offer()->id, "spring_special");
    EXPECT_EQ(dialog->Args().path, OfferPurchasePath::Promo);
    ASSERT_EQ(Record().offers.currentOffers.size(), 1u);
    EXPECT_EQ(Record().offers.currentOffers[0]->endsAt.ticks, plat::DateTime::FromCivil(2027, 3, 24, 0, 0, 0).ticks)
        << "the set's last day";
    // Two days and nine hours are left, to the end of 24 March, less the minutes the game has run.
    const auto left = std::chrono::duration_cast<std::chrono::minutes>(dialog->Args().offerInstance->TimeLeft());
    EXPECT_LE(left.count(), 57 * 60);
    EXPECT_GT(left.count(), 57 * 60 - 30);
    ASSERT_TRUE(Until([&] { return dialog->BottomButton()->IsInteractable(); }, 600)) << "never priced";
    Shot("offer-spring-dialog");
    ASSERT_EQ(Play("tap SpecialOfferDialog/Content/Frame/Close\nframes 90\n"), 0) << out_.str();

    // On its last day it is still the first entry that lists.
    EXPECT_EQ(Away(45 * 3600), "spring_special") << "promoted again two days later";
    auto shop = OpenSpecialSection();
    ASSERT_TRUE(shop);
    ASSERT_EQ(shop->OfferItems().size(), 1u);
    EXPECT_EQ(shop->OfferItems()[0]->Arg()->Offer()->id, "spring_special");
    CloseShop();

    // The next morning the set is over.
    EXPECT_EQ(Away(14 * 3600), "");
    shop = OpenSpecialSection();
    ASSERT_TRUE(shop);
    EXPECT_TRUE(shop->OfferItems().empty());
    EXPECT_TRUE(std::ranges::none_of(Record().offers.currentOffers, [](const auto& entry) {
        return entry->offerId && entry->offerId->rfind("spring", 0) == 0;
    }));
    EXPECT_EQ(Record().offers.usedSets, std::vector<std::string>{"spring"});
}

// The Panda offered to a player who lacks it: its dialog opens at the next map start with the die turning over it,
// and once closed, the offer's banner takes its turn among the shop's on the menu strip.
TEST_F(OfferRoads, TheDiceOfferTurnsItsDieOverTheDialogAndItsBannerTakesItsTurnInTheShopsStrip) {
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
    EXPECT_TRUE(dialog->newDice.root->ActiveInHierarchy());
    const glm::quat before = dialog->DiceObject()->Transform().LocalRotation();
    Frames(30);
    const glm::quat after = dialog->DiceObject()->Transform().LocalRotation();
    EXPECT_GT(std::abs(glm::dot(before, after) - 1.0f), 1e-4f) << "the die stands still";
    // Drawn whole at its layout's size: every part of its body lies between the clip planes of the camera that draws
    // the dialog (a hundred units in front of the canvas, seeing a thousand deep).
    plat::render::DrawList list;
    plat::UiSystem::Current()->addingOverlayItems.Dispatch(list);
    glm::vec3 low(1e9f), high(-1e9f);
    for (const auto& record : list.Records()) {
        if (record.sortingLayer != 1000 || record.boundsRadius < 0.0f) continue;
        low = glm::min(low, record.boundsMin);
        high = glm::max(high, record.boundsMax);
    }
    ASSERT_LT(low.x, high.x) << "the die's body is drawn";
    EXPECT_GT(high.x - low.x, 200.0f) << "as wide as the stage gives it";
    EXPECT_GT(low.z, -100.0f + 0.1f) << "its near half is not cut away";
    EXPECT_LT(high.z, -100.0f + 1000.0f);
    Shot("offer-dice-dialog");

    ASSERT_EQ(Play("tap " + dialog->GameObject().Name() + "/Content/Frame/Close\nframes 90\n"), 0) << out_.str();
    auto menu = Scenes().FindFirst<ShopMenuUI>();
    ASSERT_TRUE(menu && menu->showcaseContainer);
    ShowcaseContainer& showcase = *menu->showcaseContainer;
    auto diceBanner = [&] {
        plat::GameObject* banner = showcase.CurrentBanner();
        return banner ? banner->GetComponent<Offers::DiceOfferShopBanner>() : nullptr;
    };
    // The strip scrolled to the shop's entry, in the middle of its window.
    auto strip =
        menu->GameObject().Transform().Parent()->Parent()->Parent()->GameObject().GetComponent<plat::ScrollRect>();
    ASSERT_TRUE(strip && strip->Content());
    auto& shopEntry = dynamic_cast<plat::RectTransform&>(menu->GameObject().Transform());
    const float content = strip->Content()->Size().x;
    const float window = strip->Viewport().Size().x;
    const auto corners = shopEntry.WorldCorners();
    const auto start = strip->Content()->WorldCorners();
    const float middle = (corners[0].x + corners[2].x) * 0.5f - start[0].x;
    strip->SetHorizontalNormalizedPosition(std::clamp((middle - window * 0.5f) / (content - window), 0.0f, 1.0f));
    ASSERT_TRUE(Until([&] { return diceBanner() != nullptr; }, 60 * 30)) << "the dice offer's banner never shows";
    // Caught as it has slid fully in.
    Frames(60);
    plat::Ref<Offers::DiceOfferShopBanner> banner = diceBanner();
    ASSERT_TRUE(banner && banner->GameObject().ActiveInHierarchy());
    EXPECT_TRUE(std::ranges::any_of(banner->earthObjects, [](const auto& object) {
        return object && object->ActiveInHierarchy();
    })) << "the Panda's banner shows its element";
    EXPECT_NE(banner->title->Content().find("Panda"), std::string::npos) << banner->title->Content();
    Shot("offer-dice-banner");
}

// The Panda bought: its card opens from the info button over a hidden dialog and gives it back; the purchase through
// the stand-in channel claims the die on its card, and the die, its gold and the offer are granted once.
TEST_F(OfferRoads, TheDiceOfferIsBoughtOnceAndItsDieClaimedOnItsCard) {
    Return();
    auto entry = std::make_shared<Player::OfferData::OfferEntry>();
    entry->source = OfferSource::Pool;
    entry->groupId = "panda";
    entry->offerId = "panda_die";
    entry->dice = "Panda";
    entry->endsAt = kestrel::util::DateOf(Root().GetInstance<kestrel::network::IServerTime>()->CurrentTime());
    Record().offers.currentOffers.push_back(entry);
    ASSERT_FALSE(Record().FindDice("Panda", true));
    EnterMap();
    auto dialog = plat::Cast<Offers::DiceOfferDialog>(OpenOfferDialog());
    ASSERT_TRUE(dialog) << out_.str();
    // Stars and gold side by side, with the divider between them.
    EXPECT_TRUE(dialog->newDice.plus->ActiveSelf());
    EXPECT_TRUE(dialog->newDice.left->GameObject().ActiveSelf());
    EXPECT_NE(dialog->newDice.left->AnchoredPosition().x, 0.0f);
    ASSERT_TRUE(dialog->DiceView());
    ASSERT_TRUE(dialog->DiceView()->ChargedParticles()) << "no glow";
    EXPECT_TRUE(dialog->DiceView()->ChargedParticles()->IsPlaying());

    ASSERT_EQ(Play("tap " + dialog->GameObject().Name() + "/Content/Stage/Info\nframes 60\n"), 0) << out_.str();
    plat::Ref<DiceInfoDialog> card;
    ASSERT_TRUE(Until([&] { return card = Open<DiceInfoDialog>(); }, 600)) << "no card";
    EXPECT_EQ(card->Info().DialogMode(), DiceInfoMode::Offer);
    EXPECT_FALSE(dialog->DiceObject()->ActiveSelf()) << "the dialog's die shows under the card";
    EXPECT_EQ(dialog->CanvasGroup()->Alpha(), 0.0f);
    card->Close(std::string(DialogMediatorCore::DefaultCloseAction));
    ASSERT_TRUE(Until([&] { return !card->IsOpen() && dialog->CanvasGroup()->Alpha() == 1.0f; }, 600));
    EXPECT_TRUE(dialog->DiceObject()->ActiveSelf());

    ASSERT_TRUE(Until([&] { return dialog->BottomButton()->IsInteractable(); }, 900)) << out_.str();
    const int gold = Gold();
    StandIn().SetPaymentStep([this](const plat::PaymentPrompt& prompt) { StandIn().ConfirmPayment(prompt.orderNo); });
    dialog->BottomButton()->Press();
    ASSERT_TRUE(Until([&] { return card = Open<DiceInfoDialog>(); }, 2400)) << "not claimed on its card";
    EXPECT_EQ(card->Info().DialogMode(), DiceInfoMode::Claim);
    Shot("offer-dice-claim");
    card->Close(std::string(DialogMediatorCore::DefaultCloseAction));
    ASSERT_TRUE(Until([&] { return !dialog->IsOpen(); }, 1200)) << out_.str();
    Frames(120);
    std::shared_ptr<Dice> panda = Record().FindDice("Panda", true);
    ASSERT_TRUE(panda);
    EXPECT_EQ(panda->Evolution(), 2);
    EXPECT_EQ(Gold(), gold + 2000);
    EXPECT_EQ(std::ranges::count_if(Record().dice, [](const auto& die) { return die && die->Type() == "Panda"; }), 1);
    EXPECT_EQ(Record().offers.purchased, std::vector<std::string>{"panda_die"}) << "granted once";
    // Restarted, nothing more arrives.
    Restart();
    EXPECT_EQ(Gold(), gold + 2000);
    EXPECT_EQ(Record().offers.purchased, std::vector<std::string>{"panda_die"});
}

// The Forever Booster offered to a player far enough in: listed in the special section beside its regular price,
// opened from there and bought through the stand-in channel, it switches the booster on once and leaves the shop.
TEST_F(OfferRoads, TheBoosterOfferIsListedBoughtFromTheShopAndGrantedOnce) {
    Return();
    Record().progression.SetProgress(ProgressionMode::Normal, 31);
    auto entry = std::make_shared<Player::OfferData::OfferEntry>();
    entry->source = OfferSource::Pool;
    entry->groupId = "booster";
    entry->offerId = "booster_forever";
    entry->endsAt = kestrel::util::DateOf(Root().GetInstance<kestrel::network::IServerTime>()->CurrentTime());
    Record().offers.currentOffers.push_back(entry);
    EnterMap();
    // The start promotes what it will; each dialog is closed.
    Until(
        [this] {
            CloseStartupCalendar();
            if (plat::Ref<OfferDialog> offer = Open<OfferDialog>())
                offer->Close(std::string(DialogMediatorCore::DefaultCloseAction));
            auto startup = SceneService<IMetaStartup>();
            return startup && startup->Completed()->IsResolved();
        },
        3000);
    Frames(60);

    auto shop = OpenSpecialSection();
    ASSERT_TRUE(shop);
    plat::Ref<Offers::BoosterOfferItem> item;
    for (const auto& each : shop->OfferItems())
        if (auto booster = plat::Cast<Offers::BoosterOfferItem>(each)) item = booster;
    ASSERT_TRUE(item) << "not listed";
    ASSERT_TRUE(Until([&] { return item->priceLabel->Content() != "-"; }, 600)) << "never priced";
    EXPECT_EQ(item->priceLabel->Content(), "68 RMB");
    EXPECT_EQ(item->originalPriceLabel->Content(), "Usually 98 RMB");
    Shot("offer-booster-item");

    item->button->Press();
    plat::Ref<Offers::BoosterOfferDialog> dialog;
    ASSERT_TRUE(Until(
        [&] {
            dialog = Scenes().FindFirst<Offers::BoosterOfferDialog>();
            return dialog && dialog->IsOpen() && dialog->BottomButton()->IsInteractable();
        },
        900))
        << out_.str();
    EXPECT_EQ(dialog->Args().path, OfferPurchasePath::Shop);
    EXPECT_EQ(dialog->BottomButtonText(), "68 RMB");
    EXPECT_EQ(dialog->normalPrice->Content(), "Usually 98 RMB");
    Shot("offer-booster-dialog");

    ASSERT_FALSE(Record().permanentBoosterPurchased);
    const int gold = Gold();
    StandIn().SetPaymentStep([this](const plat::PaymentPrompt& prompt) { StandIn().ConfirmPayment(prompt.orderNo); });
    dialog->BottomButton()->Press();
    ASSERT_TRUE(Until([&] { return !dialog->IsOpen(); }, 2400)) << out_.str();
    Frames(120);
    EXPECT_TRUE(Record().permanentBoosterPurchased);
    EXPECT_EQ(Gold(), gold);
    EXPECT_EQ(Record().offers.purchased, std::vector<std::string>{"booster_forever"}) << "granted once";
    // Once owned, the booster is no longer offered.
    EXPECT_TRUE(std::ranges::none_of(shop->OfferItems(), [](const auto& each) {
        return each->Arg() && each->Arg()->Offer()->id == "booster_forever";
    }));
}

}  // namespace

namespace {

// Where an offer's purchase is cut short, and how.
enum class Cut {
    PaidNotYetHeard,        // the channel reported the order; the game was killed before it heard
    PreSaveUnanswered,      // the network died while the record was being saved before the grant
    VerificationCut,        // the network died with the grant applied and the verification on its way
    VerificationReplyLost,  // the server verified and stored the record, and the answer never came
    SavedInVerification,    // the record, grant and all, was saved while the verification was still refused
    Settled,                // killed right after the purchase settled
};

class OfferPurchaseCuts : public OfferRoads {
  protected:
    // Lets the meta start-up run to its end, acknowledging each pending purchase dialog and closing each offer the
    // start promotes.
    void FinishStartup() {
        EXPECT_TRUE(Until(
            [&] {
                plat::Ref<PendingPurchaseDialog> pending = Open<PendingPurchaseDialog>();
                if (pending && pending->okButton && pending->okButton->IsInteractable()) pending->okButton->Press();
                if (plat::Ref<OfferDialog> offer = Open<OfferDialog>())
                    offer->Close(std::string(DialogMediatorCore::DefaultCloseAction));
                CloseStartupCalendar();
                auto startup = SceneService<IMetaStartup>();
                return startup && startup->Completed()->IsResolved();
            },
            6000))
            << out_.str();
    }
    // A restart whose map start may promote offers, which are closed.
    void RestartPromoted() {
        const void* before = Map().Get();
        Root().GetInstance<IAppResumeController>()->ForceRestart();
        ASSERT_TRUE(Until([&] { return Map() && Map().Get() != before; }, 1800)) << out_.str();
        FinishStartup();
    }
    // The failure bundle current again and never bought, as for another player: the trigger that two lost levels
    // pull when the group waits on its cooldown.
    void OfferTheBundleAgain() {
        Record().offers.currentOffers.clear();
        Record().offers.purchased.clear();
        Record().offers.cooldowns.clear();
        ASSERT_TRUE(SceneService<IOfferService>()->ManualOfferTrigger("failure"));
    }
    // Buys the current failure bundle as its dialog does: the attempt stored on the device, then the purchase whose
    // grant is the offer service's.
    plat::Ref<plat::Promise<>> BuyBundle() {
        auto service = SceneService<IOfferService>();
        Offers::OfferInstances current;
        service->GetCurrentOffers(current);
        auto found = std::ranges::find(current, std::string("failure_bundle"),
                                       [](const auto& each) { return each->Offer()->id; });
        EXPECT_NE(found, current.end());
        std::shared_ptr<const Offers::Offer> offer = (*found)->Offer();
        const std::string product = offer->iap->IngameId();
        Root().GetInstance<ILocalDeviceData>()->SetPurchaseAttempt(
            product, plat::ToJson(Offers::OfferPurchaseAttempt{offer->id, (*found)->Dice()}));
        return Root().GetInstance<IPurchaseHandler>()->Purchase(
            Root().GetInstance<kestrel::payments::IStore>()->GetProductById(product), IAPType::SpecialOffer,
            IAPSource::SpecialOffer,
            PurchaseTransaction([service, offer] { return service->AddOfferToInventory(*offer, ""); }));
    }
    int Diamonds() { return Root().GetInstance<IInventoryController>()->GetDiamonds(); }
    int Pending() {
        return static_cast<int>(Root().GetInstance<kestrel::payments::IStore>()->AllPendingPurchases().size());
    }
    int TimesBought() {
        return static_cast<int>(std::ranges::count(Record().offers.purchased, std::string("failure_bundle")));
    }
};

// However the purchase is cut short, by a kill or a dead network, the bundle's gold, diamonds and rolls arrive once
// after the restart, through the offer service, and the offer counts as bought once. A paid order the game never
// heard of is pending at the next start and settled there as an offer.
TEST_F(OfferPurchaseCuts, AnOfferCutShortAtAnyStepOfItsPurchaseIsGrantedOnceAfterARestart) {
    ASSERT_EQ(Play("allow \"[PurchaseHandler]\"\nallow \"[UnclaimedPurchasesStartup]\"\n"), 0);
    Return();
    const struct {
        Cut cut;
        const char* name;
    } cases[] = {{Cut::PaidNotYetHeard, "paid, not heard"},
                 {Cut::PreSaveUnanswered, "pre-save unanswered"},
                 {Cut::VerificationCut, "network cut in verification"},
                 {Cut::VerificationReplyLost, "verification reply lost"},
                 {Cut::SavedInVerification, "saved during verification"},
                 {Cut::Settled, "settled"}};
    for (const auto& step : cases) {
        SCOPED_TRACE(step.name);
        OfferTheBundleAgain();
        const int gold = Gold();
        const int diamonds = Diamonds();
        const int rolls = Record().freeGachaRolls;
        const int verifications = Faults().Requests("/v1/iap");
        std::string order;
        StandIn().SetPaymentStep([&order](const plat::PaymentPrompt& prompt) { order = prompt.orderNo; });
        auto promise = BuyBundle();
        ASSERT_TRUE(Until([&] { return !order.empty(); }, 300));
        const int reports = Faults().Requests(plat::PaidOrderNotice::kPath);
        const int saves = Faults().Requests("/v1/sync/Player");
        if (step.cut == Cut::PreSaveUnanswered) Faults().SilenceRequests("/v1/sync/Player");
        StandIn().ConfirmPayment(order);
        ASSERT_TRUE(Until([&] { return Faults().Requests(plat::PaidOrderNotice::kPath) > reports; }, 600));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        switch (step.cut) {
            case Cut::PaidNotYetHeard:
                break;
            case Cut::PreSaveUnanswered:
                ASSERT_TRUE(Until([&] { return Faults().Requests("/v1/sync/Player") > saves; }, 600));
                Frames(30);
                EXPECT_EQ(Gold(), gold) << "nothing is granted before the save";
                break;
            case Cut::VerificationCut:
                ASSERT_TRUE(Until([&] { return Gold() == gold + 2500; }, 600));
                Faults().SetSilent(true);
                Frames(30);
                break;
            case Cut::VerificationReplyLost:
                Faults().LoseReplies(100, "/v1/iap");
                ASSERT_TRUE(Until([&] { return Faults().RepliesLost("/v1/iap") > 0; }, 600));
                EXPECT_TRUE(promise->IsPending());
                break;
            case Cut::SavedInVerification:
                Faults().SilenceRequests("/v1/iap");
                ASSERT_TRUE(Until([&] { return Faults().Requests("/v1/iap") > verifications; }, 600));
                ASSERT_EQ(Gold(), gold + 2500);
                Save();
                EXPECT_TRUE(promise->IsPending());
                break;
            case Cut::Settled:
                ASSERT_TRUE(Until([&] { return !promise->IsPending(); }, 3000));
                break;
        }
        Relaunch();
        Faults().Clear();
        StandIn().SetPaymentStep(nullptr);
        ASSERT_EQ(Play("allow \"[PurchaseHandler]\"\nwait Login/Play\ntap Login/Play\nwait Map\n"), 0) << out_.str();
        FinishStartup();
        EXPECT_EQ(Gold(), gold + 2500);
        EXPECT_EQ(Diamonds(), diamonds + 120);
        EXPECT_EQ(Record().freeGachaRolls, rolls + 2);
        EXPECT_EQ(TimesBought(), 1);
        EXPECT_EQ(Pending(), 0);
        // Another start grants nothing more.
        RestartPromoted();
        EXPECT_EQ(Gold(), gold + 2500);
        EXPECT_EQ(TimesBought(), 1);
    }
}

}  // namespace

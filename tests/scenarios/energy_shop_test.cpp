// The roads into the energy shop, the diamond packs and the missing-resources dialog, in the real game against the
// stand-in server: the map's energy bar opens the shop, whose refill takes its diamonds once and fills the bar, and
// whose refill the diamonds do not pay opens the diamond packs over it and comes back; a lost level whose retry the
// energy does not pay goes through the shop and restarts, or is left; too few diamonds keep the player in the level's
// shop; a revive the diamonds do not pay sells a pack in place; the pre-level dialog sends a player short of energy to
// the shop and back, through the diamond packs too when the refill needs them; a Wyrdlot roll the diamonds do not pay
// opens the packs and comes back; a die's level-up short of gold offers the shortfall in diamonds and pays it.
#include <gtest/gtest.h>

#include "framework/backend/identity/server_time.h"
#include "framework/io/resource_manager.h"
#include "game/data/episode_list.h"
#include "game/data/feature_records.h"
#include "game/data/meta_recorder.h"
#include "game/data/shop_catalogue.h"
#include "game/dialogs/dialog_stack.h"
#include "game/dice/dice_view.h"
#include "game/dice/face_settings.h"
#include "game/level/core/health_bar.h"
#include "game/level/core/level_signals.h"
#include "game/level/dialogs/fail_help_dialog.h"
#include "game/level/dialogs/level_end_dialogs.h"
#include "game/level/dialogs/revive_dialog.h"
#include "game/localization/text_localizer.h"
#include "game/meta/dice/info/dice_info_mediator.h"
#include "game/meta/gacha/gacha_dialog.h"
#include "game/meta/hud/energy_bar.h"
#include "game/meta/prelevel/prelevel_view.h"
#include "game/shop/boosters/boosters.h"
#include "game/shop/currency/hard_currency_shop.h"
#include "game/shop/energy/energy_shop.h"
#include "game/shop/missing_resources_dialog.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"
#include "tests/scenarios/meta_die.h"
#include "tests/scenarios/scenario_game.h"

namespace {

using namespace Harrowdel;

class ShopRoads : public ScenarioGame {
  protected:
    explicit ShopRoads(const std::string& language = "en") : ScenarioGame("shop-roads-" + language, language) {}

    // A returning player on the normal map, with the first-time flow's dice, the given wallet, no free roll, and the
    // given count of normal levels won (the shop opens by itself from the third on).
    void Return(int energy, int diamonds, int gold = 0, int progress = 0) {
        WaitForLogin();
        ASSERT_EQ(Play(FirstWinScript(language_)), 0) << out_.str();
        SettleOnMap();
        CountThroughTutorials();
        Player& record = Record();
        record.progression.SetProgress(ProgressionMode::Normal, progress);
        record.freeGachaRolls = 0;
        record.energy = energy;
        // From now on, so that no refill accrues meanwhile.
        record.lastEnergyUpdate = Root().GetInstance<kestrel::network::IServerTime>()->CurrentMillis();
        record.resources.SetDiamonds(diamonds);
        record.resources.SetGold(gold);
        Save();
        Restart();
    }
    // The dialog of this class wherever it is: shown, or put away inactive.
    template <class D>
    plat::Ref<D> Anywhere() {
        for (const plat::Ref<plat::Scene>& scene : Scenes().LoadedScenes())
            for (const plat::Ref<plat::GameObject>& root : scene->RootObjects())
                if (root)
                    if (plat::Ref<D> found = root->GetComponentInChildren<D>(true)) return found;
        return {};
    }
    // Put away under the dialog in front: hidden and inactive, but still in the scene's stack, to come back when that
    // one closes.
    bool PutAway(const Dialog& dialog) {
        plat::Ref<IDialogStack> stack = SceneService<IDialogStack>();
        return stack && stack->IsOpen(&dialog) && stack->Top() && !stack->Top()->Equals(&dialog) &&
               dialog.State() == DialogState::Closed && !dialog.GameObject().ActiveInHierarchy();
    }
    // The diamond shop opened on its packs over the given dialog, which it put away, with nothing paid meanwhile.
    void ExpectDiamondShopOver(const Dialog& below, int diamonds) {
        ASSERT_TRUE(Until([this] { return Open<HardCurrencyShopDialog>(); }, 600)) << "no diamond shop";
        auto mediator = Open<HardCurrencyShopDialog>()->GameObject().GetComponent<HardCurrencyShopDialogMediator>();
        ASSERT_TRUE(mediator);
        EXPECT_EQ(mediator->CurrentSectionIndex(), static_cast<int>(ShopTab::Diamond));
        EXPECT_TRUE(PutAway(below)) << "the dialog below was closed, not put away";
        EXPECT_EQ(Record().resources.Diamonds(), diamonds) << "nothing is paid on the way";
    }
    // The shop's 60-diamond pack bought through the channel, then the shop closed by its corner button.
    void BuyPackAndCloseTheShop(int diamondsAfter, const std::string& shot) {
        ASSERT_EQ(Play("frames 30\ntap Diamond/Viewport/List/Pack1\n"), 0) << out_.str();
        ASSERT_TRUE(Until([&] { return Record().resources.Diamonds() == diamondsAfter; }, 1800))
            << "the pack was not granted: " << Record().resources.Diamonds() << " diamonds";
        Frames(120);
        Shot(shot);
        ASSERT_EQ(Play("tap HardCurrencyShopDialog/Content/Frame/Close\n"), 0) << out_.str();
    }
    // How faded a direct-purchase dialog's action stands: 0.6 while the diamonds do not pay it, 1 once they do.
    float ActionAlpha(const DirectPurchaseDialog& dialog) {
        auto group = dialog.actionButton->GameObject().GetComponent<plat::CanvasGroup>();
        return group ? group->Alpha() : -1.0f;
    }
    int MaxEnergy() { return Root().GetInstance<IPlayerLevelsFeature>()->GetLevel(Record().playerLevel).MaxEnergy(); }
    int RefillPrice() { return Root().GetInstance<IEnergySettings>()->RefillPrice(); }
    bool Shown(const plat::Ref<plat::Button>& button) { return button && button->GameObject().ActiveInHierarchy(); }

    // Into the first normal level through its pre-level dialog.
    void EnterFirstLevel() {
        ASSERT_EQ(Play("tap \"1\"\nwait PrelevelDialog\nframes 60\ntap Play\nwait Hud/HealthBar\nframes 300\n"), 0)
            << out_.str();
    }
    // The player is knocked out: the revive is offered.
    void KnockOut() {
        ASSERT_EQ(Play("key space\nframes 400\n"), 0) << out_.str();
        SceneService<DamageSignal>()->Dispatch(1000, {}, false);
        for (int i = 0; i < 12 && !Open<ReviveDialog>(); ++i) ASSERT_EQ(Play("key space\nframes 200\n"), 0);
        ASSERT_TRUE(Open<ReviveDialog>()) << "no revive offer";
    }
    // The player is knocked out, declines the revive and closes the tips: the fail dialog stands.
    void LoseLevel() {
        KnockOut();
        ASSERT_EQ(Play("tap \"Give up\"\n"), 0) << out_.str();
        ASSERT_TRUE(Until([this] { return Open<LevelFailHelpDialog>() || Open<LevelFailDialog>(); }, 900));
        if (Open<LevelFailHelpDialog>()) ASSERT_EQ(Play("tap Close\n"), 0);
        ASSERT_TRUE(Until([this] { return Open<LevelFailDialog>(); }, 900)) << "no fail dialog";
        // The banner rolls in and the buttons stand.
        Frames(120);
    }
    // Asks for the refill and confirms it.
    void Refill() {
        ASSERT_EQ(Play("tap Content/Refill\nframes 20\n"), 0) << out_.str();
        plat::Ref<EnergyShopDialog> shop = Open<EnergyShopDialog>();
        ASSERT_TRUE(shop && shop->refillConfirmation->Shown()) << "the refill asks first";
        Shot("energy-shop-sure-" + language_);
        ASSERT_EQ(Play("tap AreYouSure/Yes\n"), 0) << out_.str();
        // A second yes on its way pays nothing more.
        shop->refillConfirmation->confirmYesButton->onClick.Dispatch();
    }

    std::string language_ = "en";
};

class ShopRoadsIn : public ShopRoads, public ::testing::WithParamInterface<const char*> {
  protected:
    ShopRoadsIn() : ShopRoads(GetParam()) { language_ = GetParam(); }
};

TEST_P(ShopRoadsIn, TheBarOpensTheShopWhoseRefillTakesItsDiamondsOnceAndFillsTheBar) {
    // Past the level from which the bar leads to the shop.
    Return(2, 100, 0, 3);
    ASSERT_EQ(Play("tap Energy/Plate\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return Open<EnergyShopDialog>(); }, 600)) << "no energy shop";
    plat::Ref<EnergyShopDialog> shop = Open<EnergyShopDialog>();
    Frames(30);
    Shot("energy-shop-" + language_);
    EXPECT_TRUE(Shown(shop->CloseDialogButton())) << "its own dialog closes in the corner";
    EXPECT_FALSE(Shown(shop->BottomButton()));
    EXPECT_FALSE(shop->AdButtonShown()) << "this edition offers no video";
    EXPECT_EQ(shop->refillPrice->Content(), std::to_string(RefillPrice()));
    Refill();
    ASSERT_TRUE(Until([&] { return !shop->GameObject().ActiveInHierarchy(); }, 900)) << "the refill ends the shop";
    EXPECT_EQ(Record().energy, MaxEnergy());
    EXPECT_EQ(Record().resources.Diamonds(), 100 - RefillPrice()) << "the price is taken once";
    Shot("energy-shop-refilled-" + language_);

    // A full bar offers no refill.
    ASSERT_EQ(Play("tap Energy/Plate\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return Open<EnergyShopDialog>(); }, 600));
    EXPECT_FALSE(Open<EnergyShopDialog>()->refillButton->Interactable());
    ASSERT_EQ(Play("tap Frame/Close\nframes 60\n"), 0) << out_.str();

    Restart();
    EXPECT_GE(Record().energy, MaxEnergy());
    EXPECT_EQ(Record().resources.Diamonds(), 100 - RefillPrice());
}

// Interval 300 s and a stamp 1,000 s old: three energy accrue and the bar counts the 200 s to the fourth through the
// countdown service, its unit letters six points smaller than its digits, one change a second.
TEST_F(ShopRoads, TheBarCountsTheNextRefillDownInSmallerUnitLettersOnceASecond) {
    Return(10, 0, 0, 3);
    plat::Ref<EnergyContainer> bar = Scenes().FindFirst<EnergyContainer>();
    ASSERT_TRUE(bar);
    ASSERT_EQ(Root().GetInstance<IPlayerLevelsFeature>()->GetLevel(Record().playerLevel).EnergyRefreshSpeed(), 300);
    Record().lastEnergyUpdate = Root().GetInstance<kestrel::network::IServerTime>()->CurrentMillis() - 1'000'000;
    SceneService<EnergyChangedSignal>()->Dispatch(Record().energy);
    EXPECT_EQ(Record().energy, 13);
    const std::string unit = std::to_string(bar->TimeFontSize() - 6);
    auto text = [&unit](int seconds) {
        return "3<size=" + unit + ">min</size> " + std::to_string(seconds) + "<size=" + unit + ">s</size>";
    };
    EXPECT_EQ(bar->Time(), text(20));
    std::vector<std::string> shown{bar->Time()};
    std::vector<int> changedAt;
    for (int frame = 1; frame <= 150; ++frame) {
        Frames(1);
        if (bar->Time() != shown.back()) {
            shown.push_back(bar->Time());
            changedAt.push_back(frame);
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{text(20), text(19), text(18)}));
    ASSERT_EQ(changedAt.size(), 2u);
    EXPECT_NEAR(changedAt[1] - changedAt[0], 60, 2) << "the text changes once a second";
    Shot("energy-bar-countdown");
}

// The video button stands only where videos can be had, which this edition never has; with a booster its energy
// comes at once: the reward of two levels, the stamp of the view, the bar filled and the shop closed.
TEST_F(ShopRoads, WithABoosterTheVideosEnergyComesAtOnceAndEndsTheShop) {
    Return(2, 0, 0, 3);
    plat::Ref<IBoosterService> boosters = Root().GetInstance<IBoosterService>();
    ASSERT_TRUE(boosters->IsReady());
    boosters->ActivateOrExtend();
    ASSERT_EQ(Play("tap Energy/Plate\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return Open<EnergyShopDialog>(); }, 600)) << "no energy shop";
    plat::Ref<EnergyShopDialog> shop = Open<EnergyShopDialog>();
    Frames(30);
    EXPECT_FALSE(shop->AdButtonShown()) << "this edition offers no video";
    EXPECT_EQ(shop->adLabel->Key(), "FillEnergyWithBooster");
    plat::Ref<EnergyShopDialogMediator> mediator = shop->GameObject().GetComponent<EnergyShopDialogMediator>();
    ASSERT_TRUE(mediator);
    const int reward = mediator->AdReward();
    EXPECT_GE(reward, 4) << "twice a level's cost, which is at least 2";
    const std::int64_t before = Root().GetInstance<kestrel::network::IServerTime>()->CurrentMillis();
    shop->adButton->onClick.Dispatch();
    // A second tap on its way gives nothing more.
    shop->adButton->onClick.Dispatch();
    ASSERT_TRUE(Until([&] { return !shop->GameObject().ActiveInHierarchy(); }, 900)) << "the video ends the shop";
    EXPECT_EQ(Record().energy, 2 + reward);
    EXPECT_GE(static_cast<std::int64_t>(Record().lastEnergyAdView), before);
    EXPECT_EQ(Record().resources.Diamonds(), 0);
}

TEST_F(ShopRoads, ARefillTheDiamondsDoNotPayOnTheMapOpensTheDiamondPacksAndComesBack) {
    Return(2, 10, 0, 3);
    ASSERT_EQ(Play("tap Energy/Plate\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return Open<EnergyShopDialog>(); }, 600)) << "no energy shop";
    plat::Ref<EnergyShopDialog> energyShop = Open<EnergyShopDialog>();
    ASSERT_EQ(Play("frames 30\ntap Content/Refill\n"), 0) << out_.str();
    ASSERT_NO_FATAL_FAILURE(ExpectDiamondShopOver(*energyShop, 10));
    EXPECT_FALSE(energyShop->refillConfirmation->Shown()) << "nothing was asked";
    EXPECT_EQ(Record().energy, 2);

    ASSERT_NO_FATAL_FAILURE(BuyPackAndCloseTheShop(70, "energy-shop-diamond-packs"));
    ASSERT_TRUE(Until([this] { return !Open<HardCurrencyShopDialog>() && Open<EnergyShopDialog>(); }, 600))
        << "not back in the energy shop";
    EXPECT_TRUE(Shown(energyShop->CloseDialogButton())) << "it comes back as it was opened";
    Frames(30);
    Shot("energy-shop-back");
    Refill();
    ASSERT_TRUE(Until([&] { return !energyShop->GameObject().ActiveInHierarchy(); }, 900))
        << "the refill ends the shop";
    EXPECT_EQ(Record().energy, MaxEnergy());
    EXPECT_EQ(Record().resources.Diamonds(), 70 - RefillPrice());
}

TEST_F(ShopRoads, AReviveTheDiamondsDoNotPaySellsTheDirectPackInPlaceAndThenRevives) {
    Return(20, 0);
    EnterFirstLevel();
    KnockOut();
    plat::Ref<ReviveDialog> revive = Open<ReviveDialog>();
    Frames(120);
    ASSERT_TRUE(revive->BuyButtonsShown()) << "no pack offered";
    EXPECT_FALSE(revive->actionButton->Interactable());
    EXPECT_FLOAT_EQ(ActionAlpha(*revive), 0.6f);
    Shot("revive-pack");
    ASSERT_EQ(Play("tap Content/Buy\n"), 0) << out_.str();
    const int pack = Root().GetInstance<IHardCurrencyPriceSettings>()->DirectPurchasePack().Diamonds();
    ASSERT_TRUE(Until([&] { return Record().resources.Diamonds() == pack; }, 1800))
        << "the pack was not granted: " << Record().resources.Diamonds() << " diamonds";
    ASSERT_TRUE(Until([&] { return !revive->BuyButtonsShown() && revive->actionButton->Interactable(); }, 900))
        << "the revive is not offered after the pack";
    auto bought = Record().spending.purchases.find("starter_pack");
    EXPECT_TRUE(bought != Record().spending.purchases.end() && bought->second == 1) << "the purchase is counted";
    Frames(60);
    EXPECT_FLOAT_EQ(ActionAlpha(*revive), 1.0f) << "the revive the pack pays still looks out of reach";
    Shot("revive-pack-bought");
    ASSERT_EQ(Play("tap Content/Action\nframes 20\ntap AreYouSure/Yes\n"), 0) << out_.str();
    ASSERT_TRUE(Until([&] { return !Open<ReviveDialog>() && SceneService<IHealthBar>()->Health() > 0; }, 900))
        << "not revived";
    EXPECT_EQ(Record().resources.Diamonds(), pack - 60);
}

INSTANTIATE_TEST_SUITE_P(Languages, ShopRoadsIn, ::testing::Values("en", "zh"));

TEST_F(ShopRoads, ARetryTheEnergyDoesNotPayIsBoughtInTheShopAndRestartsTheLevel) {
    Return(20, 100);
    EnterFirstLevel();
    LoseLevel();
    ASSERT_TRUE(Shown(Open<LevelFailDialog>()->retry)) << "the energy pays for a retry";
    // The energy runs short while the dialog shows: the retry then goes through the shop.
    Record().energy = 0;
    ASSERT_EQ(Play("tap Retry\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return Open<EnergyShopDialog>(); }, 900)) << "no energy shop after the retry";
    plat::Ref<EnergyShopDialog> shop = Open<EnergyShopDialog>();
    Frames(30);
    Shot("energy-shop-level");
    EXPECT_FALSE(Shown(shop->CloseDialogButton())) << "a step of the way closes by its bottom button";
    EXPECT_TRUE(Shown(shop->BottomButton()));
    Refill();
    ASSERT_TRUE(Until(
        [this] {
            return !Open<EnergyShopDialog>() && !Open<LevelFailDialog>() && SceneService<IHealthBar>() &&
                   Scenes().IsLoaded("Main");
        },
        1800))
        << "the level did not restart";
    Frames(300);
    const int cost = Root().GetInstance<IMetaRecorder>()->LevelEnergyCost();
    EXPECT_EQ(Record().energy, MaxEnergy() - cost) << "the restart pays from the bought energy";
    EXPECT_EQ(Record().resources.Diamonds(), 100 - RefillPrice());
}

TEST_F(ShopRoads, TooFewDiamondsKeepThePlayerInTheLevelsShopAndDecliningLeavesTheLevel) {
    Return(20, 10);
    EnterFirstLevel();
    Record().energy = 0;
    Record().resources.SetDiamonds(10);
    LoseLevel();
    plat::Ref<LevelFailDialog> failed = Open<LevelFailDialog>();
    EXPECT_FALSE(Shown(failed->retry)) << "a retry the energy does not pay is not offered";
    EXPECT_TRUE(Shown(failed->exit));
    // A press that came while the energy still paid finds it short and goes through the shop.
    failed->retry->onClick.Dispatch();
    ASSERT_TRUE(Until([this] { return Open<EnergyShopDialog>(); }, 900)) << "no energy shop after the retry";
    plat::Ref<EnergyShopDialog> shop = Open<EnergyShopDialog>();
    ASSERT_EQ(Play("frames 30\ntap Content/Refill\nframes 30\n"), 0) << out_.str();
    EXPECT_TRUE(Open<EnergyShopDialog>()) << "the level has no diamond shop: the player stays";
    EXPECT_FALSE(shop->refillConfirmation->Shown());
    EXPECT_TRUE(shop->notEnoughDiamonds->ActiveInHierarchy());
    EXPECT_EQ(Record().resources.Diamonds(), 10);
    Shot("energy-shop-level-short");
    ASSERT_EQ(Play("tap \"No, thanks\"\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return Scenes().IsLoaded("LoadingScreen") || Scenes().IsLoaded("Meta"); }, 1800))
        << "the level was not left";
    EXPECT_EQ(Record().energy, 0);
}

TEST_F(ShopRoads, ThePrelevelDialogSendsAPlayerShortOfEnergyToTheShopAndBack) {
    Return(0, 100);
    ASSERT_EQ(Play("tap \"1\"\nwait PrelevelDialog\nframes 60\ntap Play\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return Open<EnergyShopDialog>(); }, 900)) << "no energy shop from Play";
    EXPECT_TRUE(Shown(Open<EnergyShopDialog>()->BottomButton()));
    EXPECT_EQ(Record().energy, 0) << "nothing is paid on the way";
    Refill();
    ASSERT_TRUE(Until([this] { return Open<PrelevelDialog>(); }, 900)) << "not back on the pre-level dialog";
    const int cost = Root().GetInstance<IMetaRecorder>()->LevelEnergyCost();
    ASSERT_EQ(Play("frames 30\ntap Play\nwait Hud/HealthBar\n"), 0) << out_.str();
    EXPECT_EQ(Record().energy, MaxEnergy() - cost);
}

// Short of energy and of the refill's diamonds: the pre-level dialog's Play leads to the energy shop, its refill to
// the diamond packs over it, and back the same way, each dialog as it was left.
TEST_F(ShopRoads, APlayerShortOfEnergyAndDiamondsGoesFromThePrelevelDialogThroughBothShopsAndBack) {
    Return(0, 10);
    ASSERT_EQ(Play("tap \"1\"\nwait PrelevelDialog\nframes 60\ntap Play\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return Open<EnergyShopDialog>(); }, 900)) << "no energy shop from Play";
    plat::Ref<EnergyShopDialog> energyShop = Open<EnergyShopDialog>();
    ASSERT_EQ(Play("frames 30\ntap Content/Refill\n"), 0) << out_.str();
    ASSERT_NO_FATAL_FAILURE(ExpectDiamondShopOver(*energyShop, 10));
    plat::Ref<PrelevelDialog> prelevel = Anywhere<PrelevelDialog>();
    ASSERT_TRUE(prelevel && PutAway(*prelevel)) << "the pre-level dialog left the stack";

    ASSERT_NO_FATAL_FAILURE(BuyPackAndCloseTheShop(70, "prelevel-diamond-packs"));
    ASSERT_TRUE(Until([this] { return !Open<HardCurrencyShopDialog>() && Open<EnergyShopDialog>(); }, 600))
        << "not back in the energy shop";
    EXPECT_TRUE(Shown(energyShop->BottomButton())) << "still a step of the way";
    EXPECT_FALSE(Shown(energyShop->CloseDialogButton()));
    Refill();
    ASSERT_TRUE(Until([this] { return Open<PrelevelDialog>(); }, 900)) << "not back on the pre-level dialog";
    EXPECT_FALSE(Open<HardCurrencyShopDialog>()) << "the diamonds cover the level: no second trip to the shop";
    const int cost = Root().GetInstance<IMetaRecorder>()->LevelEnergyCost();
    ASSERT_EQ(Play("frames 30\ntap Play\nwait Hud/HealthBar\n"), 0) << out_.str();
    EXPECT_EQ(Record().energy, MaxEnergy() - cost);
    EXPECT_EQ(Record().resources.Diamonds(), 70 - RefillPrice());
}

// A roll the diamonds do not pay, once the shop is open to the player: the diamond packs over the Wyrdlot, and back
// to it for a roll that the bought diamonds pay.
TEST_F(ShopRoads, ARollTheDiamondsDoNotPayOpensTheDiamondPacksAndComesBackToTheWyrdlot) {
    Return(20, 10, 0, 3);
    const int price = Root().GetInstance<IGachaService>()->PriceToRoll();
    ASSERT_GT(price, 10);
    ASSERT_LE(price, 70);
    ASSERT_EQ(Play("tap Menu/Viewport/Content/Gacha\nwait GachaDialog/Content/Roll\nframes 90\n"), 0) << out_.str();
    plat::Ref<GachaDialog> wyrdlot = Open<GachaDialog>();
    ASSERT_TRUE(wyrdlot);
    const int rolled = Record().gachaRolledDiamonds;
    ASSERT_EQ(Play("tap GachaDialog/Content/Roll\n"), 0) << out_.str();
    ASSERT_NO_FATAL_FAILURE(ExpectDiamondShopOver(*wyrdlot, 10));
    EXPECT_EQ(Record().gachaRolledDiamonds, rolled) << "nothing was rolled";

    ASSERT_NO_FATAL_FAILURE(BuyPackAndCloseTheShop(70, "wyrdlot-diamond-packs"));
    ASSERT_TRUE(Until([this] { return !Open<HardCurrencyShopDialog>() && Open<GachaDialog>(); }, 600))
        << "not back on the Wyrdlot";
    Frames(60);
    Shot("wyrdlot-back");
    ASSERT_EQ(Play("tap GachaDialog/Content/Roll\n"), 0) << out_.str();
    ASSERT_TRUE(Until([&] { return Record().gachaRolledDiamonds == rolled + 1; }, 600)) << "no roll";
    EXPECT_EQ(Record().resources.Diamonds(), 70 - price) << "the roll is paid once, from the bought diamonds";
    EXPECT_FALSE(Open<HardCurrencyShopDialog>());
}

// The knight's card, with its die built as the map's screens build one.
class MissingGold : public ShopRoads {
  protected:
    plat::Ref<IDiceView> MakeKnight() {
        holder_ = plat::GameObject::Create("DieHolder");
        return Harrowdel::testing::MakeMetaDie(*SceneService<kestrel::io::IResourceManager>(),
                                               *SceneService<IFaceSettings>(), holder_->Transform(), "Knight",
                                               *Record().FindDice("Knight", false));
    }
    // The card open on the knight at level 1, with its level-up asked for.
    void AskForLevelUp() {
        Record().playerLevel = 5;
        Record().FindDice("Knight", false)->SetLevel(1);
        knight_ = MakeKnight();
        SceneService<IDiceInfoDialog>()->OpenInfo(knight_, &holder_->Transform(), knight_->GameObject().Layer(), 1);
        ASSERT_TRUE(Until([this] { return Open<DiceInfoDialog>(); }, 600));
        ASSERT_EQ(Play("frames 30\ntap Content/Front/Buttons/LevelUp\n"), 0) << out_.str();
        ASSERT_TRUE(Until([this] { return Open<MissingResourcesDialog>(); }, 600)) << "no missing-resources dialog";
        Frames(60);
    }

    plat::Ref<plat::GameObject> holder_;
    plat::Ref<IDiceView> knight_;
};

TEST_F(MissingGold, ALevelUpShortOfGoldIsPaidWithDiamondsWhenChosen) {
    // The level-up costs 100 gold; 30 are there, and 70 at 10 gold a diamond cost 7 diamonds.
    Return(20, 50, 30);
    AskForLevelUp();
    plat::Ref<MissingResourcesDialog> dialog = Open<MissingResourcesDialog>();
    Shot("missing-gold");
    EXPECT_EQ(dialog->amountLabel->Content(), "70");
    EXPECT_EQ(dialog->actionPrice->Content(), "7");
    EXPECT_TRUE(dialog->actionButton->Interactable());
    EXPECT_FALSE(dialog->BuyButtonsShown()) << "the diamonds cover it: no pack is sold";
    ASSERT_EQ(Play("tap \"Use diamonds\"\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return Record().FindDice("Knight", false)->Level() == 2; }, 900))
        << "the level-up was not paid";
    EXPECT_EQ(Record().resources.Gold(), 0);
    EXPECT_EQ(Record().resources.Diamonds(), 43);
    EXPECT_EQ(knight_->Level(), 2);
    ASSERT_TRUE(Until([this] { return Open<DiceInfoDialog>(); }, 600)) << "back on the card";
}

TEST_F(MissingGold, TooFewDiamondsSellAPackInPlaceThatThenPaysTheShortfall) {
    Return(20, 3, 30);
    AskForLevelUp();
    plat::Ref<MissingResourcesDialog> dialog = Open<MissingResourcesDialog>();
    ASSERT_TRUE(dialog->BuyButtonsShown()) << "no pack offered";
    ASSERT_EQ(Play("tap Content/Buy\n"), 0) << out_.str();
    // The smallest shop pack that covers the 4 diamonds missing.
    const int pack = Root().GetInstance<IHardCurrencyPriceSettings>()->FindSuitableDiamondPack(4).Diamonds();
    ASSERT_TRUE(Until([&] { return Record().resources.Diamonds() == 3 + pack; }, 1800))
        << "the pack was not granted: " << Record().resources.Diamonds() << " diamonds";
    ASSERT_TRUE(Until([&] { return !dialog->BuyButtonsShown() && dialog->actionButton->Interactable(); }, 900));
    EXPECT_EQ(Record().FindDice("Knight", false)->Level(), 1) << "the pack pays for nothing by itself";
    Frames(60);
    EXPECT_FLOAT_EQ(ActionAlpha(*dialog), 1.0f) << "the level-up the pack pays still looks out of reach";
    Shot("missing-gold-pack-bought");
    ASSERT_EQ(Play("tap \"Use diamonds\"\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return Record().FindDice("Knight", false)->Level() == 2; }, 900));
    EXPECT_EQ(Record().resources.Diamonds(), 3 + pack - 7);
    EXPECT_EQ(Record().resources.Gold(), 0);
}

TEST_F(MissingGold, DecliningOrLackingTheDiamondsSpendsNothing) {
    Return(20, 3, 30);
    AskForLevelUp();
    plat::Ref<MissingResourcesDialog> dialog = Open<MissingResourcesDialog>();
    Shot("missing-gold-short");
    EXPECT_FALSE(dialog->actionButton->Interactable()) << "3 diamonds do not pay 7";
    EXPECT_FLOAT_EQ(ActionAlpha(*dialog), 0.6f);
    ASSERT_EQ(Play("tap \"No, thanks\"\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return Open<DiceInfoDialog>(); }, 600)) << "back on the card";
    EXPECT_FALSE(dialog->UsedDiamonds());
    EXPECT_EQ(Record().FindDice("Knight", false)->Level(), 1);
    EXPECT_EQ(Record().resources.Gold(), 30);
    EXPECT_EQ(Record().resources.Diamonds(), 3);
}

}  // namespace

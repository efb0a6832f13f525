// The hard-currency shop in the real game against the stand-in server: opened from the map's diamond counter, gold
// bought for diamonds after the question and kept over a restart, a shortfall that leads to the diamond packs
// instead, and the day's shard rows, sold out when bought or when the die can take no more.
#include <gtest/gtest.h>

#include "game/level/views/hud/resource_counters.h"
#include "game/meta/gacha/shard_shop_offer.h"
#include "game/meta/hud/energy_bar.h"
#include "game/shop/boosters/booster_dialogs.h"
#include "game/shop/currency/hard_currency_shop.h"
#include "game/shop/currency/shop_menu.h"
#include "game/shop/energy/energy_shop.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "tests/scenarios/scenario_game.h"

namespace {

using namespace Harrowdel;

class Shop : public ScenarioGame {
  protected:
    explicit Shop(const std::string& language = "en", glm::ivec2 window = {540, 960})
        : ScenarioGame("shop", language, "", window), zh_(language == "zh") {}

    // A returning player with this wallet, on the map, whom no tutorial leads.
    void ReturnWith(int gold, int diamonds) {
        const std::string start = zh_ ? "开始游戏" : "Login/Play";
        const std::string book = zh_ ? "翻开这本书" : "Open the book";
        ASSERT_EQ(Play("allow \"[PlayerLoader] Player state not found from server\"\nwait " + start + "\ntap " + start +
                       "\nwait \"" + book + "\"\nframes 30\n"),
                  0)
            << out_.str();
        CountThroughTutorials();
        Record().progression.SetProgress(ProgressionMode::Normal, 3);
        Record().playerLevel = 5;
        Record().resources.SetGold(gold);
        Record().resources.SetDiamonds(diamonds);
        Save();
        Restart();
    }
    plat::Ref<HardCurrencyShopDialog> Dialog() { return Scenes().FindFirst<HardCurrencyShopDialog>(); }
    plat::Ref<HardCurrencyShopDialogMediator> Mediator() {
        auto dialog = Dialog();
        return dialog ? dialog->GameObject().GetComponent<HardCurrencyShopDialogMediator>() : nullptr;
    }
    bool Open() {
        auto dialog = Dialog();
        return dialog && dialog->GameObject().ActiveInHierarchy() && dialog->State() == DialogState::Open;
    }
    // Waits until the shop is fully open and takes taps.
    void WaitOpen() {
        ASSERT_TRUE(Until([this] { return Open(); }, 600)) << out_.str();
        Frames(20);
    }
    bool Showing(const plat::Ref<plat::GameObject>& panel) { return panel && panel->ActiveInHierarchy(); }
    // Whether the section's list fills the shop's window, where the player sees it.
    bool InView(ShopTab tab) {
        auto& section = dynamic_cast<plat::RectTransform&>(
            Dialog()->shopSections.at(static_cast<std::size_t>(tab))->GameObject().Transform());
        auto& window = dynamic_cast<plat::RectTransform&>(*Dialog()->shopContent->Parent());
        auto a = section.WorldCorners();
        auto b = window.WorldCorners();
        return std::abs(a[0].x - b[0].x) < 2.0f && std::abs(a[2].x - b[2].x) < 2.0f;
    }
    std::vector<plat::Ref<ShardShopOffer>> Rows() {
        std::vector<plat::Ref<ShardShopOffer>> rows;
        Dialog()->GetShardOffers(rows);
        std::erase_if(rows, [](const auto& row) { return !row->GameObject().ActiveInHierarchy(); });
        return rows;
    }

    bool zh_;
};

// The shop in Chinese on a tall screen: each section in turn, as the tabs switch them.
class ShopInChinese : public Shop {
  protected:
    ShopInChinese() : Shop("zh", {540, 1260}) {}
};

TEST_F(ShopInChinese, EachTabShowsItsSection) {
    ReturnWith(500, 300);
    ASSERT_EQ(Play("tap ShopButton\n"), 0) << out_.str();
    WaitOpen();
    const std::pair<const char*, ShopTab> tabs[] = {{"Gold", ShopTab::Gold},
                                                    {"Shard", ShopTab::Shard},
                                                    {"Special", ShopTab::Special},
                                                    {"Diamond", ShopTab::Diamond}};
    for (const auto& [name, tab] : tabs) {
        ASSERT_EQ(Play(std::string("tap Tabs/") + name + "\nframes 40\n"), 0) << out_.str();
        EXPECT_EQ(Dialog()->LastOpenedSection, tab);
        EXPECT_EQ(Mediator()->CurrentSectionIndex(), static_cast<int>(tab));
        EXPECT_TRUE(InView(tab)) << name;
        Shot(std::string("shop-zh-9x21-") + name);
    }
    ASSERT_EQ(Play("tap Tabs/Gold\nframes 40\ntap Gold/Viewport/List/Pack1\nframes 30\n"), 0) << out_.str();
    EXPECT_TRUE(Showing(&Dialog()->areYouSure->GameObject()));
    Shot("shop-zh-9x21-gold-question");
}

// Below the level that opens the shop, neither the diamonds' button nor the energy bar leads to a shop.
TEST_F(Shop, BelowTheShopsLevelTheBarsOpenNoShop) {
    ReturnWith(50, 100);
    Record().progression.SetProgress(ProgressionMode::Normal, 2);
    Save();
    Restart();
    auto panel = Scenes().FindFirst<ResourceContainer>();
    auto energy = Scenes().FindFirst<EnergyContainer>();
    ASSERT_TRUE(panel && energy);
    EXPECT_FALSE(panel->shopButton->Interactable());
    EXPECT_FALSE(panel->storeAddPlus->GameObject().ActiveSelf());
    EXPECT_FALSE(energy->button->Interactable());
    EXPECT_FALSE(energy->addPlus->ActiveSelf());
    ASSERT_EQ(Play("tap ShopButton\nframes 30\ntap Energy/Plate\nframes 30\n"), 0) << out_.str();
    EXPECT_FALSE(Open());
    auto energyShop = Scenes().FindFirst<EnergyShopDialog>();
    EXPECT_FALSE(energyShop && energyShop->GameObject().ActiveInHierarchy());
}

TEST_F(Shop, TheMenusBannersTakeTurnsAndATapOpensTheShopWhereTheBannerInViewLeads) {
    ReturnWith(50, 100);
    auto menu = Scenes().FindFirst<ShopMenuUI>();
    ASSERT_TRUE(menu && menu->showcaseContainer && menu->currencyShopBanner);
    ShowcaseContainer& showcase = *menu->showcaseContainer;
    // Below the calendar the booster is not for sale: the shard shop's and the diamond packs' banners take turns, a
    // pager hole each.
    ASSERT_EQ(showcase.BannerCount(), 2);
    EXPECT_EQ(menu->ActionCount(), 2);
    EXPECT_EQ(showcase.ShownHoles(), 2);
    const int first = showcase.CurrentIndex();
    Frames(5 * 60);
    EXPECT_NE(showcase.CurrentIndex(), first) << "the banner changes after its time";
    // The strip scrolled to its end, where the shop's entry stands.
    if (auto strip =
            menu->GameObject().Transform().Parent()->Parent()->Parent()->GameObject().GetComponent<plat::ScrollRect>())
        strip->SetHorizontalNormalizedPosition(1.0f);
    Frames(30);
    Shot("shop-menu");

    const bool diamonds = showcase.CurrentBanner() == menu->currencyShopBanner.Get();
    menu->Click();
    WaitOpen();
    EXPECT_EQ(Mediator()->CurrentSectionIndex(), static_cast<int>(diamonds ? ShopTab::Diamond : ShopTab::Shard));
    EXPECT_TRUE(InView(diamonds ? ShopTab::Diamond : ShopTab::Shard));
    // Closed as the last dialog, the shop has the menu rebuild its showcase, with the same two banners.
    ASSERT_EQ(Play("key escape\nframes 60\n"), 0) << out_.str();
    EXPECT_FALSE(Open());
    EXPECT_EQ(showcase.BannerCount(), 2);
    EXPECT_EQ(menu->ActionCount(), 2);
}

// Past the calendar the booster is for sale: its banner leads the showcase and the permanent one's closes it, and a
// tap on either opens the special section with that booster's dialog on top.
TEST_F(Shop, PastTheCalendarTheBoosterBannersFrameTheShowcaseAndOpenTheirDialogOverTheSpecialSection) {
    ReturnWith(50, 100);
    Record().progression.SetProgress(ProgressionMode::Normal, 7);
    Save();
    Restart();
    auto menu = Scenes().FindFirst<ShopMenuUI>();
    ASSERT_TRUE(menu && menu->showcaseContainer && menu->currencyShopBanner);
    ShowcaseContainer& showcase = *menu->showcaseContainer;
    ASSERT_EQ(showcase.BannerCount(), 4) << "booster, shards, diamonds, permanent booster";
    EXPECT_EQ(showcase.ShownHoles(), 4);
    if (auto strip =
            menu->GameObject().Transform().Parent()->Parent()->Parent()->GameObject().GetComponent<plat::ScrollRect>())
        strip->SetHorizontalNormalizedPosition(1.0f);
    struct {
        int index;
        const char* banner;
        const char* title;
    } const boosters[] = {{0, "BoosterBanner", "7-Day Deal"}, {3, "PermanentBoosterBanner", "Forever Booster"}};
    for (const auto& booster : boosters) {
        SCOPED_TRACE(booster.banner);
        ASSERT_TRUE(Until([&] { return showcase.CurrentIndex() == booster.index; }, 30 * 60));
        plat::GameObject* banner = showcase.CurrentBanner();
        ASSERT_TRUE(banner);
        EXPECT_EQ(banner->Name().rfind(booster.banner, 0), 0u) << banner->Name();
        auto title = banner->GetComponent<BoosterShopBanner>();
        ASSERT_TRUE(title && title->title);
        EXPECT_EQ(title->title->Content(), booster.title);
        Frames(40);
        Shot(std::string("shop-menu-") + booster.banner);
        menu->Click();
        plat::Ref<Harrowdel::Dialog> top;
        ASSERT_TRUE(Until(
            [&] {
                top = booster.index == 0 ? plat::Ref<Harrowdel::Dialog>(Scenes().FindFirst<BoosterDialog>())
                                         : plat::Ref<Harrowdel::Dialog>(Scenes().FindFirst<PermanentBoosterDialog>());
                return top && top->IsOpen();
            },
            600))
            << out_.str();
        Frames(20);
        Shot(std::string("shop-menu-opened-") + booster.banner);
        // Closed, it leaves the shop on its special section.
        ASSERT_EQ(Play("key escape\n"), 0) << out_.str();
        WaitOpen();
        EXPECT_FALSE(top->IsOpen());
        EXPECT_EQ(Mediator()->CurrentSectionIndex(), static_cast<int>(ShopTab::Special));
        EXPECT_TRUE(InView(ShopTab::Special));
        ASSERT_EQ(Play("key escape\nframes 60\n"), 0) << out_.str();
        EXPECT_FALSE(Open());
    }
}

TEST_F(Shop, GoldIsBoughtAfterTheQuestionAndAShortfallLeadsToTheDiamondPacks) {
    ReturnWith(50, 100);
    ASSERT_EQ(Play("tap ShopButton\n"), 0) << out_.str();
    WaitOpen();
    Shot("shop-opened");
    EXPECT_TRUE(Mediator()->CurrentSectionIndex() == static_cast<int>(ShopTab::Diamond) ||
                Mediator()->CurrentSectionIndex() == static_cast<int>(ShopTab::Shard));

    ASSERT_EQ(Play("tap Tabs/Gold\nframes 40\n"), 0) << out_.str();
    EXPECT_EQ(Mediator()->CurrentSectionIndex(), static_cast<int>(ShopTab::Gold));
    EXPECT_EQ(Dialog()->LastOpenedSection, ShopTab::Gold);
    Shot("shop-gold");

    // 500 gold for 45 diamonds: nothing changes before the yes.
    ASSERT_EQ(Play("tap Gold/Viewport/List/Pack2\nframes 30\n"), 0) << out_.str();
    ASSERT_TRUE(Showing(&Dialog()->areYouSure->GameObject()));
    EXPECT_EQ(Record().resources.Diamonds(), 100);
    Shot("shop-gold-question");
    ASSERT_EQ(Play("tap AreYouSure/Yes\nframes 120\n"), 0) << out_.str();
    EXPECT_FALSE(Showing(&Dialog()->areYouSure->GameObject()));
    EXPECT_EQ(Record().resources.Diamonds(), 55);
    EXPECT_EQ(Record().resources.Gold(), 550);

    // 1000 gold for 80 diamonds is beyond the 55 left: the question offers the diamond packs and takes nothing.
    ASSERT_EQ(Play("tap Gold/Viewport/List/Pack3\nframes 30\n"), 0) << out_.str();
    EXPECT_FALSE(Showing(&Dialog()->areYouSure->GameObject()));
    ASSERT_TRUE(Showing(&Dialog()->diamondsMissingConfirmation->GameObject()));
    Shot("shop-gold-short");
    ASSERT_EQ(Play("tap DiamondsMissing/Yes\nframes 60\n"), 0) << out_.str();
    EXPECT_FALSE(Showing(&Dialog()->diamondsMissingConfirmation->GameObject()));
    EXPECT_EQ(Mediator()->CurrentSectionIndex(), static_cast<int>(ShopTab::Diamond));
    EXPECT_TRUE(InView(ShopTab::Diamond));
    EXPECT_EQ(Record().resources.Diamonds(), 55);
    EXPECT_EQ(Record().resources.Gold(), 550);

    // The purchase was saved at once: the next start has it.
    ASSERT_EQ(Play("key escape\nframes 60\n"), 0) << out_.str();
    EXPECT_FALSE(Open());
    Restart();
    EXPECT_EQ(Record().resources.Diamonds(), 55);
    EXPECT_EQ(Record().resources.Gold(), 550);
}

TEST_F(Shop, ShardRowsSellOnceAndShowSoldOutForADieThatTakesNoMore) {
    ReturnWith(0, 100);
    // The day's offers, fixed here: the Knight is owned with every shard it can hold, one offer is already taken,
    // and one is for sale at 20 diamonds.
    std::shared_ptr<Dice> knight = Record().FindDice("Knight", false);
    if (!knight) knight = Record().UnlockDice("Knight", 1, 1, 1);
    knight->SetShards(100000);
    if (!Record().FindDice("Witch", false)) Record().UnlockDice("Witch", 1, 1, 1);
    const int witchShards = Record().FindDice("Witch", false)->Shards();
    std::vector<PlayerShardOffer> offers{{"Knight", 10, 15}, {"Witch", 20, 30}, {"Witch", 10, 20}};
    offers[1].Purchased = true;
    Record().shardShop.SetOffers(offers);

    auto shop = SceneService<IHardCurrencyShopDialog>();
    ASSERT_TRUE(shop);
    shop->DirectOpen(ShopTab::Shard);
    WaitOpen();
    Shot("shop-shards");
    EXPECT_EQ(Mediator()->CurrentSectionIndex(), static_cast<int>(ShopTab::Shard));
    EXPECT_TRUE(InView(ShopTab::Shard)) << "opened anew on the shard section";
    std::vector<plat::Ref<ShardShopOffer>> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0]->SoldOut()) << "the Knight takes no more shards";
    EXPECT_TRUE(rows[1]->SoldOut()) << "bought today";
    EXPECT_FALSE(rows[2]->SoldOut());
    EXPECT_FALSE(Showing(Dialog()->noShardOffersLabel));
    EXPECT_NE(Dialog()->shardOffersRefreshTime->Content(), "") << "the time to the next offers";

    // A sold-out row takes no tap; the open one asks, then pays and fills the die.
    rows[0]->GameObject().SetName("FullRow");
    rows[2]->GameObject().SetName("OpenRow");
    ASSERT_EQ(Play("tap Rows/FullRow\nframes 30\n"), 0) << out_.str();
    EXPECT_FALSE(Showing(&Dialog()->areYouSure->GameObject()));
    ASSERT_EQ(Play("tap Rows/OpenRow\nframes 30\n"), 0) << out_.str();
    ASSERT_TRUE(Showing(&Dialog()->areYouSure->GameObject()));
    EXPECT_EQ(Record().resources.Diamonds(), 100);
    ASSERT_EQ(Play("tap AreYouSure/Yes\nframes 240\n"), 0) << out_.str();
    EXPECT_EQ(Record().resources.Diamonds(), 80);
    EXPECT_EQ(Record().FindDice("Witch", false)->Shards(), witchShards + 10);
    EXPECT_TRUE(Record().shardShop.Offers()[2].Purchased);
    EXPECT_TRUE(rows[2]->SoldOut());
    Shot("shop-shards-bought");

    // Paid once: a second tap on the bought row does nothing.
    ASSERT_EQ(Play("tap Rows/OpenRow\nframes 30\n"), 0) << out_.str();
    EXPECT_FALSE(Showing(&Dialog()->areYouSure->GameObject()));
    EXPECT_EQ(Record().resources.Diamonds(), 80);
}

}  // namespace

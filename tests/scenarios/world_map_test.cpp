// The world map in the real game against the stand-in server: a new player's first win draws the path to the next
// level once, and a restart keeps it; a returning player who has won the first episode sees the map at the open
// level, turns back a page and switches to the hard map.
#include <gtest/gtest.h>

#include "framework/backend/analytics/analytics.h"
#include "game/app/flows/book.h"
#include "game/data/episode_list.h"
#include "game/data/feature_records.h"
#include "game/data/game_settings.h"
#include "game/data/level_meta.h"
#include "game/data/map_page_levels.h"
#include "game/data/meta_recorder.h"
#include "game/dialogs/prompt_dialog.h"
#include "game/level/views/hud/resource_counters.h"
#include "game/meta/core/map_types.h"
#include "game/meta/fortune/fortune_teller.h"
#include "game/meta/map/map_view.h"
#include "game/meta/map/page_content.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"
#include "tests/scenarios/scenario_game.h"

namespace {

using namespace Harrowdel;
using S = LevelNodeState;

class WorldMap : public ScenarioGame {
  protected:
    WorldMap() : ScenarioGame("map") {}
    std::vector<S> States() {
        std::vector<S> states;
        const MapView::PageEntry* page = Map()->ActivePage();
        if (!page || !page->path) return states;
        // Each page is drawn from its episode's template, with one level node for each of the page's levels.
        EXPECT_EQ(static_cast<std::size_t>(page->path->LevelCount()),
                  Map()->Creator(Map()->ActivePageIndex())->levels.size());
        for (const plat::Ref<LevelNode>& node : page->path->levelNodes) states.push_back(node->State());
        return states;
    }
    // The fixture of a returning player: the tutorial won and this many normal levels, kept on the server.
    void ReturnWith(int normalWins) {
        CountThroughTutorials();
        Record().progression.SetProgress(ProgressionMode::Normal, normalWins);
        Save();
        Restart();
    }
    // The map's resource bars, also while hidden.
    plat::Ref<ResourceContainer> Bars() {
        plat::Ref<plat::GameObject> meta = Scenes().Find("Meta");
        return meta ? meta->GetComponentInChildren<ResourceContainer>(true) : nullptr;
    }
    // The pages of a mode's map as the content lays them out: each episode's levels fill the pages it lists, each
    // page as many as its template has level nodes. For each page, the index across the mode of its first level and
    // its count.
    struct Span {
        int first = 0;
        int count = 0;
        std::string episode;
    };
    int NodesOf(kestrel::io::PrefabHandle<> page) {
        SceneService<kestrel::io::IResourceManager>()->LoadPrefab(page);
        const std::shared_ptr<kestrel::io::PrefabAsset> asset = page.Resource();
        return asset ? static_cast<int>(PageLevelNodes(*asset->assets, asset->path).value_or(0)) : 0;
    }
    std::vector<Span> ContentPages(ProgressionMode mode) {
        std::vector<Span> pages;
        int sum = 0;
        for (const auto& episode : Root().GetInstance<IEpisodeList>()->GetSlice(mode).Episodes()) {
            const int count = static_cast<int>(episode->Levels().size());
            int placed = 0;
            for (const kestrel::io::PrefabHandle<>& page : episode->Pages()) {
                const int nodes = std::min(NodesOf(page), count - placed);
                if (nodes <= 0) break;
                pages.push_back({sum + placed, nodes, episode->SortingName()});
                placed += nodes;
            }
            sum += count;
        }
        return pages;
    }
    // The page that shows the level of that index across the mode.
    int PageOf(int level, ProgressionMode mode = ProgressionMode::Normal) {
        const std::vector<Span> pages = ContentPages(mode);
        for (std::size_t i = 0; i < pages.size(); ++i)
            if (level >= pages[i].first && level < pages[i].first + pages[i].count) return static_cast<int>(i);
        ADD_FAILURE() << "no page shows the level of index " << level;
        return -1;
    }
    int LevelsOn(int page, ProgressionMode mode = ProgressionMode::Normal) {
        const std::vector<Span> pages = ContentPages(mode);
        return page >= 0 && page < static_cast<int>(pages.size()) ? pages[static_cast<std::size_t>(page)].count : 0;
    }
    // The index across the normal mode of an episode's first level.
    int FirstLevelOf(const std::string& episode) {
        for (const Span& page : ContentPages(ProgressionMode::Normal))
            if (page.episode == episode) return page.first;
        ADD_FAILURE() << "no page of " << episode;
        return 0;
    }
    // A page's level nodes: so many completed, then the open one, then the rest still to appear.
    static std::vector<S> Nodes(int completed, int total) {
        std::vector<S> nodes(static_cast<std::size_t>(total), S::Appear);
        for (int i = 0; i < total; ++i)
            nodes[static_cast<std::size_t>(i)] = i < completed ? S::Completed : i == completed ? S::Opened : S::Appear;
        return nodes;
    }
};

TEST_F(WorldMap, TheFirstWinDrawsThePathOnceAndARestartKeepsIt) {
    ASSERT_EQ(Play(FirstWinScript("en", false)), 0) << out_.str();
    ASSERT_EQ(Play("tap \"Tap anywhere to go on\"\n"), 0) << out_.str();
    SettleOnMap();
    Shot("map-first-win");
    const std::vector<S> drawn = {S::Completed, S::Opened, S::Appear, S::Appear, S::Appear};
    EXPECT_EQ(Map()->Mode(), ProgressionMode::Tutorial);
    EXPECT_EQ(Map()->TotalProgress(), 0);
    EXPECT_EQ(States(), drawn);
    const MapView::PageEntry* page = Map()->ActivePage();
    ASSERT_TRUE(page && Map()->PlayerMarker());
    EXPECT_EQ(Map()->PlayerMarker()->Target(), &page->path->levelNodes[1]->Transform()) << "on the open level";

    Restart();
    EXPECT_EQ(Map()->TotalProgress(), 0) << "the win was drawn a second time";
    EXPECT_EQ(States(), drawn);
}

// Behind the map stands the blurred picture of the episode in view, which the dim behind a dialog takes up; the
// resource bars stay away, also while dialogs come and go, until the player has won a normal level.
TEST_F(WorldMap, TheBackgroundFollowsTheEpisodeAndTheBarsWaitForTheirLevel) {
    ASSERT_EQ(Play(FirstWinScript("en")), 0) << out_.str();
    SettleOnMap();
    CountThroughTutorials();
    Save();
    Restart();
    auto bars = Bars();
    ASSERT_TRUE(bars);
    EXPECT_FALSE(bars->GameObject().ActiveInHierarchy()) << "a player still in the tutorial";
    ASSERT_EQ(Play("tap Options\nframes 60\nkey Escape\nframes 60\n"), 0) << out_.str();
    EXPECT_FALSE(bars->GameObject().ActiveInHierarchy()) << "a dialog's close brings no hidden bars back";
    auto background = Scenes().FindFirst<MetaBackgroundCanvas>();
    ASSERT_TRUE(background);
    EXPECT_NE(background->BlurredBackground()->SpriteSource().Name().find("forest_ruin_blurred"), std::string::npos);

    ReturnWith(12);
    bars = Bars();
    ASSERT_TRUE(bars);
    EXPECT_TRUE(bars->GameObject().ActiveInHierarchy());
    background = Scenes().FindFirst<MetaBackgroundCanvas>();
    EXPECT_NE(background->BlurredBackground()->SpriteSource().Name().find("saltwind_coast_blurred"), std::string::npos);
    // Back a page, into the first episode: the picture goes with it.
    ASSERT_EQ(Play("tap PrevPage\nframes 120\n"), 0) << out_.str();
    EXPECT_NE(background->BlurredBackground()->SpriteSource().Name().find("forest_ruin_blurred"), std::string::npos);
    ASSERT_EQ(Play("tap Options\nframes 60\n"), 0) << out_.str();
    Shot("map-options-over-the-blurred-coast");
}

TEST_F(WorldMap, AReturningPlayerTurnsBackAPageAndSwitchesToTheHardMap) {
    ASSERT_EQ(Play(FirstWinScript("en", false)), 0) << out_.str();
    // Back with the first episode won: the open level is the first of the second.
    const int won = FirstLevelOf("E02");
    ReturnWith(won);
    Shot("map-returning");
    // The page of the open level, its first level.
    EXPECT_EQ(Map()->Mode(), ProgressionMode::Normal);
    EXPECT_EQ(Map()->ActivePageIndex(), PageOf(won));
    EXPECT_EQ(States(), Nodes(0, LevelsOn(PageOf(won))));

    ASSERT_EQ(Play("tap Map/SafeArea/PrevPage\nframes 90\n"), 0) << out_.str();
    EXPECT_EQ(Map()->ActivePageIndex(), PageOf(won - 1));
    EXPECT_EQ(States(), Nodes(LevelsOn(PageOf(won - 1)), LevelsOn(PageOf(won - 1))));
    Shot("map-forest-ruin");

    ASSERT_EQ(Play("tap Map/SafeArea/HardModeToggle\nframes 150\n"), 0) << out_.str();
    SettleOnMap();
    Shot("map-hard");
    EXPECT_EQ(Map()->Mode(), ProgressionMode::Hard);
    EXPECT_EQ(Record().progression.GetTotalProgress(ProgressionMode::Hard), 0) << "hard mode entered";
    EXPECT_EQ(Map()->ActivePageIndex(), 0);
    EXPECT_EQ(States(), Nodes(0, LevelsOn(0, ProgressionMode::Hard)));
    // The root serves hard mode, so a level scene shares the map's teams; every hard level admits some elements.
    EXPECT_TRUE(Root().TryGetInstance<IHardModeService>());
    for (const auto& episode : Root().GetInstance<IEpisodeList>()->GetSlice(ProgressionMode::Hard).Episodes())
        for (const auto& level : episode ? episode->Levels() : std::vector<plat::Ref<LevelMeta>>{}) {
            std::vector<ElementType> favoured;
            level->GetFortunesFavor().GetActive(favoured);
            EXPECT_FALSE(favoured.empty()) << level->LevelName() << " favours no element";
        }

    // The switch lasts for the run: the next start is on the normal map again.
    Restart();
    EXPECT_EQ(Map()->Mode(), ProgressionMode::Normal);
}

// A hard level played, then the switch back: when the map is made again (after a level, a shop, any other scene),
// the session's last level is on the other map, and the normal map opens at its own open level.
TEST_F(WorldMap, TheMapOpensWhenTheLastLevelPlayedIsOnTheOtherMap) {
    ASSERT_EQ(Play(FirstWinScript("en", false)), 0) << out_.str();
    const int won = FirstLevelOf("E02");
    ReturnWith(won);
    ASSERT_EQ(Play("tap Map/SafeArea/HardModeToggle\nframes 150\n"), 0) << out_.str();
    SettleOnMap();
    ASSERT_EQ(Map()->Mode(), ProgressionMode::Hard);
    auto hard = Root().GetInstance<IEpisodeList>()->GetSlice(ProgressionMode::Hard).LevelByIndex(1);
    ASSERT_TRUE(hard);
    auto recorder = Root().GetInstance<IMetaRecorder>();
    recorder->SelectLevel(LevelType::Sagamap, hard, nullptr, -1, nullptr);
    recorder->RecordResult(false, false);
    ASSERT_EQ(Play("tap Map/SafeArea/NormalModeToggle\nframes 150\n"), 0) << out_.str();
    SettleOnMap();
    ASSERT_EQ(Map()->Mode(), ProgressionMode::Normal);
    Scenes().LoadScene("Meta");
    SettleOnMap();
    EXPECT_EQ(Map()->Mode(), ProgressionMode::Normal);
    EXPECT_EQ(Map()->ActivePageIndex(), PageOf(won));
    EXPECT_EQ(States(), Nodes(0, LevelsOn(PageOf(won))));
}

// The switch rebuilds the map while the page turn's slide still runs: the slide lets the freed pages be (under the
// sanitizers, a write into them fails the test) and the hard map opens on its first page.
TEST_F(WorldMap, SwitchingModesDuringAPageTurnRebuildsTheMap) {
    ASSERT_EQ(Play(FirstWinScript("en", false)), 0) << out_.str();
    ReturnWith(FirstLevelOf("E02"));
    ASSERT_EQ(Play("tap Map/SafeArea/PrevPage\n"), 0) << out_.str();
    EXPECT_TRUE(Map()->IsAnimating()) << "the turn is under way";
    ASSERT_EQ(Play("tap Map/SafeArea/HardModeToggle\nframes 150\n"), 0) << out_.str();
    SettleOnMap();
    EXPECT_EQ(Map()->Mode(), ProgressionMode::Hard);
    EXPECT_EQ(Map()->ActivePageIndex(), 0);
    EXPECT_EQ(States(), Nodes(0, LevelsOn(0, ProgressionMode::Hard)));
}

TEST_F(WorldMap, AdvancingPastAPagesLastLevelTurnsToTheNextPage) {
    ASSERT_EQ(Play(FirstWinScript("en", false)), 0) << out_.str();
    // Back with all but the first page's last level won.
    const int onFirst = LevelsOn(0);
    ReturnWith(onFirst - 1);
    ASSERT_EQ(Map()->ActivePageIndex(), 0);
    ASSERT_EQ(States(), Nodes(onFirst - 1, onFirst));
    // What the map plays after the page's last level is won for the first time.
    Map()->Advance();
    SettleOnMap();
    Shot("map-turned");
    EXPECT_EQ(Map()->TotalProgress(), onFirst - 1);
    EXPECT_EQ(Map()->ActivePageIndex(), 1) << "the map turned to the page of the next level";
    EXPECT_EQ(States(), Nodes(0, LevelsOn(1)));
    const MapView::PageEntry* page = Map()->ActivePage();
    ASSERT_TRUE(page && Map()->PlayerMarker());
    EXPECT_EQ(Map()->PlayerMarker()->Target(), &page->path->levelNodes[0]->Transform());
}

// The normal map ends at a closed level. A player back with every level before it won has won the normal map and
// is taken to the hard map, on its first page; with the hard map won as well the player stays on the normal map,
// on its last page, and the advance past that page's last level stays there.
TEST_F(WorldMap, AdvancingPastTheModesLastLevelStaysOnItsPage) {
    ASSERT_EQ(Play(FirstWinScript("en", false)), 0) << out_.str();
    const int total = Root().GetInstance<IEpisodeList>()->GetSlice(ProgressionMode::Normal).GetLevelCount(false);
    ReturnWith(total - 1);
    EXPECT_EQ(Map()->Mode(), ProgressionMode::Hard);
    EXPECT_EQ(Map()->ActivePageIndex(), 0);
    EXPECT_EQ(States(), Nodes(0, LevelsOn(0, ProgressionMode::Hard)));

    CountThroughTutorials();
    Record().progression.SetProgress(ProgressionMode::Normal, total - 1);
    Record().progression.SetProgress(
        ProgressionMode::Hard,
        Root().GetInstance<IEpisodeList>()->GetSlice(ProgressionMode::Hard).GetLevelCount(false) - 1);
    Save();
    Restart();
    ASSERT_EQ(Map()->Mode(), ProgressionMode::Normal);
    const int last = Map()->PageCount() - 1;
    ASSERT_EQ(Map()->ActivePageIndex(), last);
    const std::size_t onPage = Map()->Creator(last)->levels.size();
    // The page's last level counts as won: the advance draws it and, with no page after it, stays.
    Map()->Advance();
    SettleOnMap();
    EXPECT_EQ(Map()->ActivePageIndex(), last);
    EXPECT_EQ(States(), Nodes(static_cast<int>(onPage), static_cast<int>(onPage)));
}

// A returning player past the coast opens the map on Reedwater Fen's first page, its first level open.
TEST_F(WorldMap, AReturningPlayerOpensTheFensFirstPage) {
    ASSERT_EQ(Play(FirstWinScript("en", false)), 0) << out_.str();
    const int fen = FirstLevelOf("E03");
    ReturnWith(fen);
    Shot("map-reedwater-fen");
    EXPECT_EQ(Map()->ActivePageIndex(), PageOf(fen));
    EXPECT_EQ(States(), Nodes(0, LevelsOn(PageOf(fen))));
}

// A page's banner carries its name even while every level on it is still locked: turning ahead from the fen to the
// closed mine, and back, shows each page's title.
TEST_F(WorldMap, APageBeyondTheOpenLevelStillShowsItsTitle) {
    ASSERT_EQ(Play(FirstWinScript("en", false)), 0) << out_.str();
    const int fen = FirstLevelOf("E03");
    ReturnWith(fen);
    auto title = [this] {
        const MapView::PageEntry* page = Map()->ActivePage();
        if (!page || !page->content) return std::string("no page");
        for (const plat::Ref<PageMarker>& marker : page->content->markers)
            if (auto* text = dynamic_cast<TextPageElement*>(marker ? marker->Element() : nullptr))
                return text->label && text->GameObject().ActiveInHierarchy() ? text->label->Content() : std::string();
        return std::string("no title");
    };
    // The fen's pages, then the mine's first.
    const int mine = PageOf(FirstLevelOf("E04"));
    ASSERT_EQ(mine - PageOf(fen), 2) << "the fen has two pages";
    ASSERT_EQ(Play("tap Map/SafeArea/NextPage\nframes 90\ntap Map/SafeArea/NextPage\nframes 90\n"), 0) << out_.str();
    ASSERT_EQ(Map()->ActivePageIndex(), mine);
    Shot("map-mine-mouth-ahead");
    EXPECT_EQ(title(), "Mine Mouth");
    ASSERT_EQ(Play("tap Map/SafeArea/PrevPage\nframes 90\n"), 0) << out_.str();
    EXPECT_EQ(title(), "The Deep Fen");
    ASSERT_EQ(Play("tap Map/SafeArea/PrevPage\nframes 90\n"), 0) << out_.str();
    EXPECT_EQ(title(), "Reedwater Fen");
}

// The hard map is the normal one mirrored, all but each page's name on its ribbon: on every page the name and the
// ribbon stand where the normal page has them, at the right, and neither is mirrored.
TEST_F(WorldMap, TheHardMapsPageNamesStandAndReadAsOnTheNormalMap) {
    ASSERT_EQ(Play(FirstWinScript("en", false)), 0) << out_.str();
    ReturnWith(20);
    struct Banner {
        glm::vec3 title{0.0f};
        glm::vec3 ribbon{0.0f};
        float titleScale = 0.0f;
        float ribbonScale = 0.0f;
        bool hasRibbon = false;
    };
    auto banner = [this] {
        Banner found;
        const MapView::PageEntry* page = Map()->ActivePage();
        if (!page || !page->content) return found;
        for (const plat::Ref<PageMarker>& marker : page->content->markers) {
            auto* text = dynamic_cast<TextPageElement*>(marker ? marker->Element() : nullptr);
            if (!text) continue;
            found.title = text->Transform().Position();
            found.titleScale = text->Transform().LossyScale().x;
            if (plat::Ref<plat::GameObject> ribbon = marker->GameObject().FindChild("Ribbon")) {
                found.hasRibbon = true;
                found.ribbon = ribbon->Transform().Position();
                found.ribbonScale = ribbon->Transform().LossyScale().x;
            }
        }
        return found;
    };
    // Every page of the normal map from the first, then the same pages of the hard map.
    auto visit = [&](std::vector<Banner>& banners) {
        while (Map()->ActivePageIndex() > 0) ASSERT_EQ(Play("tap Map/SafeArea/PrevPage\nframes 90\n"), 0);
        for (int index = 0;; ++index) {
            banners.push_back(banner());
            if (index == Map()->PageCount() - 1) break;
            ASSERT_EQ(Play("tap Map/SafeArea/NextPage\nframes 90\n"), 0) << out_.str();
        }
    };
    std::vector<Banner> normal;
    ASSERT_NO_FATAL_FAILURE(visit(normal));
    ASSERT_EQ(Play("tap Map/SafeArea/HardModeToggle\nframes 150\n"), 0) << out_.str();
    SettleOnMap();
    ASSERT_EQ(Map()->Mode(), ProgressionMode::Hard);
    std::vector<Banner> hard;
    ASSERT_NO_FATAL_FAILURE(visit(hard));
    Shot("map-hard-last-page");
    ASSERT_EQ(hard.size(), normal.size());
    for (std::size_t i = 0; i < normal.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(normal[i].titleScale, 0.0f);
        EXPECT_GT(hard[i].titleScale, 0.0f) << "the name reads";
        EXPECT_NEAR(hard[i].title.x, normal[i].title.x, 0.5f);
        EXPECT_NEAR(hard[i].title.y, normal[i].title.y, 0.5f);
        ASSERT_TRUE(normal[i].hasRibbon && hard[i].hasRibbon) << "every page's name stands on a ribbon";
        EXPECT_GT(hard[i].ribbonScale, 0.0f) << "the ribbon is not mirrored";
        EXPECT_NEAR(hard[i].ribbon.x, normal[i].ribbon.x, 0.5f);
        EXPECT_NEAR(hard[i].ribbon.y, normal[i].ribbon.y, 0.5f);
        EXPECT_NEAR(normal[i].ribbon.x, normal[i].title.x, 0.5f) << "the name is centred on its ribbon";
    }
}

// The fortune teller opens at the fourth normal level: one reward, saved at once, then the entry counts down.
TEST_F(WorldMap, TheFortuneTellerGivesOneRewardAndThenCountsDown) {
    ASSERT_EQ(Play(FirstWinScript("en", false)), 0) << out_.str();
    ReturnWith(4);
    Record().lastFortuneTellerAdWatch = {};
    const GameResources before = Record().resources;
    const int energyBefore = Record().energy;
    // The entry sits to the right of the first screenful of the strip, beyond the events' week and the adventures.
    for (int swipe = 0; swipe < 3; ++swipe) ASSERT_EQ(Play("swipe Menu left\nframes 60\n"), 0) << out_.str();
    Shot("fortune-entry");
    ASSERT_EQ(Play("tap Menu/Viewport/Content/FortuneTeller\nwait FortuneTellerDialog\nframes 40\n"), 0) << out_.str();
    Shot("fortune-intro");
    ASSERT_EQ(Play("tap Reveal\nframes 50\n"), 0) << out_.str();
    Shot("fortune-reward");
    const int gained = (Record().resources.Gold() - before.Gold()) +
                       (Record().resources.Diamonds() - before.Diamonds()) + (Record().energy - energyBefore);
    EXPECT_GT(gained, 0) << "no reward was given";
    EXPECT_GT(Record().lastFortuneTellerAdWatch.ticks, 0) << "the reward time was not kept";
    // Claim: a second tap on the same button while the reward flies does nothing more.
    ASSERT_EQ(Play("tap Claim\nframes 2\n"), 0) << out_.str();
    const GameResources afterClaim = Record().resources;
    ASSERT_EQ(Play("frames 240\n"), 0) << out_.str();
    EXPECT_EQ(Record().resources.Gold(), afterClaim.Gold());
    EXPECT_EQ(Record().resources.Diamonds(), afterClaim.Diamonds());
    Shot("fortune-countdown");
    auto button = Scenes().FindFirst<FortuneTellerButton>();
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->button->Interactable()) << "the entry opens again before the interval has passed";
    ASSERT_TRUE(button->timerContainer);
    EXPECT_TRUE(button->timerContainer->ActiveSelf());
    // After a restart the entry still waits.
    Restart();
    button = Scenes().FindFirst<FortuneTellerButton>();
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->button->Interactable());
}

// The ad offers of the analytics: each placement with whether its video was watched.
struct AdOffers : plat::Object {
    std::vector<std::pair<std::string, bool>> sent;
    void Listen(kestrel::analytics::IAnalytics& analytics) {
        analytics.OnEvent().AddListener(this, [this](const plat::Ref<kestrel::analytics::IEvent>& event) {
            auto* base = dynamic_cast<kestrel::analytics::BaseEvent*>(event.Get());
            if (!base || !base->Get("placement") || !base->Get("watched")) return;
            sent.emplace_back(std::get<std::string>(*base->Get("placement")), std::get<bool>(*base->Get("watched")));
        });
    }
};

// Where the edition allows ads, the fortune teller asks for a video. The channel's ads are never ready, so the player
// is told there is none and gets nothing; closing the teller counts the offer gone without. In this edition the same
// tap gives the reward at once (above).
TEST_F(WorldMap, WhereAdsAreAllowedTheFortuneTellerAsksForAVideoAndCountsTheOneGoneWithout) {
    struct AdsOn {
        AdsOn() { GameSettings::AllowAds(true); }
        ~AdsOn() { GameSettings::AllowAds(false); }
    } adsOn;
    ASSERT_EQ(Play(FirstWinScript("en", false)), 0) << out_.str();
    ReturnWith(4);
    Record().lastFortuneTellerAdWatch = {};
    const GameResources before = Record().resources;
    auto offers = plat::New<AdOffers>();
    offers->Listen(*Root().GetInstance<kestrel::analytics::IAnalytics>());
    for (int swipe = 0; swipe < 3; ++swipe) ASSERT_EQ(Play("swipe Menu left\nframes 60\n"), 0) << out_.str();
    ASSERT_EQ(Play("tap Menu/Viewport/Content/FortuneTeller\nwait FortuneTellerDialog\nframes 40\n"), 0) << out_.str();
    plat::Ref<FortuneTellerDialog> teller = Open<FortuneTellerDialog>();
    ASSERT_TRUE(teller);
    auto lang = Root().GetInstance<ILang>();
    EXPECT_EQ(teller->BottomButtonText(), lang->FortuneTellerIntroButton()) << "the video's button";
    Shot("fortune-intro-ads");
    teller->BottomButton()->Press();
    ASSERT_TRUE(Until([&] { return Open<PromptDialog>(); }, 120)) << "no word of the missing video";
    Shot("fortune-no-video");
    EXPECT_EQ(Record().resources.Gold(), before.Gold());
    EXPECT_EQ(Record().resources.Diamonds(), before.Diamonds());
    EXPECT_EQ(Record().lastFortuneTellerAdWatch.ticks, 0);
    EXPECT_TRUE(offers->sent.empty());
    Open<PromptDialog>()->Close(std::string(DialogMediatorCore::DefaultCloseAction));
    ASSERT_TRUE(Until([&] { return !Open<PromptDialog>(); }, 120));
    teller->CloseDialogButton()->Press();
    ASSERT_TRUE(Until([&] { return !Open<FortuneTellerDialog>(); }, 240));
    ASSERT_EQ(offers->sent.size(), 1u);
    EXPECT_EQ(offers->sent[0], std::make_pair(std::string("FortuneTeller"), false));
}

}  // namespace

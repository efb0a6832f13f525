// A level's end in the real game against the stand-in server, off screen: a level with three chests found is won,
// its treasures opened on their pedestals and its experience raising the player's level; and it is lost and revived
// for diamonds partly found in the level. Double taps and the back key neither pay nor charge twice.
#include <gtest/gtest.h>

#include <fnmatch.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>

#include "framework/backend/analytics/analytics.h"
#include "framework/backend/identity/server_time.h"
#include "framework/backend/platform/video_ads.h"
#include "framework/core/context_view.h"
#include "framework/engine/level_loader.h"
#include "framework/engine/loading_overlay.h"
#include "game/app/app_root_context.h"
#include "game/app/level/level_context.h"
#include "game/data/episode_feature.h"
#include "game/data/episode_list.h"
#include "game/data/game_settings.h"
#include "game/data/in_game_settings.h"
#include "game/data/level_meta.h"
#include "game/data/meta_recorder.h"
#include "game/dice/dice_view.h"
#include "game/effects/effect_provider.h"
#include "game/effects/targeting_effect.h"
#include "game/issues/end_of_level_issue_tracker.h"
#include "game/level/core/dice_curses.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/health_bar.h"
#include "game/level/core/hideable_resource.h"
#include "game/level/core/level_end_dialogs.h"
#include "game/level/core/level_ender.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/monster_view.h"
#include "game/level/core/occupant_creator.h"
#include "game/level/core/phase_kinds.h"
#include "game/level/core/swipe_roller.h"
#include "game/level/core/time_scale.h"
#include "game/level/dialogs/fail_help_dialog.h"
#include "game/level/dialogs/level_end_dialogs.h"
#include "game/level/dialogs/level_up_dialog.h"
#include "game/level/dialogs/revive_dialog.h"
#include "game/level/phases/level_end_latch.h"
#include "game/level/phases/phase_switcher.h"
#include "game/level/views/monster_counter.h"
#include "game/localization/lang.h"
#include "game/main/game_app.h"
#include "game/meta/map/map_view.h"
#include "game/player/experience.h"
#include "game/player/local/local_device_data.h"
#include "game/player/sync/player_loader.h"
#include "game/player/sync/resource_container.h"
#include "game/shop/purchase/spending.h"
#include "platform/core/log.h"
#include "platform/device/data_directory.h"
#include "platform/drive/driver.h"
#include "platform/host/host.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_raise.h"
#include "platform/ui/ui_text.h"
#include "tests/scenarios/in_process_server.h"
#include "tests/scenarios/scenario_game.h"
#include "tests/support/assert_filled.h"

namespace Harrowdel {
namespace {

class LevelEnd : public ScenarioGame {
  protected:
    explicit LevelEnd(const std::string& server = "") : ScenarioGame("level-end", "en", server) {
        // A new player is made on the server's first answer.
        Play("allow \"[PlayerLoader] Player state not found from server\"\n");
    }
    // The script line that keeps a screenshot under this name where HARROWDEL_KEEP_SHOTS names a folder.
    static std::string Snap(const std::string& name) {
        const char* keep = std::getenv("HARROWDEL_KEEP_SHOTS");
        return keep ? "screenshot " + (std::filesystem::path(keep) / name).string() + "\n" : std::string();
    }
    template <class T>
    plat::Ref<T> Level() {
        return SceneService<T>();
    }

    // A new player through the splash's start, with the player loaded: in the first-time flow, or on the map.
    void PastTheSplash() {
        ASSERT_EQ(Play("wait Login/Play\ntap Login/Play\n"), 0) << out_.str();
        ASSERT_TRUE(Until([this] {
            return (Scenes().IsLoaded("FirstTimeFlow") || Scenes().IsLoaded("Meta")) &&
                   Root().GetInstance<SyncablePlayerPromise>()->IsResolved();
        }));
        // The loader reports the new player as an error; that one is expected here.
        plat::ResetErrorCount();
    }
    // The level selected as a map level and its scene loaded through the loading screen, as the map starts it.
    void EnterLevel(plat::Ref<IEpisode> episode, plat::Ref<LevelMeta> level) {
        auto meta = Root().GetInstance<IMetaRecorder>();
        meta->SelectLevel(LevelType::Sagamap, level, nullptr, 0, episode);
        meta->SetIsEnteringLevel(true);
        Root().GetInstance<kestrel::engine::IEngineLevelLoader>()->Load("LoadingScreen", false);
        ASSERT_TRUE(Until([this] { return Level<IHealthBar>() && Scenes().IsLoaded("Main"); }));
        Frames(300);
    }
    // A new player through the splash, counted as through the tutorials so that none runs, then straight into the
    // first level as a map level, with chests put on its front row for the first turn to find.
    // `prepare` sees the game past the splash, with the level's episode, before the level is entered.
    void EnterLevelWithChests(int wanted = 3, std::function<void(IEpisode&)> prepare = {}) {
        ASSERT_NO_FATAL_FAILURE(PastTheSplash());
        plat::Ref<IEpisode> episode;
        plat::Ref<LevelMeta> first;
        for (const auto& each : Root().GetInstance<IEpisodeList>()->GetSlice(ProgressionMode::Tutorial).Episodes())
            if (each && !first) {
                episode = plat::Ref<IEpisode>(each);
                first = each->Levels().front();
            }
        ASSERT_TRUE(first);
        CountThroughTutorials();
        if (prepare) prepare(*episode);
        EnterLevel(episode, first);
        auto grid = Level<IGridController>();
        auto creator = Level<IOccupantCreator>();
        int chests = 0;
        // Three chests on the farthest row, found at once: the level's treasures.
        for (int x = 0; x < grid->Width() && chests < wanted; ++x) {
            kestrel::geom::Coordinate cell(x, 0);
            if (grid->GetOccupant(cell)) continue;
            TileOccupantSettingsHandle chest("chest");
            chest.assetBundle = "occupants";
            if (plat::Ref<ITileOccupantView> made = creator->Create(chest, cell)) {
                // Picked up as the board picks up what reaches the front.
                grid->CollectOccupant(made);
                ++chests;
            }
        }
        ASSERT_EQ(chests, wanted);
        Frames(60);
    }
    void AutoPlay(bool on) {
        auto roller = plat::Cast<ISwipeRollerWithAutoPlay>(Level<ISwipeRoller>());
        ASSERT_TRUE(roller);
        roller->SetAutoPlayEnabled(on);
    }
};

TEST_F(LevelEnd, WonTreasuresOpenOnceAndTheLevelUpShowsOverTheWin) {
    EnterLevelWithChests();
    // Just short of level 2, so that the level's experience raises the player.
    Record().experience = 99;
    Level<IGameRecorder>()->SetRewardExperience(20);
    const int goldBefore = Record().resources.Gold();
    AutoPlay(true);
    ASSERT_TRUE(Until([this] { return Open<LevelWinDialog>(); }, 12000)) << "the level was not won";
    plat::Ref<LevelWinDialog> win = Open<LevelWinDialog>();
    auto mediator = win->GameObject().GetComponent<DefaultLevelWinDialogMediator>();
    ASSERT_TRUE(mediator);
    auto recorder = Level<IGameRecorder>();
    const std::size_t treasures = recorder->Collected().size();
    ASSERT_EQ(treasures, 3u) << "the three chests are found";
    ASSERT_EQ(Play(Snap("win_opening.png")), 0);
    // Everything is credited while the dialog prepares: the treasures, the level's loot and the experience.
    const int goldCredited = Record().resources.Gold();
    EXPECT_GT(goldCredited, goldBefore);
    EXPECT_GE(Record().playerLevel, 2);

    ASSERT_TRUE(Until([&] { return win->NextRow() != win->treasureRows.front(); }, 600));
    Frames(60);
    ASSERT_EQ(Play(Snap("win_treasures.png")), 0);
    // The first pedestal, tapped twice, opens once; the back key does not leave.
    const std::string first = "\"Rows/Row1/Treasure1\"";
    ASSERT_EQ(Play("tap " + first + "\ntap " + first + "\nkey escape\nframes 120\n"), 0) << out_.str();
    EXPECT_EQ(mediator->CollectedCount(), 1);
    EXPECT_TRUE(Open<LevelWinDialog>());
    EXPECT_EQ(Record().resources.Gold(), goldCredited);
    ASSERT_EQ(Play(Snap("win_opened_one.png")), 0);
    // The other two, by their slots in the row.
    auto row = win->treasureRows.front();
    for (auto* child : row->Transform().Children())
        if (auto button = child->GameObject().GetComponent<plat::Button>())
            if (button->Interactable()) button->onClick.Dispatch();
    ASSERT_TRUE(Until([this] { return Open<LevelUpDialog>(); }, 1200)) << "no level-up after the experience";
    EXPECT_EQ(mediator->CollectedCount(), 3);
    // The win dialog stays shown below the level-up.
    EXPECT_TRUE(win->GameObject().ActiveInHierarchy());
    ASSERT_EQ(Play("frames 30\n" + Snap("level_up.png")), 0);
    {
        plat::Ref<LevelUpDialog> up = Open<LevelUpDialog>();
        // Each row shown is a gain, and the dice level it promises is the one the dice box then allows: a die
        // levels up with gold to the player's level.
        for (const auto& item : {up->maxEnergy, up->energy, up->maxDiceLevel}) {
            ASSERT_TRUE(item);
            if (!item->GameObject().ActiveInHierarchy()) continue;
            EXPECT_NE(item->from->Content(), item->to->Content())
                << item->GameObject().Name() << " lists " << item->from->Content() << " -> " << item->to->Content();
        }
        if (up->maxDiceLevel->GameObject().ActiveInHierarchy())
            EXPECT_EQ(up->maxDiceLevel->to->Content(), std::to_string(Record().playerLevel))
                << "the dialog's dice level cap is not the dice box's";
    }
    int announced = 0;
    Level<PlayerLevelSignal>()->AddListener(win.Get(), [&announced](int) { ++announced; });
    auto claim = Open<LevelUpDialog>()->BottomButton();
    ASSERT_EQ(Play("tap Claim\n"), 0) << out_.str();
    claim->onClick.Dispatch();  // a second tap on its way
    ASSERT_EQ(Play("key escape\n"), 0);
    ASSERT_TRUE(Until([this] { return Scenes().IsLoaded("LoadingScreen") || !Scenes().IsLoaded("Main"); }, 1800))
        << "the level was not left";
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(Record().resources.Gold(), goldCredited) << "gold was credited more than once";
}

TEST_F(LevelEnd, AWinWithoutTreasureSaysSoOnTheScroll) {
    EnterLevelWithChests(0);
    AutoPlay(true);
    ASSERT_TRUE(Until([this] { return Open<LevelWinDialog>(); }, 12000)) << "the level was not won";
    plat::Ref<LevelWinDialog> win = Open<LevelWinDialog>();
    ASSERT_TRUE(win->noTreasure);
    ASSERT_TRUE(Until([&] { return win->noTreasure->ActiveInHierarchy(); }, 600)) << "the scroll stays empty";
    Frames(60);
    ASSERT_EQ(Play(Snap("win_no_treasure.png")), 0);
    auto text = win->noTreasure->GetComponent<plat::Text>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Content(), Root().GetInstance<ILang>()->NoTreasureThisTime());
    EXPECT_FALSE(win->hint && win->hint->ActiveInHierarchy() && win->hint->Transform().LocalScale().x > 0.0f);
}

TEST_F(LevelEnd, LostLevelRevivesForOwnAndFoundDiamondsOnce) {
    EnterLevelWithChests();
    auto prices = plat::Cast<ResourcePriceSettings>(Root().GetInstance<IResourcePriceSettings>());
    ASSERT_TRUE(prices);
    prices->revivePrice = 6;
    Record().resources.SetDiamonds(3);
    auto recorder = Level<IGameRecorder>();
    recorder->Loot().SetDiamonds(5);
    // The player is knocked out before the first roll can clear the board.
    ASSERT_EQ(Play("frames 60\n"), 0) << out_.str();
    auto health = Level<IHealthBar>();
    Level<DamageSignal>()->Dispatch(1000, {}, false);
    ASSERT_EQ(Play("key space\n"), 0);
    ASSERT_TRUE(Until([this] { return Open<ReviveDialog>(); }, 2400)) << "no revive offer";
    plat::Ref<ReviveDialog> revive = Open<ReviveDialog>();
    // The level's diamond counter slides in beside the dialog, so the price is seen to leave it.
    plat::Ref<IHideableSingleResource> counter = HideableResources::Find(ResourceType::Diamond);
    ASSERT_TRUE(counter);
    EXPECT_TRUE(counter->Visible());
    const int shown = counter->Amount();
    ASSERT_EQ(Play(Snap("revive.png") + "tap \"Keep fighting\"\nframes 20\n" + Snap("revive_sure.png") + "tap Yes\n"),
              0)
        << out_.str();
    // A second yes and a back press while the revive is paid change nothing.
    revive->AreYouSure()->confirmYesButton->onClick.Dispatch();
    ASSERT_EQ(Play("key escape\n"), 0);
    ASSERT_TRUE(Until([&] { return !revive->GameObject().ActiveInHierarchy(); }, 600));
    EXPECT_EQ(Record().resources.Diamonds(), 0) << "three of the player's own";
    EXPECT_EQ(recorder->Loot().Diamonds(), 2) << "three of the five found";
    EXPECT_EQ(counter->Amount(), shown - 6) << "the counter shows the price leave";
    EXPECT_GT(health->Health(), 0);
    EXPECT_TRUE(Root().GetInstance<IMetaRecorder>()->LevelResults().empty()) << "the level goes on";
    EXPECT_TRUE(Until([&] { return !counter->Visible(); }, 600)) << "the counter leaves again with the dialog";
}

// The tips' first show asks for them before their mediator is registered; they still show, and the fail dialog
// follows only once they are closed.
TEST_F(LevelEnd, DeclinedReviveShowsTipsThenTheConsolationAndARetry) {
    EnterLevelWithChests();
    // Short of a full bar, so that the energy bar counts down to its next refill over the fail dialog.
    Record().energy = 20;
    Record().lastEnergyUpdate = Root().GetInstance<kestrel::network::IServerTime>()->CurrentMillis();
    Level<EnergyChangedSignal>()->Dispatch(Record().energy);
    ASSERT_EQ(Play("key space\nframes 400\n"), 0) << out_.str();
    auto recorder = Level<IGameRecorder>();
    // Lost and declined: the tips, then the fail dialog.
    Level<DamageSignal>()->Dispatch(1000, {}, false);
    // The loss shows once the turn comes round to a roll.
    for (int i = 0; i < 12 && !Open<ReviveDialog>(); ++i) ASSERT_EQ(Play("key space\nframes 200\n"), 0);
    ASSERT_TRUE(Open<ReviveDialog>()) << "no second revive offer";
    auto tutorials = Root().GetInstance<plat::Promise<plat::Ref<ITutorialsFeature>>>();
    ASSERT_TRUE(tutorials->IsResolved());
    EXPECT_TRUE(std::get<0>(tutorials->Result())->ShouldShowLevelFailHelpDialog(LevelType::Sagamap));
    EXPECT_FALSE(Root().GetInstance<IMetaRecorder>()->HasShownHelpDialog());
    ASSERT_EQ(Play("tap \"Give up\"\n"), 0) << out_.str();
    const bool tipsShown = Until([this] { return Open<LevelFailHelpDialog>(); }, 600);
    ASSERT_EQ(Play(Snap("after_give_up.png")), 0);
    ASSERT_TRUE(tipsShown) << "no tips after the loss";
    auto tips = Scenes().FindFirst<LevelFailHelpDialog>()->GameObject().GetComponent<LevelFailHelpDialogMediator>();
    EXPECT_FALSE(tips->SelectedTips().empty());
    EXPECT_LE(tips->SelectedTips().size(), 3u);
    ASSERT_EQ(Play(Snap("tips.png") + "tap Close\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return Open<LevelFailDialog>(); }, 600)) << "no fail dialog";
    auto tracker = plat::Cast<Debugging::EndOfLevelIssueTracker>(Level<Debugging::IEndOfLevelIssueTracker>());
    ASSERT_TRUE(tracker);
    EXPECT_TRUE(tracker->Entries().empty()) << "the fail dialog disposes the trail too";
    const int energy = Record().energy;
    ASSERT_FALSE(recorder->Collected().empty());
    Frames(60);
    // While the retry can be paid, the energy bar slides in over the dialog to show what it costs.
    plat::Ref<IResourceContainer> panel = BoundResourceContainer::Get();
    ASSERT_TRUE(panel) << "the level has no resource panel";
    plat::Ref<IEnergyContainer> energyBar = panel->EnergyContainer();
    ASSERT_TRUE(energyBar) << "the level's resource panel found no energy bar";
    auto* bar = dynamic_cast<plat::Component*>(energyBar.Get());
    ASSERT_TRUE(bar);
    std::optional<plat::FoundObject> barPlace = driver_->Lookup().Place(bar->GameObject());
    ASSERT_FILLED(barPlace) << "the energy bar is not drawn";
    const plat::Rect& barRect = barPlace->screenRect;
    EXPECT_TRUE(barRect.y >= 0.0f && barRect.y + barRect.height <= 960.0f && barRect.x >= 0.0f &&
                barRect.x + barRect.width <= 540.0f)
        << "the energy bar stayed off the screen, at " << barRect.x << ", " << barRect.y;
    // Its count to the next refill is read above the dialog's dim, not through it.
    EXPECT_TRUE(plat::ui::RaisedOrder(bar->GameObject()).has_value()) << "the energy bar stays under the dim";
    ASSERT_EQ(
        Play(Snap("fail_consolation.png") + "tap \"TreasureRoot/Treasure1\"\nframes 120\n" + Snap("fail_opened.png")),
        0)
        << out_.str();
    auto retry = Open<LevelFailDialog>()->retry;
    ASSERT_EQ(Play("tap Retry\n"), 0) << out_.str();
    retry->onClick.Dispatch();
    ASSERT_TRUE(Until([this] { return !Open<LevelFailDialog>() && Level<IHealthBar>(); }, 1200));
    Frames(300);
    EXPECT_EQ(Record().energy, energy - Root().GetInstance<IMetaRecorder>()->LevelEnergyCost())
        << "the retry charges its energy once";
}

// Auto play finishes a map level on its own: one win dialog, and the map's progress goes up by one; the same level
// won again adds nothing.
TEST_F(LevelEnd, AutoPlayWinsAMapLevelOnceAndAReplayAddsNoProgress) {
    ASSERT_NO_FATAL_FAILURE(PastTheSplash());
    plat::Ref<IEpisode> episode;
    plat::Ref<LevelMeta> first;
    for (const auto& each : Root().GetInstance<IEpisodeList>()->GetSlice(ProgressionMode::Normal).Episodes())
        if (each && !first) {
            episode = plat::Ref<IEpisode>(each);
            first = each->Levels().front();
        }
    ASSERT_TRUE(first);
    CountThroughTutorials();
    Record().progression.SetProgress(ProgressionMode::Normal, 0);
    for (int game = 0; game < 2; ++game) {
        SCOPED_TRACE(game == 0 ? "first win" : "replay");
        ASSERT_NO_FATAL_FAILURE(EnterLevel(episode, first));
        AutoPlay(true);
        int opened = 0;
        bool wasOpen = false;
        bool left = false;
        ASSERT_TRUE(Until(
            [&] {
                const bool open = static_cast<bool>(Open<LevelWinDialog>());
                opened += open && !wasOpen;
                wasOpen = open;
                if (auto up = Open<LevelUpDialog>())
                    if (auto button = up->BottomButton(); button && button->Interactable()) button->onClick.Dispatch();
                if (open && !left && !Open<LevelUpDialog>()) {
                    plat::Ref<plat::Button> tap = Open<LevelWinDialog>()->tapToContinue;
                    if (tap && tap->GameObject().ActiveInHierarchy() && tap->Interactable()) {
                        left = true;
                        tap->onClick.Dispatch();
                    }
                }
                return left && Scenes().IsLoaded("Meta") && !Scenes().IsLoaded("Main");
            },
            20000))
            << "the level was not won and left";
        EXPECT_EQ(opened, 1) << "win dialogs";
        EXPECT_EQ(Record().progression.GetTotalProgress(ProgressionMode::Normal), 1);
    }
}

// A retry of a lost later stage loads that stage in a new scene, where no earlier stage has filled the health bar:
// the player starts it with the level's start health, not with none.
TEST_F(LevelEnd, ALaterStageStartedInItsOwnSceneStartsWithFullHealth) {
    ASSERT_NO_FATAL_FAILURE(PastTheSplash());
    plat::Ref<IEpisode> episode;
    plat::Ref<LevelMeta> stage;
    for (const auto& each : Root().GetInstance<IEpisodeList>()->GetSlice(ProgressionMode::Normal).Episodes())
        for (const auto& level : each->Levels())
            if (level && level->nextLevel && !stage) {
                episode = plat::Ref<IEpisode>(each);
                stage = level->nextLevel;
            }
    ASSERT_TRUE(stage) << "no map level of several stages";
    CountThroughTutorials();
    EnterLevel(episode, stage);
    auto health = Level<IHealthBar>();
    EXPECT_GT(health->Max(), 0) << stage->LevelName();
    EXPECT_EQ(health->Health(), health->Max()) << stage->LevelName();
}

// A level of three stages plays them all in one scene, each ending in the same win dialog: each stage's win goes on
// from its dialog to the next stage, also when the player's level rises over a stage's win, and the last stage's win
// leaves for the map and counts the level once. A stage ended by force leaves the next one to be played, not ended.
// Each later stage keeps an issue trail of its own, though the win dialog before it dropped the last one's.
TEST_F(LevelEnd, EachStageOfAThreeStageLevelGoesOnFromItsWinDialog) {
    ASSERT_EQ(Play("wait Login/Play\ntap Login/Play\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] {
        return (Scenes().IsLoaded("FirstTimeFlow") || Scenes().IsLoaded("Meta")) &&
               Root().GetInstance<SyncablePlayerPromise>()->IsResolved();
    }));
    plat::ResetErrorCount();
    plat::Ref<IEpisode> episode;
    plat::Ref<LevelMeta> first;
    for (const auto& each : Root().GetInstance<IEpisodeList>()->GetSlice(ProgressionMode::Normal).Episodes())
        for (const auto& level : each->Levels())
            if (level && level->nextLevel && level->nextLevel->nextLevel && !first) {
                episode = plat::Ref<IEpisode>(each);
                first = level;
            }
    ASSERT_TRUE(first) << "no map level of three stages";
    std::vector<plat::Ref<LevelMeta>> stages;
    for (plat::Ref<LevelMeta> stage = first; stage; stage = stage->nextLevel) stages.push_back(stage);
    CountThroughTutorials();
    // Every level before it beaten, so that this one's win is a first completion.
    Record().progression.SetProgress(ProgressionMode::Normal, first->SagaMapNumber() - 1);
    EnterLevel(episode, first);
    // The player goes on from a win as they would: a claim of the level-up over it, a tap on the scroll.
    bool claimed = false;
    auto goOn = [&](auto done) {
        return Until(
            [&] {
                plat::Ref<LevelWinDialog> win = Open<LevelWinDialog>();
                plat::Ref<plat::Button> tap;
                if (auto up = Open<LevelUpDialog>()) {
                    tap = up->BottomButton();
                    if (tap && tap->Interactable()) claimed = true;
                } else if (win) {
                    tap = win->tapToContinue;
                }
                if (tap && tap->Interactable())
                    EXPECT_EQ(Play("tap \"" + tap->GameObject().Path() + "\"\n"), 0) << out_.str();
                return done();
            },
            3600);
    };
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const std::string name = stages[i]->LevelName();
        auto recorder = Level<IGameRecorder>();
        ASSERT_TRUE(recorder && recorder->Level().Peek() == stages[i].Peek()) << name << " is not being played";
        ASSERT_FALSE(Level<LevelEndLatch>()->Ended()) << name << " ended as it started";
        auto trail = plat::Cast<Debugging::EndOfLevelIssueTracker>(Level<Debugging::IEndOfLevelIssueTracker>());
        ASSERT_TRUE(trail);
        EXPECT_FALSE(trail->Entries().empty()) << name << " keeps no issue trail";
        // The stage before it was won by force: that must not win this one too.
        auto ender = Level<ILevelEnder>();
        EXPECT_FALSE(ender->ForceEnded()) << name;
        EXPECT_FALSE(ender->Victory()) << name;
        const bool raise = i == 1;
        if (raise) {
            // Just short of the next player level, so that this stage's win raises it.
            Record().experience = Level<IExperience>()->GetXpRequiredForLevel(Record().playerLevel + 1) - 1;
            recorder->SetRewardExperience(20);
        }
        ender->ForceEnd(true);
        // The end shows once the turn comes round to a roll.
        for (int turn = 0; turn < 12 && !Open<LevelWinDialog>(); ++turn)
            ASSERT_EQ(Play("key space\nframes 200\n"), 0) << out_.str();
        ASSERT_TRUE(Open<LevelWinDialog>()) << name << " was not won";
        if (i + 1 == stages.size()) break;
        claimed = false;
        const bool next = goOn([&] {
            auto now = Level<IGameRecorder>();
            return now && now->Level().Peek() == stages[i + 1].Peek() && !Level<LevelEndLatch>()->Ended();
        });
        ASSERT_TRUE(next) << name << " did not go on to " << stages[i + 1]->LevelName();
        if (raise) EXPECT_TRUE(claimed) << "no level-up over the win of " << name;
        Frames(120);
    }
    ASSERT_TRUE(goOn([this] { return Scenes().IsLoaded("LoadingScreen") || !Scenes().IsLoaded("Main"); }))
        << "the level was not left";
    EXPECT_EQ(Record().progression.GetTotalProgress(ProgressionMode::Normal), first->SagaMapNumber());
}

// Dice still cursed when a stage is won go cursed into the next one. Its first turn lifts those curses: before, the
// opening roll left the cursed dice cursed rather than resting, and the first turn waited for them for ever.
TEST_F(LevelEnd, CursesOfAWonStageDoNotHoldTheNextStagesFirstTurn) {
    ASSERT_NO_FATAL_FAILURE(PastTheSplash());
    plat::Ref<IEpisode> episode;
    plat::Ref<LevelMeta> first;
    for (const auto& each : Root().GetInstance<IEpisodeList>()->GetSlice(ProgressionMode::Normal).Episodes())
        for (const auto& level : each->Levels())
            if (level && level->nextLevel && !first) {
                episode = plat::Ref<IEpisode>(each);
                first = level;
            }
    ASSERT_TRUE(first) << "no map level of several stages";
    CountThroughTutorials();
    EnterLevel(episode, first);
    Level<ILevelEnder>()->ForceEnd(true);
    for (int turn = 0; turn < 12 && !Open<LevelWinDialog>(); ++turn)
        ASSERT_EQ(Play("key space\nframes 200\n"), 0) << out_.str();
    ASSERT_TRUE(Open<LevelWinDialog>()) << first->LevelName() << " was not won";
    // Two curses laid as the stage ends, as a monster's last blow lays them.
    auto curses = Level<ICurseDiceController>();
    curses->AddCurse();
    curses->AddCurse();
    std::size_t cursed = 0;
    for (const auto& die : Level<IGameRecorder>()->Dice()) cursed += die && die->Cursed() ? 1 : 0;
    ASSERT_EQ(cursed, 2u);
    ASSERT_TRUE(Until(
        [&] {
            if (plat::Ref<LevelWinDialog> win = Open<LevelWinDialog>())
                if (win->tapToContinue && win->tapToContinue->Interactable())
                    EXPECT_EQ(Play("tap \"" + win->tapToContinue->GameObject().Path() + "\"\n"), 0) << out_.str();
            auto now = Level<IGameRecorder>();
            return now && now->Level().Peek() == first->nextLevel.Peek() && !Level<LevelEndLatch>()->Ended();
        },
        3600))
        << first->LevelName() << " did not go on to its next stage";
    // The first turn ends once its opening roll has landed with every die resting.
    auto switcher = plat::Cast<PhaseSwitcher>(Level<IPhaseSwitcher>());
    ASSERT_TRUE(switcher);
    EXPECT_TRUE(Until([&] { return !plat::Cast<IFirstTurnPhase>(switcher->CurrentPhase()); }, 1800))
        << "the next stage's first turn never ended";
    for (const auto& die : Level<IGameRecorder>()->Dice())
        if (die) EXPECT_FALSE(die->Cursed()) << die->Name() << " kept the last stage's curse";
}

// What the level events of a map level carry, as the game's analytics sends them.
struct LevelEventLog : plat::Object {
    struct Sent {
        std::string id;
        kestrel::analytics::ProgressionStatus progression;
        std::string world, level, playmode;
        int score = 0;
        bool grind = false;
        int autoPlayRolls = -1;
    };
    std::vector<Sent> sent;
    void Listen(kestrel::analytics::IAnalytics& analytics) {
        analytics.OnEvent().AddListener(this, [this](const plat::Ref<kestrel::analytics::IEvent>& event) {
            auto* progress = dynamic_cast<kestrel::analytics::IProgressEvent*>(event.Get());
            auto* base = dynamic_cast<kestrel::analytics::BaseEvent*>(event.Get());
            if (!progress || !base || event->Id().rfind("Level", 0) != 0) return;
            Sent entry{event->Id(), progress->Progression(), progress->World(), progress->Level()};
            entry.score = progress->Score();
            if (auto* mode = base->Get("playmode")) entry.playmode = std::get<std::string>(*mode);
            if (auto* grind = base->Get("grind")) entry.grind = std::get<bool>(*grind);
            if (auto* rolls = base->Get("autoPlayRolls")) entry.autoPlayRolls = std::get<std::int32_t>(*rolls);
            sent.push_back(entry);
        });
    }
};

// The first map level lost, declined, retried and won: a start, a failure with the monsters left, a second start
// and a first-time completion with the health left and the turns auto play took.
TEST_F(LevelEnd, AMapLevelReportsItsStartsItsLossAndItsWin) {
    ASSERT_NO_FATAL_FAILURE(PastTheSplash());
    auto& normal = Root().GetInstance<IEpisodeList>()->GetSlice(ProgressionMode::Normal);
    ASSERT_FALSE(normal.Episodes().empty());
    plat::Ref<IEpisode> episode(normal.Episodes().front());
    plat::Ref<LevelMeta> first = episode->Levels().front();
    CountThroughTutorials();
    auto log = plat::New<LevelEventLog>();
    log->Listen(*Root().GetInstance<kestrel::analytics::IAnalytics>());
    EnterLevel(episode, first);
    ASSERT_EQ(log->sent.size(), 1u);
    const std::string number = first->HasSubLevels() ? "0001_0" : "0001";
    EXPECT_EQ(log->sent[0].id, "LevelStarted");
    EXPECT_EQ(log->sent[0].progression, kestrel::analytics::ProgressionStatus::Start);
    EXPECT_EQ(log->sent[0].world, "00");
    EXPECT_EQ(log->sent[0].level, number);
    EXPECT_EQ(log->sent[0].playmode, "Normal");
    EXPECT_FALSE(log->sent[0].grind);

    // The player is knocked out before the first roll, which may clear this small board, so monsters stand.
    ASSERT_EQ(Play("frames 60\n"), 0) << out_.str();
    std::vector<plat::Ref<IMonsterView>> monsters;
    Level<IGridController>()->GetOccupants<IMonsterView>(monsters, [](const plat::Ref<IMonsterView>& monster) {
        return !monster->Dead() && !monster->IgnoreLevelEnd();
    });
    Level<DamageSignal>()->Dispatch(1000, {}, false);
    ASSERT_EQ(Play("key space\n"), 0);
    ASSERT_TRUE(Until([this] { return Open<ReviveDialog>(); }, 2400)) << "no revive offer";
    ASSERT_EQ(Play("tap \"Give up\"\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return Open<LevelFailHelpDialog>() || Open<LevelFailDialog>(); }, 600));
    ASSERT_EQ(log->sent.size(), 2u);
    EXPECT_EQ(log->sent[1].id, "LevelFailed");
    EXPECT_EQ(log->sent[1].progression, kestrel::analytics::ProgressionStatus::Fail);
    EXPECT_EQ(log->sent[1].level, number);
    EXPECT_GT(log->sent[1].score, 0) << "the monsters still standing";
    EXPECT_LE(log->sent[1].score, static_cast<int>(monsters.size()));
    EXPECT_EQ(log->sent[1].autoPlayRolls, 0);
    if (Open<LevelFailHelpDialog>()) ASSERT_EQ(Play("tap Close\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return Open<LevelFailDialog>(); }, 600)) << "no fail dialog";
    ASSERT_EQ(Play("tap Retry\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return !Open<LevelFailDialog>() && Level<IHealthBar>(); }, 1200));
    Frames(300);
    ASSERT_EQ(log->sent.size(), 3u);
    EXPECT_EQ(log->sent[2].id, "LevelStarted");

    AutoPlay(true);
    ASSERT_TRUE(Until([this] { return Open<LevelWinDialog>(); }, 12000)) << "the level was not won";
    const int health = Level<IHealthBar>()->Health();
    ASSERT_EQ(log->sent.size(), 4u);
    EXPECT_EQ(log->sent[3].id, "LevelCompleted");
    EXPECT_EQ(log->sent[3].progression, kestrel::analytics::ProgressionStatus::FirstTimeComplete);
    EXPECT_EQ(log->sent[3].world, "00");
    EXPECT_EQ(log->sent[3].score, health);
    EXPECT_GT(log->sent[3].score, 0);
    EXPECT_FALSE(log->sent[3].grind);
    EXPECT_GT(log->sent[3].autoPlayRolls, 0);
}

// The level's trail for a stalled end: the level line first, then what the player and the board did, then the win's
// first step. The later steps, from the level's end to the win dialog, come and are dropped with the trail within one
// frame, too fast for a frame-by-frame look; the tracker's own tests cover their entries.
TEST_F(LevelEnd, TheIssueTrailFollowsALevel) {
    EnterLevelWithChests(0);
    auto tracker = plat::Cast<Debugging::EndOfLevelIssueTracker>(Level<Debugging::IEndOfLevelIssueTracker>());
    ASSERT_TRUE(tracker);
    auto selected = Root().GetInstance<IMetaRecorder>()->SelectedLevel();
    ASSERT_FILLED(selected);
    ASSERT_TRUE(selected->levelMeta);
    ASSERT_FALSE(tracker->Entries().empty());
    EXPECT_EQ(tracker->Entries().front(), "Sagama/" + selected->levelMeta->Level().Name().substr(0, 15));
    // Every entry seen while the level runs, in the order first seen (the tracker keeps only the newest).
    std::vector<std::string> seen;
    auto gather = [&] {
        for (const auto& entry : tracker->Entries())
            if (std::find(seen.begin(), seen.end(), entry) == seen.end()) seen.push_back(entry);
    };
    ASSERT_EQ(Play("key escape\nwait BackToMap\nframes 30\n"), 0) << out_.str();
    gather();
    ASSERT_EQ(Play("key escape\nframes 60\n"), 0) << out_.str();
    AutoPlay(true);
    ASSERT_TRUE(Until(
        [&] {
            gather();
            return Open<LevelWinDialog>();
        },
        12000))
        << "the level was not won";
    auto index = [&](const std::string& prefix) {
        auto found =
            std::find_if(seen.begin(), seen.end(), [&](const std::string& e) { return e.starts_with(prefix); });
        return found == seen.end() ? -1 : static_cast<int>(found - seen.begin());
    };
    EXPECT_GT(index("=A/menu"), 0);
    EXPECT_GT(index("=A/roll"), index("=A/menu"));
    EXPECT_GT(index("=E/kill/"), 0);
    // Spawns and targets count only once the first roll has ended.
    if (index("=E/new/") >= 0) EXPECT_GT(index("=E/new/"), index("=A/roll"));
    if (index("=A/target") >= 0) EXPECT_GT(index("=A/target"), index("=A/roll"));
    // The win phase's first step, recorded before its victory delay, comes after the kills.
    EXPECT_GT(index("=P/1"), index("=E/kill/"));
}

// A level that reaches its win dialog writes no trail: the dialog drops it as it is prepared, and the board's last
// moves under the dialog do not start it again.
TEST_F(LevelEnd, TheWinDialogDropsTheIssueTrail) {
    EnterLevelWithChests(0);
    auto tracker = plat::Cast<Debugging::EndOfLevelIssueTracker>(Level<Debugging::IEndOfLevelIssueTracker>());
    ASSERT_TRUE(tracker);
    AutoPlay(true);
    ASSERT_TRUE(Until([this] { return Open<LevelWinDialog>(); }, 12000)) << "the level was not won";
    EXPECT_TRUE(tracker->Entries().empty()) << "the win dialog disposes the trail";
    Frames(400);  // past the write countdown
    std::vector<std::string> written;
    Root().GetInstance<ILocalDeviceData>()->GetEndOfLevelIssueLogs(written);
    EXPECT_TRUE(written.empty());
    EXPECT_FALSE(tracker->Logged());
}

// The pause menu's way out: the map, not the level again, with the map's next level selected.
TEST_F(LevelEnd, BackToMapInThePauseMenuLeavesForTheMap) {
    EnterLevelWithChests(0);
    // The root made at the first scene is the one the level sees, and the one the map sees again.
    auto root = Scenes().FindFirst<kestrel::context::RootContextView>();
    ASSERT_TRUE(root && root->Root()->IsLaunched());
    ASSERT_EQ(Play("key escape\nwait BackToMap\nframes 30\n" + Snap("pause_menu.png") + "tap BackToMap\n"), 0)
        << out_.str();
    ASSERT_TRUE(Until([this] { return Scenes().IsLoaded("Meta") && Map(); }, 3600)) << out_.str();
    EXPECT_FALSE(Scenes().IsLoaded("Main")) << "the level was entered again";
    EXPECT_TRUE(Scenes().FindFirst<kestrel::context::RootContextView>() == root) << "a new root was made";
    EXPECT_EQ(root->GameObject().Name(), "RootContext");
    auto meta = Root().GetInstance<IMetaRecorder>();
    EXPECT_FALSE(meta->IsEnteringLevel());
    const auto& selected = meta->SelectedLevel();
    ASSERT_FILLED(selected);
    ASSERT_TRUE(selected->levelMeta);
    EXPECT_EQ(selected->type, LevelType::Sagamap);
}

// Leaving for the map while an attack is on its way: the level's effects end with it and nothing of them plays on
// the map; the next level's own effects play to their end.
TEST_F(LevelEnd, LeavingMidAttackEndsTheLevelsEffectsAndTheNextLevelPlaysItsOwn) {
    EnterLevelWithChests(0);
    auto attack = [](const plat::Ref<EffectExecutorProvider>& provider) {
        for (const auto& player : provider->ActiveEffects())
            if (player && plat::Cast<TargetingEffect>(player->Executable())) return player;
        return plat::Ref<ISingleEffectPlayer>();
    };
    plat::Ref<EffectExecutorProvider> first = plat::Cast<EffectExecutorProvider>(Effect::PlayerProvider());
    ASSERT_TRUE(first);
    AutoPlay(true);
    ASSERT_TRUE(Until([&] { return static_cast<bool>(attack(first)); }, 3600)) << "no attack in the first level";
    plat::Ref<ISingleEffectPlayer> attacking = attack(first);
    ASSERT_EQ(Play("key escape\nwait BackToMap\ntap BackToMap\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return Scenes().IsLoaded("Meta") && Map(); }, 3600)) << out_.str();
    Frames(120);
    // The level's players went with its scene; an effect that outlived it would still hold its player.
    EXPECT_FALSE(first) << "the level's effect players outlived its scene";
    EXPECT_FALSE(attacking) << "the attack played on over the map";

    plat::Ref<IEpisode> episode;
    plat::Ref<LevelMeta> level;
    for (const auto& each : Root().GetInstance<IEpisodeList>()->GetSlice(ProgressionMode::Tutorial).Episodes())
        if (each && !level) {
            episode = plat::Ref<IEpisode>(each);
            level = each->Levels().front();
        }
    ASSERT_TRUE(level);
    EnterLevel(episode, level);
    plat::Ref<EffectExecutorProvider> next = plat::Cast<EffectExecutorProvider>(Effect::PlayerProvider());
    ASSERT_TRUE(next && next != first);
    AutoPlay(true);
    plat::Ref<plat::Promise<>> landing;
    ASSERT_TRUE(Until(
        [&] {
            if (auto player = attack(next)) landing = player->Promise();
            return static_cast<bool>(landing);
        },
        3600))
        << "no attack in the next level";
    EXPECT_TRUE(Until([&] { return landing->IsResolved(); }, 1200)) << "the next level's attack never landed";
}

// Gold flying to its counter when the pause menu opens holds still under the menu, and lands once play goes on.
TEST_F(LevelEnd, GoldInFlightHoldsWhileThePauseMenuShows) {
    EnterLevelWithChests(0);
    ASSERT_TRUE(Until([this] { return Level<IGameRecorder>()->Level(); }, 600));
    plat::Ref<IHideableSingleResource> counter = HideableResources::Find(ResourceType::Gold);
    ASSERT_TRUE(counter);
    const int before = counter->Amount();
    auto* component = dynamic_cast<plat::Component*>(counter.Get());
    ASSERT_TRUE(component);
    counter->SetVisible(true)->Then(component,
                                    [counter](bool) { counter->Add(120, glm::vec3(540.0f, 1200.0f, 0.0f)); });
    plat::Ref<plat::ParticleSystem> flight = component->GameObject().GetComponentInChildren<plat::ParticleSystem>(true);
    ASSERT_TRUE(flight);
    ASSERT_TRUE(Until([&] { return flight->ParticleCount() > 0; }, 120)) << "no gold took off";
    ASSERT_EQ(Play("frames 10\nkey escape\nwait BackToMap\nframes 30\n" + Snap("pause_gold.png")), 0) << out_.str();
    const int flying = flight->ParticleCount();
    EXPECT_GT(flying, 0);
    ASSERT_EQ(Play("frames 120\n"), 0);
    EXPECT_EQ(flight->ParticleCount(), flying) << "the flight went on under the menu";
    ASSERT_EQ(Play("tap Continue\nframes 20\n" + Snap("pause_gold_closed.png")), 0) << out_.str();
    EXPECT_TRUE(Until([&] { return flight->ParticleCount() == 0; }, 600)) << "the gold never landed";
    EXPECT_EQ(counter->Amount(), before + 120);
}

// The back key pauses the level each time, not only the first: the menu, which opens at once once it has been
// made, must not take the release that opened it as its own back key and close again in the same frame.
TEST_F(LevelEnd, TheBackKeyPausesTheLevelEveryTime) {
    EnterLevelWithChests(0);
    ASSERT_TRUE(Until([this] { return Level<IGameRecorder>()->Level(); }, 600));
    for (int press = 0; press < 3; ++press) {
        ASSERT_EQ(Play("key escape\nwait BackToMap\nframes 30\n"), 0) << "press " << press << "\n" << out_.str();
        ASSERT_EQ(Play("key escape\nframes 120\n"), 0) << out_.str();
        EXPECT_FALSE(driver_->Lookup().Find("BackToMap")) << "the menu closed after press " << press;
    }
}

// Coming back to the game pauses a level as the back key does; while a dialog is open neither of them puts the
// pause menu over it.
TEST_F(LevelEnd, AResumePausesTheLevelAndNeitherItNorTheBackKeyOpensTheMenuOverADialog) {
    EnterLevelWithChests(0);
    ASSERT_TRUE(Until([this] { return Level<IGameRecorder>()->Level(); }, 600));
    ASSERT_EQ(Play("suspend 10\nframes 60\n"), 0) << out_.str();
    EXPECT_TRUE(driver_->Lookup().Find("BackToMap")) << "the resume did not pause the level";
    // The monster count fades while the menu is open and comes back with play.
    auto count = Scenes().FindFirst<MonsterCounter>();
    ASSERT_TRUE(count && count->canvasGroup);
    EXPECT_LT(count->canvasGroup->Alpha(), 0.05f) << "the count stayed over the menu";
    ASSERT_EQ(Play("tap Continue\nframes 60\n"), 0) << out_.str();
    ASSERT_FALSE(driver_->Lookup().Find("BackToMap"));
    EXPECT_GT(count->canvasGroup->Alpha(), 0.95f);

    AutoPlay(true);
    ASSERT_TRUE(Until([this] { return Open<LevelWinDialog>(); }, 12000)) << "the level was not won";
    ASSERT_EQ(Play("frames 60\nkey escape\nframes 60\nsuspend 10\nframes 60\n"), 0) << out_.str();
    EXPECT_FALSE(driver_->Lookup().Find("BackToMap")) << "the pause menu opened over the win dialog";
    EXPECT_TRUE(Open<LevelWinDialog>());
}

// A server wait in a level keeps it still, whatever speed its phases ask for meanwhile; Escape on an error works the
// error's button and does not also pause the level; the next Escape pauses it.
TEST_F(LevelEnd, AWaitHoldsTheLevelAndEscapeOnItsErrorDoesNotPause) {
    EnterLevelWithChests(0);
    ASSERT_TRUE(Until([this] { return Level<IGameRecorder>()->Level(); }, 600));
    Frames(60);
    auto overlay = Root().GetInstance<ILoadingOverlay>();
    auto waiting = plat::New<plat::Object>();
    overlay->Show(waiting);
    const plat::Time& clock = host_->Engine().Time();
    const float frozenAt = clock.ScaledTime();
    Frames(10);
    // The level sets its speed again meanwhile, as it does at every phase's start.
    Level<ITimeChanger>()->SetDoubleSpeedEnabled(true);
    Frames(30);
    EXPECT_EQ(clock.ScaledTime(), frozenAt) << "the level stood still through the wait";
    Level<ITimeChanger>()->SetDoubleSpeedEnabled(false);
    bool pressed = false;
    overlay->Show(plat::New<plat::Object>(), true, std::string("The server did not answer."), std::nullopt,
                  [&] { pressed = true; });
    overlay->Hide(waiting);
    ASSERT_EQ(Play("frames 5\nkey escape\nframes 30\n"), 0) << out_.str();
    EXPECT_TRUE(pressed) << "Escape worked the error's button";
    EXPECT_FALSE(overlay->IsVisible());
    EXPECT_FALSE(driver_->Lookup().Find("BackToMap")) << "the same Escape did not pause the level";
    ASSERT_EQ(Play("key escape\nwait BackToMap\n"), 0) << out_.str();
}

class LevelEndRefusedSaves : public InProcessServer, public LevelEnd {
  protected:
    LevelEndRefusedSaves() : LevelEnd(Url()) {}
};

// A save the server refuses goes with the next one: the revive that waits on it still revives the player, and the win
// dialog that saves as it prepares still shows and lets the player leave.
TEST_F(LevelEndRefusedSaves, NeitherTheReviveNorTheWinWaitsOnTheSave) {
    EnterLevelWithChests(0);
    auto prices = plat::Cast<ResourcePriceSettings>(Root().GetInstance<IResourcePriceSettings>());
    ASSERT_TRUE(prices);
    prices->revivePrice = 6;
    Record().resources.SetDiamonds(10);
    ASSERT_EQ(Play("frames 60\n"), 0) << out_.str();
    auto health = Level<IHealthBar>();
    Level<DamageSignal>()->Dispatch(1000, {}, false);
    ASSERT_EQ(Play("key space\n"), 0);
    ASSERT_TRUE(Until([this] { return Open<ReviveDialog>(); }, 2400)) << "no revive offer";
    plat::Ref<ReviveDialog> revive = Open<ReviveDialog>();
    const int saves = Faults().Requests("/v1/sync/Player");
    Faults().FailRequests(500, 1, "/v1/sync/Player");
    ASSERT_EQ(Play("tap \"Keep fighting\"\nframes 20\ntap Yes\n"), 0) << out_.str();
    ASSERT_TRUE(Until([&] { return !revive->GameObject().ActiveInHierarchy(); }, 900))
        << "the revive waits on the save";
    EXPECT_GT(Faults().Requests("/v1/sync/Player"), saves) << "the revive was not saved at all";
    EXPECT_GT(health->Health(), 0);
    EXPECT_EQ(Record().resources.Diamonds(), 4);

    // The level's experience makes the win dialog save as it prepares.
    Level<IGameRecorder>()->SetRewardExperience(20);
    Faults().FailRequests(500, 1, "/v1/sync/Player");
    const int savesBeforeWin = Faults().Requests("/v1/sync/Player");
    AutoPlay(true);
    ASSERT_TRUE(Until([this] { return Open<LevelWinDialog>(); }, 12000)) << "the level was not won";
    plat::Ref<LevelWinDialog> win = Open<LevelWinDialog>();
    ASSERT_TRUE(Until([&] { return Faults().Requests("/v1/sync/Player") > savesBeforeWin; }, 600));
    ASSERT_TRUE(win->tapToContinue);
    ASSERT_TRUE(Until([&] { return win->tapToContinue->Interactable(); }, 900)) << "the win dialog waits on the save";
    win->tapToContinue->onClick.Dispatch();
    ASSERT_TRUE(Until([this] { return Scenes().IsLoaded("LoadingScreen") || !Scenes().IsLoaded("Main"); }, 1800))
        << "the level was not left";
}

// Where the edition allows ads (this one does not), a won map level's last treasure brings the bonus chest: the video
// watched, the chest opens once and pays the treasure again by the bonus share, then the level is left.
TEST_F(LevelEnd, WithAdsAllowedTheWinsBonusChestOpensForAVideoOnce) {
    struct AdsOn {
        AdsOn() { GameSettings::AllowAds(true); }
        ~AdsOn() { GameSettings::AllowAds(false); }
    } adsOn;
    ASSERT_NO_FATAL_FAILURE(EnterLevelWithChests(1, [this](IEpisode& episode) {
        Root().GetInstance<IAdsService>()->Init(
            plat::New<kestrel::ads::DummyVideoAds>(kestrel::ads::IDummyVideoAds::WatchMode::WatchCompletely));
        // The first episode's levels are off the map: the episode forces the offer.
        auto forced = dynamic_cast<EpisodeFeature*>(&episode);
        ASSERT_TRUE(forced);
        forced->forceAds = true;
    }));
    AutoPlay(true);
    ASSERT_TRUE(Until([this] { return Open<LevelWinDialog>(); }, 12000)) << "the level was not won";
    plat::Ref<LevelWinDialog> win = Open<LevelWinDialog>();
    plat::Ref<AdBonusChest> chest = win->adBonusChest;
    ASSERT_TRUE(chest);
    plat::Ref<plat::Button> treasure;
    ASSERT_TRUE(Until(
        [&] {
            for (auto* child : win->treasureRows.front()->Transform().Children())
                if (auto button = child->GameObject().GetComponent<plat::Button>())
                    if (button->Interactable()) treasure = button;
            return static_cast<bool>(treasure);
        },
        600));
    const int goldCredited = Record().resources.Gold();
    treasure->onClick.Dispatch();
    ASSERT_TRUE(Until([&] { return chest->watchAdButton->Interactable(); }, 1200)) << "no video offered";
    EXPECT_EQ(chest->watchAdBonusMultiplier->Content(), "+100%");
    EXPECT_FALSE(chest->WatchAdChestButton()->GameObject().ActiveSelf());
    Frames(60);
    ASSERT_EQ(Play(Snap("win_ad_offer.png")), 0);

    chest->watchAdButton->onClick.Dispatch();
    ASSERT_TRUE(Until([&] { return chest->WatchAdChestButton()->Interactable(); }, 600)) << "the chest stays shut";
    EXPECT_FALSE(win->tapToContinue->GameObject().ActiveSelf());
    EXPECT_FALSE(chest->watchAdButton->Interactable());
    chest->WatchAdChestButton()->onClick.Dispatch();
    chest->WatchAdChestButton()->onClick.Dispatch();  // a second tap on its way
    ASSERT_TRUE(Until([this] { return Scenes().IsLoaded("LoadingScreen") || !Scenes().IsLoaded("Main"); }, 2400))
        << "the level was not left";
    const int bonus = Record().resources.Gold() - goldCredited;
    EXPECT_GT(bonus, 0) << "the chest paid nothing";
}

}  // namespace
}  // namespace Harrowdel

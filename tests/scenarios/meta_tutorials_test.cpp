// The meta tutorials in the real game against the stand-in server. Each test starts from a returning player at the
// progress where a tutorial is due, looks for its dim, text and hand over the control it names, does what the text
// says by touch, and checks that the tutorial ends and stays done. The road test follows a player who has won the
// five tutorial levels through the free Wyrdlot roll, the new die into the team, the first map level and a die's
// level-up, by touches alone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>

#include "framework/backend/platform/one_sdk_api.h"
#include "framework/core/context_view.h"
#include "game/app/app_resume_controller.h"
#include "game/data/dice_record.h"
#include "game/dialogs/dialog_stack.h"
#include "game/dice/dice_view.h"
#include "game/highlight/highlighter.h"
#include "game/main/game_app.h"
#include "game/meta/dice/box/dice_box_view.h"
#include "game/meta/map/map_view.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "game/tutorials/tutorial_hand.h"
#include "platform/device/data_directory.h"
#include "platform/drive/driver.h"
#include "platform/host/host.h"
#include "platform/render/image.h"
#include "platform/scene/game_object.h"
#include "tests/support/assert_filled.h"

namespace {

using namespace Harrowdel;

class MetaTutorials : public ::testing::TestWithParam<const char*> {
  protected:
    MetaTutorials()
        : folder_(std::filesystem::temp_directory_path() / ("harrowdel-metatut-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder_);
        plat::SetDataDirectory(folder_);
        // The channel SDK lives as long as the process and stays logged in across the game's restarts, as on a
        // device; each case is a fresh start of the game, so it gets a fresh SDK, whose login the splash asks for.
        if (OneSDK::OneSDKApi::Exists()) OneSDK::OneSDKApi::DestroyInstance();
        // The checks read the game's state, and the dim's strength from screenshots, which are always drawn: one
        // frame in sixteen is drawn besides, as in the other games, for most of a drawn game's time is the drawing.
        host_ = std::make_unique<plat::Host>(plat::HostOptions{
            .windowSize = {540, 960}, .offscreen = true, .virtualClock = true, .audio = false, .drawEvery = 16});
        GameOptions options;
        options.language = GetParam();
        game_ = std::make_unique<GameApp>(options, *host_);
        game_->Start();
    }
    ~MetaTutorials() override {
        game_.reset();
        host_.reset();
        if (OneSDK::OneSDKApi::Exists()) OneSDK::OneSDKApi::DestroyInstance();
        plat::SetDataDirectory({});
        std::filesystem::remove_all(folder_);
    }
    bool Zh() const { return std::string(GetParam()) == "zh"; }
    int Play(const std::string& script) {
        plat::Driver driver(*host_, out_);
        return driver.RunScript(plat::ParseScript(script));
    }
    plat::InjectionBinder& Root() {
        return host_->Engine().Scenes().FindFirst<kestrel::context::RootContextView>()->Root()->Injection();
    }
    kestrel::sync::ISyncable<Player>& Synced() { return *Root().GetInstance<kestrel::sync::ISyncable<Player>>(); }
    Player& Record() { return *Synced().Data(); }
    plat::Ref<MapView> Map() { return host_->Engine().Scenes().FindFirst<MapView>(); }
    template <class T>
    plat::Ref<T> SceneService() {
        auto context = kestrel::context::GameContextView::ActiveSceneContext();
        return context ? context->Injection().TryGetInstance<T>() : plat::Ref<T>();
    }
    bool Completed(const std::string& name) {
        const auto& done = Record().completedTutorials;
        return std::ranges::find(done, name) != done.end();
    }
    // The hand of a tutorial, where one waves.
    plat::Ref<TutorialHand> Hand() { return host_->Engine().Scenes().FindFirst<TutorialHand>(); }
    // The name of what the hand points at: the object it waves over or, when it sits inside it, its parent.
    std::string HandOver() {
        plat::Ref<TutorialHand> hand = Hand();
        if (!hand) return {};
        plat::Transform* parent = hand->GameObject().Transform().Parent();
        return parent ? parent->GameObject().Name() : std::string();
    }

    // Whether something of that path is on screen now.
    bool Shows(const std::string& path) {
        plat::Ref<plat::GameObject> found = host_->Engine().Scenes().Find(path);
        return found && found->ActiveInHierarchy();
    }
    plat::Ref<DiceBox> Box() {
        for (const auto& scene : host_->Engine().Scenes().AllScenes())
            for (const auto& root : scene->RootObjects())
                if (root)
                    if (auto box = root->GetComponentInChildren<DiceBox>(true)) return box;
        return {};
    }
    // The player's team in the level, as the tray shows it.
    std::vector<std::string> TrayDice() {
        std::vector<std::string> names;
        plat::Ref<plat::GameObject> tray = host_->Engine().Scenes().Find("DiceTray");
        if (!tray) return names;
        for (plat::Transform* child : tray->Transform().Children())
            if (child->GameObject().GetComponent<DiceView>()) names.push_back(child->GameObject().Name());
        return names;
    }
    // Plays the level by swiping the dice until it is won.
    void WinBySwipes() {
        for (int turn = 0; turn < 30 && !Shows("TapToContinue"); ++turn) {
            std::vector<std::string> dice = TrayDice();
            ASSERT_FALSE(dice.empty()) << out_.str();
            ASSERT_EQ(Play("swipe \"DiceTray/" + dice.front() + "\" up\nframes 360\n"), 0) << out_.str();
        }
        ASSERT_EQ(Play("wait TapToContinue\nframes 30\ntap TapToContinue\nwait Map\n"), 0) << out_.str();
    }

    // A returning player made from the new one: once the book of the first-time flow is up, the record is at hand;
    // the fixture is written into it, saved, and the game starts again from it.
    void Returning(const std::function<void(Player&)>& setup) {
        const std::string start = Zh() ? "开始游戏" : "Login/Play";
        // The login waits on the stand-in server, which answers in real time.
        const std::string allow = "allow \"[PlayerLoader] Player state not found from server\"\n";
        for (int i = 0; i < 10; ++i)
            if (Play(allow + "wait " + start + "\n") == 0) break;
        ASSERT_EQ(Play(allow + "tap " + start + "\nwait Cover/Open\n"), 0) << out_.str();
        setup(Record());
        Save();
        Root().GetInstance<IAppResumeController>()->ForceRestart();
        ASSERT_EQ(Play("wait Map\n"), 0) << out_.str();
    }
    void Save() {
        bool saved = false;
        auto watcher = plat::GameObject::Create("SaveWatcher");
        Synced().SaveNow(nullptr)->Then(watcher.Get(), [&saved] { saved = true; });
        for (int i = 0; i < 600 && !saved; ++i) ASSERT_EQ(Play("frames 1\n"), 0);
        ASSERT_TRUE(saved);
    }
    // Waits for a tutorial's text box on the meta screen.
    void WaitForText() { ASSERT_EQ(Play("wait " + kText + "\nframes 60\n"), 0) << out_.str(); }
    void Shot(const std::string& name) {
        if (const char* keep = std::getenv("HARROWDEL_KEEP_SHOTS"))
            ASSERT_EQ(
                Play("screenshot " +
                     (std::filesystem::path(keep) / ("meta-" + name + "-" + GetParam() + ".png")).string() + "\n"),
                0);
    }

    // A returning player at that tutorial progress, with a free roll: each blocked control is tapped under the
    // lesson and opens nothing, the text and hand stay, and the tap on what the hand points at shows `opens`.
    void DimHolds(int tutorialProgress, const std::vector<std::string>& blocked, const std::string& pointedAt,
                  const std::string& opens) {
        ASSERT_NO_FATAL_FAILURE(Returning([tutorialProgress](Player& record) {
            record.progression.SetProgress(ProgressionMode::Tutorial, tutorialProgress);
            record.freeGachaRolls = 1;
        }));
        ASSERT_NO_FATAL_FAILURE(WaitForText());
        auto stack = SceneService<IDialogStack>();
        ASSERT_TRUE(stack);
        for (const std::string& control : blocked) {
            SCOPED_TRACE(control);
            ASSERT_EQ(Play("tap " + control + "\nframes 90\n"), 0) << out_.str();
            EXPECT_FALSE(stack->IsAnyDialogOpen()) << "a dialog opened under the lesson";
            EXPECT_TRUE(Shows("PopDownText/PopDownText(Clone)")) << "the lesson's text went";
            EXPECT_TRUE(Hand() && Hand()->GameObject().ActiveInHierarchy()) << "the lesson's hand went";
        }
        Shot("dim-holds-" + std::to_string(tutorialProgress));
        ASSERT_EQ(Play("tap " + pointedAt + "\nwait " + opens + "\n"), 0) << out_.str();
    }

    // A lesson's dim darkens the screen: a band across it that holds nothing the lesson raises is drawn at the
    // strength of the record's dim while the lesson shows, against the same band once the dim is taken down.
    // `reach` is played first, to a later step of the lesson.
    void DimDarkens(int tutorialProgress, const std::string& reach = "") {
        ASSERT_NO_FATAL_FAILURE(Returning([tutorialProgress](Player& record) {
            record.progression.SetProgress(ProgressionMode::Tutorial, tutorialProgress);
            record.freeGachaRolls = 1;
        }));
        ASSERT_NO_FATAL_FAILURE(WaitForText());
        if (!reach.empty()) ASSERT_EQ(Play(reach), 0) << out_.str();
        const double dimmed = BandBrightness("dimmed");
        auto highlighter = SceneService<IHighlighter>();
        ASSERT_TRUE(highlighter && highlighter->Highlighting()) << "the lesson shows no dim";
        highlighter->Unhighlight(0.0f);
        ASSERT_EQ(Play("frames 2\n"), 0);
        const double clear = BandBrightness("clear");
        ASSERT_GT(clear, 20.0) << "the map is drawn";
        // Black at half strength halves every channel.
        EXPECT_NEAR(dimmed / clear, 0.5, 0.1) << "dimmed " << dimmed << ", clear " << clear;
    }
    // The mean of the channels over the rows from 38 % to 48 % of the screen's height, where the map shows levels
    // and the pre-level dialog its team, which no lesson raises.
    double BandBrightness(const std::string& name) {
        const std::filesystem::path file = folder_ / ("band-" + name + ".png");
        if (Play("screenshot " + file.string() + "\n") != 0) return 0.0;
        const plat::render::Image shot = plat::render::Image::LoadPng(file.string());
        double sum = 0.0;
        int count = 0;
        for (int y = shot.Height() * 38 / 100; y < shot.Height() * 48 / 100; ++y)
            for (int x = 0; x < shot.Width(); ++x) {
                const auto pixel = shot.Pixel(x, y);
                sum += (pixel.x + pixel.y + pixel.z) / 3.0;
                ++count;
            }
        return count ? sum / count : 0.0;
    }

    const std::string kOptions = "SafeArea/Options", kDiceEntry = "Menu/Viewport/Content/Dice",
                      kGachaEntry = "Menu/Viewport/Content/Gacha";
    const std::string kText = "\"PopDownText/PopDownText(Clone)\"";
    std::filesystem::path folder_;
    std::unique_ptr<plat::Host> host_;
    std::unique_ptr<GameApp> game_;
    std::ostringstream out_;
};

// After the first tutorial level the map points at the second, then at the pre-level dialog's start button.
TEST_P(MetaTutorials, PlayLevelLeadsFromTheNextLevelToItsStart) {
    ASSERT_NO_FATAL_FAILURE(
        Returning([](Player& record) { record.progression.SetProgress(ProgressionMode::Tutorial, 1); }));
    ASSERT_NO_FATAL_FAILURE(WaitForText());
    Shot("play-level");
    EXPECT_TRUE(Hand()) << "a hand on the second level";
    ASSERT_EQ(Play("tap II\nwait PrelevelDialog/Content/Frame/Bottom\nframes 60\n"), 0) << out_.str();
    Shot("play-level-start");
    EXPECT_TRUE(Hand()) << "a hand on the start button";
    EXPECT_FALSE(Shows("PrelevelDialog/Content/Frame/Close")) << "the way is forward";
    EXPECT_FALSE(Completed("PlayLevelTutorial"));
    ASSERT_EQ(Play("tap PrelevelDialog/Content/Frame/Bottom\nwait Hud/HealthBar\n"), 0) << out_.str();
    EXPECT_TRUE(Completed("PlayLevelTutorial"));
}

// While a lesson's dim is up, only what the lesson raises answers a touch: the options gear and the menu entries it
// does not point at open nothing under its text and hand, and the lesson goes on as before.
TEST_P(MetaTutorials, PlayLevelsDimTakesTheTouchesOnWhatItDoesNotPointAt) {
    ASSERT_NO_FATAL_FAILURE(
        DimHolds(1, {kOptions, kDiceEntry, kGachaEntry}, "II", "PrelevelDialog/Content/Frame/Bottom"));
}

TEST_P(MetaTutorials, WyrdlotsDimTakesTheTouchesOnWhatItDoesNotPointAt) {
    ASSERT_NO_FATAL_FAILURE(DimHolds(5, {kOptions, kDiceEntry}, kGachaEntry, "GachaDialog/Content/Roll"));
}

// The dim that takes those touches is seen: the map under the first lessons of the tutorial map and of the map
// after the tutorial levels darkens as the level does under its lessons.
TEST_P(MetaTutorials, PlayLevelsDimDarkensTheMap) {
    ASSERT_NO_FATAL_FAILURE(DimDarkens(1));
}

TEST_P(MetaTutorials, WyrdlotsDimDarkensTheMap) {
    ASSERT_NO_FATAL_FAILURE(DimDarkens(5));
}

// The map's press opens the pre-level dialog before the lesson hears of the press: the dim the lesson raises over
// the dialog, round its start button, stays up.
TEST_P(MetaTutorials, PlayLevelsDimDarkensThePrelevelDialog) {
    ASSERT_NO_FATAL_FAILURE(DimDarkens(1, "tap II\nwait PrelevelDialog/Content/Frame/Bottom\nframes 60\n"));
}

// A player who has won the five tutorial levels, by touches alone: led to the free roll, the won die claimed, put
// into the team's first slot, and the first map level won with it; back on the map the dice box's lesson is next.
TEST_P(MetaTutorials, FromTheTutorialMapThroughTheFreeRollToTheTeamsFirstWin) {
    ASSERT_NO_FATAL_FAILURE(Returning([](Player& record) {
        Progression& progression = record.progression;
        progression.SetProgress(ProgressionMode::Tutorial, 5);
        progression.FirstTimeFlowCompleted = true;
        progression.SetMode(ProgressionMode::Normal, false);
        // The five levels' experience made the second player level, and it brought a free roll.
        record.playerLevel = 2;
        record.experience = 50;
        record.freeGachaRolls += 1;
        // A fire die kept out of the team: the box shows it first, but a level-up of it would change nothing in
        // the next level.
        record.dice.push_back(std::make_shared<Dice>("Hellhound", 1, 1, -1));
    }));
    const int rolls = Record().freeGachaRolls;

    // The Wyrdlot's button, then its roll button.
    ASSERT_NO_FATAL_FAILURE(WaitForText());
    Shot("wyrdlot-press");
    EXPECT_TRUE(Hand());
    ASSERT_EQ(Play("tap Menu/Viewport/Content/Gacha\nwait GachaDialog/Content/Roll\nframes 90\n"), 0) << out_.str();
    Shot("wyrdlot-roll");
    EXPECT_EQ(HandOver(), "Roll");
    ASSERT_EQ(Play("tap GachaDialog/Content/Roll\nframes 240\n"), 0) << out_.str();
    // The spin stops at a tap, shows the won die, then the roll's bonus to claim; the dialog then resets, with the hand
    // on its close button.
    bool shownDie = false, claimed = false;
    for (int i = 0; i < 120 && !(claimed && Shows("GachaDialog/Content/Frame/Close")); ++i) {
        if (Shows("DiceInfoDialog/Content/Frame/Close")) {
            if (!shownDie) Shot("wyrdlot-die");
            shownDie = true;
            ASSERT_EQ(Play("frames 60\ntap DiceInfoDialog/Content/Frame/Close\nframes 60\n"), 0) << out_.str();
        } else if (Shows("GachaDialog/Content/TapToStop")) {
            Shot("wyrdlot-spin");
            ASSERT_EQ(Play("tap GachaDialog/Content/TapCatcher\nframes 90\n"), 0) << out_.str();
        } else if (Shows("GachaDialog/Content/Bonus/Claim")) {
            Shot("wyrdlot-bonus");
            ASSERT_EQ(Play("frames 30\ntap GachaDialog/Content/Bonus/Claim\nframes 60\n"), 0) << out_.str();
            claimed = true;
        } else {
            ASSERT_EQ(Play("frames 30\n"), 0) << out_.str();
        }
    }
    if (!claimed) {
        Shot("wyrdlot-stuck");
        Play("tree\n");
    }
    ASSERT_TRUE(claimed) << out_.str();
    EXPECT_EQ(Record().freeGachaRolls, rolls - 1) << "one roll charged";
    const auto& diceName = Record().lastGachaOutput.diceName;
    ASSERT_FILLED(diceName);
    const std::string won = *diceName;
    EXPECT_TRUE(Record().HasDice(won)) << won;
    ASSERT_EQ(Play("frames 60\n"), 0);
    Shot("wyrdlot-close");
    ASSERT_EQ(Play("tap GachaDialog/Content/Frame/Close\nframes 90\n"), 0) << out_.str();

    // The first map level, its first slot, the won die, and the start.
    ASSERT_NO_FATAL_FAILURE(WaitForText());
    Shot("wyrdlot-level");
    ASSERT_EQ(Play("tap \"1\"\nwait PrelevelDialog/Content/Team/Slot1/Container\nframes 120\n"), 0) << out_.str();
    Shot("wyrdlot-slot");
    EXPECT_FALSE(Shows("PrelevelDialog/Content/Frame/Close"));
    // The level's press opens the team dialog before the map's lesson hears of it: the slot's text and hand must
    // outlast the map's lesson being put away.
    ASSERT_NO_FATAL_FAILURE(WaitForText());
    EXPECT_TRUE(Hand()) << "a hand on the first slot";
    ASSERT_EQ(Play("tap PrelevelDialog/Content/Team/Slot1/Container\nwait \"Box/" + won + "/Select\"\nframes 90\n"), 0)
        << out_.str();
    Shot("wyrdlot-select");
    ASSERT_EQ(Play("tap \"Box/" + won + "/Select\"\nwait PrelevelDialog/Content/Frame/Bottom\nframes 120\n"), 0)
        << out_.str();
    Shot("wyrdlot-start");
    ASSERT_EQ(Play("tap PrelevelDialog/Content/Frame/Bottom\nframes 60\n"), 0) << out_.str();
    // A weak team is asked about once; the player goes on.
    if (Shows("PromptDialog/Content/Primary")) ASSERT_EQ(Play("tap PromptDialog/Content/Primary\n"), 0) << out_.str();
    ASSERT_EQ(Play("wait Hud/HealthBar\nframes 60\n"), 0) << out_.str();
    EXPECT_TRUE(Completed("WyrdlotTutorial"));
    std::vector<std::string> tray = TrayDice();
    ASSERT_FALSE(tray.empty());
    EXPECT_EQ(tray.front(), won) << "the won die leads the team";

    ASSERT_NO_FATAL_FAILURE(WinBySwipes());
    EXPECT_EQ(Record().progression.GetTotalProgress(ProgressionMode::Normal), 1);

    // Back on the map the dice box's lesson points at the dice button.
    ASSERT_NO_FATAL_FAILURE(WaitForText());
    Shot("level-up-dice");
    EXPECT_TRUE(Hand()) << "a hand on the dice button";
    EXPECT_FALSE(Completed("LevelUpTutorial"));
}

// The same player after that first win, as the road above leaves them (the won die kept out of the team here): the
// dice button, the first owned die, its card and its level-up, by touches alone; the lesson stays done after a
// restart.
TEST_P(MetaTutorials, AfterTheFirstMapWinTheDiceBoxLessonLevelsTheTeamsDie) {
    ASSERT_NO_FATAL_FAILURE(Returning([](Player& record) {
        Progression& progression = record.progression;
        progression.SetProgress(ProgressionMode::Tutorial, 5);
        progression.FirstTimeFlowCompleted = true;
        progression.SetMode(ProgressionMode::Normal, false);
        progression.SetProgress(ProgressionMode::Normal, 1);
        record.playerLevel = 2;
        record.experience = 80;
        record.completedTutorials.push_back("PlayLevelTutorial");
        record.completedTutorials.push_back("WyrdlotTutorial");
        record.dice.push_back(std::make_shared<Dice>("Hellhound", 1, 1, -1));
        // Every die of the team but the lesson's own is at the player's level already, and cannot level up now.
        for (const auto& die : record.dice)
            if (die->Selected() && die->Type() != "Knight") die->SetLevel(2);
    }));

    // On the map the dice button, the first owned die, its info and its level-up.
    ASSERT_NO_FATAL_FAILURE(WaitForText());
    Shot("level-up-dice");
    ASSERT_EQ(Play("tap Menu/Viewport/Content/Dice\nframes 240\n"), 0) << out_.str();
    DiceBoxItems owned;
    ASSERT_TRUE(Box());
    Box()->GetItems(owned, true);
    ASSERT_FALSE(owned.empty());
    EXPECT_EQ(owned.front()->Name(), "Hellhound");
    // The lesson levels the first die of the team that the player's level lets level up.
    auto inTeam = std::ranges::find_if(owned, [this](const plat::Ref<IDiceBoxItem>& card) {
        return card->DiceInUse() && card->Dice()->Level() < Record().playerLevel;
    });
    ASSERT_NE(inTeam, owned.end());
    const std::string first = (*inTeam)->Name();
    EXPECT_TRUE(Record().FindDice(first, true)->Selected());
    const int level = Record().FindDice(first, true)->Level();
    const int gold = Record().resources.Gold();
    Shot("level-up-box");
    EXPECT_FALSE(Shows("DiceBox/Content/Frame/Close")) << "the box is left by the way the hand shows";
    // The hand points at what opens the die's card, its portrait, not at the card's middle.
    ASSERT_TRUE(Hand() && Hand()->Origin());
    EXPECT_TRUE(Hand()->Origin()->Path().ends_with("/" + first + "/Container/Portrait")) << Hand()->Origin()->Path();
    ASSERT_EQ(Play("tap \"Box/" + first +
                   "/Container/Portrait\"\nwait DiceInfoDialog/Content/Front/Buttons/LevelUp\n"
                   "frames 120\n"),
              0)
        << out_.str();
    Shot("level-up-button");
    // The hand moves on to the level-up button, the one way on from the card.
    for (int i = 0; i < 120 && !(Hand() && Hand()->Origin() && Hand()->Origin()->Name() == "LevelUp"); ++i)
        ASSERT_EQ(Play("frames 1\n"), 0);
    ASSERT_TRUE(Hand() && Hand()->Origin()) << "no hand on the card";
    EXPECT_EQ(Hand()->Origin()->Name(), "LevelUp");
    ASSERT_EQ(Play("tap DiceInfoDialog/Content/Front/Buttons/LevelUp\nframes 120\n"), 0) << out_.str();
    EXPECT_TRUE(Completed("LevelUpTutorial"));
    EXPECT_EQ(Record().FindDice(first, true)->Level(), level + 1);
    EXPECT_LT(Record().resources.Gold(), gold);
    ASSERT_EQ(Play("tap DiceInfoDialog/Content/Frame/Close\nframes 120\n"), 0) << out_.str();
    if (Shows("DiceBox/Content/Frame/Close"))
        ASSERT_EQ(Play("tap DiceBox/Content/Frame/Close\nframes 120\n"), 0) << out_.str();
    else
        ASSERT_EQ(Play("key escape\nframes 120\n"), 0) << out_.str();
    Shot("level-up-done");
    // The map takes its levels again, and neither tutorial comes back after a restart.
    ASSERT_NO_FATAL_FAILURE(Save());
    plat::Ref<MapView> before = Map();
    Root().GetInstance<IAppResumeController>()->ForceRestart();
    // The map of before the restart goes first; the next one is the restarted game's.
    for (int i = 0; i < 1200 && (!Map() || Map() == before); ++i) ASSERT_EQ(Play("frames 1\n"), 0);
    ASSERT_EQ(Play("wait Map\nframes 600\n"), 0) << out_.str();
    EXPECT_FALSE(Shows(kText.substr(1, kText.size() - 2))) << "no tutorial text";
    ASSERT_EQ(Play("tap \"2\"\nwait PrelevelDialog/Content/Frame/Bottom\n"), 0) << out_.str();
}

INSTANTIATE_TEST_SUITE_P(Languages, MetaTutorials, ::testing::Values("en", "zh"));

}  // namespace

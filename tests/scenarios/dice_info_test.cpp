// The dice info card in the meta scene against the stand-in server: a die of the collection is looked at, levelled
// up with gold and evolved with its shards; the price is taken, the die changes, and both survive a restart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "framework/core/context_view.h"
#include "framework/io/resource_manager.h"
#include "game/app/app_resume_controller.h"
#include "game/data/dice_record.h"
#include "game/data/feature_records.h"
#include "game/dice/dice_view.h"
#include "game/dice/face_settings.h"
#include "game/main/game_app.h"
#include "game/meta/dice/info/dice_info_mediator.h"
#include "game/meta/map/map_view.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "game/tutorials/tutorial.h"
#include "platform/core/log.h"
#include "platform/device/data_directory.h"
#include "platform/drive/driver.h"
#include "platform/host/host.h"
#include "platform/scene/game_object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "tests/scenarios/meta_die.h"

namespace {

using namespace Harrowdel;

class DiceInfo : public ::testing::Test {
  protected:
    DiceInfo()
        : folder_(std::filesystem::temp_directory_path() / ("harrowdel-dice-info-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder_);
        plat::SetDataDirectory(folder_);
        // The checks read the card's state, not its pixels: one frame in sixteen is drawn, as in the other games,
        // and every screenshot.
        host_ = std::make_unique<plat::Host>(plat::HostOptions{
            .windowSize = {540, 960}, .offscreen = true, .virtualClock = true, .audio = false, .drawEvery = 16});
        GameOptions options;
        options.language = "en";
        game_ = std::make_unique<GameApp>(options, *host_);
        game_->Start();
    }
    ~DiceInfo() override {
        game_.reset();
        host_.reset();
        plat::SetDataDirectory({});
        std::filesystem::remove_all(folder_);
    }
    int Play(const std::string& script) {
        plat::Driver driver(*host_, out_);
        return driver.RunScript(plat::ParseScript(script));
    }
    void Frames(int n) { ASSERT_EQ(Play("frames " + std::to_string(n) + "\n"), 0) << out_.str(); }
    plat::InjectionBinder& Root() {
        return host_->Engine().Scenes().FindFirst<kestrel::context::RootContextView>()->Root()->Injection();
    }
    plat::InjectionBinder& Scene() { return kestrel::context::GameContextView::ActiveSceneContext()->Injection(); }
    Player& Record() { return *Root().GetInstance<kestrel::sync::ISyncable<Player>>()->Data(); }
    plat::Ref<MapView> Map() { return host_->Engine().Scenes().FindFirst<MapView>(); }
    void SettleOnMap() {
        ASSERT_EQ(Play("wait Map\nframes 60\n"), 0) << out_.str();
        for (int i = 0; i < 3000 && (!Map() || Map()->IsAnimating() || !Map()->CanOpenLevel()); ++i) Frames(1);
        ASSERT_TRUE(Map() && !Map()->IsAnimating()) << out_.str();
    }
    void Save() {
        bool saved = false;
        auto watcher = plat::GameObject::Create("SaveWatcher");
        Root().GetInstance<kestrel::sync::ISyncable<Player>>()->SaveNow(nullptr)->Then(watcher.Get(),
                                                                                       [&saved] { saved = true; });
        for (int i = 0; i < 600 && !saved; ++i) Frames(1);
        ASSERT_TRUE(saved);
    }
    void Restart() {
        Root().GetInstance<IAppResumeController>()->ForceRestart();
        SettleOnMap();
    }
    // A returning player with gold, at player level 5, who owns the Knight at level 1, evolution 1, with shards.
    void ReturnWithKnight(int gold, int shards) {
        // The loader reports the new player as an error; that one is expected here.
        ASSERT_EQ(Play("allow \"[PlayerLoader] Player state not found from server\"\nwait Login/Play\ntap Login/Play\n"
                       "wait \"Open the book\"\n"),
                  0)
            << out_.str();
        Frames(30);
        Player& player = Record();
        player.progression.FirstTimeFlowCompleted = true;
        player.progression.SetProgress(ProgressionMode::Tutorial, 5);
        player.progression.SetProgress(ProgressionMode::Normal, 1);
        player.progression.SetMode(ProgressionMode::Normal, false);
        player.resources.SetGold(gold);
        player.playerLevel = 5;
        std::shared_ptr<Dice> knight = player.FindDice("Knight", false);
        if (!knight) knight = player.UnlockDice("Knight", 1, 1, 1);
        knight->SetLevel(1);
        knight->SetEvolution(1);
        knight->SetShards(shards);
        // The map's lessons are behind this player: a lesson's dim would take the card's taps.
        auto feature = Root().GetInstance<plat::Promise<plat::Ref<ITutorialsFeature>>>();
        ASSERT_TRUE(feature->IsResolved());
        auto catalogue = plat::Cast<IAvailableTutorials>(std::get<0>(feature->Result())->Tutorials());
        ASSERT_TRUE(catalogue);
        std::vector<plat::Ref<ITutorial>> lessons;
        catalogue->GetMetaTutorials(lessons);
        for (const auto& lesson : lessons)
            if (lesson && !player.IsTutorialCompleted(lesson->TutorialName()))
                player.completedTutorials.push_back(lesson->TutorialName());
        Save();
        Restart();
    }
    // The Knight's die in the meta scene, with its six faces, under a holder of its own.
    plat::Ref<IDiceView> MakeKnight() {
        holder_ = plat::GameObject::Create("DieHolder");
        return Harrowdel::testing::MakeMetaDie(*Scene().GetInstance<kestrel::io::IResourceManager>(),
                                               *Scene().GetInstance<IFaceSettings>(), holder_->Transform(), "Knight",
                                               *Record().FindDice("Knight", false));
    }
    plat::Ref<DiceInfoDialog> Card() { return host_->Engine().Scenes().FindFirst<DiceInfoDialog>(); }
    bool CardOpen() {
        auto card = Card();
        return card && card->GameObject().ActiveInHierarchy() && card->State() == DialogState::Open;
    }
    void Shot(const std::string& name) {
        if (const char* keep = std::getenv("HARROWDEL_KEEP_SHOTS"))
            ASSERT_EQ(Play("screenshot " + (std::filesystem::path(keep) / (name + ".png")).string() + "\n"), 0);
    }

    std::filesystem::path folder_;
    std::unique_ptr<plat::Host> host_;
    std::unique_ptr<GameApp> game_;
    std::ostringstream out_;
    plat::Ref<plat::GameObject> holder_;
};

TEST_F(DiceInfo, ALevelUpAndAnEvolutionArePaidOnceAndSurviveARestart) {
    const int levelCost = 100;
    const int evolutionCost = 20;
    ReturnWithKnight(1000, evolutionCost + 3);
    plat::Ref<IDiceView> knight = MakeKnight();
    CloseActionPromise closed = Scene().GetInstance<IDiceInfoDialog>()->OpenInfo(knight, &holder_->Transform(),
                                                                                 knight->GameObject().Layer(), 1);
    for (int i = 0; i < 600 && !CardOpen(); ++i) Frames(1);
    ASSERT_TRUE(CardOpen());
    Frames(30);
    Shot("dice-info-front");
    // The skill's name and description come with the live records.
    EXPECT_EQ(Card()->skillName->Content(), "Shield");
    EXPECT_EQ(Card()->skillDescription->Content().find("###"), std::string::npos)
        << Card()->skillDescription->Content();
    ASSERT_TRUE(Card()->levelUp->Interactable());
    EXPECT_EQ(Card()->coinCostText->Content(), std::to_string(levelCost));

    // Two taps on the way: the canvas goes dead at the first, so one level is paid.
    ASSERT_EQ(Play("tap Content/Front/Buttons/LevelUp\ntap Content/Front/Buttons/LevelUp\nframes 120\n"), 0)
        << out_.str();
    EXPECT_EQ(Record().resources.Gold(), 1000 - levelCost);
    EXPECT_EQ(Record().FindDice("Knight", false)->Level(), 2);
    EXPECT_EQ(knight->Level(), 2);
    EXPECT_EQ(Card()->levelIndicator->Content(), "2");
    Shot("dice-info-levelled");

    ASSERT_TRUE(Card()->evolveButton->Interactable());
    ASSERT_EQ(Play("tap Content/Front/Buttons/Evolve\nframes 180\n"), 0) << out_.str();
    EXPECT_EQ(Record().FindDice("Knight", false)->Evolution(), 2);
    EXPECT_EQ(Record().FindDice("Knight", false)->Shards(), 3);
    EXPECT_EQ(knight->Evolution(), 2);
    Shot("dice-info-evolved");
    // The new step's badge names the step the track describes, and holds the card until it is closed: the back key
    // closes it as a tap on it does, and leaves the card open.
    ASSERT_TRUE(Card()->EvolutionBadgeShown());
    EXPECT_EQ(Card()->evolutionBadgeName->Content(), Card()->evolutionNameBs->Content());
    EXPECT_FALSE(Card()->evolutionBadgeName->Content().empty());
    Frames(40);
    Shot("dice-info-badge");
    ASSERT_EQ(Play("key Escape\nframes 6\n"), 0) << out_.str();
    Shot("dice-info-badge-closing");
    EXPECT_TRUE(CardOpen()) << "the back key closed the card with the badge";
    EXPECT_TRUE(Card()->evolutionBadgeCloseParticles->IsAlive()) << "the badge sparkles as it goes";
    EXPECT_EQ(Card()->evolutionBadgeCloseParticles->GameObject().Layer(), plat::kUiLayer)
        << "the sparkle stays where the overlay camera sees it, whatever layer the card is on";
    ASSERT_EQ(Play("frames 24\n"), 0) << out_.str();
    EXPECT_FALSE(Card()->EvolutionBadgeShown());
    // The skill block has grown back to its size after the evolution's pulse.
    EXPECT_NEAR(Card()->skillDescription->Transform().LocalScale().x, 1.0f, 0.02f);
    // The book turns the card to the die's story and next steps, and the arrow turns it back.
    // While it turns, the card takes no taps; the die shrinks away with the front.
    ASSERT_EQ(Play("tap Content/Front/InfoButton\nframes 5\n"), 0) << out_.str();
    EXPECT_FALSE(Card()->backsideFlipButton->Interactable());
    ASSERT_EQ(Play("frames 55\n"), 0) << out_.str();
    EXPECT_TRUE(Card()->backsideContent->GameObject().ActiveSelf());
    EXPECT_FALSE(Card()->frontContent->GameObject().ActiveSelf());
    EXPECT_TRUE(Card()->backsideFlipButton->Interactable());
    EXPECT_LT(Card()->dicePosition->LocalScale().x, 0.1f);
    EXPECT_NEAR(Card()->backsideContent->LocalPosition().z, 0.0f, 1e-3f) << "the back settles at the card's depth";
    Shot("dice-info-back");
    ASSERT_EQ(Play("tap Content/Back/TurnButton\nframes 60\n"), 0) << out_.str();
    EXPECT_TRUE(Card()->frontContent->GameObject().ActiveSelf());
    EXPECT_NEAR(Card()->dicePosition->LocalScale().x, 1.0f, 1e-3f) << "the die grew back with the front";
    std::string action;
    closed->Then(holder_.Get(), [&action](const std::string& value) { action = value; });
    ASSERT_EQ(Play("tap Content/Frame/Close\nframes 90\n"), 0) << out_.str();
    EXPECT_EQ(action, "OK");
    EXPECT_EQ(knight->GameObject().Transform().Parent(), &holder_->Transform()) << "the die went back to its place";

    Restart();
    std::shared_ptr<Dice> stored = Record().FindDice("Knight", false);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Level(), 2);
    EXPECT_EQ(stored->Evolution(), 2);
    EXPECT_EQ(stored->Shards(), 3);
    EXPECT_EQ(Record().resources.Gold(), 1000 - levelCost);
}

}  // namespace

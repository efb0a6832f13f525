// The dialog before a level in the real game against the stand-in server: a returning player presses the open
// level, sees the team, swaps two dice by a drag, pays the energy once however fast Play is tapped, and the level
// starts with that team; a restart keeps the team and the energy. Escape leaves the dialog without paying.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "framework/core/context_view.h"
#include "game/app/app_resume_controller.h"
#include "game/data/meta_recorder.h"
#include "game/level/dialogs/dice_positioners.h"
#include "game/main/game_app.h"
#include "game/meta/map/map_view.h"
#include "game/meta/prelevel/prelevel_view.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "platform/device/data_directory.h"
#include "platform/drive/driver.h"
#include "platform/host/host.h"
#include "platform/scene/game_object.h"

namespace {

using namespace Harrowdel;

// A new player's road through the first-time flow into the first level, won with the space bar, back to the map.
constexpr const char* kFirstWin = R"(allow "[PlayerLoader] Player state not found from server"
tap Login/Play
frames 900
wait "Open the book"
tap "Open the book"
frames 90
swipe Swiper left
frames 60
swipe Swiper left
frames 60
swipe Swiper left
frames 60
wait "Begin the journey"
tap "Begin the journey"
wait Hud/HealthBar
frames 300
key space
frames 400
key space
frames 400
key space
frames 400
key space
frames 400
wait "Tap anywhere to go on"
tap "Tap anywhere to go on"
)";

class Prelevel : public ::testing::Test {
  protected:
    Prelevel()
        : folder_(std::filesystem::temp_directory_path() / ("harrowdel-prelevel-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder_);
        plat::SetDataDirectory(folder_);
        host_ = std::make_unique<plat::Host>(
            plat::HostOptions{.windowSize = {540, 960}, .offscreen = true, .virtualClock = true, .audio = false});
        GameOptions options;
        options.language = "en";
        game_ = std::make_unique<GameApp>(options, *host_);
        game_->Start();
    }
    ~Prelevel() override {
        game_.reset();
        host_.reset();
        plat::SetDataDirectory({});
        std::filesystem::remove_all(folder_);
    }
    // Waits for something that shows once the stand-in server, which runs in real time, has answered.
    void WaitFor(const std::string& what) {
        for (int i = 0; i < 20; ++i)
            if (Play("expect " + what + "\n") == 0)
                return;
            else
                Play("frames 120\n");
        ASSERT_EQ(Play("expect " + what + "\n"), 0) << out_.str();
    }
    int Play(const std::string& script) {
        plat::Driver driver(*host_, out_);
        return driver.RunScript(plat::ParseScript(script));
    }
    plat::InjectionBinder& Root() {
        return host_->Engine().Scenes().FindFirst<kestrel::context::RootContextView>()->Root()->Injection();
    }
    Player& Record() { return *Root().GetInstance<kestrel::sync::ISyncable<Player>>()->Data(); }
    plat::Ref<MapView> Map() { return host_->Engine().Scenes().FindFirst<MapView>(); }
    plat::Ref<PrelevelDialog> Dialog() { return host_->Engine().Scenes().FindFirst<PrelevelDialog>(); }
    void SettleOnMap() {
        ASSERT_EQ(Play("wait Map\nframes 60\n"), 0) << out_.str();
        for (int i = 0; i < 3000 && (!Map() || Map()->IsAnimating() || !Map()->CanOpenLevel()); ++i)
            ASSERT_EQ(Play("frames 1\n"), 0);
        ASSERT_TRUE(Map() && !Map()->IsAnimating()) << out_.str();
    }
    void Save() {
        bool saved = false;
        auto watcher = plat::GameObject::Create("SaveWatcher");
        Root().GetInstance<kestrel::sync::ISyncable<Player>>()->SaveNow(nullptr)->Then(watcher.Get(),
                                                                                       [&saved] { saved = true; });
        for (int i = 0; i < 600 && !saved; ++i) ASSERT_EQ(Play("frames 1\n"), 0);
        ASSERT_TRUE(saved);
    }
    void Restart() {
        Root().GetInstance<IAppResumeController>()->ForceRestart();
        SettleOnMap();
    }
    // A returning player on the normal map with the three dice of the first-time flow (knight, wizard, orc) and
    // full energy.
    void ReturnWithTeam(bool orcLeftOut = false) {
        WaitFor("Login/Play");
        ASSERT_EQ(Play(kFirstWin), 0) << out_.str();
        SettleOnMap();
        Player& record = Record();
        Progression& progression = record.progression;
        progression.FirstTimeFlowCompleted = true;
        progression.SetProgress(ProgressionMode::Normal, 0);
        progression.SetMode(ProgressionMode::Normal, false);
        const char* team[] = {"Knight", "Wizard", "Orc"};
        for (int slot = 0; slot < 3; ++slot) ASSERT_EQ(PositionOf(team[slot]), slot);
        if (orcLeftOut) record.FindDice("Orc", true)->SetPosition(-1);
        record.energy = 20;
        Save();
        Restart();
    }
    int PositionOf(const std::string& die) {
        auto found = Record().FindDice(die, true);
        return found ? found->Position() : -99;
    }
    void Shot(const std::string& name) {
        if (const char* keep = std::getenv("HARROWDEL_KEEP_SHOTS"))
            ASSERT_EQ(Play("screenshot " + (std::filesystem::path(keep) / (name + ".png")).string() + "\n"), 0);
    }
    void OpenFirstLevel() { ASSERT_EQ(Play("tap \"1\"\nwait PrelevelDialog\nframes 60\n"), 0) << out_.str(); }

    std::filesystem::path folder_;
    std::unique_ptr<plat::Host> host_;
    std::unique_ptr<GameApp> game_;
    std::ostringstream out_;
};

TEST_F(Prelevel, TheTeamIsEditedPaidForOnceAndKept) {
    ReturnWithTeam();
    OpenFirstLevel();
    Shot("prelevel-open");
    plat::Ref<PrelevelDialog> dialog = Dialog();
    ASSERT_TRUE(dialog && dialog->IsOpen()) << out_.str();
    auto slots = dialog->Slots();
    ASSERT_EQ(slots.size(), 6u);
    ASSERT_TRUE(slots[0]->Dice());
    EXPECT_EQ(slots[0]->Dice()->Name(), "Knight");
    EXPECT_EQ(slots[1]->Dice()->Name(), "Wizard");
    EXPECT_FALSE(slots[0]->Locked());
    EXPECT_TRUE(slots[5]->Locked()) << "a new player has three open slots";

    // A drag of the knight onto the wizard swaps them in the record.
    ASSERT_EQ(Play("drag Slot1/Container Slot2/Container 0.2\nframes 90\n"), 0) << out_.str();
    EXPECT_EQ(PositionOf("Knight"), 1);
    EXPECT_EQ(PositionOf("Wizard"), 0);
    EXPECT_EQ(dialog->Slots()[0]->Dice()->Name(), "Wizard");
    Shot("prelevel-swapped");

    const int energy = Record().energy;
    const int cost = Root().GetInstance<IMetaRecorder>()->LevelEnergyCost();
    ASSERT_GT(cost, 0);
    // Two taps in one go: one payment, one level.
    ASSERT_EQ(Play("tap Play\ntap Play\nwait Hud/HealthBar\n"), 0) << out_.str();
    EXPECT_EQ(Record().energy, energy - cost);
    const auto& dice = Root().GetInstance<IMetaRecorder>()->LevelParameters()->Dice();
    ASSERT_EQ(dice.size(), 3u);
    EXPECT_EQ(dice[0].Type(), "Wizard") << "the level plays the edited team, slot by slot";

    Restart();
    EXPECT_EQ(PositionOf("Knight"), 1);
    EXPECT_EQ(PositionOf("Wizard"), 0);
    EXPECT_GE(Record().energy, energy - cost);
    EXPECT_LT(Record().energy, energy);
}

TEST_F(Prelevel, AnOwnedDieLeftOutBesideACritterAsksBeforePaying) {
    ReturnWithTeam(true);
    const int energy = Record().energy;
    OpenFirstLevel();
    ASSERT_TRUE(Dialog() && !Dialog()->Slots()[2]->Dice()->Unique()) << "the orc's place shows a critter";
    ASSERT_EQ(Play("tap Play\nwait \"Are you sure?\"\nframes 30\n"), 0) << out_.str();
    Shot("prelevel-critter-warning");
    ASSERT_EQ(Play("tap No\nframes 60\n"), 0) << out_.str();
    EXPECT_EQ(Record().energy, energy) << "no costs nothing";
    EXPECT_TRUE(Dialog() && Dialog()->IsOpen());
    ASSERT_EQ(Play("tap Play\nwait \"Are you sure?\"\nframes 30\ntap Yes\nwait Hud/HealthBar\n"), 0) << out_.str();
    EXPECT_LT(Record().energy, energy) << "yes pays and the level starts";
}

TEST_F(Prelevel, EscapeLeavesTheDialogWithoutPaying) {
    ReturnWithTeam();
    const int energy = Record().energy;
    OpenFirstLevel();
    ASSERT_EQ(Play("key escape\nframes 60\n"), 0) << out_.str();
    plat::Ref<PrelevelDialog> dialog = Dialog();
    EXPECT_TRUE(!dialog || !dialog->IsOpen());
    EXPECT_EQ(Record().energy, energy);
    // The map takes presses again: the same level opens the dialog a second time.
    OpenFirstLevel();
    EXPECT_TRUE(Dialog() && Dialog()->IsOpen()) << out_.str();
}

}  // namespace

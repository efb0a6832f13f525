// Dialogs opened on the map while its start-up still runs: the options, opened before the splash beneath the map is
// unloaded (the gear itself waits for the HUD), and the haul of a roll whose showing was cut short, which the start-up
// shows itself. Each must outlive the splash, keep the dim behind it while it shows and take the dim away when it
// closes. The menu's entries (the dice box, the Wyrdlot) take no taps until the start-up ends.
#include <gtest/gtest.h>

#include "game/app/app_resume_controller.h"
#include "game/app/app_root_context.h"
#include "game/dialogs/background_dimming.h"
#include "game/dialogs/options_dialog.h"
#include "game/meta/gacha/gacha_info_dialogs.h"
#include "platform/ui/selectable.h"
#include "tests/scenarios/scenario_game.h"

namespace {

using namespace Harrowdel;

class StartUpDialogs : public ScenarioGame {
  protected:
    StartUpDialogs() : ScenarioGame("start-up-dialogs") {}

    plat::Ref<OptionsDialog> Shown() {
        auto found = Scenes().FindFirst<OptionsDialog>();
        return found && found->GameObject().ActiveInHierarchy() ? found : plat::Ref<OptionsDialog>();
    }
    // A player through the tutorials, saved on the server.
    void ReturningPlayer() {
        ASSERT_EQ(Play(FirstWinScript("en")), 0) << out_.str();
        SettleOnMap();
        CountThroughTutorials();
        Save();
    }
    bool Dimmed() {
        auto dim = Scenes().FindFirst<BackgroundDimming>();
        return dim && dim->IsVisible();
    }
};

TEST_F(StartUpDialogs, TheOptionsOpenedBeforeTheSplashGoesStayAndTakeTheirDimWithThem) {
    ReturningPlayer();
    // The restart goes back to the splash, which stays loaded beneath the map until the start-up unloads it.
    const AppRootContextView* before = Scenes().FindFirst<AppRootContextView>().Get();
    Root().GetInstance<IAppResumeController>()->ForceRestart();
    ASSERT_TRUE(Until(
        [&] {
            auto root = Scenes().FindFirst<AppRootContextView>();
            return root && root.Get() != before && Scenes().IsLoaded("Meta") && Scenes().IsLoaded("Splash");
        },
        3000))
        << out_.str();
    // The gear takes no taps before the HUD is on; the options open here as it would open them.
    ASSERT_EQ(Play("wait Map\ntap Options\nframes 2\n"), 0) << out_.str();
    ASSERT_TRUE(Scenes().IsLoaded("Splash"));
    EXPECT_FALSE(Shown()) << "the gear answered before the HUD was on";
    auto options = SceneService<IOptionsDialog>();
    ASSERT_TRUE(options);
    options->DirectOpen();
    ASSERT_TRUE(Until([this] { return !Scenes().IsLoaded("Splash"); }, 600)) << "the splash stays";
    ASSERT_EQ(Play("frames 60\n"), 0) << out_.str();
    Shot("start-up-options");
    ASSERT_TRUE(Shown()) << "the options went with the splash";
    EXPECT_TRUE(Dimmed());

    // The map's scroll at the start takes the input away while it runs, so the close may need a second tap.
    for (int tries = 0; tries < 10 && Shown(); ++tries) Play("tap OptionsDialog/Content/Frame/Close\nframes 30\n");
    ASSERT_FALSE(Shown()) << out_.str();
    EXPECT_FALSE(Dimmed()) << "the dim outlived the options";
    // The start-up goes on to its end and hands the map over.
    SettleOnMap();
    EXPECT_FALSE(Dimmed());
}

TEST_F(StartUpDialogs, TheHaulShownAtStartUpTakesItsDimAwayWhenClaimed) {
    ASSERT_NO_FATAL_FAILURE(ReturningPlayer());
    // A roll paid and saved whose haul the player never saw: the next start shows it before the map is handed over.
    ASSERT_FALSE(Record().DiceList().empty());
    const Dice& die = *Record().DiceList().front();
    Player::GachaOutput haul;
    haul.isPending = true;
    haul.gold = 40;
    haul.diceName = die.Type();
    haul.startLevel = die.Level();
    haul.evolution = die.Evolution();
    haul.startXp = Record().experience;
    Record().lastGachaOutput = haul;
    Save();
    Root().GetInstance<IAppResumeController>()->ForceRestart();
    ASSERT_EQ(Play("wait \"Your haul\"\nframes 60\n"), 0) << out_.str();
    Shot("start-up-haul");
    ASSERT_TRUE(Open<WyrdlotResultsDialog>());
    EXPECT_TRUE(Dimmed());
    EXPECT_FALSE(Scenes().IsLoaded("Splash"));

    ASSERT_EQ(Play("tap WyrdlotResultsDialog/Content/Claim\n"), 0) << out_.str();
    SettleOnMap();
    ASSERT_EQ(Play("frames 30\n"), 0);
    Shot("start-up-haul-claimed");
    EXPECT_FALSE(Scenes().FindFirst<WyrdlotResultsDialog>() &&
                 Scenes().FindFirst<WyrdlotResultsDialog>()->GameObject().ActiveInHierarchy());
    EXPECT_FALSE(Dimmed()) << "the dim outlived the haul";
    EXPECT_FALSE(Record().lastGachaOutput.isPending) << "shown once";
}

}  // namespace

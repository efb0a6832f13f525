// A dialog opened on the map while its start-up still runs: the gear answers before the splash beneath the map is
// unloaded, and the options it opens must outlive the splash, keep the dim behind them while they show and take it
// away when they close. The menu's entries (the dice box, the Wyrdlot) take no taps until the start-up ends.
#include <gtest/gtest.h>

#include "game/app/app_resume_controller.h"
#include "game/app/app_root_context.h"
#include "game/dialogs/background_dimming.h"
#include "game/dialogs/options_dialog.h"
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
    bool Dimmed() {
        auto dim = Scenes().FindFirst<BackgroundDimming>();
        return dim && dim->IsVisible();
    }
};

TEST_F(StartUpDialogs, TheOptionsOpenedBeforeTheSplashGoesStayAndTakeTheirDimWithThem) {
    ASSERT_EQ(Play(FirstWinScript("en")), 0) << out_.str();
    SettleOnMap();
    CountThroughTutorials();
    Save();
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
    ASSERT_EQ(Play("wait Map\ntap Options\n"), 0) << out_.str();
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

}  // namespace

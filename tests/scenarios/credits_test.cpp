// The credits in the real game: the map's gear opens the options, whose credits button puts the options away behind
// the credits; the list waits a moment, glides up at its own pace, comes round again, and back brings the options.
#include <gtest/gtest.h>

#include "game/dialogs/options_dialog.h"
#include "game/meta/credits/credits_dialog.h"
#include "platform/ui/scroll_rect.h"
#include "tests/scenarios/scenario_game.h"

namespace {

using namespace Harrowdel;

class Credits : public ScenarioGame, public ::testing::WithParamInterface<const char*> {
  protected:
    Credits() : ScenarioGame(std::string("credits-") + GetParam(), GetParam()) {}

    // A returning player on the map, whom no lesson leads any more.
    void Return() {
        ASSERT_EQ(Play(FirstWinScript(language_)), 0) << out_.str();
        SettleOnMap();
        CountThroughTutorials();
        Save();
        Restart();
    }
    template <class D>
    plat::Ref<D> Shown() {
        auto found = Scenes().FindFirst<D>();
        return found && found->GameObject().ActiveInHierarchy() ? found : plat::Ref<D>();
    }
    // Where the list stands, in its own units.
    static float ListTop(CreditsDialog& credits) { return credits.scrollRect->Content()->AnchoredPosition().y; }
};

TEST_P(Credits, OptionsGiveWayToTheCreditsWhichGlideUpAndComeRoundAndBackRestoresThem) {
    Return();
    Shot("credits-map-" + language_);
    ASSERT_EQ(Play("tap Options\nwait OptionsDialog\nframes 30\n"), 0) << out_.str();
    ASSERT_TRUE(Shown<OptionsDialog>());
    ASSERT_EQ(Play("tap Content/Buttons/Credits\nwait CreditsDialog\n"), 0) << out_.str();
    plat::Ref<CreditsDialog> credits = Shown<CreditsDialog>();
    ASSERT_TRUE(credits);
    ASSERT_TRUE(Until([this] { return !Shown<OptionsDialog>(); }, 120)) << "the options stay over the credits";

    // Held for 0.3 s after opening, then faster up to 140 units a second, never beyond.
    auto mediator = credits->GameObject().GetComponent<CreditsDialogMediator>();
    ASSERT_TRUE(mediator);
    ASSERT_TRUE(Until([&] { return credits->State() == DialogState::Open; }, 120));
    const float opened = ListTop(*credits);
    Shot("credits-open-" + language_);
    Frames(12);  // 0.2 s
    EXPECT_FLOAT_EQ(ListTop(*credits), opened) << "the list moved before 0.3 s";
    Frames(120);
    const float before = ListTop(*credits);
    Frames(60);
    const float speed = ListTop(*credits) - before;
    EXPECT_GT(speed, 130.0f) << "the list does not scroll up at its pace";
    EXPECT_LE(speed, 140.5f);
    Shot("credits-" + language_);

    // Every block leaves the top and comes round below the last.
    EXPECT_GT(mediator->ContentHeight(), 1500.0f);
    plat::RectTransform& logo = *credits->contentElements.front();
    const float logoAt = logo.AnchoredPosition().y;
    ASSERT_TRUE(Until([&] { return logo.AnchoredPosition().y < logoAt - 100.0f; }, 60 * 40)) << "the logo never wraps";
    EXPECT_NEAR(logo.AnchoredPosition().y, logoAt - mediator->ContentHeight(), 1.0f);
    Frames(60 * 16);
    Shot("credits-earlier-versions-" + language_);

    ASSERT_EQ(Play("key escape\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return !Shown<CreditsDialog>() && Shown<OptionsDialog>(); }, 300))
        << "back does not restore the options";
}

INSTANTIATE_TEST_SUITE_P(Languages, Credits, ::testing::Values("en", "zh"));

}  // namespace

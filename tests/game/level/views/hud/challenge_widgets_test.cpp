// The challenge HUD's small labels: the time left in its largest whole unit, the caption and colours of running and
// scheduled content, and the rank's tier and score.
#include <gtest/gtest.h>

#include <chrono>

#include "game/level/views/hud/challenge_widgets.h"
#include "game/localization/lang.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {
namespace {

using namespace std::chrono_literals;
using kestrel::util::TimeSpan;

// Builds each widget by hand in a bare scene, drives it through its setters and reads the result
// off its text components. The constructor loads that scene and chooses English before a test
// creates anything, because the captions and units are compared as English words. MakeTimeLeft
// wires a timer view with its two labels and test colours. The rank test assembles its own small
// hierarchy in the same scene.
class ChallengeWidgetsTest : public ::testing::Test {
  protected:
    ChallengeWidgetsTest() {
        engine.Scenes().Register("test", [](plat::Scene&) {});
        engine.Scenes().LoadScene("test");
        engine.Frame();
        lang->SetLanguage("en");
    }
    plat::Ref<TimeLeft> MakeTimeLeft() {
        auto object = plat::GameObject::CreateUi("TimeLeft");
        auto view = object->AddComponent<TimeLeft>();
        // The view gets no context here, so it is told not to require one.
        view->SetRequiresContext(false);
        view->changesIn =
            plat::GameObject::CreateUi("ChangesIn", &object->Transform())->AddComponent<plat::Text>().Get();
        view->time = plat::GameObject::CreateUi("Time", &object->Transform())->AddComponent<plat::Text>().Get();
        // The active colours all differ from one another and from the scheduled ones, so a label
        // that took the shadow's colour for the outline, or the wrong state's set, fails its
        // comparison.
        view->activeTimeColor.color = {1, 0, 0, 1};
        view->activeTimeColor.shadow.color = {0, 1, 0, 1};
        view->activeTimeColor.outline.color = {0, 0, 1, 1};
        view->scheduledTimeColor.color = {0.5f, 0.5f, 0.5f, 1};
        view->activeChangesInColor.color = {1, 1, 0, 1};
        view->scheduledChangesInColor.color = {0, 1, 1, 1};
        return view;
    }

    // The clock stands still at 0, so nothing here depends on how long the test really takes.
    plat::Engine engine{plat::EngineOptions{.realClock = [] { return 0.0; }}};
    plat::Ref<Lang> lang = plat::New<Lang>();
};

TEST_F(ChallengeWidgetsTest, TimeLeftShowsItsLargestWholeUnit) {
    auto view = MakeTimeLeft();
    struct Case {
        TimeSpan left;
        const char* shown;
    };
    // The largest unit that fits is shown and the rest is dropped, not rounded: 23h 59min reads 23
    // hours. The singular belongs to exactly 24h; one second more keeps the number 1 with the
    // plural word. Time already past counts as 0 seconds.
    const Case cases[] = {
        {std::chrono::duration_cast<TimeSpan>(24h), "1 day"},
        {std::chrono::duration_cast<TimeSpan>(24h + 1s), "1 days"},
        {std::chrono::duration_cast<TimeSpan>(72h + 5h), "3 days"},
        {std::chrono::duration_cast<TimeSpan>(23h + 59min), "23 hours"},
        {std::chrono::duration_cast<TimeSpan>(59min + 59s), "59 minutes"},
        {std::chrono::duration_cast<TimeSpan>(59s), "59 seconds"},
        {std::chrono::duration_cast<TimeSpan>(-3s), "0 seconds"},
    };
    for (const Case& c : cases) {
        view->UpdateTime(*lang, c.left);
        EXPECT_EQ(view->Time()->Content(), c.shown) << c.left.count();
    }

    // A paused view ignores updates: the five minutes never show, and the text stays as the
    // table's last case, -3s, left it. Another last case would change the expectation below.
    view->SetPaused(true);
    view->UpdateTime(*lang, std::chrono::duration_cast<TimeSpan>(5min));
    EXPECT_EQ(view->Time()->Content(), "0 seconds");
}

TEST_F(ChallengeWidgetsTest, TimerStateSetsCaptionAndColoursAndKeepsTheTime) {
    auto view = MakeTimeLeft();
    // The time is set before the state, so the check for "2 hours" shows that SetTimerActive
    // changes caption and colours without touching the time.
    view->UpdateTime(*lang, std::chrono::duration_cast<TimeSpan>(2h));

    view->SetTimerActive(*lang, true);
    EXPECT_EQ(view->ChangesIn()->Content(), "Ends in");
    EXPECT_EQ(view->Time()->Content(), "2 hours");
    EXPECT_EQ(view->Time()->Colour(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(view->Time()->ShadowColour(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(view->Time()->OutlineColour(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(view->ChangesIn()->Colour(), glm::vec4(1, 1, 0, 1));

    // The same view changes state, so the scheduled colours must replace the active ones already
    // applied.
    view->SetTimerActive(*lang, false);
    EXPECT_EQ(view->ChangesIn()->Content(), "Starts in");
    EXPECT_EQ(view->Time()->Colour(), glm::vec4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(view->ChangesIn()->Colour(), glm::vec4(0, 1, 1, 1));
}

TEST_F(ChallengeWidgetsTest, RankShowsItsTierOnlyWithATextAndReadsItsScoreBack) {
    auto object = plat::GameObject::CreateUi("Rank");
    auto rank = object->AddComponent<RankView>();
    rank->SetRequiresContext(false);
    auto container = plat::GameObject::CreateUi("Tier", &object->Transform());
    rank->tierContainer = dynamic_cast<plat::RectTransform*>(&container->Transform());
    // The label sits inside the container, so switching the container off hides the text with it.
    rank->tier = plat::GameObject::CreateUi("Label", &container->Transform())->AddComponent<plat::Text>().Get();
    rank->score = plat::GameObject::CreateUi("Score", &object->Transform())->AddComponent<plat::Text>().Get();

    rank->SetTier("Gold");
    EXPECT_TRUE(container->ActiveSelf());
    EXPECT_EQ(rank->Tier(), "Gold");
    // An empty tier switches the whole container off, and the next text must switch it on again.
    rank->SetTier("");
    EXPECT_FALSE(container->ActiveSelf());
    rank->SetTier("Silver");
    EXPECT_TRUE(container->ActiveSelf());

    // Zero, a number of four digits and a negative one must each come back unchanged.
    for (int score : {0, 1234, -7}) {
        rank->SetScore(score);
        EXPECT_EQ(rank->Score(), score);
    }
}

}  // namespace
}  // namespace Harrowdel

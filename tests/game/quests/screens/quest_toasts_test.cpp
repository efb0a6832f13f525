// The quest toasts: which quests that moved get a toast and with what bar, and a toast's bar counting from the old
// to the new value; the row's bar text and its pulse.
#include <gtest/gtest.h>

#include "../stub_quest_service.h"
#include "game/quests/screens/quest_row.h"
#include "game/quests/screens/quest_toasts.h"
#include "platform/scene/engine.h"
#include "platform/tween/tween_driver.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel::testing {
namespace {

// Checks which changes ChooseQuestToasts turns into toasts, then how ToasterView and
// QuestComponent show progress. The choices run over a StubQuestService that stores the values
// after the change; the delta says how far back the earlier values lie. The view tests run on a
// hand-moved clock, so a tween's length in seconds is a known number of frames. The views are
// built in code on inactive objects, with their need for a context turned off before they become
// active.
class QuestToastsTest : public ::testing::Test {
  protected:
    QuestToastsTest() {
        plat::TweenDriver::Install(engine);
        engine.Scenes().Register("test", [](plat::Scene&) {});
        engine.Scenes().LoadScene("test");
        Frames(1);
        // The stub's Add writes through this pointer unchecked, so it has to be set before a test
        // adds a quest.
        quests->player = std::make_shared<Player>();
    }
    // The clock moves before the frame runs, so each frame sees its new time; 60 frames make one
    // second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            now += 1.0 / 60.0;
            engine.Frame();
        }
    }
    // The toasts picked for the delta over the stub's quests.
    std::vector<Toast> Choose(const QuestProgressMap& delta) {
        return ChooseQuestToasts(*quests, *quests->player, delta);
    }
    // The targets go both into the quest's reward groups and into the stub's steps, because the
    // stub answers from either; the two must agree. The key doubles as the title.
    StubQuest Steps(const char* key, std::vector<int> steps) {
        auto quest = plat::New<PlayerLevelQuest>();
        for (int target : steps) {
            QuestRewardGroup group;
            group.count = target;
            quest->rewardGroups.push_back(group);
        }
        return {quest, key, key, "", steps};
    }

    // Declared before the engine, whose clock reads it through the captured this; it is thus
    // initialised first and destroyed last.
    double now = 0.0;
    plat::Engine engine{plat::EngineOptions{.realClock = [this] { return now; }}};
    plat::Ref<StubQuestService> quests = plat::New<StubQuestService>();
};

TEST_F(QuestToastsTest, ADailyQuestThatMovedToastsItsOldAndNewCount) {
    // Stored 2 with a delta of 1 means the count was 1 before, hence the bar from 1 to 2 of 5.
    quests->Add({DailyQuestOf(true, 5, {}), "ft/0", "Fortune Seeker", "Have your fortune told.", {5}}, 2);
    std::vector<Toast> toasts = Choose({{"ft/0", 1}});
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].title, "Fortune Seeker");
    EXPECT_EQ(toasts[0].description, "Have your fortune told.");
    EXPECT_EQ(toasts[0].start, 1);
    EXPECT_EQ(toasts[0].end, 2);
    EXPECT_EQ(toasts[0].max, 5);
    // The stored progress is as it was after the questions about before.
    EXPECT_EQ(quests->player->quests.Progress["ft/0"], 2);
}

TEST_F(QuestToastsTest, AStepQuestToastsOnlyWhenItCrossesAQuarterOrBecomesClaimable) {
    // The quarters of 20 lie at 5, 10 and 15. 8 to 12 passes 10, 11 to 14 stays between 10 and 15,
    // 18 to 20 reaches the target, 0 to 4 stops short of 5, and 4 to 5 shows that landing on a
    // quarter is enough.
    struct Case {
        int before, after;  // out of a step of 20
        bool toasted;
    } cases[] = {{8, 12, true}, {11, 14, false}, {18, 20, true}, {0, 4, false}, {4, 5, true}};
    for (const Case& c : cases) {
        // The stub's lookup by key returns the first match, so the quest of the previous case must
        // go before another "pl" is added.
        quests->quests.clear();
        quests->Add(Steps("pl", {20, 40}), c.after);
        EXPECT_EQ(Choose({{"pl", c.after - c.before}}).size(), c.toasted ? 1u : 0u)
            << c.before << " to " << c.after << " of 20";
    }
}

TEST_F(QuestToastsTest, NoToastForAQuestClaimableBeforeWithoutABarOrNotMoved) {
    // 7 less the delta of 2 is 5, already the target, so the quest was claimable before it moved.
    quests->Add({DailyQuestOf(true, 5, {}), "ft/0", "Ready before", "", {5}}, 7);
    // It moves from 2 to 3 of 5 and differs from a quest that would toast in having its bar
    // switched off.
    auto hidden = DailyQuestOf(false, 5, {});
    hidden->progressBar = false;
    quests->Add({hidden, "cl/0", "No bar", "", {5}}, 3);
    quests->Add(Steps("pl", {20}), 12);
    // A key that the record no longer holds is passed over too.
    EXPECT_TRUE(Choose({{"ft/0", 2}, {"cl/0", 1}, {"pl", 0}, {"gone/0", 3}}).empty());
}

TEST_F(QuestToastsTest, TheBarCountsFromTheOldValueToTheNewAndHalvesGoToEven) {
    // Rounding halves upward would give "3/5" here, while 3.5 goes to 4 either way; the two lines
    // together pin the rule.
    EXPECT_EQ(ToasterView::ProgressText(2.5f, 5), "2/5");
    EXPECT_EQ(ToasterView::ProgressText(3.5f, 5), "4/5");
    EXPECT_EQ(ToasterView::ProgressText(1.49f, 5), "1/5");

    auto object = plat::GameObject::CreateUi("Toast");
    object->SetActive(false);
    auto view = object->AddComponent<ToasterView>();
    view->SetRequiresContext(false);
    view->progressText = plat::GameObject::CreateUi("Text", &object->Transform())->AddComponent<plat::Text>();
    view->progressBar = plat::GameObject::CreateUi("Bar", &object->Transform())->AddComponent<plat::Image>();
    view->show = kestrel::util::Tween(kestrel::util::EaseType::linear, 0.2f);
    view->hide = kestrel::util::Tween(kestrel::util::EaseType::linear, 0.2f);
    view->fillTween = kestrel::util::Tween(kestrel::util::EaseType::linear, 0.5f);
    // Delay and fill add up to one second, the first 60 frames below; the next 60 leave ample time
    // for the 0.2 second hide.
    view->fillTween.delay = 0.5f;
    auto shown = view->ShowProgress("Fortune Seeker", "", 1, 2, 5);
    // Checked before any frame has run: the old value must be in place at once, or the banner
    // would open with stale text.
    EXPECT_EQ(view->progressText->Content(), "1/5");
    EXPECT_FLOAT_EQ(view->progressBar->FillAmount(), 0.2f);
    Frames(60);
    EXPECT_EQ(view->progressText->Content(), "2/5");
    EXPECT_FLOAT_EQ(view->progressBar->FillAmount(), 0.4f);
    Frames(60);
    EXPECT_TRUE(shown->IsResolved());
    EXPECT_FALSE(object->ActiveSelf());

    // A cancel hides the banner at once.
    auto cancelled = view->ShowProgress("Fortune Seeker", "", 1, 2, 5);
    // Failing the returned promise from outside is how a caller cancels. No frame runs before the
    // check, so the hide tween cannot be what deactivates the object.
    cancelled->ReportFail(plat::Error(std::runtime_error("cancelled")));
    EXPECT_FALSE(object->ActiveSelf());
}

TEST(QuestRowTest, TheBarTextStopsAtTheTargetAndOnePulseRunsAtATime) {
    double now = 0.0;
    // The clock captures the local by reference, so now must be declared before the engine and
    // outlive it.
    plat::Engine engine{plat::EngineOptions{.realClock = [&now] { return now; }}};
    plat::TweenDriver::Install(engine);
    engine.Scenes().Register("test", [](plat::Scene&) {});
    engine.Scenes().LoadScene("test");
    engine.Frame();
    auto object = plat::GameObject::CreateUi("Row");
    object->SetActive(false);
    auto row = object->AddComponent<QuestComponent>();
    // Has to come before the activation on the next line.
    row->SetRequiresContext(false);
    object->SetActive(true);
    row->progress = plat::GameObject::CreateUi("Bar", &object->Transform())->AddComponent<plat::Image>();
    row->progressText = plat::GameObject::CreateUi("Text", &object->Transform())->AddComponent<plat::Text>();
    row->claimButton = plat::GameObject::CreateUi("Claim", &object->Transform())->AddComponent<plat::Button>();
    // The progress passes the target, 7 of 5, and the text is held at 5; the fill is passed in
    // separately.
    row->SetProgress(7, 5, 1.0f);
    EXPECT_EQ(row->progressText->Content(), "5/5");
    EXPECT_FLOAT_EQ(row->progress->FillAmount(), 1.0f);

    // Cancelling with no pulse running has to be harmless.
    row->CancelClaimButtonPulse();
    EXPECT_FALSE(row->Pulsing());
    kestrel::util::Tween pulse(kestrel::util::EaseType::easeInOutQuad, 0.5f);
    row->PulsateClaimButton(pulse, 1.1f);
    EXPECT_TRUE(row->Pulsing());
    // Tweens on the button's transform and on its game object are added up, so the count holds
    // whichever of the two the row animates.
    EXPECT_EQ(plat::Tweens().TweensOf(&row->claimButton->Transform()).size() +
                  plat::Tweens().TweensOf(&row->claimButton->GameObject()).size(),
              1u);
    // Asked again while the first pulse runs; a second tween left beside it would make the sum 2.
    row->PulsateClaimButton(pulse, 1.1f);
    EXPECT_EQ(plat::Tweens().TweensOf(&row->claimButton->Transform()).size() +
                  plat::Tweens().TweensOf(&row->claimButton->GameObject()).size(),
              1u);
    row->CancelClaimButtonPulse();
    EXPECT_FALSE(row->Pulsing());
}

}  // namespace
}  // namespace Harrowdel::testing

// The tab strip: a lifted tab and the time of a lift or drop from where a tab stands, notification marks, and clicks
// that an owner ignores or holds back.
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "game/dialogs/dialog_tab_buttons.h"
#include "platform/scene/rect_transform.h"

namespace Harrowdel::testing {
namespace {

// Being a plat::Object, it can own the listeners that write into it as well as hold what they
// record.
struct Clicks : plat::Object {
    std::vector<int> tabs;
};

class DialogTabButtonsTest : public DialogFixture {
  protected:
    DialogTabButtonsTest() {
        auto root = plat::GameObject::CreateUi("Tabs", nullptr);
        // The strip stays inactive until its three entries are in the list, so it is not switched
        // on with an empty one. The fixture does not set buttonRt, which Y() reads; that is left
        // to the strip, so Y() is for use after activation.
        root->SetActive(false);
        strip = root->AddComponent<DialogTabButtons>();
        strip->SetRequiresContext(false);
        for (int i = 0; i < 3; ++i) {
            auto button = plat::GameObject::CreateUi("Tab", &root->Transform());
            DialogTab tab;
            tab.button = button->AddComponent<plat::Button>();
            tab.icon = plat::GameObject::CreateUi("Icon", &button->Transform());
            auto mark = plat::GameObject::CreateUi("Mark", &button->Transform());
            tab.notification = mark->GetComponent<plat::RectTransform>();
            strip->entries.list.push_back(tab);
        }
        root->SetActive(true);
        strip->TabClicked().AddListener(clicks.Get(), [this](int tab) { clicks->tabs.push_back(tab); });
    }
    float Y(int tab) { return strip->entries[tab].buttonRt->AnchoredPosition().y; }
    bool Marked(int tab) { return strip->entries[tab].notification->GameObject().ActiveSelf(); }

    plat::Ref<DialogTabButtons> strip;
    plat::Ref<Clicks> clicks = plat::New<Clicks>();
};

TEST_F(DialogTabButtonsTest, SelectLiftsOneTabAndATweenTakesTheTimeStillToGo) {
    strip->Select(1, true);
    Frames(1);
    EXPECT_EQ(Y(1), DialogTabButtons::POS);
    EXPECT_EQ(strip->entries[1].icon->Transform().LocalScale(), glm::vec3(DialogTabButtons::SCALE));
    EXPECT_EQ(Y(0), 0.0f);
    strip->Select(1, true);  // the lifted tab stays lifted
    Frames(1);
    EXPECT_EQ(Y(1), DialogTabButtons::POS);
    // Positions are negative when lifted. At -20, half way, a lift and a drop both have 0.1 left;
    // from 0 a lift takes the full DURATION, and the immediate form takes no time wherever the tab
    // stands.
    EXPECT_FLOAT_EQ(DialogTabButtons::DropTime(-20.0f, false), 0.1f);  // half way up: half the time down
    EXPECT_FLOAT_EQ(DialogTabButtons::LiftTime(-20.0f, false), 0.1f);
    EXPECT_FLOAT_EQ(DialogTabButtons::LiftTime(0.0f, false), DialogTabButtons::DURATION);
    EXPECT_EQ(DialogTabButtons::DropTime(-40.0f, true), 0.0f);
    strip->Select(2, false);
    // Long enough for both tweens to end: tab 1 back down and tab 2 up.
    Frames(15);
    EXPECT_EQ(Y(1), 0.0f);
    EXPECT_EQ(Y(2), DialogTabButtons::POS);
}

TEST_F(DialogTabButtonsTest, MarksStartHiddenShowOnceAndClearTogether) {
    EXPECT_FALSE(Marked(0));
    strip->AddNotification(0);
    strip->AddNotification(2);
    // Marks are not counted: the second add changes nothing, and one clearing hides the mark.
    strip->AddNotification(2);
    EXPECT_TRUE(Marked(0) && Marked(2) && !Marked(1));
    strip->RemoveNotification(0);
    EXPECT_FALSE(Marked(0));
    strip->ClearNotifications();
    EXPECT_FALSE(Marked(2));
}

TEST_F(DialogTabButtonsTest, ClicksRunTheTabsListenersFirstAndAHeldClickLandsWhenItsPromiseResolves) {
    std::vector<std::string> order;
    auto hold = plat::MakePromise<>();
    strip->AddClickListener(1, plat::Callback<>(clicks.Get(), [&] {
                                order.push_back("listener");
                                // Asked for from inside the click's own listener, the delay holds
                                // back that click alone. TabClicked for tab 1 waits for the
                                // promise, while the click on tab 0 goes through and is recorded
                                // first.
                                strip->DelayClickHandling(hold);
                            }));
    strip->TabClicked().AddListener(clicks.Get(), [&](int) { order.push_back("clicked"); });
    strip->Event_TabClicked(1);
    EXPECT_TRUE(clicks->tabs.empty());
    strip->Event_TabClicked(0);  // the next click is handled on its own
    EXPECT_EQ(clicks->tabs, std::vector<int>{0});
    hold->Resolve();
    EXPECT_EQ(clicks->tabs, (std::vector<int>{0, 1}));
    // The first "clicked" belongs to tab 0, the second to the held tab 1. The listener ran once,
    // at the click, and not again on resolving.
    EXPECT_EQ(order, (std::vector<std::string>{"listener", "clicked", "clicked"}));

    strip->SetInteractable(false);
    strip->Event_TabClicked(2);
    EXPECT_EQ(clicks->tabs.size(), 2u);
    strip->SetInteractable(true);
    // Set outside a click, a pending promise drops clicks instead of queueing them: the count
    // stays at 2, and after an empty promise lifts the hold one new click makes it 3, not 4.
    strip->DelayClickHandling(plat::MakePromise<>());  // held by the owner: every click is ignored
    strip->Event_TabClicked(2);
    EXPECT_EQ(clicks->tabs.size(), 2u);
    strip->DelayClickHandling({});
    strip->Event_TabClicked(2);
    EXPECT_EQ(clicks->tabs.size(), 3u);
}

}  // namespace
}  // namespace Harrowdel::testing

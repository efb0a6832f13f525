/*
 * Checks a scroll view that snaps to items, and the small components added beside it. The fixture
 * builds a list, and a test sets the scroll position and calls the drag handlers directly, as if a
 * finger had let go. The view then picks a target, glides to it over the following frames and
 * reports each change of state to a listener, which stores it in events. The limiter, velocity and
 * return-to-start components act on the same view's position and speed.
 */
#include "framework/engine/scroll_widgets.h"

#include "engine_fixture.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_driver.h"

namespace Harrowdel {
namespace {

// A horizontal list of 100-unit items in a 300-unit viewport, each item a snap target.
class ScrollWidgetsTest : public kestrel::engine::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        plat::TweenDriver::Install(*engine);
        LoadEmptyScene();
    }

    // The content is 100 units per item, so six items give 600 in a 300 viewport and leave 300 to
    // scroll, while one item leaves nothing. Call it once per test, as targets is only appended
    // to.
    void MakeList(int items) {
        auto root = plat::GameObject::CreateUi("List");
        Rect(*root).SetSizeDelta({300, 100});
        view = root->AddComponent<ScrollRect2>();
        view->SetAxes(true, false);
        view->snapTime = 0.4f;
        view->maxSnapTime = 0.25f;
        view->targetInViewport = 0.5f;
        view->velocitySensitivity = 0.0f;
        auto content = plat::GameObject::CreateUi("Content", &root->Transform());
        auto& rect = Rect(*content);
        // Anchored to the left edge and stretched vertically, so the zero height in the size means
        // the full height of the viewport.
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 1});
        rect.SetPivot({0, 0.5f});
        rect.SetSizeDelta({100.0f * float(items), 0});
        view->SetContent(&rect);
        for (int i = 0; i < items; ++i) {
            auto item = plat::GameObject::CreateUi("Item", &content->Transform());
            auto& itemRect = Rect(*item);
            itemRect.SetAnchorMin({0, 0.5f});
            itemRect.SetAnchorMax({0, 0.5f});
            itemRect.SetSizeDelta({100, 100});
            // Centres lie at 50, 150, 250 and so on from the content's left edge, so the items
            // touch without overlapping.
            itemRect.SetAnchoredPosition({50.0f + 100.0f * float(i), 0});
            item->AddComponent<ScrollRect2SnapTarget>();
            targets.push_back(item);
        }
        view->onSnapStateChanged.AddListener(view.Get(),
                                             [this](const SnapStateEventData& data) { events.push_back(data); });
        // Comes last, once the content and all its targets are in place.
        view->SyncFromContent();
    }

    static plat::RectTransform& Rect(plat::GameObject& object) {
        return dynamic_cast<plat::RectTransform&>(object.Transform());
    }
    void EndDrag() {
        plat::PointerEventData event;
        view->OnEndDrag(event);
    }

    plat::Ref<ScrollRect2> view;
    std::vector<plat::Ref<plat::GameObject>> targets;
    std::vector<SnapStateEventData> events;
};

TEST_F(ScrollWidgetsTest, ASingleTargetLeavesNoGapToMeasureAndSnapsInTheLongestTime) {
    MakeList(1);
    view->SetHorizontalNormalizedPosition(0.5f);
    EndDrag();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].state, ScrollRect2::SnapState::Start);
    // With one target there is no spacing to work a time out from, so the upper limit is used.
    EXPECT_EQ(events[0].time, view->maxSnapTime);
    EXPECT_TRUE(view->Snapping());
}

TEST_F(ScrollWidgetsTest, ASnapGlidesToTheNearestTargetAndReportsStartThenEnd) {
    MakeList(6);
    // 0.45 of the 300 scrollable units is 135, which puts the viewport's middle at 285 in the
    // content. Item 2 at 250 is nearer than item 3 at 350.
    view->SetHorizontalNormalizedPosition(0.45f);
    EndDrag();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].state, ScrollRect2::SnapState::Start);
    ASSERT_NE(events[0].target, nullptr);
    plat::Ref<plat::RectTransform> target = events[0].target;
    EXPECT_GT(events[0].time, 0.0f);
    EXPECT_LE(events[0].time, view->maxSnapTime);
    // Longer than maxSnapTime, so the glide must have ended.
    Seconds(0.5f);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].state, ScrollRect2::SnapState::End);
    EXPECT_EQ(events[1].target, target);
    // The target's centre now stands in the middle of the viewport.
    glm::vec3 centre = target->Position();
    EXPECT_NEAR(centre.x, view->Viewport().Position().x, 0.5f);
}

TEST_F(ScrollWidgetsTest, ADragDuringASnapCancelsItAndAPullPastAnEndReportsTheEdgeTarget) {
    MakeList(6);
    view->SetHorizontalNormalizedPosition(0.45f);
    EndDrag();
    plat::PointerEventData event;
    // A new drag stops the glide at once, and the Cancel event carries no target.
    view->OnBeginDrag(event);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].state, ScrollRect2::SnapState::Cancel);
    EXPECT_EQ(events[1].target, nullptr);
    EXPECT_FALSE(view->Snapping());

    events.clear();
    // Beyond the end at 1.0 there is nothing to glide to: a single End event arrives with the last
    // item and time 0, without a Start before it.
    view->SetHorizontalNormalizedPosition(1.2f);
    EndDrag();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].state, ScrollRect2::SnapState::End);
    EXPECT_EQ(events[0].target.Peek(), &Rect(*targets.back()));
    EXPECT_EQ(events[0].time, 0.0f);
    EXPECT_FALSE(view->Snapping());

    events.clear();
    // Jumps within the call, reporting only End. Item 2 can be centred because that needs an
    // offset of 250 - 150 = 100, inside the 0 to 300 range; item 0 would need -100.
    view->SnapTo(targets[2]->Transform());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].state, ScrollRect2::SnapState::End);
    EXPECT_NEAR(targets[2]->Transform().Position().x, view->Viewport().Position().x, 0.5f);
}

TEST_F(ScrollWidgetsTest, LimiterVelocityAndReturnToStart) {
    MakeList(6);
    auto limiter = view->GameObject().AddComponent<ScrollRectLimiter>();
    limiter->leftLimit = 0.2f;
    limiter->rightLimit = 0.8f;
    // Called directly with a position: 0.9 exceeds the right limit, so the view is set to 0.8.
    limiter->Limit({0.9f, 0.5f});
    EXPECT_NEAR(view->HorizontalNormalizedPosition(), 0.8f, 1e-4f);

    auto velocity = view->GameObject().AddComponent<SnapScrollVelocity>();
    view->SetVelocity({1.5f, -30.0f});
    // One frame is enough for the slow horizontal speed of 1.5 to be cut to zero.
    Frame();
    EXPECT_EQ(view->Velocity().x, 0.0f);

    view->GameObject().SetActive(false);
    // Added while the object is inactive, so its first activation comes with the SetActive below.
    // The left limit is opened to 0 before that, as 0.2 would keep the view from reaching the
    // start.
    auto toStart = view->GameObject().AddComponent<ScrollToStart>();
    limiter->leftLimit = 0.0f;
    view->GameObject().SetActive(true);
    EXPECT_NEAR(view->HorizontalNormalizedPosition(), 0.0f, 1e-4f);
    // Until a drag begins, the view is pulled back to the start on the next frame.
    view->SetHorizontalNormalizedPosition(0.6f);
    Frame();
    EXPECT_NEAR(view->HorizontalNormalizedPosition(), 0.0f, 1e-4f);
    plat::PointerEventData event;
    // The first drag ends the hold, so the same 0.6 now survives a frame.
    toStart->OnBeginDrag(event);
    view->SetHorizontalNormalizedPosition(0.6f);
    Frame();
    EXPECT_NEAR(view->HorizontalNormalizedPosition(), 0.6f, 1e-4f);
}

}  // namespace
}  // namespace Harrowdel

/*
 * Checks that queued messages are shown one by one and fade by elapsed time. The view takes a
 * message from the queue, turns its canvas on, and turns it off again when nothing is left. The
 * scene test steps through frames, while the fade curve is checked by itself through a static
 * function.
 */
#include "framework/engine/toast_view.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {
namespace {

class ToastViewTest : public kestrel::engine::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        root = plat::GameObject::CreateUi("Toast");
        // Inactive while it is put together, so the view first wakes with its canvas, group, label
        // and queue all set.
        root->SetActive(false);
        // The canvas sits on a child, so it can be switched off while the view on the root goes on
        // watching the queue.
        auto canvasObject = plat::GameObject::CreateUi("Canvas", &root->Transform());
        auto box = plat::GameObject::CreateUi("Box", &canvasObject->Transform());
        view = root->AddComponent<ToastView>();
        view->canvas = canvasObject->AddComponent<plat::Canvas>();
        view->group = box->AddComponent<plat::CanvasGroup>();
        view->label = plat::GameObject::CreateUi("Text", &box->Transform())->AddComponent<plat::Text>();
        view->SetQueue(&queue);
        root->SetActive(true);
    }
    void TearDown() override {
        view.Reset();
        root.Reset();
        EngineFixture::TearDown();
    }
    bool CanvasOn() const { return view->canvas->GameObject().ActiveInHierarchy(); }
    float Alpha() const { return view->group->Alpha(); }

    plat::ToastQueue queue;
    plat::Ref<plat::GameObject> root;
    plat::Ref<ToastView> view;
};

TEST_F(ToastViewTest, QueuedToastsShowOneAtATimeAndGoOverAPausedGame) {
    Frame();
    EXPECT_FALSE(CanvasOn());
    queue.Show("Copied", plat::kToastShort);
    queue.Show("Copied again", plat::kToastLong);
    engine->Time().SetTimeScale(0.0f);
    Frame();
    EXPECT_TRUE(CanvasOn());
    EXPECT_EQ(view->label->Content(), "Copied");
    // The message on show has already left the queue, so only the waiting one is counted.
    EXPECT_EQ(queue.Count(), 1u);  // the second waits for the first to go
    EXPECT_FALSE(view->group->BlocksRaycasts());
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    Seconds(1.1f);
    // The short toast has gone after its two seconds although game time stands still; the long one follows.
    EXPECT_EQ(view->Current(), "Copied again");
    Seconds(3.6f);
    EXPECT_FALSE(view->IsShowing());
    EXPECT_FALSE(CanvasOn());
    EXPECT_EQ(Alpha(), 0.0f);
}

TEST(ToastViewAlpha, FadesInHoldsAndFadesOut) {
    // With a fade of 0.25, 0.125 after the start or before the end gives 0.5. A toast of 0.2 has
    // its fades cut to half its length, 0.1, so 0.05 gives 0.5 as well.
    struct Case {
        float elapsed, seconds, fade, alpha;
    } cases[] = {
        {0.0f, 2.0f, 0.25f, 0.0f},
        {0.125f, 2.0f, 0.25f, 0.5f},
        {1.0f, 2.0f, 0.25f, 1.0f},
        {1.875f, 2.0f, 0.25f, 0.5f},
        {2.0f, 2.0f, 0.25f, 0.0f},
        // Shorter than two fades: it peaks halfway instead of never reaching full.
        {0.1f, 0.2f, 0.25f, 1.0f},
        {0.05f, 0.2f, 0.25f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ToastView::AlphaAt(c.elapsed, c.seconds, c.fade), c.alpha, 1e-4f)
            << c.elapsed << " of " << c.seconds;
}

}  // namespace
}  // namespace Harrowdel

/*
 * Drives the overlay through a hand-built object tree and reads back what a player would see: the
 * message, the active parts and the button's label key. Show and Hide edit a queue of requests,
 * told apart by requester, whose front entry is displayed; button requests stand before plain
 * ones. While anything is queued the time scale is 0, and it returns to 1 when the queue empties.
 * Key presses reach the overlay only through InputFrame, which advances the input and then the
 * engine.
 */
#include "framework/engine/loading_overlay.h"

#include <gmock/gmock.h>

#include "engine_fixture.h"
#include "framework/engine/engine_services.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_driver.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {
namespace {

// Keeps the key in an open field so a test can read the label directly. The initial "Ok" is the
// key that must return when a request brings none of its own.
class KeyLabel : public plat::Component, public ILabelLocalizer {
  public:
    std::string Key() const override { return key; }
    void SetKey(std::string k) override { key = std::move(k); }
    std::string key = "Ok";
};

// Another reader of the back key, as the game's dialogs and its pause button read it, in its own frame step.
class BackReader : public plat::Component {
  public:
    // Must be set before the first frame, because Update uses it without a check.
    plat::Ref<kestrel::engine::EngineInput> keys;
    int downs = 0, ups = 0;

  protected:
    void Update() override {
        // The bool adds 0 or 1, so each counter holds the number of frames in which that edge was
        // seen.
        downs += keys->BackButtonDown();
        ups += keys->BackButtonUp();
    }
};

class LoadingOverlayTest : public kestrel::engine::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ui = plat::New<plat::UiSystem>(*engine, input);
        plat::TweenDriver::Install(*engine);
        root = plat::GameObject::CreateUi("LoadingOverlay");
        // Inactive while the parts are wired, so the overlay becomes active only once its canvas,
        // button and labels are set.
        root->SetActive(false);
        auto canvasObject = plat::GameObject::CreateUi("Canvas", &root->Transform());
        // The names given here are the ones Shown looks up below "Canvas/", so the two have to
        // agree.
        auto part = [&](const char* name) { return plat::GameObject::CreateUi(name, &canvasObject->Transform()); };
        overlay = root->AddComponent<LoadingOverlay>();
        overlay->canvas = canvasObject->AddComponent<plat::Canvas>();
        overlay->dimming = part("Dim")->AddComponent<plat::Image>();
        auto spin = part("Spinner");
        spin->AddComponent<LoadingSpinner>();
        // Transform() is typed as the base class, so the rect transform the overlay wants has to
        // be cast out of it.
        overlay->spinner = plat::Ref<plat::RectTransform>(dynamic_cast<plat::RectTransform*>(&spin->Transform()));
        auto buttonObject = part("Button");
        overlay->button = buttonObject->AddComponent<plat::Button>();
        label = buttonObject->AddComponent<KeyLabel>();
        overlay->buttonLabelLocalizer = label;
        overlay->messageLabel = part("Message")->AddComponent<plat::Text>();
        overlay->messageIcon = part("Icon")->AddComponent<plat::Image>();
        root->SetActive(true);
    }
    // The overlay and the UI system are released while the engine they work on still exists; the
    // base teardown comes last.
    void TearDown() override {
        overlay.Reset();
        ui.Reset();
        EngineFixture::TearDown();
    }
    std::string Message() const { return overlay->messageLabel->Content(); }
    // Looks at the whole parent chain, so a part under an inactive canvas counts as hidden. The
    // name must be one built in SetUp, as the found child is used unchecked.
    bool Shown(const char* part) const { return root->FindChild(std::string("Canvas/") + part)->ActiveInHierarchy(); }
    // Input advances before the engine step, so components updated in this frame see the keys
    // queued just before the call.
    void InputFrame() {
        input.BeginFrame();
        Frame();
    }
    plat::Ref<plat::Object> Requester() { return plat::New<plat::Object>(); }

    plat::Input input;
    plat::Ref<plat::UiSystem> ui;
    plat::Ref<plat::GameObject> root;
    plat::Ref<LoadingOverlay> overlay;
    plat::Ref<KeyLabel> label;
};

TEST_F(LoadingOverlayTest, FirstRequesterShowsUntilItHides) {
    EXPECT_FALSE(Shown("Dim"));
    auto a = Requester(), b = Requester();
    overlay->Show(a, false, "Saving", std::nullopt, {});
    overlay->Show(b, false, "Loading", std::nullopt, {});
    EXPECT_EQ(Message(), "Saving");
    EXPECT_TRUE(Shown("Spinner"));
    EXPECT_EQ(engine->Time().TimeScale(), 0.0f);
    overlay->Show(a, false, "Saving again", std::nullopt, {});  // replaces its own request, now behind b
    EXPECT_EQ(overlay->Requests().size(), 2u);
    // The queue is now [b, a], so removing b brings a's newer message to the front.
    overlay->Hide(b);
    EXPECT_EQ(Message(), "Saving again");
    overlay->Hide(a);
    EXPECT_FALSE(overlay->IsVisible());
    EXPECT_FALSE(Shown("Dim"));
    EXPECT_EQ(engine->Time().TimeScale(), 1.0f);
}

// The queue grows from [s1, s2] to [e1, s1, s2] and then [e1, e2, s1, s2]. Each press takes the
// front button request off and runs its callback, so two presses lead back to s1 and its "Wait".
TEST_F(LoadingOverlayTest, ButtonRequestsGoFirstInArrivalOrder) {
    auto s1 = Requester(), s2 = Requester(), e1 = Requester(), e2 = Requester();
    std::vector<std::string> pressed;
    overlay->Show(s1, false, "Wait", std::nullopt, {});
    overlay->Show(s2);
    overlay->Show(e1, true, "Lost connection", std::nullopt, [&] { pressed.push_back("e1"); });
    EXPECT_FALSE(Shown("Spinner"));
    EXPECT_TRUE(Shown("Button"));
    EXPECT_EQ(Message(), "Lost connection");
    EXPECT_EQ(overlay->CurrentMode(), LoadingOverlay::Mode::ButtonWithMessage);
    overlay->Show(e2, true, "Try later", "Retry", [&] { pressed.push_back("e2"); });
    EXPECT_EQ(label->key, "Retry");  // relabelled while the first error still shows
    EXPECT_EQ(Message(), "Lost connection");
    overlay->Hide(e1);  // a button request survives its requester's hide
    overlay->button->Press();
    EXPECT_EQ(Message(), "Try later");
    overlay->button->Press();
    EXPECT_THAT(pressed, testing::ElementsAre("e1", "e2"));
    EXPECT_TRUE(Shown("Spinner"));
    EXPECT_EQ(Message(), "Wait");
    // The earlier request of e1 ended with its press, so this is a new one. It names no label key,
    // and "Retry" from e2 must not linger.
    overlay->Show(e1, true, "Again", std::nullopt, {});
    EXPECT_EQ(label->key, "Ok");  // the key set on the object comes back
}

TEST_F(LoadingOverlayTest, BackKeyPressesOnlyAVisibleButton) {
    auto s = Requester(), e = Requester();
    // Down and up are given a frame each, so that both edges can be observed.
    auto press = [&] {
        input.QueueKeyDown(plat::Key::Escape);
        InputFrame();
        input.QueueKeyUp(plat::Key::Escape);
        InputFrame();
    };
    overlay->Show(s);
    // Only a spinner is showing, so the key has nothing to press and the request stays.
    press();
    EXPECT_TRUE(overlay->IsVisible());
    overlay->Show(e, true, "Error", std::nullopt, {});
    press();
    // The press removed the error alone: two requests become one, and the spinner of s is back.
    EXPECT_EQ(overlay->Requests().size(), 1u);
    EXPECT_TRUE(Shown("Spinner"));
}

// The press that works the error's button is the overlay's alone, also for readers whose turn in the frame comes
// after it hid; the key is free again from the next frame.
TEST_F(LoadingOverlayTest, BackKeyIsTheOverlaysWhileItShows) {
    auto reader = plat::GameObject::Create("Reader")->AddComponent<BackReader>();
    // Built on the same input as the UI system, so the reader and the overlay compete for the same
    // key events.
    reader->keys = plat::New<kestrel::engine::EngineInput>(&input);
    auto key = [&](bool down) {
        down ? input.QueueKeyDown(plat::Key::Escape) : input.QueueKeyUp(plat::Key::Escape);
        InputFrame();
    };
    bool pressed = false;
    overlay->Show(Requester(), true, "Error", std::nullopt, [&] { pressed = true; });
    key(true);
    key(false);
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(overlay->IsVisible());
    // Neither counter can go below zero, so a sum of 0 means that neither edge got through.
    EXPECT_EQ(reader->downs + reader->ups, 0);
    key(true);
    key(false);
    EXPECT_EQ(reader->downs, 1);
    EXPECT_EQ(reader->ups, 1);
}

TEST_F(LoadingOverlayTest, HidePromisesResolveInOrderAndSpinnerTurnsWhileTimeStops) {
    // With nothing showing there is nothing to wait for, so the promise comes back already
    // resolved.
    auto hidden = overlay->WaitUntilHidden();
    EXPECT_TRUE(hidden->IsResolved());
    overlay->Show(Requester());
    std::vector<int> order;
    overlay->WaitUntilHidden()->Then(overlay.Get(), [&] { order.push_back(1); });
    overlay->WaitUntilHidden()->Then(overlay.Get(), [&] { order.push_back(2); });
    float before = engine->Time().ScaledTime();
    Frame(15);
    EXPECT_EQ(engine->Time().ScaledTime(), before);
    float angle = root->FindChild("Canvas/Spinner")->Transform().LocalEulerAngles().z;
    // Fifteen frames at 6 degrees each make 90, which reads as 270 on the z axis; the tolerance of
    // 8 leaves room for one frame more or less.
    EXPECT_NEAR(angle, 360.0f - 90.0f, 8.0f);  // a quarter turn backwards in a quarter second
    // Without a requester, Hide still ends the request, and both promises resolve within the call,
    // in the order they were asked for.
    overlay->Hide();
    EXPECT_THAT(order, testing::ElementsAre(1, 2));
    // A hide with nothing showing must leave the time scale at 1.
    overlay->Hide();
    EXPECT_EQ(engine->Time().TimeScale(), 1.0f);
}

}  // namespace
}  // namespace Harrowdel

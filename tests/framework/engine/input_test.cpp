// The touch source followed frame by frame, and the pointer widgets driven by their events.
#include <gtest/gtest.h>

#include "framework/engine/audio_player.h"
#include "framework/engine/pointer_widgets.h"
#include "framework/engine/toucher.h"
#include "framework/engine/ui_toggler.h"
#include "platform/scene/engine.h"

namespace {

using namespace kestrel;
using engine::EngineTouch;
using engine::TouchPhase;

// A device whose touches and mouse the test sets each frame.
struct FakeInput : plat::Object, engine::IInput {
    // Turned off, this makes the touch source follow the mouse instead of the touch list.
    bool touch = true;
    std::vector<EngineTouch> touches;
    glm::vec2 mouse{0.0f};
    // Only this held state is reported. The button's down and up queries are always false, so the
    // source has to work out the begin and end of a press from changes in it.
    bool held = false;
    bool MultiTouchEnabled() const override { return true; }
    void SetMultiTouchEnabled(bool) override {}
    bool TouchSupported() const override { return touch; }
    int TouchCount() const override { return static_cast<int>(touches.size()); }
    std::vector<EngineTouch> Touches() const override { return touches; }
    glm::vec3 MousePosition() const override { return {mouse, 0.0f}; }
    bool GetMouseButton(int) const override { return held; }
    bool GetMouseButtonDown(int) const override { return false; }
    bool GetMouseButtonUp(int) const override { return false; }
    bool GetKey(plat::Key) const override { return false; }
    glm::vec3 Acceleration() const override { return glm::vec3(0.0f); }
    void GetAccelerationEvents(std::optional<std::vector<engine::AccelerationEvent>>&) const override {}
    bool BackButton() const override { return false; }
    bool BackButtonUp() const override { return false; }
    bool BackButtonDown() const override { return false; }
};

// Records what it is handed, one letter a phase.
struct Consumer : touch::IOnTouchBegin, touch::IOnTouchMove, touch::IOnTouchEnd {
    std::string seen;
    // Starts at -1, which no path length can be, so a test can tell an end that never came from a
    // drag of 0.
    float lastDrag = -1.0f;
    int lastFinger = -1;
    void OnTouchBegin(touch::TouchInput input) override {
        seen += 'b';
        lastFinger = input.fingerId;
    }
    // Any phase other than Moved is written as s, so a finger resting on the screen still leaves a
    // mark each frame.
    void OnTouchMove(touch::TouchInput input) override { seen += input.phase == TouchPhase::Moved ? 'm' : 's'; }
    void OnTouchEnd(touch::TouchInput input, float drag) override {
        seen += 'e';
        lastDrag = drag;
    }
};

class InputTest : public testing::Test {
  protected:
    void SetUp() override {
        // The engine reads the fixture's clock, so time passes only when a test adds to it.
        engine = std::make_unique<plat::Engine>(plat::EngineOptions{[this] { return now; }});
        input = plat::New<FakeInput>();
        auto object = plat::GameObject::Create("Toucher");
        toucher = object->AddComponent<touch::Toucher>();
        // The dependency is set by hand here, as no injection binder runs in these tests.
        toucher->Input.Set(input);
    }
    void TearDown() override { engine.reset(); }
    // One frame: the source reads late, then the consumer polls as the next frame's update would.
    void Frame(std::vector<EngineTouch> touches) {
        // The order counts: the touches and the clock are set first, the engine's frame lets the
        // source read them, and only then is the consumer served.
        input->touches = std::move(touches);
        now += 0.1;
        engine->Frame();
        // One object takes all three roles, so a single string records begins, moves and ends in
        // the order they came.
        toucher->Touch(&consumer, &consumer, &consumer);
    }
    double now = 0.0;
    std::unique_ptr<plat::Engine> engine;
    plat::Ref<FakeInput> input;
    plat::Ref<touch::Toucher> toucher;
    Consumer consumer;
};

TEST_F(InputTest, FollowsTheFirstFingerOnlyAndSumsItsPath) {
    Frame({{7, {10, 10}, TouchPhase::Began}});
    // Finger 7 slips from the first place in the list to the second, so it has to be found by its
    // id. It moves 3 by 4 pixels, a path of 5.
    Frame({{8, {50, 50}, TouchPhase::Began}, {7, {13, 14}, TouchPhase::Moved}});  // now second in the list
    Frame({{8, {50, 50}, TouchPhase::Stationary}, {7, {13, 14}, TouchPhase::Stationary}});
    Frame({{8, {50, 50}, TouchPhase::Stationary}, {7, {13, 14}, TouchPhase::Ended}});
    EXPECT_EQ(consumer.seen, "bmse");
    EXPECT_EQ(consumer.lastFinger, 7);
    EXPECT_FLOAT_EQ(consumer.lastDrag, 5.0f);
    // Finger 8 is past its beginning: it is not taken up.
    Frame({{8, {60, 50}, TouchPhase::Moved}});
    EXPECT_EQ(consumer.seen, "bmse");
    // A touch first seen as cancelled is not taken up either. The same finger is accepted once it
    // begins.
    Frame({{9, {1, 1}, TouchPhase::Canceled}});
    Frame({{9, {1, 1}, TouchPhase::Began}});
    EXPECT_EQ(consumer.seen, "bmseb");
}

TEST_F(InputTest, BlockedSourceDispatchesNothingAndLetsGoOfALiftedFinger) {
    Frame({{1, {0, 0}, TouchPhase::Began}});
    // Only the variable's address is used, as the name of whoever blocks.
    int blocker = 0;
    toucher->SetBlock(&blocker);
    // The same blocker twice counts once, so the single UnBlock below is enough to free the
    // source.
    toucher->SetBlock(&blocker);
    toucher->Touch(&consumer, &consumer, &consumer);
    Frame({{1, {5, 0}, TouchPhase::Moved}});
    Frame({});  // lifted while blocked
    toucher->UnBlock(&blocker);
    EXPECT_FALSE(toucher->Block());
    Frame({});
    Frame({{2, {3, 3}, TouchPhase::Began}});
    Frame({{2, {3, 3}, TouchPhase::Ended}});
    // Finger 1 gets its begin but no end, because it was lifted during the block. The second b and
    // the e belong to finger 2.
    EXPECT_EQ(consumer.seen, "bbe");
    // The 5 pixels finger 1 moved while blocked are not carried over into finger 2's path.
    EXPECT_FLOAT_EQ(consumer.lastDrag, 0.0f);
}

TEST_F(InputTest, MouseBeginsMovesAndEndsAfterRelease) {
    input->touch = false;
    input->held = true;
    input->mouse = {5, 5};
    Frame({});
    Frame({});
    // Moves the pointer by 4 and 3 pixels, which gives the path of 5 checked at the end.
    input->mouse = {9, 8};
    Frame({});
    input->held = false;
    Frame({});
    Frame({});
    // Two frames follow the release but only one end is sent, after which the mouse is let go.
    EXPECT_EQ(consumer.seen, "bsme");
    EXPECT_FLOAT_EQ(consumer.lastDrag, 5.0f);
}

// Widgets ------------------------------------------------------------------------------------------------------------

struct Recorder : plat::Object {
    std::string calls;
    void Press(plat::GameObject&) { calls += 'p'; }
    void Release(plat::GameObject&) { calls += 'r'; }
    void Tap(plat::GameObject&) { calls += 't'; }
};

TEST_F(InputTest, ClickableSlidingOffStillTapsAndTheButtonReturnsToItsScale) {
    auto object = plat::GameObject::Create("Button");
    // A scale other than 1 shows that the button grows relative to its own size and goes back to
    // that size.
    object->Transform().SetLocalScale(glm::vec3(2.0f));
    auto button = object->AddComponent<Harrowdel::HarrowdelButton>();
    auto recorder = plat::New<Recorder>();
    button->AddListener(Harrowdel::Clickable::OnPress, recorder.Get(), &Recorder::Press);
    button->AddListener(Harrowdel::Clickable::OnRelease, recorder.Get(), &Recorder::Release);
    button->AddListener(Harrowdel::Clickable::OnTap, recorder.Get(), &Recorder::Tap);
    // The same listener added twice is called once, so each tap below leaves one t.
    button->AddListener(Harrowdel::Clickable::OnTap, recorder.Get(), &Recorder::Tap);
    plat::PointerEventData event;
    button->OnPointerDown(event);
    // The pressed button is a tenth larger: 2.0 becomes 2.2.
    EXPECT_FLOAT_EQ(object->Transform().LocalScale().x, 2.2f);
    // A second press before the release adds no p, and must not take the enlarged scale for the
    // resting one.
    button->OnPointerDown(event);
    button->OnPointerUp(event);
    EXPECT_EQ(recorder->calls, "prt");
    EXPECT_EQ(object->Transform().LocalScale(), glm::vec3(2.0f));
    button->OnPointerDown(event);
    button->OnPointerExit(event);
    button->OnPointerUp(event);
    // This round adds prrt: sliding off releases, and the later lift releases again and still
    // taps.
    EXPECT_EQ(recorder->calls, "prtprrt");
    // All takes the tap handler off every event at once. The press and release handlers are
    // separate and stay.
    button->RemoveListener(Harrowdel::Clickable::All, recorder.Get(), &Recorder::Tap);
    button->OnPointerDown(event);
    button->OnPointerUp(event);
    EXPECT_EQ(recorder->calls, "prtprrtpr");
}

TEST_F(InputTest, DoubleClickWithinThresholdRaisesOnceAndPassesEventsOn) {
    auto parent = plat::GameObject::Create("Parent");
    auto behind = parent->AddComponent<Harrowdel::PointerButton>();
    int downs = 0, doubles = 0;
    auto owner = plat::New<plat::Object>();
    behind->PointerDown().AddListener(owner.Get(), [&downs] { ++downs; });
    auto child = plat::GameObject::Create("Child");
    // The listener's object lies under the button's, so events it passes on go up to the parent.
    child->Transform().SetParent(&parent->Transform());
    auto listener = child->AddComponent<Harrowdel::DoubleClickListener>();
    listener->DoubleClicked().AddListener(owner.Get(), [&doubles] { ++doubles; });
    plat::PointerEventData event;
    listener->OnPointerDown(event);
    listener->OnPointerUp(event);
    now += 0.05;
    engine->Frame();
    listener->OnPointerDown(event);
    listener->OnPointerUp(event);
    // The second tap alone raises nothing. The double click comes with the next engine frame.
    EXPECT_EQ(doubles, 0);
    now += 0.05;
    engine->Frame();
    EXPECT_EQ(doubles, 1);
    // The parent saw both presses, so the listener does not keep the events to itself.
    EXPECT_EQ(downs, 2);
    // A gap of more than 0.3 s between taps gives nothing.
    listener->OnPointerDown(event);
    // This tap comes only 0.05 s after the last one, yet no double click follows: a tap already
    // used in a pair does not start another.
    listener->OnPointerUp(event);
    now += 0.4;
    engine->Frame();
    listener->OnPointerDown(event);
    listener->OnPointerUp(event);
    now += 0.05;
    engine->Frame();
    EXPECT_EQ(doubles, 1);
}

TEST_F(InputTest, SwipeNeedsItsDistanceAndStaysWithinItsAngle) {
    auto object = plat::GameObject::CreateUi("Strip");
    auto* rect = dynamic_cast<plat::RectTransform*>(&object->Transform());
    ASSERT_NE(rect, nullptr);
    rect->SetSizeDelta({500.0f, 100.0f});
    // The object is switched off while the fields are set, so the detector first wakes with its
    // final values and not with the defaults.
    object->SetActive(false);
    auto swipe = object->AddComponent<Harrowdel::UISwipeDetector>();
    swipe->requiredDistance = 0.2f;
    swipe->maxAngle = 45;
    swipe->maxDuration = 1.0f;
    object->SetActive(true);
    // The required distance is a share of the strip's width: 0.2 of 500 is 100.
    EXPECT_FLOAT_EQ(swipe->MinDistance(), 100.0f);
    std::vector<Harrowdel::UISwipeDetector::Direction> seen;
    auto owner = plat::New<plat::Object>();
    swipe->onSwipe.AddListener(owner.Get(), [&seen](Harrowdel::UISwipeDetector::Direction d) { seen.push_back(d); });
    auto gesture = [&](glm::vec2 from, glm::vec2 to) {
        plat::PointerEventData event;
        event.position = from;
        swipe->OnPointerDown(event);
        event.position = to;
        swipe->OnPointerUp(event);
    };
    // One unit short of the 100 needed, so this gives nothing.
    gesture({0, 0}, {99, 0});
    gesture({0, 0}, {-100, 0});
    gesture({0, 0}, {100, 100});  // exactly the largest angle
    // Long enough at about 142, but the angle is just over 45 degrees, so it is not a swipe.
    gesture({0, 0}, {100, 101});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], Harrowdel::UISwipeDetector::Direction::Left);
    EXPECT_EQ(seen[1], Harrowdel::UISwipeDetector::Direction::Right);
}

TEST_F(InputTest, TogglerFiresLongPressOnceAndReportsHover) {
    auto object = plat::GameObject::Create("Toggle");
    auto toggler = object->AddComponent<Harrowdel::UIToggler>();
    auto owner = plat::New<plat::Object>();
    int fired = 0;
    std::vector<bool> hover;
    toggler->AddLongPressListener(owner.Get(), [&fired] { ++fired; }, 0.5f);
    toggler->AddHoverListener(owner.Get(), [&hover](bool in) { hover.push_back(in); });
    plat::PointerEventData event;
    toggler->OnPointerDown(event);
    // Four steps of 0.1 s stay below the 0.5 s of the long press. Lifting then has to forget the
    // time held so far.
    for (int i = 0; i < 4; ++i) {
        now += 0.1;
        engine->Frame();
    }
    toggler->OnPointerUp(event);
    EXPECT_EQ(fired, 0);
    toggler->OnPointerDown(event);
    // The press lasts 0.8 s, well past the limit. One call shows that the long press does not
    // repeat while held.
    for (int i = 0; i < 8; ++i) {
        now += 0.1;
        engine->Frame();
    }
    EXPECT_EQ(fired, 1);
    // No pointer up was sent, so it was the long press itself that ended the press.
    EXPECT_FALSE(toggler->Down());
    toggler->OnPointerEnter(event);
    toggler->OnPointerExit(event);
    EXPECT_EQ(hover, (std::vector<bool>{true, false}));
}

TEST_F(InputTest, MinimumAlphaIsClamped) {
    auto object = plat::GameObject::Create("Image");
    auto alpha = object->AddComponent<kestrel::ui::MinimumAlphaForHit>();
    // The value is held to the range 0 to 1: 1.5 becomes 1 here, and -1 becomes 0 below.
    alpha->SetMinAlphaForHit(1.5f);
    EXPECT_EQ(alpha->MinAlphaForHit(), 1.0f);
    alpha->SetMinAlphaForHit(-1.0f);
    EXPECT_EQ(alpha->MinAlphaForHit(), 0.0f);
}

}  // namespace

#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/mask.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_work.h"
#include "tests/support/assert_filled.h"
#include "ui_fixture.h"

namespace plat::test {
namespace {

// Writes what a button hears, in order.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
  public:
    std::string log;
    void OnPointerDown(PointerEventData&) override { log += "down "; }
    void OnPointerUp(PointerEventData&) override { log += "up "; }
    void OnPointerClick(PointerEventData&) override { log += "click "; }
    void OnPointerEnter(PointerEventData&) override { log += "enter "; }
    void OnPointerExit(PointerEventData&) override { log += "exit "; }
};

class Pointer : public UiTest {};

TEST_F(Pointer, TopmostTargetTakesTheTap) {
    Ref<GameObject> button = Box("Button", nullptr, {100, 100}, {300, 120});
    Ref<Recorder> recorder = button->AddComponent<Recorder>();
    Ref<GameObject> label = Box("Label", button.Get(), {0, 0}, {300, 120});  // a child passes taps to its parent
    Frame();
    Tap({200, 150});
    EXPECT_EQ(recorder->log, "enter down up click ");
    recorder->log.clear();

    struct Case {
        const char* what;
        std::function<void(Pointer&, Ref<GameObject>&)> cover;
        bool reaches;
    };
    const Case cases[] = {
        {"a later sibling covers it",
         [](Pointer& t, Ref<GameObject>& c) { c = t.Box("Panel", nullptr, {0, 0}, {500, 500}); }, false},
        {"an invisible blocker still blocks",
         [](Pointer& t, Ref<GameObject>& c) {
             c = t.Box("Blocker", nullptr, {0, 0}, {500, 500});
             c->GetComponent<Image>()->SetColour({1, 1, 1, 0});
         },
         false},
        {"a cover that is no raycast target",
         [](Pointer& t, Ref<GameObject>& c) {
             c = t.Box("Glass", nullptr, {0, 0}, {500, 500});
             c->GetComponent<Image>()->SetRaycastTarget(false);
         },
         true},
        {"a cover in a group that lets the pointer through",
         [](Pointer& t, Ref<GameObject>& c) {
             c = t.Box("Overlay", nullptr, {0, 0}, {500, 500});
             c->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
         },
         true},
        {"a canvas of higher sorting order",
         [](Pointer& t, Ref<GameObject>& c) {
             c = GameObject::CreateUi("Popup");
             c->AddComponent<Canvas>()->SetSortingOrder(5);
             c->AddComponent<CanvasScaler>();
             t.Box("Dialog", c.Get(), {0, 0}, {500, 500});
         },
         false},
        {"a canvas of lower sorting order",
         [](Pointer& t, Ref<GameObject>& c) {
             c = GameObject::CreateUi("Backdrop");
             c->AddComponent<Canvas>()->SetSortingOrder(-5);
             c->AddComponent<CanvasScaler>();
             t.Box("Wall", c.Get(), {0, 0}, {500, 500});
         },
         true},
    };
    for (const Case& c : cases) {
        Ref<GameObject> cover;
        c.cover(*this, cover);
        Frame();
        Tap({200, 150});
        EXPECT_EQ(recorder->log.find("click") != std::string::npos, c.reaches) << c.what << ": " << recorder->log;
        recorder->log.clear();
        cover->DestroyImmediate();
        Frame();
        recorder->log.clear();
    }
}

TEST_F(Pointer, MasksHideWhatTheyClipFromThePointer) {
    Ref<GameObject> viewport = Box("Viewport", nullptr, {0, 0}, {400, 400});
    viewport->AddComponent<RectMask>();
    Ref<GameObject> item = Box("Item", viewport.Get(), {300, 0}, {300, 100});  // half outside the viewport
    Ref<Recorder> recorder = item->AddComponent<Recorder>();
    Frame();
    Tap({350, 50});
    EXPECT_NE(recorder->log.find("click"), std::string::npos);
    recorder->log.clear();
    Tap({500, 50});  // outside the mask: the item is not there to the pointer
    EXPECT_EQ(recorder->log.find("down"), std::string::npos) << recorder->log;
}

TEST_F(Pointer, ReleaseGoesToThePressedObjectWherever) {
    Ref<GameObject> button = Box("Button", nullptr, {100, 100}, {300, 120});
    Ref<Recorder> recorder = button->AddComponent<Recorder>();
    Ref<GameObject> other = Box("Other", nullptr, {600, 100}, {300, 120});
    Ref<Recorder> otherRecorder = other->AddComponent<Recorder>();
    Frame();
    Down({200, 150});
    Move({700, 150});  // slide onto the other button, which is also a drag of nothing
    Up({700, 150});
    EXPECT_EQ(recorder->log, "enter down exit up ");
    EXPECT_EQ(otherRecorder->log, "enter ");

    // Out and back in before letting go still clicks.
    recorder->log.clear();
    Down({200, 150});
    Move({200, 500});
    Move({210, 150});
    Up({210, 150});
    EXPECT_EQ(recorder->log, "enter down exit enter up click ");
}

TEST_F(Pointer, ButtonStatesAndClickFlow) {
    Ref<GameObject> object = Box("Button", nullptr, {100, 100}, {300, 120});
    Ref<Button> button = object->AddComponent<Button>();
    Ref<Image> image = object->GetComponent<Image>();
    int own = 0, tutorial = 0;
    struct Listener : Object {};
    Ref<Listener> a = New<Listener>(), b = New<Listener>();
    button->onClick.AddListener(a.Get(), [&] { ++own; });
    button->onClick.AddListener(b.Get(), [&] { ++tutorial; });
    Frame();
    glm::vec3 rest = object->Transform().LocalScale();

    Down({200, 150});
    EXPECT_EQ(button->State(), SelectionState::Pressed);
    EXPECT_EQ(image->Colour(), button->Colours().pressed);
    EXPECT_LT(object->Transform().LocalScale().x, rest.x);  // sinks
    Move({200, 600});
    EXPECT_EQ(button->State(), SelectionState::Normal);
    Move({200, 150});
    EXPECT_EQ(button->State(), SelectionState::Pressed);
    Up({200, 150});
    EXPECT_EQ(button->State(), SelectionState::Highlighted);
    EXPECT_EQ(object->Transform().LocalScale(), rest);
    // The button's own action and another listener each run once on the one click.
    EXPECT_EQ(own, 1);
    EXPECT_EQ(tutorial, 1);

    Down({200, 150});
    Up({900, 1500});  // released outside: no click
    EXPECT_EQ(own, 1);
    EXPECT_EQ(button->State(), SelectionState::Normal);

    button->SetInteractable(false);
    Tap({200, 150});
    EXPECT_EQ(own, 1);
    EXPECT_EQ(button->State(), SelectionState::Disabled);
    button->SetInteractable(true);
    object->AddComponent<CanvasGroup>()->SetInteractable(false);
    Tap({200, 150});
    EXPECT_EQ(own, 1);
}

TEST_F(Pointer, GlobalSwitchAndBackKey) {
    Ref<GameObject> object = Box("Button", nullptr, {100, 100}, {300, 120});
    Ref<Button> button = object->AddComponent<Button>();
    int clicks = 0, backs = 0;
    struct Listener : Object {};
    Ref<Listener> owner = New<Listener>();
    button->onClick.AddListener(owner.Get(), [&] { ++clicks; });
    ui->back.AddListener(owner.Get(), [&] { ++backs; });
    Frame();
    ui->SetInputEnabled(false);
    Tap({200, 150});
    EXPECT_EQ(clicks, 0);
    // A press held while the switch goes off is let go, and gives no click.
    ui->SetInputEnabled(true);
    Down({200, 150});
    ui->SetInputEnabled(false);
    EXPECT_EQ(button->State(), SelectionState::Normal);
    Up({200, 150});
    ui->SetInputEnabled(true);
    Frame();
    EXPECT_EQ(clicks, 0);

    input.QueueKeyDown(Key::Escape);
    Frame();
    input.QueueKeyUp(Key::Escape);
    Frame();
    EXPECT_EQ(backs, 1);
}

TEST_F(Pointer, TapAndReleaseInOneFrame) {
    Ref<GameObject> object = Box("Button", nullptr, {100, 100}, {300, 120});
    Ref<Recorder> recorder = object->AddComponent<Recorder>();
    Frame();
    input.QueuePointerDown({200, 150});
    input.QueuePointerUp({200, 150});
    Frame();
    EXPECT_EQ(recorder->log, "enter down up click ");
}

TEST_F(Pointer, ARestingPointerIsTestedAgainOnlyWhenTheCanvasesChange) {
    Ref<GameObject> below = Box("Below", nullptr, {100, 100}, {300, 120});
    Ref<Recorder> belowRecorder = below->AddComponent<Recorder>();
    Frame();
    Move({200, 150});
    Frame(2);
    EXPECT_EQ(belowRecorder->log, "enter ");
    const int raycasts = WorkCounts(*ui).hitTests;
    Frame(30);
    EXPECT_EQ(WorkCounts(*ui).hitTests, raycasts);

    // A panel that opens under the resting pointer takes it over from what it covers.
    Ref<GameObject> panel = Box("Panel", nullptr, {0, 0}, {500, 500});
    Ref<Recorder> panelRecorder = panel->AddComponent<Recorder>();
    Frame(2);
    EXPECT_EQ(belowRecorder->log, "enter exit ");
    EXPECT_EQ(panelRecorder->log, "enter ");

    // And gives it back once it closes.
    panel->SetActive(false);
    Frame(2);
    EXPECT_EQ(belowRecorder->log, "enter exit enter ");

    // A new canvas over the pointer counts too.
    Ref<GameObject> popup = GameObject::CreateUi("Popup");
    popup->AddComponent<Canvas>()->SetSortingOrder(5);
    popup->AddComponent<CanvasScaler>();
    Ref<Recorder> popupRecorder = Box("Dialog", popup.Get(), {0, 0}, {500, 500})->AddComponent<Recorder>();
    Frame(2);
    EXPECT_EQ(belowRecorder->log, "enter exit enter exit ");
    EXPECT_EQ(popupRecorder->log, "enter ");
}

TEST_F(Pointer, TreeAndFindForTheDriver) {
    Ref<GameObject> panel = Box("Panel", nullptr, {0, 0}, {1080, 1920});
    Ref<GameObject> object = Box("Play", panel.Get(), {390, 900}, {300, 120});
    object->AddComponent<Button>();
    Frame();
    std::optional<UiSystem::Found> found = ui->Find("Panel/Play");
    ASSERT_FILLED(found);
    EXPECT_EQ(found->object, object);
    EXPECT_EQ(found->screenCentre, glm::vec2(540, 960));
    EXPECT_FALSE(ui->Find("Nowhere"));
    std::string tree = ui->TreeText();
    EXPECT_NE(tree.find("Canvas/Panel/Play [390,900 300x120] tap"), std::string::npos) << tree;

    // On a 3:4 window twice the size the same button sits in the scaled, centred canvas.
    ui->SetScreenSize({2880, 3840});
    Frame();
    found = ui->Find("Play");
    ASSERT_FILLED(found);
    EXPECT_NEAR(found->screenCentre.x, 540 * 2, 0.01f);
    EXPECT_NEAR(found->screenCentre.y, 960 * 2, 0.01f);
}

TEST_F(Pointer, FindSeesNestedCanvasesAndPrefersWhatIsOnTop) {
    // Two dialogs of one kind under an overlay, each a canvas of its own nested in the scene's, of no size of its
    // own (it only holds its frame), each with a close button; the second one opened last, over the first.
    Ref<GameObject> overlay = GameObject::CreateUi("Overlay", &canvasObject->Transform());
    RectOf(overlay).SetAnchorMin({0, 0});
    RectOf(overlay).SetAnchorMax({1, 1});
    RectOf(overlay).SetSizeDelta({0, 0});
    auto dialog = [&](const std::string& name, glm::vec2 corner) {
        Ref<GameObject> root = GameObject::CreateUi(name, &overlay->Transform());
        root->AddComponent<Canvas>();
        RectTransform& rect = RectOf(root);
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta({0, 0});
        Ref<GameObject> frame = Box("Frame", root.Get(), corner, {600, 600});
        Box("Close", frame.Get(), {500, 500}, {100, 100})->AddComponent<Button>();
        return root;
    };
    Ref<GameObject> first = dialog("Prompt", {100, 100});
    Ref<GameObject> second = dialog("Prompt", {300, 700});
    Frame();

    std::optional<UiSystem::Found> found = ui->Find("Prompt/Frame/Close");
    ASSERT_FILLED(found);
    EXPECT_EQ(found->object, second->FindChild("Frame/Close"));
    // The dialog by its own name: found where its frame shows.
    found = ui->Find("Overlay/Prompt");
    ASSERT_FILLED(found);
    EXPECT_EQ(found->object, second);
    EXPECT_EQ(found->screenMin, glm::vec2(300, 700));
    EXPECT_EQ(found->screenMax, glm::vec2(900, 1300));

    // Once the top one closes, the one below is the one found.
    second->SetActive(false);
    Frame();
    found = ui->Find("Prompt/Frame/Close");
    ASSERT_FILLED(found);
    EXPECT_EQ(found->object, first->FindChild("Frame/Close"));

    // Over a button, a plain box of the same name still gives way to the button: a tap is what is looked for.
    Box("Close", first.Get(), {0, 0}, {1080, 1920});
    Frame();
    found = ui->Find("Close");
    ASSERT_FILLED(found);
    EXPECT_EQ(found->object, first->FindChild("Frame/Close"));
}

}  // namespace
}  // namespace plat::test

namespace plat::test {
namespace {}  // namespace
}  // namespace plat::test

namespace plat::test {
namespace {

TEST_F(Pointer, WorldCanvasIsHitAlongTheCameraRay) {
    // A 2 x 1 world-unit sign (200 x 100 canvas units at 0.01), 5 units in front of a perspective camera.
    render::Camera camera;
    camera.SetOrthographic(false);
    camera.SetFieldOfView(60.0f);
    camera.SetPose({0, 0, -5}, glm::quat(1, 0, 0, 0));
    camera.SetScreenSize({1080, 1920});
    Ref<GameObject> sign = GameObject::CreateUi("Sign");
    Ref<Canvas> world = sign->AddComponent<Canvas>();
    world->SetRenderMode(CanvasRenderMode::World);
    world->SetWorldCamera(&camera);
    auto& rect = RectOf(sign);
    rect.SetSizeDelta({200, 100});
    rect.SetLocalScale(glm::vec3(0.01f));
    Ref<GameObject> face = Box("Face", sign.Get(), {0, 0}, {0, 0});
    auto& faceRect = RectOf(face);
    faceRect.SetAnchorMin({0, 0});
    faceRect.SetAnchorMax({1, 1});
    faceRect.SetSizeDelta({0, 0});
    Ref<Recorder> recorder = face->AddComponent<Recorder>();
    Frame();
    Tap({540, 960});  // the screen centre looks straight at the sign
    EXPECT_EQ(recorder->log, "enter down up click ");
    recorder->log.clear();
    // Turned edge-on it cannot be hit; turned 60 degrees it still can.
    sign->Transform().SetLocalEulerAngles({0, 90, 0});
    Tap({540, 960});
    EXPECT_EQ(recorder->log.find("click"), std::string::npos);
    sign->Transform().SetLocalEulerAngles({0, 60, 0});
    Tap({545, 960});
    EXPECT_NE(recorder->log.find("click"), std::string::npos);
    Tap({1000, 960});  // well to the side of the narrowed sign
    EXPECT_EQ(recorder->log.find("click"), recorder->log.rfind("click"));
}

}  // namespace
}  // namespace plat::test

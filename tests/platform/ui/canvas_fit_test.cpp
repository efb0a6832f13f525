// A root canvas without a scaler still covers the screen, at the scale factor it was given.
#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "platform/ui/event_trigger.h"
#include "ui_fixture.h"

namespace plat::test {
namespace {

// Makes its object take clicks and counts them, so a test can tell a hit from a miss.
class Taps : public Component, public IPointerClickHandler {
  public:
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

class CanvasFit : public UiTest {};

TEST_F(CanvasFit, ARootCanvasWithoutAScalerCoversTheScreenAtItsScale) {
    for (float scale : {1.0f, 2.0f}) {
        Ref<GameObject> object = GameObject::CreateUi("Bare");
        Ref<Canvas> bare = object->AddComponent<Canvas>();
        bare->SetSortingOrder(10);
        bare->SetScaleFactor(scale);
        // A corner box in the top right, reached only if the canvas spans the whole screen.
        Ref<GameObject> corner = GameObject::CreateUi("Corner", &object->Transform());
        auto& rect = RectOf(corner);
        // Anchors and pivot at {1, 1} hang the box from the canvas's top right corner, so it sits
        // wherever that corner really is.
        rect.SetAnchorMin({1, 1});
        rect.SetAnchorMax({1, 1});
        rect.SetPivot({1, 1});
        rect.SetSizeDelta({50, 50});
        corner->AddComponent<Image>();
        Ref<Taps> taps = corner->AddComponent<Taps>();
        Frame();
        // The rect is in canvas units and shrinks as the scale grows: 540 x 960 at scale 2.
        EXPECT_EQ(dynamic_cast<RectTransform&>(object->Transform()).Rect().Size(), glm::vec2(1080, 1920) / scale);
        // Taps are in screen pixels. The box starts at x 1030 at scale 1 and at 980 at scale 2, so
        // this point is inside both times.
        Tap({1070, 1910});
        EXPECT_EQ(taps->clicks, 1) << "scale " << scale;
        object->DestroyImmediate();
        Frame();
    }
}

TEST_F(CanvasFit, AnEventTriggerRunsTheEntriesOfTheEventThatCame) {
    Ref<GameObject> box = Box("Dim", nullptr, {0, 0}, {200, 200});
    Ref<EventTrigger> trigger = box->AddComponent<EventTrigger>();
    std::string log;
    auto owner = New<Object>();
    trigger->Add(EventTriggerType::PointerClick).callback.AddListener(owner.Get(), [&](PointerEventData&) {
        log += "click ";
    });
    trigger->Add(EventTriggerType::PointerDown).callback.AddListener(owner.Get(), [&](PointerEventData&) {
        log += "down ";
    });
    // A second entry for the same event must stand beside the first, not replace it.
    trigger->Add(EventTriggerType::PointerClick).callback.AddListener(owner.Get(), [&](PointerEventData&) {
        log += "again ";
    });
    Tap({100, 100});
    // The press comes before the click, whatever the order of adding; the two click entries run in
    // the order they were added.
    EXPECT_EQ(log, "down click again ");
}

}  // namespace
}  // namespace plat::test

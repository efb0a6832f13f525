// The dim answers taps through the pointer trigger on or under its canvas, and only through one.
#include <gtest/gtest.h>

#include "game/dialogs/background_dimming.h"
#include "game/dialogs/dialog_stack.h"
#include "platform/inject/context.h"
#include "platform/inject/view.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/graphic.h"

namespace Harrowdel {
namespace {

struct DimContext : plat::Context {
    using Context::Context;
    void MapBindings() override {}
};

TEST(BackgroundDimmingTrigger, TheTapIsHookedToTheTriggerUnderTheDimCanvas) {
    double now = 0.0;
    plat::Engine engine(plat::EngineOptions{[&] { return now; }});
    engine.Scenes().Register("dim", [](plat::Scene&) {});
    engine.Scenes().LoadScene("dim");
    engine.Frame();
    auto contextObject = plat::GameObject::Create("Context");
    auto contextView = contextObject->AddComponent<plat::ContextView>();
    contextView->SetContext(plat::MakeContext<DimContext>(plat::Ref<plat::Object>(contextView.Get())));
    for (bool withTrigger : {true, false}) {
        auto root = plat::GameObject::Create("BackgroundDimming");
        root->Transform().SetParent(&contextObject->Transform());
        root->SetActive(false);
        auto dimming = root->AddComponent<BackgroundDimming>();
        auto canvasObject = plat::GameObject::CreateUi("DimCanvas", &root->Transform());
        dimming->canvas = canvasObject->AddComponent<plat::Canvas>();
        auto smoke = plat::GameObject::CreateUi("Smoke", &canvasObject->Transform());
        dimming->image = smoke->AddComponent<plat::Image>();
        plat::Ref<plat::EventTrigger> trigger;
        if (withTrigger) trigger = smoke->AddComponent<plat::EventTrigger>();
        root->SetActive(true);
        now += 1.0 / 60.0;
        engine.Frame();
        // The canvas was put away when the dim woke, yet the trigger below it was found.
        EXPECT_FALSE(canvasObject->ActiveSelf());
        if (withTrigger) {
            ASSERT_EQ(trigger->Triggers().size(), 1u);
            EXPECT_EQ(trigger->Triggers()[0]->eventID, plat::EventTriggerType::PointerClick);
            plat::PointerEventData tap;
            trigger->OnPointerClick(tap);  // with no dialog open it is no back press, and nothing breaks
        }
        root->DestroyImmediate();
    }
}

}  // namespace
}  // namespace Harrowdel

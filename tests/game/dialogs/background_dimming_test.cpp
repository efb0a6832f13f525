// The dim answers taps through the pointer trigger on or under its canvas, and only through one; on the meta screen
// it shows the blurred background picture and keeps the HUD camera off while it shows.
#include <gtest/gtest.h>

#include "game/dialogs/background_dimming.h"
#include "game/dialogs/dialog_stack.h"
#include "game/highlight/highlight_cameras.h"
#include "platform/inject/context.h"
#include "platform/inject/view.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/graphic.h"
#include "stub_dialog.h"

namespace Harrowdel {
namespace {

// Binds nothing: the trigger test needs a context above the dim, but no service out of it.
struct DimContext : plat::Context {
    using Context::Context;
    void MapBindings() override {}
};

// Runs once with a trigger on the image and once with none. The second pass has no assertion about
// taps; it shows that the dim wakes and gets through a frame when there is nothing to hook.
TEST(BackgroundDimmingTrigger, TheTapIsHookedToTheTriggerUnderTheDimCanvas) {
    double now = 0.0;
    // The engine reads its time through this lambda, which holds `now` by reference, so time
    // stands still until the test adds to it.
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
        // The object stays inactive while it is put together. The dim looks for its canvas and
        // trigger when it wakes, so both have to be in place before the activation further down;
        // added to an active object, it would wake with an empty canvas field.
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
            // Exactly one entry: none would mean that the trigger was not found, and two that a
            // single tap is answered twice.
            ASSERT_EQ(trigger->Triggers().size(), 1u);
            EXPECT_EQ(trigger->Triggers()[0]->eventID, plat::EventTriggerType::PointerClick);
            plat::PointerEventData tap;
            trigger->OnPointerClick(tap);  // with no dialog open it is no back press, and nothing breaks
        }
        // Removed at once, so that the second pass starts without the first dim under the context
        // object.
        root->DestroyImmediate();
    }
}

// Stands in for the meta screen's background and hands out whichever image the test puts in.
// FadeIn returns an empty reference, not a promise, so code that chains on its result cannot run
// against this stub.
struct BlurredPicture : plat::Object, IMetaBackgroundCanvas {
    plat::Ref<plat::Image> image;
    plat::Ref<plat::Image> BlurredBackground() const override { return image; }
    plat::Ref<plat::Promise<>> FadeIn(float, float, const std::string&) override { return {}; }
};

// Shows the dim twice, first with providers that answer null and then with real objects. Since the
// providers are exchanged between the two shows, the test also proves that the dim asks them anew
// and does not keep its first answer.
TEST(BackgroundDimmingMeta, TheDimShowsTheBlurredPictureAndTheHudCameraIsOffUntilItHides) {
    double now = 0.0;
    plat::Engine engine(plat::EngineOptions{[&] { return now; }});
    engine.Scenes().Register("dim", [](plat::Scene&) {});
    engine.Scenes().LoadScene("dim");
    engine.Frame();
    auto root = plat::GameObject::Create("BackgroundDimming");
    auto dimming = root->AddComponent<BackgroundDimming>();
    dimming->canvas = plat::GameObject::CreateUi("DimCanvas", &root->Transform())->AddComponent<plat::Canvas>();
    dimming->image = plat::GameObject::CreateUi("Smoke", &dimming->canvas->Transform())->AddComponent<plat::Image>();
    auto picture = plat::New<BlurredPicture>();
    picture->image = plat::GameObject::CreateUi("Blurred")->AddComponent<plat::Image>();
    plat::render::Sprite sprite;
    // The sprite needs no pixels, because the check further down compares its address only.
    picture->image->SetSprite(plat::render::SpriteRef(&sprite));
    auto hud = plat::GameObject::Create("HudCamera")->AddComponent<HudCamera>();
    auto stub = plat::New<testing::StubDialog>();
    IDialog& dialog = *stub;

    // Elsewhere the providers answer nothing and the dim keeps its own look.
    dimming->Background.Set([] { return plat::Ref<IMetaBackgroundCanvas>(); });
    // The camera object exists and is active all along; only the provider denies it. The dim must
    // therefore leave alone a camera that it was not given.
    dimming->HudCamera.Set([] { return plat::Ref<IHudCamera>(); });
    dimming->Show(dialog, nullptr);
    EXPECT_EQ(dimming->image->Sprite(), nullptr);
    EXPECT_TRUE(hud->GameObject().ActiveSelf());
    // Each Show is paired with a Hide for the same dialog, so the second Show starts from a hidden
    // dim and not from one that is already up.
    dimming->Hide(dialog);

    dimming->Background.Set([picture] { return plat::Ref<IMetaBackgroundCanvas>(picture); });
    dimming->HudCamera.Set([hud] { return plat::Ref<IHudCamera>(hud); });
    dimming->Show(dialog, nullptr);
    EXPECT_EQ(dimming->image->Sprite(), &sprite);
    EXPECT_FALSE(hud->GameObject().ActiveSelf());
    dimming->Hide(dialog);
    // Hiding has to switch the camera on again; a dim that only turned it off would leave the HUD
    // dark after the first dialog.
    EXPECT_TRUE(hud->GameObject().ActiveSelf());
    root->DestroyImmediate();
}

}  // namespace
}  // namespace Harrowdel

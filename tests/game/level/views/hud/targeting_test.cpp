// Effect views fill one effect target on their object, dropping what an earlier call set.
#include <gtest/gtest.h>

#include "framework/engine/engine_services.h"
#include "game/level/core/animated_text.h"
#include "game/level/core/dice_container.h"
#include "game/level/core/fracture.h"
#include "game/level/core/health_bar.h"
#include "game/level/core/outline_view.h"
#include "game/level/core/recipe_display.h"
#include "game/level/core/targeting.h"
#include "game/player/sync/resource_container.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/canvas.h"
#include "platform/world/camera.h"

namespace Harrowdel {
namespace {

// The engine runs on a clock that stays at zero, so no time passes in these tests. The clock's
// value is declared before the engine because the engine's callback reads it, and it therefore
// also outlives the engine.
class TargetingTest : public ::testing::Test {
  protected:
    TargetingTest() {
        engine.Scenes().Register("test", [](plat::Scene&) {});
        engine.Scenes().LoadScene("test");
        engine.Frame();
    }
    double now = 0.0;
    plat::Engine engine{plat::EngineOptions{.realClock = [this] { return now; }}};
};

// One effect view keeps a single EffectTarget and fills it anew on each call. A reference kept
// from an earlier call therefore points to the same component and sees the later call's values.
TEST_F(TargetingTest, TargetReusesOneEffectTargetAndDropsWhatTheLastCallSet) {
    auto view = plat::GameObject::Create("View");
    auto effectView = view->AddComponent<EffectView>();
    auto first = plat::GameObject::Create("First");
    auto second = plat::GameObject::Create("Second");
    auto third = plat::GameObject::Create("Third");
    auto plane = view->AddComponent<HasPlane>();

    // Sets the things a plain Target call does not ask for, a camera switch and an offset, so that
    // anything left over would show below.
    plat::Ref<EffectTarget> withCameras = effectView->TargetWithCameras({}, {}, *plane, first);
    withCameras->SetOffset(glm::vec3(1.0f));
    EXPECT_TRUE(withCameras->switchCamerasOnStart);

    std::vector<GameObjectRef> more{third, first};
    plat::Ref<EffectTarget> plain = effectView->Target(second, &more);
    EXPECT_EQ(plain.Get(), withCameras.Get());
    EXPECT_EQ(view->GetComponents<EffectTarget>().size(), 1u);
    EXPECT_FALSE(plain->switchCamerasOnStart);
    EXPECT_EQ(plain->Offset(), glm::vec3(0.0f));
    // The main target comes first and the extra ones follow in their order. The object first is
    // here because the list names it; had the earlier call's target been kept as well, there would
    // be four.
    ASSERT_EQ(plain->targetGameObjects.size(), 3u);
    EXPECT_EQ(plain->targetGameObjects[0], second);
    EXPECT_EQ(plain->targetGameObjects[1], third);
    EXPECT_EQ(plain->targetGameObjects[2], first);
}

// A flight from the dice tray to the health bar: the bar lies on a screen canvas at half scale (1080 x 1920 layout
// units on a 540 x 960 screen), the tray is seen by an orthographic camera 19.2 units high.
TEST_F(TargetingTest, AHudTargetOnAScreenCanvasLandsOnThePlaneWhereItShows) {
    // The screen size is shared by all cameras, so it is kept here and put back at the end. The
    // checks in between are EXPECTs, which let a failing test still reach that line.
    const glm::ivec2 screen = plat::Camera::ScreenPixels();
    plat::Camera::SetScreenPixels({540, 960});
    auto hud = plat::GameObject::CreateUi("Hud");
    auto canvas = hud->AddComponent<plat::Canvas>();
    canvas->SetScaleFactor(0.5f);
    canvas->FitToScreen({0.0f, 0.0f}, {540.0f, 960.0f});
    auto bar = plat::GameObject::CreateUi("Bar", &hud->Transform());
    bar->Transform().SetPosition({500.0f, 624.0f, 0.0f});

    auto cameraAt = [](const char* name) {
        auto object = plat::GameObject::Create(name);
        object->Transform().SetPosition({0.0f, 0.0f, -10.0f});
        auto camera = object->AddComponent<kestrel::engine::EngineCamera>();
        camera->orthographic = true;
        // Half the visible height: 19.2 units over 960 pixels, and 10.8 units over the 540 across.
        camera->orthographicSize = 9.6f;
        return plat::Ref<kestrel::engine::ICamera>(camera);
    };
    plat::Ref<kestrel::engine::ICamera> hudCamera = cameraAt("HudCamera");
    plat::Ref<kestrel::engine::ICamera> diceCamera = cameraAt("DiceCamera");
    auto tray = plat::GameObject::Create("Tray");
    tray->Transform().SetPosition({0.0f, -6.8f, 0.0f});
    // Turned so that the plane faces the camera and lies at z = 0; the tray's own height of -6.8
    // then has no effect on where the target lands.
    tray->Transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    auto plane = tray->AddComponent<HasPlane>();

    auto flight = plat::GameObject::Create("Flight");
    auto target = flight->AddComponent<EffectTarget>();
    target->SetTargets(bar);
    target->TargetWithCameras(hudCamera, diceCamera, *plane, false);
    // 250 of 540 pixels across and 312 of 960 up.
    glm::vec3 landed = target->TargetPosition();
    // Across, (250 / 540 - 0.5) * 10.8 = -0.4; up, (312 / 960 - 0.5) * 19.2 = -3.36.
    EXPECT_NEAR(landed.x, -0.4f, 1e-3f);
    EXPECT_NEAR(landed.y, -3.36f, 1e-3f);
    EXPECT_NEAR(landed.z, 0.0f, 1e-3f);

    // Without both cameras the target stays where it is.
    target->SetToCamera({});
    // The bar's own position in layout units, with no conversion to the plane.
    EXPECT_EQ(target->TargetPosition(), glm::vec3(500.0f, 624.0f, 0.0f));
    plat::Camera::SetScreenPixels(screen);
}

}  // namespace
}  // namespace Harrowdel

// Effect views fill one effect target on their object; the overlay finds components below it, inactive ones too,
// and looks again once what it found is gone; recipe views read their icons afresh.
#include <gtest/gtest.h>

#include "game/level/core/animated_text.h"
#include "game/level/core/dice_container.h"
#include "game/level/core/fracture.h"
#include "game/level/core/health_bar.h"
#include "game/level/core/outline_view.h"
#include "game/level/core/recipe_display.h"
#include "game/level/core/resource_container.h"
#include "game/level/core/targeting.h"
#include "platform/scene/engine.h"

namespace Harrowdel {
namespace {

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

TEST_F(TargetingTest, TargetReusesOneEffectTargetAndDropsWhatTheLastCallSet) {
    auto view = plat::GameObject::Create("View");
    auto effectView = view->AddComponent<EffectView>();
    auto first = plat::GameObject::Create("First");
    auto second = plat::GameObject::Create("Second");
    auto third = plat::GameObject::Create("Third");
    auto plane = view->AddComponent<HasPlane>();

    plat::Ref<EffectTarget> withCameras = effectView->TargetWithCameras({}, {}, *plane, first);
    withCameras->SetOffset(glm::vec3(1.0f));
    EXPECT_TRUE(withCameras->switchCamerasOnStart);

    std::vector<GameObjectRef> more{third, first};
    plat::Ref<EffectTarget> plain = effectView->Target(second, &more);
    EXPECT_EQ(plain.Get(), withCameras.Get());
    EXPECT_EQ(view->GetComponents<EffectTarget>().size(), 1u);
    EXPECT_FALSE(plain->switchCamerasOnStart);
    EXPECT_EQ(plain->Offset(), glm::vec3(0.0f));
    ASSERT_EQ(plain->targetGameObjects.size(), 3u);
    EXPECT_EQ(plain->targetGameObjects[0], second);
    EXPECT_EQ(plain->targetGameObjects[1], third);
    EXPECT_EQ(plain->targetGameObjects[2], first);
}

TEST_F(TargetingTest, OverlayFindsInactiveComponentsAndSearchesAgainAfterNoneOrDestroyed) {
    auto root = plat::GameObject::Create("Overlay");
    auto overlay = root->AddComponent<Overlay>();
    EXPECT_FALSE(overlay->FindComponent<EffectOverlay>());

    auto child = plat::GameObject::Create("Hidden");
    child->Transform().SetParent(&root->Transform(), false);
    child->SetActive(false);
    auto found = child->AddComponent<EffectOverlay>();
    EXPECT_EQ(overlay->FindComponent<EffectOverlay>().Get(), found.Get());

    found->DestroyImmediate();
    auto replacement = root->AddComponent<EffectOverlay>();
    EXPECT_EQ(overlay->FindComponent<EffectOverlay>().Get(), replacement.Get());
}

}  // namespace
}  // namespace Harrowdel

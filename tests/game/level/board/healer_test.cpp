// A heal's motes leave a board position for the HUD's effect layer: they start where that position shows on screen,
// as large as they looked on the board, and fly in the layer's own space.
#include <gtest/gtest.h>

#include "game/level/board/healer.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"

namespace Harrowdel {
namespace {

// A board camera 19.2 units high on a 540 x 960 screen: 50 pixels a unit, the origin at the screen's centre.
class FlatTargeting : public plat::Object, public ITargeting {
  public:
    plat::Ref<IEffectOverlay> overlay;
    plat::Ref<IEffectOverlay> EffectOverlay() const override { return overlay; }
    const TargetingPlanes& Planes() const override { return planes_; }
    plat::Ref<IGridCamera> GridCamera() const override { return {}; }
    plat::Ref<IDiceCamera> DiceCamera() const override { return {}; }
    plat::Ref<IHudCamera> HudCamera() const override { return {}; }
    plat::Ref<IOverlayCamera> OverlayCamera() const override { return {}; }
    glm::vec3 GridToOverlay(glm::vec3 p) const override { return p; }
    glm::vec3 GridToHud(glm::vec3 p) const override { return p; }
    glm::vec2 GridToScreen(glm::vec3 p) const override { return (glm::vec2(p) + glm::vec2(5.4f, 9.6f)) * 50.0f; }
    glm::vec3 HudToGrid(glm::vec3 p) const override { return p; }
    glm::vec2 HudToScreen(glm::vec3 p) const override { return glm::vec2(p); }

  private:
    TargetingPlanes planes_{{}};
};

class HealerTest : public ::testing::Test {
  protected:
    HealerTest() {
        engine.Scenes().Register("test", [](plat::Scene&) {});
        engine.Scenes().LoadScene("test");
        engine.Frame();
    }
    double now = 0.0;
    plat::Engine engine{plat::EngineOptions{.realClock = [this] { return now; }}};
};

TEST_F(HealerTest, MotesMovedOntoTheOverlayKeepTheirPlaceAndSizeOnScreen) {
    auto hud = plat::GameObject::CreateUi("Hud");
    auto canvas = hud->AddComponent<plat::Canvas>();
    canvas->SetScaleFactor(0.5f);
    canvas->FitToScreen({0.0f, 0.0f}, {540.0f, 960.0f});
    auto layer = plat::GameObject::CreateUi("Effects", &hud->Transform());
    auto targeting = plat::New<FlatTargeting>();
    targeting->overlay = plat::Ref<IEffectOverlay>(layer->AddComponent<EffectOverlay>());
    auto healer = plat::New<Healer>();
    healer->targeting.Set(plat::Ref<ITargeting>(targeting));

    auto motes = plat::GameObject::Create("Motes")->AddComponent<plat::ParticleSystem>();
    motes->startSize = plat::FloatRange(0.1f, 0.2f);
    motes->startSpeed = plat::FloatRange(1.0f, 2.0f);
    healer->PlaceOnOverlay(*motes, glm::vec3(1.0f, 2.0f, 0.0f));

    // 320 x 580 pixels on screen is 640 x 1160 layout units; a board unit is 100 of them.
    plat::Transform& placed = motes->GameObject().Transform();
    EXPECT_EQ(placed.Parent(), &layer->Transform());
    EXPECT_NEAR(placed.Position().x, 640.0f, 1e-2f);
    EXPECT_NEAR(placed.Position().y, 1160.0f, 1e-2f);
    EXPECT_NEAR(placed.LocalScale().x, 100.0f, 1e-3f);
    EXPECT_EQ(motes->simulationSpace, plat::SimulationSpace::World);
    EXPECT_NEAR(motes->startSize.min, 10.0f, 1e-3f);
    EXPECT_NEAR(motes->startSize.max, 20.0f, 1e-3f);
    EXPECT_NEAR(motes->startSpeed.max, 200.0f, 1e-3f);

    // Motes placed a second time are not made larger again.
    healer->PlaceOnOverlay(*motes, glm::vec3(1.0f, 2.0f, 0.0f));
    EXPECT_NEAR(motes->startSize.max, 20.0f, 1e-3f);
}

}  // namespace
}  // namespace Harrowdel

// Screen particles drawn over the overlay canvases, and kept out of sight while the time they run on stands still.
#include "framework/engine/ui_particles.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/input/input.h"
#include "platform/particles/particle_system.h"
#include "platform/render/draw_list.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_system.h"

namespace Harrowdel {
namespace {

class UiParticlesTest : public kestrel::engine::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Built on the fixture's engine, hence made after it and released before it in TearDown.
        ui = plat::New<plat::UiSystem>(*engine, input);
    }
    void TearDown() override {
        ui.Reset();
        EngineFixture::TearDown();
    }
    // A handful of long-lived particles in flight, drawn by a UiParticles beside them.
    plat::Ref<plat::ParticleSystem> Flight(bool unscaled) {
        auto object = plat::GameObject::CreateUi("Flight");
        auto system = object->AddComponent<plat::ParticleSystem>();
        // With no start on waking and no steady rate, the five particles emitted below are the
        // only ones.
        system->playOnAwake = false;
        system->rateOverTime = 0.0f;
        // Long enough to outlast the few frames of a test, so an empty list means hidden particles
        // and not expired ones.
        system->startLifetime = plat::FloatRange{10.0f};
        system->useUnscaledTime = unscaled;
        object->AddComponent<UiParticles>();
        system->Emit(5);
        Frame();
        return system;
    }
    std::size_t DrawnRecords() {
        plat::render::DrawList list;
        // Calls the overlay listeners by hand with a fresh list, so each count covers one drawing
        // and needs no renderer.
        ui->addingOverlayItems.Dispatch(list);
        return list.Records().size();
    }

    plat::Input input;
    plat::Ref<plat::UiSystem> ui;
};

TEST_F(UiParticlesTest, ScaledParticlesHideWhileTimeStandsStillAndShowAgainAfter) {
    Flight(false);
    ASSERT_GT(DrawnRecords(), 0u);
    engine->Time().SetTimeScale(0.0f);
    // The particles do not age while time stands still, so they are still there to show again
    // afterwards.
    Frame(30);
    EXPECT_EQ(DrawnRecords(), 0u) << "frozen particles hang over the pause";
    engine->Time().SetTimeScale(1.0f);
    Frame();
    EXPECT_GT(DrawnRecords(), 0u);
}

TEST_F(UiParticlesTest, ParticlesOnUnscaledTimeStillShowWhileTimeStandsStill) {
    Flight(true);
    engine->Time().SetTimeScale(0.0f);
    Frame();
    // The pause is the same as above; only the clock that the system runs on differs.
    EXPECT_GT(DrawnRecords(), 0u);
}

}  // namespace
}  // namespace Harrowdel

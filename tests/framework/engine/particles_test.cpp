// Knowing when particles have died out, and particle objects that remove themselves once spent.
#include <gtest/gtest.h>

#include "framework/engine/particle_helpers.h"
#include "platform/scene/engine.h"

namespace {

class ParticlesTest : public testing::Test {
  protected:
    void SetUp() override {
        engine = std::make_unique<plat::Engine>(plat::EngineOptions{[this] { return now; }});
    }
    void TearDown() override { engine.reset(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            now += 0.1;
            engine->Frame();
        }
    }
    // A burst of short-lived particles that stops emitting by itself.
    plat::Ref<plat::ParticleSystem> Burst(plat::GameObject& object) {
        auto system = object.AddComponent<plat::ParticleSystem>();
        system->looping = false;
        system->duration = 0.2f;
        system->startLifetime = plat::FloatRange{0.5f};
        system->rateOverTime = 0.0f;
        system->Emit(5);
        return system;
    }
    double now = 0.0;
    std::unique_ptr<plat::Engine> engine;
};

TEST_F(ParticlesTest, StopListenerWaitsForTheLastParticleOrRunsAtOnceOnClear) {
    auto object = plat::GameObject::Create("Hit");
    auto child = plat::GameObject::Create("Sparks");
    child->Transform().SetParent(&object->Transform());
    Burst(*child);
    auto state = object->AddComponent<Harrowdel::ParticleSystemState>();
    EXPECT_TRUE(state->HasAnyParticlesAlive());
    int stopped = 0;
    state->Stop(plat::StopBehavior::StopEmitting, [&stopped] { ++stopped; });
    Frames(2);
    EXPECT_EQ(stopped, 0);
    Frames(6);
    EXPECT_EQ(stopped, 1);
    state->AddStopListener([&stopped] { ++stopped; });
    EXPECT_EQ(stopped, 2);

    child->GetComponent<plat::ParticleSystem>()->Emit(3);
    state->Stop(plat::StopBehavior::StopEmittingAndClear, [&stopped] { ++stopped; });
    EXPECT_EQ(stopped, 3);
    object->SetActive(false);
    EXPECT_FALSE(state->HasAnyParticlesAlive());
}

TEST_F(ParticlesTest, SpentParticleObjectDestroysItself) {
    auto object = plat::GameObject::Create("Puff");
    auto system = Burst(*object);
    system->Play();
    object->AddComponent<kestrel::engine::AutoDestroyParticles>();
    Frames(1);
    EXPECT_TRUE(object);
    Frames(12);
    EXPECT_FALSE(object);
}

}  // namespace

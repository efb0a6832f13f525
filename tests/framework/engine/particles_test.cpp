// Particles flown into a counter or pulled in by an attractor, knowing when particles have died out, and particle
// objects that remove themselves once spent.
#include <gtest/gtest.h>

#include "framework/engine/particle_helpers.h"
#include "platform/scene/engine.h"
#include "tests/framework/core/clocked_engine_test.h"

namespace {

class ParticlesTest : public kestrel::test::ClockedEngineTest<10> {
  protected:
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
    // A still, world-space system that only emits when asked.
    static plat::Ref<plat::ParticleSystem> Still(plat::GameObject& object, int maxParticles = 1000) {
        auto system = object.AddComponent<plat::ParticleSystem>();
        system->playOnAwake = false;
        system->rateOverTime = 0.0f;
        system->startSpeed = plat::FloatRange{0.0f};
        system->startLifetime = plat::FloatRange{100.0f};
        system->simulationSpace = plat::SimulationSpace::World;
        system->maxParticles = maxParticles;
        return system;
    }
    plat::Ref<kestrel::engine::ParticleStream> Stream(plat::Ref<plat::ParticleSystem>* system,
                                                      int maxParticles = 1000) {
        auto object = plat::GameObject::Create("Counter");
        object->Transform().SetLocalPosition({1.0f, 2.0f, 0.0f});
        *system = Still(*object, maxParticles);
        auto stream = object->AddComponent<kestrel::engine::ParticleStream>();
        stream->maxAcceleration = 1000.0f;
        stream->maxSpeed = 100.0f;
        stream->catchDistance = 0.5f;
        return stream;
    }
};

TEST_F(ParticlesTest, StreamEmitsOverTimeCatchesEveryParticleAndReturnsHome) {
    plat::Ref<plat::ParticleSystem> system;
    auto stream = Stream(&system);
    int reported = 0;
    std::vector<int> counts;
    auto promise = stream->Emit(4, {-3.0f, 2.0f, 0.0f}, 0.0f, 0.5f);
    float progress = 0.0f;
    promise->Progress(stream.Get(), [&progress](float caught) { progress += caught; });
    EXPECT_TRUE(stream->IsActive());
    // A second source joins the running stream and shares its promise.
    EXPECT_EQ(stream->Emit(10, {5.0f, 2.0f, 0.0f}, 1.0f, 0.0f, [&reported](int caught) { reported += caught; }).Get(),
              promise.Get());
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        counts.push_back(system->ParticleCount() + reported);
    }
    // 0.1 s of 1 s is one particle out; the delayed source has emitted nothing yet.
    EXPECT_EQ(counts.front(), 1);
    EXPECT_LE(counts.back(), 4);
    Frames(40);
    EXPECT_TRUE(promise->IsResolved());
    EXPECT_FALSE(stream->IsActive());
    EXPECT_EQ(reported, 14);
    EXPECT_FLOAT_EQ(progress, 14.0f);
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_EQ(stream->Transform().LocalPosition(), glm::vec3(1.0f, 2.0f, 0.0f));
}

TEST_F(ParticlesTest, StreamEmitsHalvesToEvenAndNoMoreThanTheSystemHolds) {
    plat::Ref<plat::ParticleSystem> system;
    auto stream = Stream(&system, 3);
    stream->catchDistance = 0.0f;  // nothing is caught, so the counts stay visible
    stream->maxSpeed = 0.0f;
    // 0.1 s of 0.4 s of 2 particles is 0.5: rounds to 0; 0.2 s is 1; 0.3 s is 1.5: rounds to 2.
    stream->Emit(2, {4.0f, 0.0f, 0.0f}, 0.4f, 0.0f);
    std::vector<int> counts;
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        counts.push_back(system->ParticleCount());
    }
    EXPECT_EQ(counts, (std::vector<int>{0, 1, 2}));
    stream->Stop();
    EXPECT_FALSE(stream->IsActive());
    system->Clear();
    auto capped = stream->Emit(50, {4.0f, 0.0f, 0.0f}, 0.0f, 0.0f);
    Frames(3);
    EXPECT_EQ(system->ParticleCount(), 3);
    EXPECT_TRUE(capped->IsPending());
    stream->GameObject().SetActive(false);
    EXPECT_TRUE(capped->IsResolved());
    // At rest on an inactive object nothing is emitted and the promise is already kept.
    EXPECT_TRUE(stream->Emit(5, {}, 0.0f, 0.0f)->IsResolved());
}

TEST_F(ParticlesTest, AttractorCatchesEveryParticleThenDestroysTheSystemObject) {
    auto heart = plat::GameObject::Create("Heart");
    heart->Transform().SetPosition({0.0f, 3.0f, 0.0f});
    auto attractor = heart->AddComponent<Harrowdel::ParticleAttractor>();
    attractor->acceleration = 1.2f;
    attractor->turnSpeed = 10.0f;
    attractor->catchDistance = 0.5f;
    attractor->delay = 0.2f;
    int completed = 0;
    attractor->SetOnComplete([&completed] { ++completed; });
    auto heal = plat::GameObject::Create("Heal");
    auto system = Still(*heal);
    system->startSpeed = plat::FloatRange{4.0f};
    system->direction = {1.0f, 0.0f, 0.0f};  // flying away sideways at first
    system->Emit(6);
    std::vector<glm::vec3> caught;
    auto promise = attractor->Attract(system, [&caught](glm::vec3 at) { caught.push_back(at); });
    Frames(1);
    EXPECT_EQ(system->Particles()[0].velocity, glm::vec3(4.0f, 0.0f, 0.0f));  // still waiting
    Frames(60);
    EXPECT_TRUE(promise->IsResolved());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(caught.size(), 6u);
    for (glm::vec3 at : caught) EXPECT_LT(glm::distance(at, glm::vec3(0.0f, 3.0f, 0.0f)), 0.5f);
    Frames(1);
    EXPECT_FALSE(heal);

    // A system destroyed midway ends its attraction at the next frame.
    auto other = plat::GameObject::Create("Other");
    auto second = Still(*other);
    second->Emit(2);
    auto kept = attractor->Attract(second, false);
    Frames(3);
    EXPECT_TRUE(kept->IsPending());
    other->Destroy();
    Frames(2);
    EXPECT_TRUE(kept->IsResolved());
    EXPECT_EQ(completed, 2);
}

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

/*
 * Drives a particle system by hand and checks particle counts, lifetimes, motion, drawing and
 * settings read from YAML. The fixture loads an empty scene and leaves a stopped system that emits
 * nothing by itself, so each test switches on just what it measures. Time mostly advances through
 * Step or Simulate with fixed amounts, which makes the counts predictable. Particles come either
 * from Emit or from Play with a rate and bursts.
 */
#include <gtest/gtest.h>

#include "platform/core/codec.h"
#include "platform/doc/yaml.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/engine.h"

namespace plat {
namespace {

struct ParticleFixture : ::testing::Test {
    Engine engine;
    Ref<ParticleSystem> system;
    ParticleFixture() {
        engine.Scenes().Register("empty", [](Scene&) {});
        engine.Scenes().LoadScene("empty");
        engine.Frame();
        Ref<GameObject> object = GameObject::Create("fx");
        system = object->AddComponent<ParticleSystem>();
        // Stopped before anything is configured, so the counts do not depend on whether a newly
        // added system starts playing.
        system->Stop();
        system->startLifetime = 1.0f;
        // With no rate and no looping, particles appear only when a test calls Emit or sets its
        // own rate or bursts.
        system->rateOverTime = 0.0f;
        system->looping = false;
        system->duration = 1.0f;
    }
};

TEST_F(ParticleFixture, EmitCountsUpToTheMaximumAndLifetimeEndsThem) {
    system->maxParticles = 5;
    system->Emit(8);
    // Of the 8 requested, 3 are dropped: the maximum caps the request instead of refusing it as a
    // whole.
    EXPECT_EQ(system->ParticleCount(), 5);
    EXPECT_TRUE(system->IsAlive());
    // Emit works on a stopped system: it can have live particles, and so be alive, without
    // emitting.
    EXPECT_FALSE(system->IsEmitting());
    system->Step(0.5f);
    EXPECT_EQ(system->ParticleCount(), 5);
    // The age is now 0.5 + 0.6 = 1.1 s, past the lifetime of 1 s.
    system->Step(0.6f);
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleFixture, StopWithAndWithoutClear) {
    for (StopBehavior behavior : {StopBehavior::StopEmitting, StopBehavior::StopEmittingAndClear}) {
        system->rateOverTime = 100.0f;
        system->Play();
        system->Step(0.1f);
        // 100 per second over 0.1 s gives 10.
        ASSERT_EQ(system->ParticleCount(), 10);
        system->Stop(true, behavior);
        EXPECT_FALSE(system->IsEmitting());
        system->Step(0.1f);
        const bool clear = behavior == StopBehavior::StopEmittingAndClear;
        // After a plain stop the 10 particles are only 0.2 s into their 1 s lifetime, so they are
        // all still there.
        EXPECT_EQ(system->ParticleCount(), clear ? 0 : 10);
        EXPECT_EQ(system->IsAlive(), !clear);
        // Empties the system for the next pass, which expects to count from zero.
        system->Clear();
    }
}

TEST_F(ParticleFixture, RateMultiplierBurstsAndTheEndOfARun) {
    system->rateOverTime = 10.0f;
    system->rateMultiplier = 2.0f;
    // The second burst fires twice, at 0.5 s and 0.7 s, with 4 particles each time.
    system->bursts = {{.time = 0.0f, .count = 3.0f}, {.time = 0.5f, .count = 4.0f, .cycles = 2, .interval = 0.2f}};
    // Longer than the whole run, so no particle dies and the counts below are running totals.
    system->startLifetime = 10.0f;
    system->Play();
    system->Step(0.25f);
    // The burst at time 0 gives 3, and the rate gives 10 × 2 × 0.25 s = 5.
    EXPECT_EQ(system->ParticleCount(), 3 + 5);
    system->Step(0.75f);  // to the end of the 1 s run: both cycles of the second burst
    EXPECT_EQ(system->ParticleCount(), 3 + 20 + 8);
    EXPECT_FALSE(system->IsEmitting());
    EXPECT_TRUE(system->IsAlive());
}

TEST_F(ParticleFixture, AliveWithChildrenAndParticlesReadAndWritten) {
    Ref<GameObject> child = GameObject::Create("spark");
    child->Transform().SetParent(&system->Transform());
    Ref<ParticleSystem> sub = child->AddComponent<ParticleSystem>();
    sub->Stop();
    sub->startLifetime = 2.0f;
    sub->Emit(1);
    // The parent has no particles of its own here. It counts as alive only through the child's
    // one, which is why the same call with false differs.
    EXPECT_TRUE(system->IsAlive(true));
    EXPECT_FALSE(system->IsAlive(false));
    // The first argument carries the stop down to the child, whose particle is cleared as well.
    system->Stop(true, StopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(system->IsAlive(true));

    system->Emit(2);
    // Larger than needed on purpose: GetParticles returns how many it filled in, not the size of
    // the buffer.
    std::vector<Particle> particles(4);
    ASSERT_EQ(system->GetParticles(particles), 2);
    particles[0].position = {1, 2, 3};
    particles[0].velocity = {1, 0, 0};
    // Replaces the whole set, so handing back one of the two particles removes the other. After
    // 0.5 s it is at x = 1 + 1 × 0.5 = 1.5.
    system->SetParticles(std::span(particles).first(1));
    system->Step(0.5f);
    ASSERT_EQ(system->ParticleCount(), 1);
    EXPECT_NEAR(system->Particles()[0].position.x, 1.5f, 1e-5f);
    EXPECT_NEAR(system->Particles()[0].remainingLifetime, 0.5f, 1e-5f);
}

TEST_F(ParticleFixture, ShapeScalesWithTheTransformAndAttractorPulls) {
    system->shape = EmitterShape::Circle;
    system->radius = 1.0f;
    system->startSpeed = 0.0f;
    system->simulationSpace = SimulationSpace::World;
    // The scale stretches the radius from 1 to 3. Were it ignored, no particle would be farther
    // out than 1, and with 200 of them some are all but certain to lie beyond 2.
    system->Transform().SetLocalScale({3, 3, 3});
    system->Emit(200);
    float farthest = 0.0f;
    for (const Particle& p : system->Particles()) farthest = std::max(farthest, glm::length(p.position));
    EXPECT_GT(farthest, 2.0f);
    EXPECT_LE(farthest, 3.0f + 1e-4f);

    system->Clear();
    system->shape = EmitterShape::Point;
    system->Emit(1);
    system->SetAttractor({0, 10, 0}, 4.0f);
    system->Step(0.5f);
    EXPECT_NEAR(system->Particles()[0].position.y, 1.0f, 1e-4f);  // 1/2 a t^2
}

TEST_F(ParticleFixture, ManualStepPrewarmAndQuads) {
    system->rateOverTime = 20.0f;
    system->startLifetime = 10.0f;
    system->Simulate(0.5f);
    EXPECT_NEAR(system->ParticleCount(), 10, 1);
    // Simulate leaves the system paused, so a caller who wants it to run on with the frames has to
    // start it again.
    EXPECT_TRUE(system->IsPaused());
    engine.Frame();
    EXPECT_NEAR(system->ParticleCount(), 10, 1);  // paused: frames do not step it

    system->Clear();
    system->Stop();
    system->looping = true;
    system->prewarm = true;
    system->startLifetime = 0.5f;
    system->Play();
    // Without prewarm the count right after Play would be near 0. At 20 per second and a lifetime
    // of 0.5 s the steady level is about 10, and 8 leaves some slack.
    EXPECT_GE(system->ParticleCount(), 8);  // already as full as after a loop

    render::DrawList list;
    render::Camera camera;
    system->Draw(list, camera, {});
    ASSERT_EQ(list.Records().size(), 1u);
    // Each particle is a quad of two triangles, so 6 indices: 10 particles give 60, all in one
    // draw record.
    EXPECT_EQ(list.Records()[0].indexCount, static_cast<std::uint32_t>(system->ParticleCount()) * 6);
}

TEST_F(ParticleFixture, SettingsReadFromContent) {
    const Doc doc = ParseYaml(R"(
startLifetime: {min: 0.5, max: 1.5}
startSize: 2
startColor: {min: "#ff0000", max: "#0000ff80"}
shape: Circle
bursts: [{time: 0, count: 12}]
colorOverLifetime:
  colorKeys: [{time: 0, color: "#ffffff"}, {time: 1, color: "#000000"}]
  alphaKeys: [{time: 0, alpha: 1}, {time: 1, alpha: 0}]
sizeOverLifetime: [{time: 0, value: 1}, {time: 1, value: 0}]
)");
    ReadContext context;
    ReadFields(*TypeOf<ParticleSystem>(), doc, static_cast<Object*>(system.Get()), context);
    EXPECT_EQ(system->startLifetime.min, 0.5f);
    EXPECT_EQ(system->startLifetime.max, 1.5f);
    // A single number is accepted where a range is expected, as with the burst count below.
    EXPECT_EQ(system->startSize.min, 2.0f);
    // The last two hex digits are alpha: 80 is 128, hence 128/255. Colours without them are read
    // too.
    EXPECT_EQ(system->startColor.max, glm::vec4(0, 0, 1, 128.0f / 255.0f));
    EXPECT_EQ(system->shape, EmitterShape::Circle);
    ASSERT_EQ(system->bursts.size(), 1u);
    EXPECT_EQ(system->bursts[0].count.max, 12.0f);
    EXPECT_NEAR(system->colorOverLifetime->Evaluate(0.5f).w, 0.5f, 1e-6f);
    // A straight line would give exactly 0.75. The wide tolerance leaves room for a curve that
    // eases between its keys.
    EXPECT_NEAR(system->sizeOverLifetime->Evaluate(0.25f), 0.75f, 0.1f);
    // A range with only one end given is an error, not a range with a guessed other end.
    EXPECT_THROW(ReadFields(*TypeOf<ParticleSystem>(), ParseYaml("startSize: {min: 1}"),
                            static_cast<Object*>(system.Get()), context),
                 DocError);
}

}  // namespace
}  // namespace plat

// The energy bar's presentation: energy flies in and the bar counts up by each particle that lands, a raised maximum
// flashes with the label held until its particle arrives and one such flash at a time, and a lesson's bar opens no
// shop.
#include <gtest/gtest.h>

#include "framework/engine/particle_helpers.h"
#include "game/meta/hud/energy_bar.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/engine.h"
#include "platform/tween/tween_driver.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {
namespace {

// Runs an energy bar in a real engine whose clock moves only when a test asks for frames, so
// flights and tweens play out the same way each time. MakeBar wires the bar with or without flying
// particles, and the tests then call it and step frames until its promise settles. What they check
// is the label's text, the bar's own count and which of its objects are showing. The wait loops
// stop after 240 frames, so a particle that is lost fails a check and does not hang the run.
class EnergyBarTest : public ::testing::Test {
  protected:
    EnergyBarTest() {
        plat::TweenDriver::Install(engine);
        engine.Scenes().Register("test", [](plat::Scene&) {});
        engine.Scenes().LoadScene("test");
        Frames(1);
    }
    // The clock moves before the frame runs, so each frame sees a new time; Frames(60) is one
    // second of animation.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            now += 1.0 / 60.0;
            engine.Frame();
        }
    }
    // The bar, its label, and with `flying` the particles that fly energy in and the sparkle.
    plat::Ref<EnergyContainer> MakeBar(bool flying) {
        auto object = plat::GameObject::CreateUi("Energy");
        auto label = plat::GameObject::CreateUi("Value", &object->Transform())->AddComponent<plat::Text>();
        auto shower = plat::GameObject::CreateUi("Shower", &object->Transform())->AddComponent<plat::ParticleSystem>();
        shower->looping = false;
        shower->Stop(true, plat::StopBehavior::StopEmittingAndClear);
        plat::Ref<kestrel::engine::ParticleStream> stream;
        plat::Ref<plat::ParticleSystem> flight;
        if (flying) {
            flight = plat::GameObject::CreateUi("Flight", &object->Transform())->AddComponent<plat::ParticleSystem>();
            flight->looping = false;
            // The rate adds no particles as time passes, so the system does not fill the air by
            // itself.
            flight->rateOverTime = 0.0f;
            // Four seconds equals the 240 frames of a sixtieth of a second that the tests wait, so
            // a particle's life is not what cuts a flight short.
            flight->startLifetime = {4.0f, 4.0f};
            flight->Stop(true, plat::StopBehavior::StopEmittingAndClear);
            stream = object->AddComponent<kestrel::engine::ParticleStream>();
            stream->streamingParticleSystem = flight;
            stream->maxAcceleration = 20000.0f;
            stream->maxSpeed = 4000.0f;
            stream->catchDistance = 20.0f;
        }
        auto particles = object->AddComponent<EnergyParticles>();
        particles->SetRequiresContext(false);
        // Without flying, both references stay empty, and that is how the bar is put on its
        // label-only path.
        particles->particleStream = stream;
        particles->particles = flight;
        particles->particlesPerSecond = 30.0f;
        auto bar = object->AddComponent<EnergyContainer>();
        bar->SetRequiresContext(false);
        bar->valueLabel = label.Get();
        bar->energyParticles = particles;
        bar->maxShower = shower;
        bar->overlay = plat::GameObject::CreateUi("Overlay", &object->Transform());
        bar->button = plat::GameObject::CreateUi("Button", &object->Transform())->AddComponent<plat::Button>();
        bar->addPlus = plat::GameObject::CreateUi("Plus", &object->Transform());
        if (flying) {
            // A raised maximum's one spark, flown to the label.
            auto spark = plat::GameObject::CreateUi("Spark", &label->Transform())->AddComponent<plat::ParticleSystem>();
            spark->looping = false;
            spark->rateOverTime = 0.0f;
            spark->startLifetime = {4.0f, 4.0f};
            spark->Stop(true, plat::StopBehavior::StopEmittingAndClear);
            bar->maxParticles = label->GameObject().AddComponent<kestrel::engine::ParticleStream>();
            bar->maxParticles->streamingParticleSystem = spark;
            bar->maxParticles->maxAcceleration = 20000.0f;
            bar->maxParticles->maxSpeed = 4000.0f;
            bar->maxParticles->catchDistance = 20.0f;
        }
        // The new components go through one engine frame before a test makes its first call on the
        // bar.
        Frames(1);
        return bar;
    }
    static std::string Label(EnergyContainer& bar) { return bar.valueLabel->Content(); }

    // Declared ahead of the engine because the engine's clock reads it; members are built in this
    // order, so the time has a value before the engine can ask.
    double now = 0.0;
    plat::Engine engine{plat::EngineOptions{.realClock = [this] { return now; }}};
};

TEST_F(EnergyBarTest, FlyingEnergyCountsTheBarUpAsItLandsAndSparklesAtTheFirst) {
    auto bar = MakeBar(true);
    bar->SetValues(15, 30);  // the record holds 15 already: 5 of them still to fly in
    int completed = 0;
    auto landed = bar->AddEnergy(5, glm::vec3(-300.0f, -500.0f, 0.0f), [&] { ++completed; });
    // The label steps back at once by what is still in the air, 15 - 5 = 10, before any frame has
    // run.
    EXPECT_EQ(Label(*bar), "10/30");
    EXPECT_FALSE(bar->maxShower->IsPlaying());
    std::vector<int> seen;
    bool sparkled = false;
    for (int i = 0; i < 240 && landed->IsPending(); ++i) {
        Frames(1);
        // Only changes are kept, so the list holds the run of different counts the bar went
        // through, whatever number of frames each lasted.
        if (seen.empty() || seen.back() != bar->Energy()) seen.push_back(bar->Energy());
        // Remembered once seen, since the sparkle may be over before the last particle lands.
        sparkled = sparkled || bar->maxShower->IsPlaying();
    }
    ASSERT_TRUE(landed->IsResolved()) << "the particles never landed";
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Label(*bar), "15/30");
    EXPECT_EQ(seen.back(), 15);
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]) << "the count went back";
    // As the counts only rise, three entries prove a step between start and end: 10, 12, 15
    // passes, while 10, 15 would be a jump.
    EXPECT_GT(seen.size(), 2u) << "the bar jumped instead of counting";
    EXPECT_TRUE(sparkled);
}

TEST_F(EnergyBarTest, WithoutParticlesTheLabelCountsAndTheCallerHearsTheEnd) {
    auto bar = MakeBar(false);
    bar->SetValues(12, 30);
    int completed = 0;
    auto done = bar->AddEnergy(2, glm::vec3(0.0f), [&] { ++completed; });
    Frames(60);
    EXPECT_TRUE(done->IsResolved());
    EXPECT_EQ(completed, 1);
    // The 2 were already part of the 12 given to SetValues, so the label ends at 12 and not at 14.
    EXPECT_EQ(Label(*bar), "12/30");
}

TEST_F(EnergyBarTest, ARaisedMaximumHoldsTheLabelUntilItsFlashAndOnlyOneRunsAtATime) {
    auto bar = MakeBar(true);
    bar->SetValues(20, 30);
    auto raised = bar->AnimateMaxIncrease(35, glm::vec3(-300.0f, -500.0f, 0.0f), 0.0f);
    // The maximum itself changes at once; only the label waits.
    EXPECT_EQ(bar->MaxEnergy(), 35);
    EXPECT_TRUE(bar->PreventLabelChanges());
    bar->SetEnergy(21);
    EXPECT_EQ(Label(*bar), "20/30") << "the label moved while the flash holds it";
    // Asked for while the first flash is pending, this one is refused with a failed promise, and
    // its 40 must not reach the label, which ends at 35 below.
    auto second = bar->AnimateMaxIncrease(40, glm::vec3(0.0f), 0.0f);
    EXPECT_TRUE(second->IsFailed());
    bool flashed = false;
    for (int i = 0; i < 240 && raised->IsPending(); ++i) {
        Frames(1);
        // The overlay is lit for only part of the flight, so it is looked at after each frame and
        // remembered.
        flashed = flashed || bar->overlay->ActiveSelf();
    }
    ASSERT_TRUE(raised->IsResolved());
    EXPECT_TRUE(flashed) << "no flash of the new maximum";
    EXPECT_FALSE(bar->PreventLabelChanges());
    EXPECT_FALSE(bar->overlay->ActiveSelf());
    // Both held changes appear together: the 21 set during the flash and the raised maximum of 35.
    EXPECT_EQ(Label(*bar), "21/35");
    EXPECT_TRUE(bar->AnimateMaxIncrease(40, glm::vec3(0.0f), 0.0f)->IsPending()) << "a new flash may start";
}

TEST_F(EnergyBarTest, ALessonsBarHidesItsPlusAndTakesNoTaps) {
    auto bar = MakeBar(false);
    bar->SetTutorialMode(true);
    EXPECT_FALSE(bar->addPlus->ActiveSelf());
    EXPECT_FALSE(bar->button->Interactable());
    // Leaving the lesson must undo both changes, or the bar would stay without its plus and deaf
    // to taps.
    bar->SetTutorialMode(false);
    EXPECT_TRUE(bar->addPlus->ActiveSelf());
    EXPECT_TRUE(bar->button->Interactable());
}

}  // namespace
}  // namespace Harrowdel

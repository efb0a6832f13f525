// A test kind whose plays end when the test says so (or at once), and a scene-less provider to play it through.
#pragma once

#include <gtest/gtest.h>

#include "game/effects/effect.h"
#include "game/effects/effect_player.h"
#include "game/effects/effect_provider.h"
#include "game/effects/effector.h"
#include "platform/inject/injection_binder.h"
#include "platform/scene/engine.h"
#include "platform/tween/tween_driver.h"
#include "tests/platform/tween/tween_scene_fixture.h"

namespace Harrowdel::testing {

// The two flags choose how a play goes: with neither set it stays pending until the test resolves
// the player's promise, instant ends it in the call, and failInPlay throws. The duration is only
// reported and never ends a play; at speed 2 a duration of 1 is given as 0.5.
class ManualEffectInline : public EffectInline {
  public:
    class Player;
    float duration = 1.0f;
    bool instant = false;
    bool failInPlay = false;
    float GetDuration(float speed = 1.0f) override { return duration / speed; }
};

class ManualEffectInline::Player : public SingleEffectPlayer<ManualEffectInline> {
  public:
    // Null until the first play and replaced by each later one, so fetch it after the play that is
    // to be ended.
    plat::Ref<plat::Promise<>> current;
    int plays = 0;
    int stops = 0;
    using SingleEffectPlayer::PlaySerial;

  protected:
    plat::Ref<plat::Promise<>> DoPlay() override {
        // Counted before the possible throw, so a failed play counts too, while current keeps its
        // earlier value.
        ++plays;
        if (Effect()->failInPlay) throw std::runtime_error("no work");
        current = Acquire();
        if (Effect()->instant) current->Resolve();
        return current;
    }
    void DoStop() override { ++stops; }
};

class ManualEffect : public Effect {
  public:
    InlineEffect<ManualEffectInline> manualEffect = InlineEffect<ManualEffectInline>::Made();
    plat::Ref<IEffect> Embedded() override { return manualEffect.value; }
};

// A plat::Object, so that it can own the listeners a test attaches.
struct Recorder : plat::Object {
    std::vector<std::pair<EffectLifecycle, std::string>> steps;
    int calls = 0;
};

// Frames of 0.1 s on the virtual clock, in a loaded scene with tweens installed.
class EffectFixture : public plat::test::TweenSceneFixture {
  protected:
    // Both kinds are bound to one player class, so wrapped and inline settings play alike. The
    // provider is built from the binder and the signal, which therefore come first.
    void SetUp() override {
        binder = plat::New<plat::InjectionBinder>();
        binder->Bind<ISingleEffectPlayer>(PlayerBindingName<ManualEffectInline>()).To<ManualEffectInline::Player>();
        binder->Bind<ISingleEffectPlayer>(PlayerBindingName<ManualEffect>()).To<ManualEffectInline::Player>();
        signal = plat::New<kestrel::context::ChangingSceneSignal>();
        provider = plat::New<EffectExecutorProvider>(binder, signal);
        Effect::SetPlayerProvider(plat::Ref<IEffectExecutorProvider>(provider));
        recorder = plat::New<Recorder>();
    }
    // The provider is static and would otherwise stay in place for the next test.
    void TearDown() override { Effect::SetPlayerProvider(nullptr); }

    // Fits plays of the manual kinds; a combo's player has another type and needs its own cast.
    static plat::Ref<ManualEffectInline::Player> PlayerOf(const plat::Ref<IEffector>& effector) {
        return plat::Cast<ManualEffectInline::Player>(plat::Cast<Effector>(effector)->Player());
    }
    static std::vector<EffectLifecycle> StepsOf(const plat::Ref<IEffector>& effector) {
        std::vector<EffectLifecycle> result;
        for (const auto& step : plat::Cast<Effector>(effector)->Steps()) result.push_back(step.Lifecycle());
        return result;
    }

    plat::Ref<plat::InjectionBinder> binder;
    plat::Ref<kestrel::context::ChangingSceneSignal> signal;
    plat::Ref<EffectExecutorProvider> provider;
    plat::Ref<Recorder> recorder;
};

}  // namespace Harrowdel::testing

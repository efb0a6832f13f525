// The kinds of the moving, exploding and colouring effects bound to their players on a scene-less engine with a
// routine starter, the engine clock and the tween adapter.
#pragma once

#include <gtest/gtest.h>

#include "effect_fixture.h"
#include "framework/core/coroutine_starter.h"
#include "framework/engine/engine_services.h"
#include "framework/util/tween_lib.h"
#include "game/effects/appearance_effects.h"
#include "game/effects/explosion_effects.h"
#include "game/effects/to_target_effects.h"
#include "game/effects/transform_effects.h"
#include "tests/game/effects/kind_binding.h"

namespace Harrowdel::testing {

class KindsFixture : public EffectFixture {
  protected:
    template <class E, class I, class P>
    void BindKind() {
        testing::BindKind<E, I, P>(*binder);
    }
    void SetUp() override {
        EffectFixture::SetUp();
        auto root = plat::GameObject::Create("Root");
        starter = root->AddComponent<kestrel::context::CoroutineStarter>();
        holder = plat::GameObject::Create("~ParticleEffectPool");
        binder->Bind<kestrel::context::ICoroutineStarter>().ToValue(starter);
        binder->Bind<kestrel::engine::ITime>().ToValue(plat::New<kestrel::engine::EngineTime>());
        binder->Bind<kestrel::util::ITweenLib>().ToValue(plat::New<kestrel::util::TweenLibImpl>());
        binder->Bind<ITweenContainer>().To<TweenContainer>();
        binder->Bind<plat::GameObject>(plat::BindingName::Of<ParticleEffect>()).ToValue(holder);
        BindMovingKinds(*binder);
    }

    // An object with an EffectTarget aimed at target.
    static plat::Ref<plat::GameObject> Aimed(const std::string& name, glm::vec3 at,
                                             const plat::Ref<plat::GameObject>& target) {
        auto object = plat::GameObject::Create(name);
        object->Transform().SetPosition(at);
        object->AddComponent<EffectTarget>()->SetTargets(target);
        return object;
    }
    static void Near(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }
    // How often a play reported a step.
    static int Count(const plat::Ref<IEffector>& effector, EffectLifecycle step) {
        std::vector<EffectLifecycle> steps = StepsOf(effector);
        return static_cast<int>(std::count(steps.begin(), steps.end(), step));
    }
    // Plays end and nothing stays handed out.
    void ExpectSettled(const plat::Ref<IEffector>& effector) {
        EXPECT_TRUE(effector->Promise()->IsResolved());
        EXPECT_TRUE(provider->ActiveEffects().empty());
    }

    plat::Ref<kestrel::context::CoroutineStarter> starter;
    plat::Ref<plat::GameObject> holder;
};

}  // namespace Harrowdel::testing

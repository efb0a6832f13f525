// Effects that blow an object apart: the force kind hands the rigid bodies on and below the object to the physics,
// pushed by an explosion at the object with a spin; the tween kind flings the object's direct children outwards and
// turns them, without physics.
#pragma once

#include <map>
#include <memory>

#include <glm/glm.hpp>

#include "framework/core/coroutine_starter.h"
#include "framework/util/easing.h"
#include "framework/util/tween_lib.h"
#include "game/effects/effect.h"
#include "game/effects/effect_player.h"
#include "game/effects/effect_target.h"
#include "game/effects/routine_effect_player.h"
#include "game/effects/tween_effect_player.h"
#include "platform/inject/inject.h"
#include "platform/physics/body.h"
#include "platform/scene/routine.h"

namespace Harrowdel {

using kestrel::util::EaseType;

class ExplosionForceEffectInline : public EffectInline {
  public:
    class Player;

    // How long the play lasts after the push.
    float duration = 0.0f;
    plat::ForceMode forceMode = plat::ForceMode::Force;
    float explosionForce = 0.0f;
    float explosionRadius = 0.0f;
    // Kept in the data; the push lifts by nothing.
    float upwardsModifier = 0.0f;
    // The fixed spin (with a random sign), or the upper corner of the random one.
    glm::vec3 torque{0.0f};
    // The lower corner of the random spin; zero selects the fixed one.
    glm::vec3 minTorque{0.0f};

    float GetDuration(float speed = 1.0f) override { return duration / speed; }
};

class ExplosionForceEffectInline::Player : public RoutineEffectPlayer<ExplosionForceEffectInline> {
  protected:
    plat::Ref<plat::Promise<>> DoPlay() override;

  private:
    static plat::Routine ExplosionRoutine(plat::Ref<ExplosionForceEffectInline> settings,
                                          plat::Ref<plat::Promise<>> promise, float speed, GameObjects objects);
};

class ExplosionForceEffect : public Effect {
  public:
    InlineEffect<ExplosionForceEffectInline> explosionEffect = InlineEffect<ExplosionForceEffectInline>::Made();
    plat::Ref<IEffect> Embedded() override { return explosionEffect.value; }
};

class ExplosionTweenEffectInline : public EffectInline {
  public:
    class Player;

    float duration = 0.0f;
    // Wait before the animation, not scaled by speed; it also lengthens the animation.
    float delay = 0.0f;
    // Factor on each child's local position: 2 doubles its distance from the object's origin.
    float force = 0.0f;
    glm::vec3 rotationMin{0.0f};
    glm::vec3 rotationMax{0.0f};
    glm::vec3 locationMin{0.0f};
    glm::vec3 locationMax{0.0f};
    EaseType easing = EaseType::notUsed;

    float GetDuration(float speed = 1.0f) override { return duration / speed + delay / speed; }
};

// Each play has its own promise and its own starts and goals, so the tweens of a stopped play never move the
// children of the next one.
class ExplosionTweenEffectInline::Player : public TweenEffectPlayer<ExplosionTweenEffectInline> {
  protected:
    plat::Ref<plat::Promise<>> DoPlay() override;

  private:
    struct Play;
};

class ExplosionTweenEffect : public Effect {
  public:
    InlineEffect<ExplosionTweenEffectInline> explosionEffect = InlineEffect<ExplosionTweenEffectInline>::Made();
    plat::Ref<IEffect> Embedded() override { return explosionEffect.value; }
};

}  // namespace Harrowdel

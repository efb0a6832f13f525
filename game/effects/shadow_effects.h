// A sprite shadow on the ground under its parent (a die thrown above the board), and the kind that fades shadows
// out and back through their opacity factor.
#pragma once

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "framework/core/coroutine_starter.h"
#include "framework/engine/engine_services.h"
#include "game/effects/effect.h"
#include "game/effects/effect_player.h"
#include "platform/inject/inject.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/world/sprite_renderer.h"

namespace Harrowdel {

// Sits flat on the ground under its parent, growing and fading as the parent rises.
class SimpleShadow : public plat::Component {
  public:
    static constexpr float GROUND_LEVEL = -2.1f;

    float farDistance = 1.0f;
    float farScale = 1.0f;
    float farOpacity = 1.0f;
    float nearOpacity = 1.0f;

    float ShadowOffset() const { return shadowOffset; }
    void SetShadowOffset(float offset) { shadowOffset = offset; }
    // The factor of the shadow-hide effect, clamped to 0..1; shown from the next late update.
    void SetOpacity(float opacity);
    float Opacity() const { return opacityMod; }

  protected:
    void Start() override;
    void LateUpdate() override;

  private:
    plat::Ref<plat::Transform> tm;
    plat::Ref<plat::Transform> parentTm;
    plat::Ref<plat::SpriteRenderer> spriteRenderer;
    float originalYOffset = 0.0f;
    glm::quat originalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 nearScale{1.0f};
    float opacityMod = 1.0f;
    float shadowOffset = -0.25f;
    bool started_ = false;
};

class ShadowHideEffectInline : public EffectInline {
  public:
    class Player;

    float duration = 0.0f;
    float startOpacity = 1.0f;
    float endOpacity = 0.0f;
    bool returnTrip = false;
    float returnDuration = 0.0f;

    // The speed changes only what is reported: the fades always take their own seconds.
    float GetDuration(float speed = 1.0f) override { return (duration + (returnTrip ? returnDuration : 0.0f)) / speed; }

    // The fade of one shadow, one way.
    class ShadowState {
      public:
        ShadowState(plat::Ref<SimpleShadow> shadow, bool there, float from, float to, float duration)
            : shadow(std::move(shadow)), there(there), from(from), to(to), duration(duration) {}
        // Moves on by the frame's game time; true once the fade has reached its end.
        bool Update(float deltaTime);

        plat::Ref<SimpleShadow> shadow;
        bool there = true;
        float from = 0.0f;
        float to = 0.0f;
        float duration = 0.0f;
        float timer = 0.0f;
    };
};

class ShadowHideEffect : public Effect {
  public:
    InlineEffect<ShadowHideEffectInline> shadowHideEffect = InlineEffect<ShadowHideEffectInline>::Made();
    plat::Ref<IEffect> Embedded() override { return shadowHideEffect.value; }
};

// A stop settles the play, but the fades already running go on to their end.
class ShadowHideEffectInline::Player : public SingleEffectPlayer<ShadowHideEffectInline> {
  public:
    plat::Inject<kestrel::context::ICoroutineStarter> coroutineStarter;
    plat::Inject<kestrel::engine::ITime> time;

  protected:
    plat::Ref<plat::Promise<>> DoPlay() override;

  private:
    static plat::Routine shadowRoutine(plat::Ref<ShadowHideEffectInline> settings,
                                       plat::Ref<kestrel::engine::ITime> clock, plat::Ref<plat::Promise<>> promise,
                                       GameObjects targets);
};

}  // namespace Harrowdel

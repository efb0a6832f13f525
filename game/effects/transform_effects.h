// Effects that move, turn, scale or shake the objects they are played on, most of them able to bring the objects
// back: position, rotate and scale share one player that goes there, reports the turn, comes back and restores
// the object's recorded placement; the shake jitters around that placement; towards lunges part of the way to the
// object's target.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "framework/core/coroutine_starter.h"
#include "framework/engine/engine_services.h"
#include "framework/util/easing.h"
#include "framework/util/original_transform.h"
#include "framework/util/tween_lib.h"
#include "game/effects/effect.h"
#include "game/effects/effect_player.h"
#include "game/effects/effect_target.h"
#include "game/effects/tween_effect_player.h"
#include "platform/inject/inject.h"
#include "platform/scene/routine.h"

namespace Harrowdel {

using kestrel::effects::OriginalTransform;
using kestrel::util::EaseType;

// The settings position, rotate and scale share.
class TransformEffectInline : public EffectInline {
  public:
    template <class T>
    class Player;

    glm::vec3 target{0.0f};
    float duration = 0.0f;
    EaseType easeTo = EaseType::notUsed;
    bool returnTrip = false;
    float returnDuration = 0.0f;
    // Not scaled by the speed.
    float returnDelay = 0.0f;
    EaseType easeBack = EaseType::notUsed;
    bool ignoreTimescale = false;

    float GetDuration(float speed = 1.0f) override {
        return returnTrip ? (duration + returnDuration + returnDelay) / speed : duration / speed;
    }
};

class TransformEffect : public Effect {};

// The generic player: a there move per object, the turn, a back move and the restore through the object's record.
template <class T>
class TransformEffectInline::Player : public TweenEffectPlayer<T> {
  protected:
    // Restores the kind's own property through the record, when this player may.
    virtual void Revert(OriginalTransform& originalTransform, const void* transformer) = 0;
    // Starts the there move of one object and resolves promise when it ends.
    virtual void There(plat::GameObject& go, const plat::Ref<plat::Promise<>>& promise, float speed) = 0;
    virtual void Back(plat::GameObject& go, const plat::Ref<plat::Promise<>>& promise,
                      const OriginalTransform& original, float speed) = 0;

    plat::Ref<plat::Promise<>> DoPlay() override;
    void DoStop() override;
    void DoRelease() override;

    // The shared settings of a tween this player starts: easing, the clock, and the end of promise either way.
    plat::Tween& Finish(plat::Tween& tween, EaseType easing, const plat::Ref<plat::Promise<>>& promise);

  private:
    void SingleObjectTweens(const GameObjectRef& go);
    // Lets go of a record without restoring it: the object stays where it is, and the next transformer records it
    // from there.
    void Unregister(const plat::Ref<OriginalTransform>& record);

    // The records this play joined and has not let go of yet.
    std::vector<plat::Ref<OriginalTransform>> joined_;
};

class PositionEffectInline : public TransformEffectInline {
  public:
    class Player;
    // target is added to the current position.
    bool relative = false;
    // World position; otherwise local.
    bool global = false;
};

class PositionEffectInline::Player : public TransformEffectInline::Player<PositionEffectInline> {
  protected:
    void Revert(OriginalTransform& originalTransform, const void* transformer) override;
    void There(plat::GameObject& go, const plat::Ref<plat::Promise<>>& promise, float speed) override;
    void Back(plat::GameObject& go, const plat::Ref<plat::Promise<>>& promise, const OriginalTransform& original,
              float speed) override;
};

class RotateEffectInline : public TransformEffectInline {
  public:
    class Player;
    // target (local Euler angles, degrees) is added to the current ones.
    bool relative = false;
};

class RotateEffectInline::Player : public TransformEffectInline::Player<RotateEffectInline> {
  protected:
    void Revert(OriginalTransform& originalTransform, const void* transformer) override;
    void There(plat::GameObject& go, const plat::Ref<plat::Promise<>>& promise, float speed) override;
    void Back(plat::GameObject& go, const plat::Ref<plat::Promise<>>& promise, const OriginalTransform& original,
              float speed) override;
};

class ScaleEffectInline : public TransformEffectInline {
  public:
    class Player;
    // target multiplies the current local scale axis by axis.
    bool relative = false;
};

class ScaleEffectInline::Player : public TransformEffectInline::Player<ScaleEffectInline> {
  protected:
    void Revert(OriginalTransform& originalTransform, const void* transformer) override;
    void There(plat::GameObject& go, const plat::Ref<plat::Promise<>>& promise, float speed) override;
    void Back(plat::GameObject& go, const plat::Ref<plat::Promise<>>& promise, const OriginalTransform& original,
              float speed) override;
};

class PositionEffect : public TransformEffect {
  public:
    InlineEffect<PositionEffectInline> locationEffect = InlineEffect<PositionEffectInline>::Made();
    plat::Ref<IEffect> Embedded() override { return locationEffect.value; }
};

class RotateEffect : public TransformEffect {
  public:
    InlineEffect<RotateEffectInline> rotateEffect = InlineEffect<RotateEffectInline>::Made();
    plat::Ref<IEffect> Embedded() override { return rotateEffect.value; }
};

class ScaleEffect : public TransformEffect {
  public:
    InlineEffect<ScaleEffectInline> scaleEffect = InlineEffect<ScaleEffectInline>::Made();
    plat::Ref<IEffect> Embedded() override { return scaleEffect.value; }
};

// Jitters position, rotation and scale around the recorded placement, fading out (or, with a negative smoothing,
// growing), and restores the placement at the end.
class ShakeEffectInline : public EffectInline {
  public:
    class Player;

    bool shakeInLocation = false;
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
    glm::vec3 scale{0.0f};
    float smoothing = 0.0f;
    float duration = 0.0f;
    bool worldSpace = false;
    bool ignoreTimeScale = false;

    bool ShakeInLocation() const { return shakeInLocation; }
    float GetDuration(float speed = 1.0f) override { return duration / speed; }
};

// A stop leaves a shake running to its end: each play keeps its own records and promise, so it never touches the
// placement or the handle of a later play of this player.
class ShakeEffectInline::Player : public SingleEffectPlayer<ShakeEffectInline> {
  public:
    plat::Inject<kestrel::context::ICoroutineStarter> coroutineStarter;
    plat::Inject<kestrel::engine::ITime> time;

  protected:
    plat::Ref<plat::Promise<>> DoPlay() override;
    void DoStop() override;

  private:
    struct Play;
    static plat::Routine ShakeRoutine(std::shared_ptr<Play> play);

    plat::RoutineHandle routine;
};

class ShakeEffect : public Effect {
  public:
    InlineEffect<ShakeEffectInline> shakeEffect = InlineEffect<ShakeEffectInline>::Made();
    plat::Ref<IEffect> Embedded() override { return shakeEffect.value; }
};

// Lunges each object a fraction of the way to its target and, with a return trip, back.
class TowardsEffectInline : public EffectInline {
  public:
    class Player;

    float distance = 0.0f;
    float duration = 0.0f;
    EaseType easeTo = EaseType::notUsed;
    bool returnTrip = false;
    float returnDuration = 0.0f;
    EaseType easeBack = EaseType::notUsed;

    float GetDuration(float speed = 1.0f) override {
        return returnTrip ? (duration + returnDuration) / speed : duration / speed;
    }
};

// The moves are not cut short by a stop; an object destroyed meanwhile ends its moves.
class TowardsEffectInline::Player : public SingleEffectPlayer<TowardsEffectInline> {
  public:
    plat::Inject<kestrel::util::ITweenLib> tweenLib;

  protected:
    plat::Ref<plat::Promise<>> DoPlay() override;
};

class TowardsEffect : public Effect {
  public:
    InlineEffect<TowardsEffectInline> towardsEffect = InlineEffect<TowardsEffectInline>::Made();
    plat::Ref<IEffect> Embedded() override { return towardsEffect.value; }
};

extern template class TransformEffectInline::Player<PositionEffectInline>;
extern template class TransformEffectInline::Player<RotateEffectInline>;
extern template class TransformEffectInline::Player<ScaleEffectInline>;

}  // namespace Harrowdel

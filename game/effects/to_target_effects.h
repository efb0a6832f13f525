// Effects that carry something to where it is sent: flights along waypoints, hops over an arc, lines drawn to the
// target, particle beams stretched between a launch point and the target, and an instant placement. Each object of
// a play carries an EffectTarget naming where it goes; all objects start together.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "framework/core/coroutine_starter.h"
#include "framework/engine/engine_services.h"
#include "framework/util/easing.h"
#include "framework/util/tween_lib.h"
#include "game/effects/effect.h"
#include "game/effects/effect_player.h"
#include "game/effects/effect_target.h"
#include "game/effects/routine_effect_player.h"
#include "game/effects/tween_effect_player.h"
#include "platform/inject/inject.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/routine.h"
#include "platform/world/line_renderer.h"

namespace Harrowdel {

using kestrel::util::EaseType;

class IToTargetEffect : public virtual IEffect {};
class IToTargetArcEffect : public virtual IEffect {};
class IToTargetLineEffect : public virtual IEffect {};

// One stop of a flight: a fraction of the straight way (and of the flight time), its easings per axis and an offset.
struct ToTargetWaypoint {
    float distance = 0.0f;
    EaseType easingX = EaseType::notUsed;
    EaseType easingY = EaseType::notUsed;
    EaseType easingZ = EaseType::notUsed;
    glm::vec3 offset{0.0f};
    // Each offset component is scaled by a point drawn in the unit sphere, per stop and object.
    bool randomOffset = false;
};

class ToTargetEffectInline : public EffectInline, public IToTargetEffect {
  public:
    class Player;

    // 0 places the objects at once.
    float duration = 0.0f;
    bool lockX = false;
    bool lockY = false;
    bool lockZ = false;
    std::vector<ToTargetWaypoint> waypoints;

    float GetDuration(float speed = 1.0f) override { return duration / speed; }
};

class ToTargetEffectInline::Player : public TweenEffectPlayer<ToTargetEffectInline> {
  protected:
    plat::Ref<plat::Promise<>> DoPlay() override;

  private:
    void DoInstantTargeting();
    plat::Ref<plat::Promise<>> SingleToTarget(const GameObjectRef& go);
    // The arrival at the last stop, or the object's end: reports InvokeTarget once, while the promise is pending.
    void Arrive(const plat::Ref<plat::Promise<>>& promise, std::uint64_t serial);
};

class ToTargetEffect : public Effect, public IToTargetEffect {
  public:
    InlineEffect<ToTargetEffectInline> toTarget = InlineEffect<ToTargetEffectInline>::Made();
    plat::Ref<IEffect> Embedded() override { return toTarget.value; }
};

class ToTargetArcEffectInline : public EffectInline, public IToTargetArcEffect {
  public:
    class Player;

    float duration = 0.0f;
    // Height above the straight line at half time, in world units.
    float steepness = 0.0f;
    EaseType easeUp = EaseType::notUsed;
    EaseType easeDown = EaseType::notUsed;
    EaseType ease = EaseType::notUsed;

    float GetDuration(float speed = 1.0f) override { return duration / speed; }
};

class ToTargetArcEffectInline::Player : public TweenEffectPlayer<ToTargetArcEffectInline> {
  protected:
    plat::Ref<plat::Promise<>> DoPlay() override;

  private:
    plat::Ref<plat::Promise<>> SingleToTargetArc(const GameObjectRef& go);
};

class ToTargetArcEffect : public Effect, public IToTargetArcEffect {
  public:
    InlineEffect<ToTargetArcEffectInline> toTargetArc = InlineEffect<ToTargetArcEffectInline>::Made();
    plat::Ref<IEffect> Embedded() override { return toTargetArc.value; }
};

class ToTargetLineEffectInline : public EffectInline, public IToTargetLineEffect {
  public:
    class Player;

    // Kept in the data; the line's tweens run on the game clock.
    bool ignoreTimescale = false;
    glm::vec3 startOffset{0.0f};
    glm::vec3 randomEndOffsetMin{0.0f};
    glm::vec3 randomEndOffsetMax{0.0f};
    // The line to draw; its copies are pooled under this template.
    plat::Ref<plat::LineRenderer> line;
    // Where the control point lies between start and end along x and z, 0..1.
    float curvature = 0.0f;
    // The control point's world height.
    float steepness = 0.0f;
    int smoothness = 0;
    float duration = 0.0f;
    EaseType easeTo = EaseType::notUsed;
    bool returnTrip = false;
    float returnDuration = 0.0f;
    // From the start of the play, not scaled by speed; it also lengthens the retraction.
    float returnDelay = 0.0f;
    EaseType easeBack = EaseType::notUsed;

    float GetThereDuration(float speed) const { return duration / speed; }
    float GetReturnDuration(float speed) const { return (returnDuration + returnDelay) / speed; }
    float GetDuration(float speed = 1.0f) override {
        return returnTrip ? (duration + returnDuration + returnDelay) / speed : duration / speed;
    }
    // The curve from start to end: smoothness points, the first a step along, the last the end.
    std::vector<glm::vec3> GetPoints(glm::vec3 start, glm::vec3 end) const;
    static glm::vec3 GetArcPoint(glm::vec3 start, glm::vec3 intermediate, glm::vec3 end, float t);
    // Shows the first points of the curve up to the share drawn; returns the index of the last one shown.
    static int UpdateLine(const std::vector<glm::vec3>& points, plat::LineRenderer& line, float percentage,
                          int prevIndex);
};

// Lines are not cut short by a stop: each finishes drawing and, with a return trip, retracts into its pool. Their
// reports go to the play that started them only.
class ToTargetLineEffectInline::Player : public TweenEffectPlayer<ToTargetLineEffectInline> {
  public:
    plat::Inject<plat::GameObject> Pool{plat::BindingName::Of<plat::LineRenderer>(), true};

    // Free pooled lines of a template.
    static int FreeLines(const plat::LineRenderer& line);

  protected:
    plat::Ref<plat::Promise<>> DoPlay() override;
    void DoStop() override {}

  private:
    plat::Ref<plat::Promise<>> SingleToTargetLine(const GameObjectRef& go);
};

class ToTargetLineEffect : public Effect, public IToTargetLineEffect {
  public:
    InlineEffect<ToTargetLineEffectInline> ToTargetLine = InlineEffect<ToTargetLineEffectInline>::Made();
    plat::Ref<IEffect> Embedded() override { return ToTargetLine.value; }
};

class ToTargetParticleEffectInline : public EffectInline {
  public:
    class Player;

    float duration = 0.0f;
    TargetingEffectOrigin::Type originType = TargetingEffectOrigin::Type::Skill;
    // The system copied for each object; its emission is 10 units long on its forward axis at scale 1.
    plat::Ref<plat::ParticleSystem> particleSystem;
    bool followTarget = false;

    bool FollowTarget() const { return followTarget; }
    float GetDuration(float speed = 1.0f) override { return duration / speed; }
};

// Stretches a copy of the system from each object's launch point to its target for the duration, then destroys it.
class ToTargetParticleEffectInline::Player : public RoutineEffectPlayer<ToTargetParticleEffectInline> {
  public:
    plat::Inject<kestrel::engine::ITime> time;

    // Aims a system from the anchor to the destination: parented to the anchor, turned along the way, scaled to
    // its length, and centred between the two.
    static void DirectBox(plat::ParticleSystem& system, plat::GameObject& anchor, glm::vec3 destination);

  protected:
    plat::Ref<plat::Promise<>> DoPlay() override;
    void DoStop() override;

  private:
    struct Play;
    plat::Routine ToTargetRoutine(std::shared_ptr<Play> play);
    static void Clear(Play& play);

    std::shared_ptr<Play> current_;
};

class ToTargetParticleEffect : public Effect {
  public:
    InlineEffect<ToTargetParticleEffectInline> toTarget = InlineEffect<ToTargetParticleEffectInline>::Made();
    plat::Ref<IEffect> Embedded() override { return toTarget.value; }
};

class InstantToTargetEffectInline : public EffectInline {
  public:
    class Player;
    float GetDuration(float = 1.0f) override { return 0.0f; }
};

class InstantToTargetEffectInline::Player : public SingleEffectPlayer<InstantToTargetEffectInline> {
  protected:
    plat::Ref<plat::Promise<>> DoPlay() override;
};

class InstantToTargetEffect : public Effect {
  public:
    InlineEffect<InstantToTargetEffectInline> toTarget = InlineEffect<InstantToTargetEffectInline>::Made();
    plat::Ref<IEffect> Embedded() override { return toTarget.value; }
};

}  // namespace Harrowdel

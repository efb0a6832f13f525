// Kinds that act on the scene's state rather than on how things look: switching objects on or off, destroying and
// detaching them, marking a moment with a payload that gameplay hooks on, slowing the game's clock and calling
// designer-bound methods.
//
//     effector->When<IEventEffect>([](IEventEffect& e) { return IsDamage(e.Payload()); }, {EffectLifecycle::Start})
//         .Once(this, [this] { DealDamage(); });
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/coroutine_starter.h"
#include "framework/engine/engine_services.h"
#include "framework/util/easing.h"
#include "game/effects/effect.h"
#include "game/effects/effect_player.h"
#include "game/effects/effect_target.h"
#include "platform/inject/inject.h"
#include "platform/scene/routine.h"

namespace Harrowdel {

// --- Markers of what an event's moment means ---

class IEventEffectPayload {
  public:
    virtual ~IEventEffectPayload() = default;
};

// A payload carries nothing but its class: designers make one asset per marker.
class EventEffectPayload : public plat::Object, public IEventEffectPayload {};
class EventPayloadDamage : public EventEffectPayload {};
class EventPayloadDetach final : public EventEffectPayload {};
class EventPayloadLoot final : public EventEffectPayload {};

class IEventEffect : public virtual IEffect {
  public:
    virtual plat::Ref<IEventEffectPayload> Payload() = 0;
    virtual const std::string& EventName() = 0;
};

class IEngineEventEffect : public virtual IEffect {
  public:
    // Replaces the bound calls for the next play of these settings, by anyone.
    virtual void CallOnce(std::function<void()> call) = 0;
};

// --- Inline forms ---

class ActivateEffectInline : public EffectInline {
  public:
    class Player;
    bool setActive = true;
    float GetDuration(float = 1.0f) override { return 0.0f; }
};

class DestroyEffectInline : public EffectInline {
  public:
    class Player;
    float GetDuration(float = 1.0f) override { return 0.0f; }
};

class DetachEffectInline : public EffectInline {
  public:
    class Player;
    float GetDuration(float = 1.0f) override { return 0.0f; }
};

class EventEffectInline : public EffectInline, public IEventEffect {
  public:
    class Player;
    float duration = 0.0f;
    plat::Ref<EventEffectPayload> payload;
    std::string eventName;

    float GetDuration(float speed = 1.0f) override { return duration / speed; }
    plat::Ref<IEventEffectPayload> Payload() override { return plat::Ref<IEventEffectPayload>(payload); }
    const std::string& EventName() override { return eventName; }
};

class TimeEffectInline : public EffectInline {
  public:
    class Player;
    float target = 0.0f;
    float duration = 0.0f;
    kestrel::util::EaseType easeTo = kestrel::util::EaseType::notUsed;
    bool returnTrip = false;
    float returnDuration = 0.0f;
    float returnDelay = 0.0f;
    kestrel::util::EaseType easeBack = kestrel::util::EaseType::notUsed;

    // The way back is not counted.
    float GetDuration(float speed = 1.0f) override { return duration / speed; }
};

// One designer-bound call: a method listed for data calls on a scene component, with its argument.
struct EngineCall {
    enum class Argument { None, Int, Float, String };

    plat::Ref<plat::Object> target;
    std::string method;
    Argument argument = Argument::None;
    std::string value;

    void Invoke() const;
};

class EngineEventEffectInline : public EffectInline, public IEngineEventEffect {
  public:
    class Player;
    std::vector<EngineCall> evt;
    std::function<void()> oneTimeCall;  // not serialised

    float GetDuration(float = 1.0f) override { return 0.0f; }
    void CallOnce(std::function<void()> call) override { oneTimeCall = std::move(call); }
};

// --- Asset forms ---

class ActivateEffect : public Effect {
  public:
    InlineEffect<ActivateEffectInline> activateEffect = InlineEffect<ActivateEffectInline>::Made();
    plat::Ref<IEffect> Embedded() override { return activateEffect.value; }
};

class DestroyEffect : public Effect {
  public:
    InlineEffect<DestroyEffectInline> destroyEffect = InlineEffect<DestroyEffectInline>::Made();
    plat::Ref<IEffect> Embedded() override { return destroyEffect.value; }
};

class DetachEffect : public Effect {
  public:
    InlineEffect<DetachEffectInline> detachEffect = InlineEffect<DetachEffectInline>::Made();
    plat::Ref<IEffect> Embedded() override { return detachEffect.value; }
};

class EventEffect : public Effect, public IEventEffect {
  public:
    InlineEffect<EventEffectInline> eventEffect = InlineEffect<EventEffectInline>::Made();
    plat::Ref<IEffect> Embedded() override { return eventEffect.value; }
    plat::Ref<IEventEffectPayload> Payload() override { return eventEffect->Payload(); }
    const std::string& EventName() override { return eventEffect->EventName(); }
};

class TimeEffect : public Effect {
  public:
    InlineEffect<TimeEffectInline> timeEffect = InlineEffect<TimeEffectInline>::Made();
    plat::Ref<IEffect> Embedded() override { return timeEffect.value; }
};

class EngineEventEffect : public Effect, public IEngineEventEffect {
  public:
    InlineEffect<EngineEventEffectInline> engineEventEffect = InlineEffect<EngineEventEffectInline>::Made();
    plat::Ref<IEffect> Embedded() override { return engineEventEffect.value; }
    void CallOnce(std::function<void()> call) override { engineEventEffect->CallOnce(std::move(call)); }
};

// --- Players ---

class ActivateEffectInline::Player : public SingleEffectPlayer<ActivateEffectInline> {
  protected:
    plat::Ref<plat::Promise<>> DoPlay() override;
};

class DestroyEffectInline::Player : public SingleEffectPlayer<DestroyEffectInline> {
  protected:
    plat::Ref<plat::Promise<>> DoPlay() override;
};

class DetachEffectInline::Player : public SingleEffectPlayer<DetachEffectInline> {
  protected:
    plat::Ref<plat::Promise<>> DoPlay() override;
};

class EventEffectInline::Player : public SingleEffectPlayer<EventEffectInline> {
  protected:
    plat::Ref<plat::Promise<>> DoPlay() override;
};

class EngineEventEffectInline::Player : public SingleEffectPlayer<EngineEventEffectInline> {
  protected:
    plat::Ref<plat::Promise<>> DoPlay() override;
};

class TimeEffectInline::Player : public SingleEffectPlayer<TimeEffectInline> {
  public:
    plat::Inject<kestrel::engine::ITime> time;
    plat::Inject<ITweenContainer> tweens;

  protected:
    plat::Ref<plat::Promise<>> DoPlay() override;
    void DoStop() override;
    void DoRelease() override;

  private:
    // What one play's tweens need after the player has moved on: they run to their end even after a stop.
    struct Play {
        plat::Ref<TimeEffectInline> settings;
        plat::Ref<plat::Object> owner;
        plat::Ref<plat::Promise<>> forward;
        plat::Ref<plat::Promise<>> back;
        float remembered = 1.0f;
        float speed = 1.0f;
        std::uint64_t serial = 0;
    };
    void StartReturn(const std::shared_ptr<Play>& play);
    // The tween's owner went before the tween ended: the clock is left where the play would have left it.
    void OwnerGone(const std::shared_ptr<Play>& play);

    std::vector<plat::Ref<plat::Promise<>>> promises;
};

}  // namespace Harrowdel

// The handle of one effect play: its promise, its stop, and hooks that run at chosen steps of the effect or of any
// effect nested in it. The handle records every step, and an action added to a hook later is first run for the
// matching steps already recorded, so registering before or after the steps happened has the same effect.
//
//     effect->Play(obj)
//         ->When(occupant, {EffectLifecycle::InvokeTarget})
//         .Do(this, [this](const plat::Ref<Occupant>& target) { Damage(target); })
//         .Then(this, [this] { NextPhase(); });
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "framework/core/promise_util.h"
#include "game/effects/effect.h"
#include "game/effects/effect_type.h"
#include "platform/core/callback.h"
#include "platform/core/promise.h"

namespace Harrowdel {

class ISingleEffectPlayer;
class Effector;

// One recorded step.
class EffectStep {
  public:
    EffectStep(plat::Ref<IEffect> effect, EffectLifecycle lifecycle, GameObjectRef gameObject)
        : effect_(std::move(effect)), lifecycle_(lifecycle), gameObject_(std::move(gameObject)) {}
    const plat::Ref<IEffect>& Effect() const { return effect_; }
    EffectLifecycle Lifecycle() const { return lifecycle_; }
    const GameObjectRef& GameObject() const { return gameObject_; }

  private:
    plat::Ref<IEffect> effect_;
    EffectLifecycle lifecycle_;
    GameObjectRef gameObject_;
};

using Lifecycles = std::vector<EffectLifecycle>;

// An owned action with a limit on its runs (-1: none, 1: once). Each is made in one form: plain, with the handle, or
// with the handle and the step's object; it runs once per matching step in that form.
class RepeatAction {
  public:
    using Plain = plat::Callback<>;
    using WithEffector = plat::Callback<const plat::Ref<IEffector>&>;
    using WithObject = plat::Callback<const plat::Ref<IEffector>&, const GameObjectRef&>;

    RepeatAction(int maxInvokes, Plain action) : action(std::move(action)), maxInvokes(maxInvokes) {}
    RepeatAction(int maxInvokes, WithEffector action) : effectorAction(std::move(action)), maxInvokes(maxInvokes) {}
    RepeatAction(int maxInvokes, WithObject action)
        : effectorGameObjectAction(std::move(action)), maxInvokes(maxInvokes) {}

    bool CanInvoke() const { return maxInvokes < 0 || invokes < maxInvokes; }
    // Runs the action in its own form; an object-form action needs a live object. Returns whether it ran.
    bool Invoke(const plat::Ref<IEffector>& effector, const GameObjectRef& object);

    Plain action;
    WithEffector effectorAction;
    WithObject effectorGameObjectAction;
    int maxInvokes = -1;
    int invokes = 0;
};

// The same with a payload of the caller's.
template <class P>
class RepeatActionP {
  public:
    using WithPayload = plat::Callback<const P&>;
    using WithPayloadEffector = plat::Callback<const P&, const plat::Ref<IEffector>&>;

    RepeatActionP(int maxInvokes, WithPayload action) : payloadAction(std::move(action)), maxInvokes(maxInvokes) {}
    RepeatActionP(int maxInvokes, WithPayloadEffector action)
        : payloadEffectorAction(std::move(action)), maxInvokes(maxInvokes) {}

    bool CanInvoke() const { return maxInvokes < 0 || invokes < maxInvokes; }
    bool Invoke(const P& payload, const plat::Ref<IEffector>& effector) {
        if (!CanInvoke()) return false;
        bool ran = false;
        if (!payloadAction.IsEmpty()) {
            ran = payloadAction.Invoke(payload);
        } else if (!payloadEffectorAction.IsEmpty() && effector) {
            ran = payloadEffectorAction.Invoke(payload, effector);
        }
        if (ran) ++invokes;
        return ran;
    }

    WithPayload payloadAction;
    WithPayloadEffector payloadEffectorAction;
    int maxInvokes = -1;
    int invokes = 0;
};

namespace detail {
template <class F>
constexpr bool kObjectForm = std::is_invocable_v<F&, const plat::Ref<IEffector>&, const GameObjectRef&>;
template <class F>
constexpr bool kEffectorForm = !kObjectForm<F> && std::is_invocable_v<F&, const plat::Ref<IEffector>&>;
}  // namespace detail

// A registered hook.
class IWhenEffect {
  public:
    virtual ~IWhenEffect() = default;
    virtual bool Intercept(const EffectStep& step) = 0;
    // Runs the hook's actions for a matching step; called by the Effector.
    virtual void Do(const EffectStep& step) = 0;

    // Runs on every matching step: fn takes nothing, the handle, or the handle and the step's object (then only for
    // steps with a live object).
    template <class O, class F>
    IWhenEffect& Do(O* owner, F&& fn) {
        AddAction(MakeAction(-1, owner, std::forward<F>(fn)));
        return *this;
    }
    // Runs on the first matching step only (at once when it is already recorded).
    template <class O, class F>
    IWhenEffect& Once(O* owner, F&& fn) {
        AddAction(MakeAction(1, owner, std::forward<F>(fn)));
        return *this;
    }
    // Runs when the played effect itself reports End or Cancel.
    template <class O, class F>
    IWhenEffect& OnComplete(O* owner, F&& fn);

    template <class O, class F>
    plat::Ref<plat::Promise<>> Then(O* owner, F&& fn);
    // Chains a step that answers a promise (of a value or none) on the handle's promise, not on this hook's step.
    template <class F>
    auto ThenP(F fn);

    // The handle this hook belongs to.
    virtual Effector& Owner() const = 0;

  protected:
    virtual void AddAction(RepeatAction action) = 0;

    template <class O, class F>
    static RepeatAction MakeAction(int limit, O* owner, F&& fn) {
        if constexpr (detail::kObjectForm<F>) {
            return RepeatAction(limit, RepeatAction::WithObject(owner, std::forward<F>(fn)));
        } else if constexpr (detail::kEffectorForm<F>) {
            return RepeatAction(limit, RepeatAction::WithEffector(owner, std::forward<F>(fn)));
        } else {
            return RepeatAction(limit, RepeatAction::Plain(owner, std::forward<F>(fn)));
        }
    }
};

// A hook with a payload: its payload actions get the payload (and the handle).
template <class P>
class IWhenEffectP : public virtual IWhenEffect {
  public:
    using IWhenEffect::Do;
    using IWhenEffect::Once;
    using IWhenEffect::OnComplete;

    // fn takes the payload, or the payload and the handle.
    template <class O, class F>
        requires std::is_invocable_v<F&, const P&> || std::is_invocable_v<F&, const P&, const plat::Ref<IEffector>&>
    IWhenEffectP& Do(O* owner, F&& fn) {
        AddPayloadAction(MakePayloadAction(-1, owner, std::forward<F>(fn)));
        return *this;
    }
    template <class O, class F>
        requires std::is_invocable_v<F&, const P&> || std::is_invocable_v<F&, const P&, const plat::Ref<IEffector>&>
    IWhenEffectP& Once(O* owner, F&& fn) {
        AddPayloadAction(MakePayloadAction(1, owner, std::forward<F>(fn)));
        return *this;
    }
    // Runs with the payload when the played effect itself reports End or Cancel.
    template <class O, class F>
        requires std::is_invocable_v<F&, const P&>
    IWhenEffectP& OnComplete(O* owner, F&& fn);

    virtual const P& Payload() const = 0;

  protected:
    virtual void AddPayloadAction(RepeatActionP<P> action) = 0;

    template <class O, class F>
    static RepeatActionP<P> MakePayloadAction(int limit, O* owner, F&& fn) {
        if constexpr (std::is_invocable_v<F&, const P&, const plat::Ref<IEffector>&>) {
            return RepeatActionP<P>(limit, typename RepeatActionP<P>::WithPayloadEffector(owner, std::forward<F>(fn)));
        } else {
            return RepeatActionP<P>(limit, typename RepeatActionP<P>::WithPayload(owner, std::forward<F>(fn)));
        }
    }
};

class IEffector {
  public:
    virtual ~IEffector() = default;

    // Runs fn(effect, step, object) for every step, recorded and to come.
    virtual IEffector& ForEach(
        plat::Callback<const plat::Ref<IEffect>&, EffectLifecycle, const GameObjectRef&> action) = 0;
    template <class O, class F>
    IEffector& ForEach(O* owner, F&& fn) {
        return ForEach(plat::Callback<const plat::Ref<IEffect>&, EffectLifecycle, const GameObjectRef&>(
            owner, std::forward<F>(fn)));
    }

    // A hook on the listed steps of any effect.
    template <std::same_as<EffectLifecycle>... More>
    IWhenEffect& When(EffectLifecycle lifecycle, More... more) {
        return WhenFor(typeid(IEffect), nullptr, Lifecycles{lifecycle, more...});
    }
    // A hook on the listed steps (empty: every step) of effects of type E.
    template <class E = IEffect>
    IWhenEffect& When(Lifecycles lifecycles) {
        return WhenFor(typeid(E), TypeTest<E>(), std::move(lifecycles));
    }
    // A hook on the listed steps of effects of type E that the predicate accepts.
    template <class E = IEffect, class F>
        requires std::predicate<F&, E&>
    IWhenEffect& When(F filter, Lifecycles lifecycles) {
        return WhenFor(typeid(E), TypeTest<E>(std::move(filter)), std::move(lifecycles));
    }
    // A hook passing the payload to its payload actions.
    template <class P>
        requires(!std::predicate<P&, IEffect&>)
    IWhenEffectP<P>& When(P payload, Lifecycles lifecycles);
    // The same, active only while the predicate accepts the payload.
    template <class P, class F>
        requires std::predicate<F&, const P&>
    IWhenEffectP<P>& When(P payload, F payloadFilter, Lifecycles lifecycles);
    // The same for effects of type E that the predicate accepts.
    template <class E, class P, class F>
        requires(std::derived_from<E, IEffect> && std::predicate<F&, E&>)
    IWhenEffectP<P>& When(P payload, F filter, Lifecycles lifecycles);

    // Runs when the played effect itself reports End or Cancel (not its nested effects).
    template <class O, class F>
    IWhenEffect& OnComplete(O* owner, F&& fn) {
        return CompletionHook().Do(owner, std::forward<F>(fn));
    }
    template <class P, class O, class F>
    IWhenEffectP<P>& OnComplete(P payload, O* owner, F&& fn);

    virtual void Stop() = 0;
    // True once a Start is recorded and until any End is; a Cancel does not end it.
    virtual bool Playing() const = 0;
    // The promise of the play; it stays resolved after the play ended.
    virtual plat::Ref<plat::Promise<>> Promise() const = 0;
    // Reports one step; called by players.
    virtual void OnEffect(const plat::Ref<IEffect>& effect, EffectLifecycle lifecycle,
                          const GameObjectRef& effectObject) = 0;

    template <class O, class F>
    plat::Ref<plat::Promise<>> Then(O* owner, F&& fn) {
        plat::Ref<plat::Promise<>> promise = Promise();
        promise->Then(owner, std::forward<F>(fn));
        return promise;
    }
    // Runs fn, which answers a promise, once the play's promise resolves; the result follows fn's promise. A
    // failure of either fails it.
    template <class F>
    auto ThenP(F fn) {
        return kestrel::promise::PromiseUtil::ThenP(Promise(), std::move(fn));
    }

  protected:
    using TypeFilter = std::function<bool(IEffect&)>;
    template <class E>
    static TypeFilter TypeTest() {
        if constexpr (std::is_same_v<E, IEffect>) {
            return nullptr;
        } else {
            return [](IEffect& effect) { return dynamic_cast<E*>(&effect) != nullptr; };
        }
    }
    template <class E, class F>
    static TypeFilter TypeTest(F filter) {
        return [filter = std::move(filter)](IEffect& effect) mutable {
            E* typed = dynamic_cast<E*>(&effect);
            return typed && filter(*typed);
        };
    }

    // Registers a hook under the effect type (as first registered) with its type test and predicate.
    virtual IWhenEffect& WhenFor(std::type_index type, TypeFilter filter, Lifecycles lifecycles) = 0;
    virtual void AddHook(std::type_index type, std::shared_ptr<IWhenEffect> hook) = 0;
    // A hook on End and Cancel of the played effect itself.
    virtual IWhenEffect& CompletionHook() = 0;
    virtual bool IsPlayedEffect(const IEffect& effect) const = 0;
};

// The handle made for each play. It is an Object so that callers and hooks can hold it; the play keeps it while
// it runs.
class Effector : public plat::Object, public IEffector {
  public:
    explicit Effector(plat::Ref<ISingleEffectPlayer> player);

    using IEffector::ForEach;
    IEffector& ForEach(
        plat::Callback<const plat::Ref<IEffect>&, EffectLifecycle, const GameObjectRef&> action) override;
    void Stop() override;
    bool Playing() const override;
    plat::Ref<plat::Promise<>> Promise() const override { return promise_; }
    void OnEffect(const plat::Ref<IEffect>& effect, EffectLifecycle lifecycle,
                  const GameObjectRef& effectObject) override;

    // Player side: the play's effect, taken when the play starts; the promise settles with the player's.
    void Attach(const plat::Ref<IEffect>& effect, const plat::Ref<plat::Promise<>>& playPromise);
    // Player side: the play was released; the handle lets go of the player, which may serve another play.
    void Detach();

    const std::vector<EffectStep>& Steps() const { return onEffects_; }
    const plat::Ref<ISingleEffectPlayer>& Player() const { return player_; }

    // A hook of this handle for effect type E (IEffect when none was named).
    class WhenEffect : public virtual IWhenEffect {
      public:
        WhenEffect(Effector& effector, TypeFilter filter, Lifecycles lifecycles)
            : lifecycle(std::move(lifecycles)), whenFilter(std::move(filter)), effector(&effector) {}
        using IWhenEffect::Do;
        bool Intercept(const EffectStep& step) override;
        void Do(const EffectStep& step) override;
        Effector& Owner() const override { return *effector; }
        // The recorded steps that Intercept accepts, in recorded order.
        std::vector<EffectStep> Intercepted();

        Lifecycles lifecycle;
        TypeFilter whenFilter;
        Effector* effector;  // the handle owns its hooks
        std::vector<RepeatAction> actions;

      protected:
        void AddAction(RepeatAction action) override;
        virtual void DoIntercept(const EffectStep&) {}
    };

    template <class P>
    class WhenEffectP : public WhenEffect, public IWhenEffectP<P> {
      public:
        WhenEffectP(Effector& effector, TypeFilter filter, Lifecycles lifecycles, P payload,
                    std::function<bool(const P&)> payloadFilter)
            : WhenEffect(effector, std::move(filter), std::move(lifecycles)),
              payload(std::move(payload)),
              payloadFilter(std::move(payloadFilter)) {}
        using IWhenEffectP<P>::Do;
        using IWhenEffectP<P>::Once;
        using IWhenEffectP<P>::OnComplete;
        bool Intercept(const EffectStep& step) override {
            return WhenEffect::Intercept(step) && (!payloadFilter || payloadFilter(payload));
        }
        void Do(const EffectStep& step) override { WhenEffect::Do(step); }
        Effector& Owner() const override { return *effector; }
        const P& Payload() const override { return payload; }

        P payload;
        std::function<bool(const P&)> payloadFilter;
        std::vector<RepeatActionP<P>> payloadActions;

      protected:
        void AddAction(RepeatAction action) override { WhenEffect::AddAction(std::move(action)); }
        void AddPayloadAction(RepeatActionP<P> action) override {
            plat::Ref<IEffector> self(effector);
            for (std::size_t i = 0, n = Intercepted().size(); i < n; ++i) action.Invoke(payload, self);
            payloadActions.push_back(std::move(action));
        }
        void DoIntercept(const EffectStep&) override {
            plat::Ref<IEffector> self(effector);
            // Index loop: an action may add further actions to this hook.
            for (std::size_t i = 0; i < payloadActions.size(); ++i) payloadActions[i].Invoke(payload, self);
        }
    };

    template <class P>
    WhenEffectP<P>& AddPayloadHook(std::type_index type, TypeFilter filter, Lifecycles lifecycles, P payload,
                                   std::function<bool(const P&)> payloadFilter) {
        auto hook = std::make_shared<WhenEffectP<P>>(*this, std::move(filter), std::move(lifecycles),
                                                     std::move(payload), std::move(payloadFilter));
        WhenEffectP<P>& result = *hook;
        AddHook(type, std::move(hook));
        return result;
    }
    // The payload hook on End and Cancel of the played effect itself.
    template <class P>
    WhenEffectP<P>& PayloadCompletionHook(P payload) {
        return AddPayloadHook<P>(typeid(IEffect), CompletionFilter(), {EffectLifecycle::End, EffectLifecycle::Cancel},
                                 std::move(payload), nullptr);
    }

  protected:
    IWhenEffect& WhenFor(std::type_index type, TypeFilter filter, Lifecycles lifecycles) override;
    void AddHook(std::type_index type, std::shared_ptr<IWhenEffect> hook) override;
    IWhenEffect& CompletionHook() override;
    bool IsPlayedEffect(const IEffect& effect) const override;
    void OnDestroyed() override;

  private:
    TypeFilter CompletionFilter();

    plat::Ref<ISingleEffectPlayer> player_;
    plat::Ref<IEffect> effect_;           // the played effect, kept after the play ended
    plat::Ref<plat::Promise<>> promise_;  // settles with the play's promise and stays settled
    plat::Ref<plat::Promise<>> playPromise_;
    bool detached_ = false;
    // Hooks by effect type, in the order the types were first registered.
    std::vector<std::pair<std::type_index, std::vector<std::shared_ptr<IWhenEffect>>>> whens_;
    std::vector<plat::Callback<const plat::Ref<IEffect>&, EffectLifecycle, const GameObjectRef&>> doActions_;
    std::vector<EffectStep> onEffects_;
};

template <class O, class F>
IWhenEffect& IWhenEffect::OnComplete(O* owner, F&& fn) {
    Owner().OnComplete(owner, std::forward<F>(fn));
    return *this;
}

template <class O, class F>
plat::Ref<plat::Promise<>> IWhenEffect::Then(O* owner, F&& fn) {
    return Owner().Then(owner, std::forward<F>(fn));
}

template <class F>
auto IWhenEffect::ThenP(F fn) {
    return Owner().ThenP(std::move(fn));
}

template <class P>
template <class O, class F>
    requires std::is_invocable_v<F&, const P&>
IWhenEffectP<P>& IWhenEffectP<P>::OnComplete(O* owner, F&& fn) {
    Owner().template OnComplete<P>(Payload(), owner, std::forward<F>(fn));
    return *this;
}

template <class P>
    requires(!std::predicate<P&, IEffect&>)
IWhenEffectP<P>& IEffector::When(P payload, Lifecycles lifecycles) {
    auto& self = static_cast<Effector&>(*this);
    return self.AddPayloadHook<P>(typeid(IEffect), nullptr, std::move(lifecycles), std::move(payload), nullptr);
}

template <class P, class F>
    requires std::predicate<F&, const P&>
IWhenEffectP<P>& IEffector::When(P payload, F payloadFilter, Lifecycles lifecycles) {
    auto& self = static_cast<Effector&>(*this);
    return self.AddPayloadHook<P>(typeid(IEffect), nullptr, std::move(lifecycles), std::move(payload),
                                  std::function<bool(const P&)>(std::move(payloadFilter)));
}

template <class E, class P, class F>
    requires(std::derived_from<E, IEffect> && std::predicate<F&, E&>)
IWhenEffectP<P>& IEffector::When(P payload, F filter, Lifecycles lifecycles) {
    auto& self = static_cast<Effector&>(*this);
    return self.AddPayloadHook<P>(typeid(E), TypeTest<E>(std::move(filter)), std::move(lifecycles), std::move(payload),
                                  nullptr);
}

template <class P, class O, class F>
IWhenEffectP<P>& IEffector::OnComplete(P payload, O* owner, F&& fn) {
    auto& self = static_cast<Effector&>(*this);
    auto& hook = self.PayloadCompletionHook<P>(std::move(payload));
    hook.Do(owner, std::forward<F>(fn));
    return hook;
}

}  // namespace Harrowdel

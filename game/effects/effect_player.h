// The pooled player of one effect kind, and the contract every kind implements.
//
// A kind's player is a nested class Player of its inline settings type:
//
//     class ColorEffectInline::Player : public SingleEffectPlayer<ColorEffectInline> {
//         plat::Ref<plat::Promise<>> DoPlay() override;   // start the work on gameObjects, answer its promise
//         void DoStop() override;                         // cut the work short
//     };
//
// Play reports Start, runs DoPlay and, when its promise resolves, reports End (Cancel after a stop) and releases the
// player. Work that outlives a stop (callbacks of tweens, routines) must check PlaySerial() against the serial it
// was started with: a released player may already serve another play.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/promise_all.h"
#include "framework/util/pools.h"
#include "game/effects/effect.h"
#include "game/effects/effect_type.h"
#include "game/effects/effector.h"
#include "platform/core/callback.h"
#include "platform/core/promise.h"

namespace Harrowdel {

class ISingleEffectPlayer;
using ReleaseEvent = plat::Event<const plat::Ref<ISingleEffectPlayer>&>;

class ISingleEffectPlayer {
  public:
    virtual ~ISingleEffectPlayer() = default;

    // The executable: the effect this player runs (the embedded settings for an asset).
    virtual plat::Ref<IEffect> Executable() const = 0;
    // Resets the per-play state and sets the effect; an asset is replaced by its embedded settings.
    virtual void SetExecutable(const plat::Ref<IEffect>& effect) = 0;

    // A transient player is not waited for by a combo and is never parented.
    virtual bool Transient() const = 0;
    virtual void Play(float speed, float delay, const plat::Ref<IEffector>& callback, const GameObjects& objects) = 0;
    void Play(float speed, const plat::Ref<IEffector>& callback, const GameObjects& objects) {
        Play(speed, 0.0f, callback, objects);
    }
    // The promise of the current play (empty before DoPlay has answered).
    virtual plat::Ref<plat::Promise<>> Promise() const = 0;
    // Reports a step to the parent and to the callback (once per object).
    virtual void NotifyLifecycle(const plat::Ref<IEffect>& effect, EffectLifecycle lifecycle,
                                 const GameObjects& gameObjects) = 0;
    virtual plat::Ref<ISingleEffectPlayer> Parent() const = 0;
    virtual void SetParent(const plat::Ref<ISingleEffectPlayer>& parent) = 0;
    virtual void Stop() = 0;
    virtual ReleaseEvent& Released() = 0;
    virtual void Release() = 0;
};

// The shared promise "pool" of every player: promises are never reused, so it makes a new one each time.
class EffectPromisePool : public kestrel::util::IPool<plat::Ref<plat::Promise<>>> {
  public:
    using Item = plat::Ref<plat::Promise<>>;
    static EffectPromisePool& Shared();

    int Size() const override { return 0; }
    int FreeInstances() const override { return 0; }
    void Clear() override {}
    void SetCreator(std::function<Item()>) override {}
    void SetDestroyer(std::function<void(Item&)>) override {}
    void SetDisabler(std::function<void(Item&)>) override {}
    void CreateInstances(int) override {}
    void Add(Item, bool = false) override {}
    Item Acquire() override { return plat::MakePromise<>(); }
    bool TryAcquire(Item& instance) override {
        instance = plat::MakePromise<>();
        return true;
    }
    void Return(Item) override {}
};

// The base of every kind's player. E is the inline settings type it runs.
template <class E>
class SingleEffectPlayer : public plat::Object, public ISingleEffectPlayer {
  public:
    SingleEffectPlayer() = default;

    plat::Ref<IEffect> Executable() const override { return executable_; }
    void SetExecutable(const plat::Ref<IEffect>& effect) override {
        Reset(true);
        plat::Ref<IEffect> settings = effect;
        if (auto asset = plat::Cast<Harrowdel::Effect>(effect)) settings = asset->Embedded();
        executable_ = plat::Cast<E>(settings);
    }
    bool Transient() const override { return false; }

    void Play(float speed, float delay, const plat::Ref<IEffector>& callback, const GameObjects& objects) override {
        plat::Ref<SingleEffectPlayer> self(this);
        this->speed = speed;
        this->delay = delay < 0.0f ? 0.0f : delay;
        this->callback = callback;
        gameObjects = objects;
        const std::uint64_t serial = ++playSerial_;
        plat::Ref<IEffect> effect = executable_;
        auto* effector = dynamic_cast<Effector*>(callback.Peek());
        NotifyLifecycle(EffectLifecycle::Start, objects);
        plat::Ref<plat::Promise<>> played = DoPlay();
        if (serial != playSerial_) return;  // released and handed out again inside its own play
        promise = played;
        played->Then(this, [this, serial, objects, effect] {
            if (serial != playSerial_) return;
            NotifyLifecycle(effect, cancel ? EffectLifecycle::Cancel : EffectLifecycle::End, objects);
        });
        // The handle's promise settles after the End step and before the release.
        if (effector) effector->Attach(effect, played);
        played->Finally(this, [this, serial] {
            if (serial == playSerial_) Release();
        });
        // A stop that came while DoPlay ran (from a Start hook) found no promise to settle.
        if (cancel && played->IsPending()) played->Resolve();
    }
    plat::Ref<plat::Promise<>> Promise() const override { return promise; }

    void NotifyLifecycle(const plat::Ref<IEffect>& effect, EffectLifecycle lifecycle,
                         const GameObjects& objects) override {
        plat::Ref<IEffector> target = callback;
        plat::Ref<ISingleEffectPlayer> parent = parent_;
        // The enclosing players hear the step first: a nested End completes its combo item, and the combo's own
        // End must not overtake the step that caused it.
        if (parent.IsReadable()) parent->NotifyLifecycle(effect, lifecycle, objects);
        if (target.IsReadable()) {
            if (objects.empty()) {
                target->OnEffect(effect, lifecycle, GameObjectRef());
            } else {
                for (const auto& object : objects) target->OnEffect(effect, lifecycle, object);
            }
        }
    }
    // Reports a step with this player's own effect.
    void NotifyLifecycle(EffectLifecycle lifecycle, const GameObjects& objects) {
        NotifyLifecycle(plat::Ref<IEffect>(executable_), lifecycle, objects);
    }

    plat::Ref<ISingleEffectPlayer> Parent() const override { return parent_; }
    void SetParent(const plat::Ref<ISingleEffectPlayer>& parent) override { parent_ = parent; }

    void Stop() override {
        plat::Ref<SingleEffectPlayer> self(this);
        cancel = true;
        DoStop();
        if (promise.IsEmpty()) return;
        if (promise->IsPending()) {
            promise->Resolve();  // reports Cancel, then releases
        } else {
            Release();  // does nothing when already released
        }
    }
    ReleaseEvent& Released() override { return releasedEvent; }

    void Release() override {
        if (parent_ || released) return;
        plat::Ref<SingleEffectPlayer> self(this);
        released = true;
        FinishRelease();
    }

    // Counts the plays; work started for a play compares it to know the play is still the current one.
    std::uint64_t PlaySerial() const { return playSerial_; }

    static EffectPromisePool& PromisePool() { return EffectPromisePool::Shared(); }

  protected:
    // Clears the per-play state.
    virtual void Reset(bool nullPromise) {
        (void)nullPromise;
        promise.Reset();
        promiseAcquired = false;
        cancel = false;
        callback.Reset();
        gameObjects.clear();
        destroyed = false;
        released = false;
        parent_.Reset();
        executable_.Reset();
        ++playSerial_;
    }
    // The end of a release: the handle lets go, the kind frees its things, the pool takes the player back. The
    // resolved promise stays with the play's handle; it is not reset, since promises are never reused.
    void FinishRelease() {
        if (promiseAcquired && promise) PromisePool().Return(promise);
        if (auto* effector = dynamic_cast<Effector*>(callback.Peek())) effector->Detach();
        DoRelease();
        releasedEvent.Dispatch(plat::Ref<ISingleEffectPlayer>(this));
    }
    virtual void DoRelease() {}
    virtual void DoStop() {}
    // Starts the kind's work on gameObjects with speed and delay; answers the promise that settles when it is done.
    virtual plat::Ref<plat::Promise<>> DoPlay() = 0;

    // The settings of the current play.
    const plat::Ref<E>& Effect() const { return executable_; }
    plat::Ref<plat::Promise<>> Acquire() {
        promiseAcquired = true;
        return PromisePool().Acquire();
    }
    // The kinds call it when the tweening reports one of their tweens destroyed: the work ends there.
    void Destroyed(const plat::Ref<plat::Promise<>>& promise) {
        destroyed = true;
        if (promise) promise->Resolve();
    }
    // The combined promise of the parts; resolves at once for none.
    plat::Ref<plat::Promise<>> GetAll(const std::vector<plat::Ref<plat::Promise<>>>& promises) {
        return plat::Ref<plat::Promise<>>(kestrel::promise::All<>::Of(promises));
    }

    plat::Ref<plat::Promise<>> promise;
    plat::Ref<IEffector> callback;
    GameObjects gameObjects;
    bool destroyed = false;
    float speed = 1.0f;
    float delay = 0.0f;
    bool cancel = false;
    bool promiseAcquired = false;
    bool released = false;
    ReleaseEvent releasedEvent;

  private:
    plat::Ref<E> executable_;
    plat::Ref<ISingleEffectPlayer> parent_;
    std::uint64_t playSerial_ = 0;
};

}  // namespace Harrowdel

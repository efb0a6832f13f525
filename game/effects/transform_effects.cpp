/*
 * Moves, turns, scales and shakes game objects and can bring them back to where they started. For
 * the transform effects, the shared template makes an outward promise per object and, for a return
 * trip, a return promise chained to it; the derived players supply the motion through There and
 * Back. An OriginalTransform component on the object keeps its starting pose, registered under a
 * key, so it must be recorded before anything moves. Shakes run as a routine on a state object of
 * their own, apart from the player. Lunges towards a target queue both of their tweens up front
 * and read the start position directly, with no record.
 */
#include "game/effects/transform_effects.h"

#include <algorithm>
#include <cmath>

#include "game/effects/effect_tweening.h"
#include "platform/core/codec.h"
#include "platform/scene/game_object.h"

namespace Harrowdel {

PLAT_REGISTER(TransformEffectInline, EffectInline, target, duration, easeTo, returnTrip, returnDuration, returnDelay,
              easeBack, ignoreTimescale);
PLAT_REGISTER(TransformEffect, Effect);
// Each derived registration names its base and lists just the fields it adds; target, the
// durations and the easings are listed once, with TransformEffectInline.
PLAT_REGISTER(PositionEffectInline, TransformEffectInline, relative, global);
PLAT_REGISTER(RotateEffectInline, TransformEffectInline, relative);
PLAT_REGISTER(ScaleEffectInline, TransformEffectInline, relative);
PLAT_REGISTER(PositionEffect, TransformEffect, locationEffect);
PLAT_REGISTER(RotateEffect, TransformEffect, rotateEffect);
PLAT_REGISTER(ScaleEffect, TransformEffect, scaleEffect);
PLAT_REGISTER(ShakeEffectInline, EffectInline, shakeInLocation, position, rotation, scale, smoothing, duration,
              worldSpace, ignoreTimeScale);
PLAT_REGISTER(ShakeEffect, Effect, shakeEffect);
PLAT_REGISTER(TowardsEffectInline, EffectInline, distance, duration, easeTo, returnTrip, returnDuration, easeBack);
PLAT_REGISTER(TowardsEffect, Effect, towardsEffect);
PLAT_REGISTER(PositionEffectInline::Player, plat::Object);
PLAT_REGISTER(RotateEffectInline::Player, plat::Object);
PLAT_REGISTER(ScaleEffectInline::Player, plat::Object);
PLAT_REGISTER(ShakeEffectInline::Player, plat::Object);
PLAT_REGISTER(TowardsEffectInline::Player, plat::Object);

// Starts every object in the same call and joins the promises gathered on the way, so the play
// lasts as long as its longest trip. SingleObjectTweens has to put each promise in the list before
// GetAll reads it.
template <class T>
plat::Ref<plat::Promise<>> TransformEffectInline::Player<T>::DoPlay() {
    for (const GameObjectRef& go : this->gameObjects) SingleObjectTweens(go);
    return this->GetAll(this->promises);
}

// Sets up the whole trip of one object. A null object adds no promise and so doesn't hold up the
// play.
template <class T>
void TransformEffectInline::Player<T>::SingleObjectTweens(const GameObjectRef& go) {
    if (!go) return;
    const plat::Ref<T>& settings = this->Effect();
    plat::Ref<plat::Promise<>> there = this->PromisePool().Acquire();
    this->promises.push_back(there);
    const bool returnTrip = settings->returnTrip;
    plat::Ref<OriginalTransform> record;
    // The record is taken before There runs, because There may place the object at once and the
    // starting pose would then be lost. One-way trips need no record and leave joined_ alone.
    if (returnTrip) {
        record = go->template GetOrAddComponent<OriginalTransform>();
        record->SetOriginals(this);
        joined_.push_back(record);
    }
    There(*go, there, this->speed);
    if (!returnTrip) return;

    // Serial and speed are copied for the callbacks, which run later: the serial tells whether the
    // player has since begun another play, and the speed keeps the way back at the pace of the way
    // out.
    const std::uint64_t serial = this->PlaySerial();
    const float speed = this->speed;
    there->Then(this, [this, go, serial] {
        if (serial == this->PlaySerial() && !this->destroyed)
            this->NotifyLifecycle(EffectLifecycle::ReturnStart, GameObjects{go});
    });
    // Acquired now and not inside the callback, since DoPlay joins the list as soon as the loop
    // ends. Added later, the return would not be waited for.
    plat::Ref<plat::Promise<>> back = this->PromisePool().Acquire();
    this->promises.push_back(back);
    there->Then(this, [this, go, back, record, speed] {
        // With the object or its record gone there is nothing to tween, so the promise is resolved
        // by hand; otherwise the play would wait on it for good.
        if (!go || !record) {
            back->Resolve();
        } else {
            Back(*go, back, *record, speed);
        }
    });
    back->Then(this, [this, go, record, serial] {
        // A return that ends after a newer play has begun must not report to it or touch joined_,
        // which by then holds the newer play's records.
        if (serial != this->PlaySerial()) return;
        this->NotifyLifecycle(EffectLifecycle::ReturnEnd, GameObjects{go});
        if (!record) return;
        if (!this->destroyed && go) {
            record->Revert(this);
        } else {
            // Once an object of the play is gone nothing is restored, but the record is still let go of.
            Unregister(record);
        }
        std::erase(joined_, record);
    });
}

// Common ending of the tweens made by There and Back: easing, clock and the two ways to finish,
// completion or loss of the object. It hands back the same tween so that Back can chain its delay.
template <class T>
plat::Tween& TransformEffectInline::Player<T>::Finish(plat::Tween& tween, EaseType easing,
                                                      const plat::Ref<plat::Promise<>>& promise) {
    effects::Eased(tween, easing);
    tween.SetRealTime(this->Effect()->ignoreTimescale);
    tween.OnOwnerDestroyed(this, [this, promise] { this->Destroyed(promise); });
    tween.OnComplete(this, [promise] { promise->Resolve(); });
    return tween;
}

// Lets go of a record when the object isn't to be brought home. Where this player could revert it,
// Reset is called in place of Revert, so the stored pose isn't applied to the object.
template <class T>
void TransformEffectInline::Player<T>::Unregister(const plat::Ref<OriginalTransform>& record) {
    if (!record) return;
    if (record->CanRevert(this)) {
        record->Reset();
    } else {
        record->Revert(this);
    }
}

template <class T>
void TransformEffectInline::Player<T>::DoStop() {
    TweenEffectPlayer<T>::DoStop();
    // A stopped trip lets go of its records, so that later trips record the objects where they are now.
    auto joined = std::move(joined_);
    // The list is moved out first, so that an erase from joined_ by a return callback can't
    // disturb the loop below. The clear makes the moved-from vector certain to be empty.
    joined_.clear();
    for (auto& record : joined) Unregister(record);
}

template <class T>
void TransformEffectInline::Player<T>::DoRelease() {
    TweenEffectPlayer<T>::DoRelease();
    joined_.clear();
}

// The template bodies live in this source file, so each settings type needs its instantiation
// here. A new transform effect without one would fail to link.
template class TransformEffectInline::Player<PositionEffectInline>;
template class TransformEffectInline::Player<RotateEffectInline>;
template class TransformEffectInline::Player<ScaleEffectInline>;

void PositionEffectInline::Player::Revert(OriginalTransform& originalTransform, const void* transformer) {
    originalTransform.RevertLocation(transformer);
}

// Moves to the target in world or local space. A duration of 0.5 at speed 2 takes 0.25 seconds; a
// speed of zero or less gives time 0, which avoids the division and places the object at once.
void PositionEffectInline::Player::There(plat::GameObject& go, const plat::Ref<plat::Promise<>>& promise, float speed) {
    const plat::Ref<PositionEffectInline>& settings = Effect();
    if (!settings) {
        promise->Resolve();
        return;
    }
    const float time = speed > 0.0f ? settings->duration / speed : 0.0f;
    plat::Transform& transform = go.Transform();
    glm::vec3 goal = settings->target;
    // The offset is added to the position in the same space as the move: target (1, 0, 0) from
    // local (4, 0, 2) gives (5, 0, 2).
    if (settings->relative) goal += settings->global ? transform.Position() : transform.LocalPosition();
    if (time == 0.0f) {
        if (settings->global) {
            transform.SetPosition(goal);
        } else {
            transform.SetLocalPosition(goal);
        }
        // No tween exists on this path, so nothing else would resolve the promise.
        promise->Resolve();
        return;
    }
    plat::Tween tween = settings->global ? tweenLib->Move(go, goal, time) : tweenLib->MoveLocal(go, goal, time);
    Finish(tween, settings->easeTo, promise);
    tweens->Add(GameObjectRef(&go), tween);
}

// Returns in the space used on the way out. A global trip ends at the recorded world point even if
// the parent has moved; a local one ends at the same place relative to the parent. The duration is
// divided by speed, while the delay is passed on as it is.
void PositionEffectInline::Player::Back(plat::GameObject& go, const plat::Ref<plat::Promise<>>& promise,
                                        const OriginalTransform& original, float speed) {
    const plat::Ref<PositionEffectInline>& settings = Effect();
    const float time = settings->returnDuration / speed;
    plat::Tween tween = settings->global ? tweenLib->Move(go, original.Position(), time)
                                         : tweenLib->MoveLocal(go, original.LocalPosition(), time);
    Finish(tween, settings->easeBack, promise).SetDelay(settings->returnDelay);
    tweens->Add(GameObjectRef(&go), tween);
}

void RotateEffectInline::Player::Revert(OriginalTransform& originalTransform, const void* transformer) {
    originalTransform.RevertRotation(transformer);
}

void RotateEffectInline::Player::There(plat::GameObject& go, const plat::Ref<plat::Promise<>>& promise, float speed) {
    const plat::Ref<RotateEffectInline>& settings = Effect();
    glm::vec3 goal = settings->target;
    if (settings->relative) {
        glm::vec3 current = go.Transform().LocalEulerAngles();
        // Wraps each current angle into 0 to 360 before adding the target. fmod keeps the sign,
        // hence the correction: -90 becomes 270, and a target of 45 then gives 315. The sum itself
        // isn't wrapped, so a goal may exceed 360.
        for (int axis = 0; axis < 3; ++axis) {
            float angle = std::fmod(current[axis], 360.0f);
            if (angle < 0.0f) angle += 360.0f;
            goal[axis] += angle;
        }
    }
    plat::Tween tween = tweenLib->Rotate(go, goal, settings->duration / speed);
    Finish(tween, settings->easeTo, promise);
    tweens->Add(GameObjectRef(&go), tween);
}

void RotateEffectInline::Player::Back(plat::GameObject& go, const plat::Ref<plat::Promise<>>& promise,
                                      const OriginalTransform& original, float speed) {
    const plat::Ref<RotateEffectInline>& settings = Effect();
    plat::Tween tween = tweenLib->Rotate(go, original.Rotation(), settings->returnDuration / speed);
    Finish(tween, settings->easeBack, promise).SetDelay(settings->returnDelay);
    tweens->Add(GameObjectRef(&go), tween);
}

void ScaleEffectInline::Player::Revert(OriginalTransform& originalTransform, const void* transformer) {
    originalTransform.RevertScale(transformer);
}

void ScaleEffectInline::Player::There(plat::GameObject& go, const plat::Ref<plat::Promise<>>& promise, float speed) {
    const plat::Ref<ScaleEffectInline>& settings = Effect();
    glm::vec3 goal = settings->target;
    // Relative scale is a factor per axis, not a sum: target 2 on a scale of 0.5 gives 1, and a
    // target of 1 leaves the axis unchanged.
    if (settings->relative) goal *= go.Transform().LocalScale();
    // A zero duration sets the scale directly and resolves the promise here, as no tween will do
    // it.
    if (effects::IsZero(settings->duration)) {
        go.Transform().SetLocalScale(goal);
        promise->Resolve();
        return;
    }
    plat::Tween tween = tweenLib->Scale(go, goal, settings->duration / speed);
    Finish(tween, settings->easeTo, promise);
    tweens->Add(GameObjectRef(&go), tween);
}

void ScaleEffectInline::Player::Back(plat::GameObject& go, const plat::Ref<plat::Promise<>>& promise,
                                     const OriginalTransform& original, float speed) {
    const plat::Ref<ScaleEffectInline>& settings = Effect();
    if (effects::IsZero(settings->returnDuration)) {
        go.Transform().SetLocalScale(original.LocalScale());
        promise->Resolve();
        return;
    }
    plat::Tween tween = tweenLib->Scale(go, original.LocalScale(), settings->returnDuration / speed);
    Finish(tween, settings->easeBack, promise).SetDelay(settings->returnDelay);
    tweens->Add(GameObjectRef(&go), tween);
}

// One shake: its settings, objects, records and promise. The records are registered under the play, so that a
// later play of the same player never reads them.
struct ShakeEffectInline::Player::Play {
    plat::Ref<ShakeEffectInline> settings;
    plat::Ref<kestrel::engine::ITime> time;
    plat::Ref<plat::Promise<>> promise;
    GameObjects objects;
    // Runs parallel to objects: the same index means the same object, with a null record where the
    // object was null.
    std::vector<plat::Ref<OriginalTransform>> originals;
    float speed = 1.0f;
};

// Copies what the shake needs into its own state, because the routine may outlive this play and
// the player's members may by then belong to the next one.
plat::Ref<plat::Promise<>> ShakeEffectInline::Player::DoPlay() {
    auto play = std::make_shared<Play>();
    play->settings = Effect();
    play->time = time.Get();
    play->promise = Acquire();
    play->objects = gameObjects;
    play->speed = speed;
    plat::Ref<plat::Promise<>> promise = play->promise;
    // The routine is not kept in `routine`: a stop lets the shake run to its end and restore the objects.
    plat::RoutineHandle started = coroutineStarter->Start(ShakeRoutine(play));
    // If the routine could not be started, nobody else would resolve the promise. The pending
    // check covers a routine that has already finished and resolved it.
    if (!started && promise->IsPending()) promise->Resolve();
    return promise;
}

// Displaces the objects anew each frame around their recorded pose, then reverts them. It reads
// its state through play alone, which the coroutine keeps alive; the address of play is also the
// key of the records, so SetOriginals and Revert must use the same one.
plat::Routine ShakeEffectInline::Player::ShakeRoutine(std::shared_ptr<Play> play) {
    const ShakeEffectInline& settings = *play->settings;
    const void* transformer = play.get();
    for (const GameObjectRef& go : play->objects) {
        plat::Ref<OriginalTransform> record;
        if (go) {
            record = go->GetOrAddComponent<OriginalTransform>();
            record->SetOriginals(transformer);
        }
        play->originals.push_back(record);
    }
    const float smoothing = std::clamp(settings.smoothing, 0.0f, 1.0f);
    const float total = play->settings->GetDuration(play->speed);
    float left = total;
    // Draws a fresh random point on each call, so objects and channels shake independently, and an
    // axis with zero amplitude stays still. The weight normally falls from 1 to 0 as the phase
    // rises; a negative smoothing turns it round, so the shake builds up.
    auto shakeVector = [&](glm::vec3 amplitude, float phase) {
        glm::vec3 q = effects::InsideUnitSphere();
        float p = std::clamp(phase, 0.0f, 1.0f);
        float weight = settings.smoothing < 0.0f ? p : 1.0f - p;
        return q * amplitude * weight;
    };
    while (true) {
        // Tested before the division by total below, so a shake of zero length ends here without
        // displacing anything. The objects are reverted before the promise resolves, so whoever
        // waits on it finds them restored.
        if (!(left > 0.0f)) {
            for (std::size_t i = 0; i < play->objects.size(); ++i)
                if (play->objects[i] && play->originals[i]) play->originals[i]->Revert(transformer);
            play->promise->Resolve();
            co_return;
        }
        const float r = 1.0f - left / total;
        // Smoothing is the share of the time at full strength before the fade. With 0.5, r = 0.25
        // gives phase 0 and weight 1, while r = 0.75 gives 0.25 / 0.5 = 0.5 and half the
        // amplitude. At 1 the divisor would be zero, so r is used as it is.
        const float phase = smoothing < 1.0f ? std::max(r - smoothing, 0.0f) / (1.0f - smoothing) : r;
        if (settings.ignoreTimeScale || play->time->TimeScale() != 0.0f) {
            for (std::size_t i = 0; i < play->objects.size(); ++i) {
                const GameObjectRef& go = play->objects[i];
                const plat::Ref<OriginalTransform>& record = play->originals[i];
                if (!go || !record) continue;
                plat::Transform& transform = go->Transform();
                // While the record is held, the offset is added to the recorded position, so
                // frames don't add up to a drift. Without a holder the current position is the
                // base.
                const bool held = record->HasTransformers();
                if (!effects::IsZero(settings.position)) {
                    if (settings.worldSpace) {
                        glm::vec3 base = held ? record->Position() : transform.Position();
                        transform.SetPosition(base + shakeVector(settings.position, phase));
                    } else {
                        glm::vec3 base = held ? record->LocalPosition() : transform.LocalPosition();
                        transform.SetLocalPosition(base + shakeVector(settings.position, phase));
                    }
                }
                if (!effects::IsZero(settings.rotation))
                    transform.SetLocalEulerAngles(record->Rotation() + shakeVector(settings.rotation, phase));
                if (!effects::IsZero(settings.scale))
                    transform.SetLocalScale(record->LocalScale() + shakeVector(settings.scale, phase));
            }
        }
        left -= play->time->DeltaTime();
        co_await plat::NextFrame();
    }
}

void ShakeEffectInline::Player::DoStop() {
    if (routine) coroutineStarter->Stop(routine);
    routine.Reset();
}

// Sends each object towards the first of its targets and, if asked, back to its start. The
// promises are made per move and captured by the tween callbacks, which keeps them alive until the
// move ends.
plat::Ref<plat::Promise<>> TowardsEffectInline::Player::DoPlay() {
    const plat::Ref<TowardsEffectInline>& settings = Effect();
    std::vector<plat::Ref<plat::Promise<>>> moves;
    for (const GameObjectRef& go : gameObjects) {
        plat::Ref<plat::Promise<>> there = plat::MakePromise<>();
        moves.push_back(there);
        plat::Ref<EffectTarget> aim = go ? go->GetComponent<EffectTarget>() : plat::Ref<EffectTarget>();
        if (!aim || aim->TargetGameObjects().empty() || !aim->TargetGameObjects().front()) {
            // Nowhere to go: the object stays and its moves are over.
            there->Resolve();
            continue;
        }
        // Read before any tween is made, since it is both the origin of the lunge and the goal of
        // the way home.
        const glm::vec3 start = go->Transform().Position();
        const glm::vec3 goal =
            effects::PointTowards(start, aim->TargetGameObjects().front()->Transform().Position(), settings->distance);
        // An object destroyed while it moves ends its move, which the tweening would otherwise drop unfinished.
        plat::Tween lunge = tweenLib->Move(*go, goal, settings->duration / speed);
        effects::Eased(lunge, settings->easeTo)
            .OnComplete(there.Get(), [there] { there->Resolve(); })
            .OnOwnerDestroyed(there.Get(), [there] { there->Resolve(); });
        if (!settings->returnTrip) continue;
        // The turn goes to this play's handle alone; an enclosing combo does not hear it.
        if (plat::Ref<IEffector> handle = callback; handle.IsReadable())
            handle->OnEffect(plat::Ref<IEffect>(Effect()), EffectLifecycle::ReturnStart, go);
        plat::Ref<plat::Promise<>> back = plat::MakePromise<>();
        moves.push_back(back);
        // Both tweens are created together, and the delay holds this one until the lunge is over.
        // With a duration of 0.4, a return of 0.2 and speed 2, the way home starts after 0.2
        // seconds and takes 0.1.
        plat::Tween home = tweenLib->Move(*go, start, settings->returnDuration / speed);
        effects::Eased(home, settings->easeBack)
            .SetDelay(settings->duration / speed)
            .OnComplete(back.Get(), [back] { back->Resolve(); })
            .OnOwnerDestroyed(back.Get(), [back] { back->Resolve(); });
    }
    return GetAll(moves);
}

}  // namespace Harrowdel

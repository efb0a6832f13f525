/*
 * Plays two kinds of explosion on the target objects, each play giving a promise that resolves at
 * its end. The force player starts a coroutine that pushes and spins the bodies at once, then only
 * waits out the duration. The tween player first records a start and a goal for each direct child,
 * then starts one tween per target object. Those tweens share one Play record, which carries the
 * starts, the goals and the count that ends the play.
 */
#include "game/effects/explosion_effects.h"

#include <algorithm>

#include "framework/util/random.h"
#include "game/effects/effect_tweening.h"
#include "platform/core/codec.h"
#include "platform/scene/game_object.h"

namespace Harrowdel {

PLAT_REGISTER(ExplosionForceEffectInline, EffectInline, duration, forceMode, explosionForce, explosionRadius,
              upwardsModifier, torque, minTorque);
PLAT_REGISTER(ExplosionForceEffect, Effect, explosionEffect);
PLAT_REGISTER(ExplosionTweenEffectInline, EffectInline, duration, delay, force, rotationMin, rotationMax, locationMin,
              locationMax, easing);
PLAT_REGISTER(ExplosionTweenEffect, Effect, explosionEffect);
PLAT_REGISTER(ExplosionForceEffectInline::Player, plat::Object);
PLAT_REGISTER(ExplosionTweenEffectInline::Player, plat::Object);

plat::Ref<plat::Promise<>> ExplosionForceEffectInline::Player::DoPlay() {
    plat::Ref<plat::Promise<>> promise = Acquire();
    routine = coroutineStarter->Start(ExplosionRoutine(Effect(), promise, speed, gameObjects));
    // With no routine to wait on, the promise is resolved here, so that whoever awaits the play is
    // not left hanging.
    if (!routine && promise->IsPending()) promise->Resolve();
    return promise;
}

// The parameters are taken by value because the coroutine frame keeps them across the wait;
// references could dangle by the time it resumes. Speed shortens only the wait: a duration of 2 at
// speed 2 waits 1 second, with the same push.
plat::Routine ExplosionForceEffectInline::Player::ExplosionRoutine(plat::Ref<ExplosionForceEffectInline> settings,
                                                                   plat::Ref<plat::Promise<>> promise, float speed,
                                                                   GameObjects objects) {
    auto& random = kestrel::util::GlobalRandom();
    for (const GameObjectRef& go : objects) {
        if (!go) continue;
        const glm::vec3 centre = go->Transform().Position();
        for (auto& body : go->GetComponentsInChildren<plat::Rigidbody>(false)) {
            // A kinematic body ignores forces, so this has to come before the push and the torque.
            body->SetKinematic(false);
            body->AddExplosionForce(settings->explosionForce, centre, settings->explosionRadius, 0.0f);
            // Drawn anew for each body, so a fixed torque of (0, 0, 5) turns some pieces by (0, 0,
            // 5) and others by (0, 0, -5). The random spin takes no sign; its direction comes from
            // its two corners.
            const float sign = random.Range(0, 2) == 1 ? 1.0f : -1.0f;
            glm::vec3 spin = effects::IsZero(settings->minTorque)
                                 ? sign * settings->torque
                                 : effects::RandomBetween(settings->minTorque, settings->torque);
            body->AddTorque(spin, settings->forceMode);
        }
    }
    // One wait serves all the objects, and the promise resolves after it even if the bodies are
    // still moving.
    co_await plat::WaitSeconds(settings->GetDuration(speed));
    promise->Resolve();
}

// Held through shared pointers by the tween callbacks, so it outlives DoPlay.
struct ExplosionTweenEffectInline::Player::Play {
    plat::Ref<plat::Promise<>> promise;
    std::vector<std::pair<plat::Ref<plat::GameObject>, glm::vec3>> startPositions;
    // The pointer is only a lookup key and is not followed. A piece reached twice, through a
    // target listed twice, has two start entries but one goal, the later.
    std::map<plat::GameObject*, glm::vec3> targetPositions;
    std::vector<std::pair<plat::Ref<plat::GameObject>, glm::vec3>> startRotations;
    std::map<plat::GameObject*, glm::vec3> targetRotations;
    int finished = 0;
    int objects = 0;

    void Finish() {
        // Each target object reports once, on completion or destruction: with three objects, the
        // third report resolves the promise.
        if (++finished >= objects) promise->Resolve();
    }
};

plat::Ref<plat::Promise<>> ExplosionTweenEffectInline::Player::DoPlay() {
    const plat::Ref<ExplosionTweenEffectInline>& settings = Effect();
    auto play = std::make_shared<Play>();
    play->promise = plat::MakePromise<>();
    // With all three at zero the goal would be start * 0 + 0, and every child would collapse onto
    // the object's origin; positions are left alone instead.
    const bool adjustPos = !(effects::IsZero(settings->force) && effects::IsZero(settings->locationMin) &&
                             effects::IsZero(settings->locationMax));
    const bool adjustRot = !effects::IsZero(settings->rotationMin) || !effects::IsZero(settings->rotationMax);
    GameObjects alive;
    for (const GameObjectRef& go : gameObjects) {
        if (!go) continue;
        alive.push_back(go);
        for (plat::Transform* child : go->Transform().Children()) {
            plat::Ref<plat::GameObject> piece(&child->GameObject());
            if (adjustPos) {
                glm::vec3 start = child->LocalPosition();
                play->startPositions.emplace_back(piece, start);
                // A start of (1, 2, 0) with force 2 and an offset of (0, 1, 0) ends at (2, 5, 0).
                play->targetPositions[piece.Get()] =
                    start * settings->force + effects::RandomBetween(settings->locationMin, settings->locationMax);
            }
            if (adjustRot) {
                glm::vec3 start = child->LocalEulerAngles();
                play->startRotations.emplace_back(piece, start);
                // Angles are blended as plain numbers, so a start of 10 with a draw of 720 makes
                // two full turns to 730.
                play->targetRotations[piece.Get()] =
                    start + effects::RandomBetween(settings->rotationMin, settings->rotationMax);
            }
        }
    }
    // Counts the same list that gets tweens; counting null targets too would leave the promise
    // waiting for reports that never come. An object without children still counts and runs its
    // full time.
    play->objects = static_cast<int>(alive.size());
    // With nothing to blow apart the play is over at once.
    if (alive.empty()) {
        play->promise->Resolve();
        return play->promise;
    }
    auto update = [play, adjustPos, adjustRot](float v) {
        // An easing that overshoots, say to 1.1, is held at the goal.
        const float c = std::clamp(v, 0.0f, 1.0f);
        if (adjustPos)
            for (auto& [piece, start] : play->startPositions)
                if (piece)
                    piece->Transform().SetLocalPosition(start + (play->targetPositions[piece.Get()] - start) * c);
        if (adjustRot)
            for (auto& [piece, start] : play->startRotations)
                if (piece)
                    piece->Transform().SetLocalEulerAngles(start + (play->targetRotations[piece.Get()] - start) * c);
    };
    for (const GameObjectRef& go : alive) {
        // Each tween moves the pieces of all the objects. With duration 1, delay 0.5 and speed 2
        // it waits 0.5 seconds and then runs for 0.75.
        plat::Tween tween =
            tweenLib->Value(*go, 0.0f, 1.0f, settings->GetDuration(speed), plat::Callback<float>(go.Get(), update));
        // An object destroyed meanwhile counts as finished, so the play still ends.
        effects::Eased(tween, settings->easing)
            .SetDelay(settings->delay)
            .OnComplete(play->promise.Get(), [play] { play->Finish(); })
            .OnOwnerDestroyed(play->promise.Get(), [play] { play->Finish(); });
        tweens->Add(go, tween);
    }
    return play->promise;
}

}  // namespace Harrowdel

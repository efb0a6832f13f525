/*
 * Draws a ground shadow from its parent's position and rotation, and fades such shadows over time.
 * Start records the rest look, and each late update derives place, turn, scale and colour from it
 * and the parent's height. The fade routine never touches the sprite: it sets the shadow's opacity
 * factor, which the next late update multiplies into the alpha. Each ShadowState carries one
 * shadow one way, and a return trip adds a second state when the first is done.
 */
#include "game/effects/shadow_effects.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"

namespace Harrowdel {

PLAT_REGISTER(SimpleShadow, plat::Component, farDistance, farScale, farOpacity, nearOpacity);
PLAT_REGISTER(ShadowHideEffectInline, EffectInline, duration, startOpacity, endOpacity, returnTrip, returnDuration);
PLAT_REGISTER(ShadowHideEffect, Effect, shadowHideEffect);
PLAT_REGISTER(ShadowHideEffectInline::Player, plat::Object);

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// The shortest turn that takes direction from onto direction to, also when they are opposite.
glm::quat FromToRotation(glm::vec3 from, glm::vec3 to) {
    from = glm::normalize(from);
    to = glm::normalize(to);
    float cosine = glm::dot(from, to);
    if (cosine >= 1.0f - 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // Opposite directions have a zero cross product, and s below would be zero too. Any
    // perpendicular axis serves for the half turn; the second choice is for a direction that lies
    // along x itself.
    if (cosine <= -1.0f + 1e-6f) {
        glm::vec3 axis = glm::cross(glm::vec3(1.0f, 0.0f, 0.0f), from);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(glm::vec3(0.0f, 0.0f, 1.0f), from);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    glm::vec3 axis = glm::cross(from, to);
    // Here s is twice the cosine of half the angle, so no trigonometric call is needed. At a right
    // angle cosine is 0, s is about 1.414, and w and the length of the vector part are both about
    // 0.707.
    float s = std::sqrt((1.0f + cosine) * 2.0f);
    return glm::normalize(glm::quat(s * 0.5f, axis.x / s, axis.y / s, axis.z / s));
}

}  // namespace

void SimpleShadow::SetOpacity(float opacity) {
    opacityMod = std::clamp(opacity, 0.0f, 1.0f);
}

void SimpleShadow::Start() {
    tm = &Transform();
    parentTm = tm->Parent();
    spriteRenderer = GameObject().GetComponent<plat::SpriteRenderer>();
    float parentScale = parentTm ? parentTm->LocalScale().x : 1.0f;
    originalYOffset = parentScale != 0.0f ? tm->LocalPosition().y / parentScale : tm->LocalPosition().y;
    originalRotation = tm->LocalRotation();
    nearScale = tm->LocalScale();
    started_ = true;
}

void SimpleShadow::LateUpdate() {
    if (!started_ || !parentTm) return;
    glm::vec3 p = parentTm->Position();
    glm::quat q = parentTm->Rotation();
    // A non-positive far distance would divide by zero: such a shadow stays at its rest look.
    float h = farDistance > 0.0f ? std::clamp(std::max(p.y - GROUND_LEVEL, 0.0f) / farDistance, 0.0f, 1.0f) : 0.0f;

    // The ground level is an upper limit only: with an offset of 0.5, a parent at 1 leaves the
    // shadow at -2.1, while a parent at -2 takes it down to -2.5.
    tm->SetPosition({p.x, std::min(p.y - originalYOffset, GROUND_LEVEL), p.z + shadowOffset});

    glm::vec3 casterUp = q * kUp;
    glm::quat upright = FromToRotation(casterUp, kUp) * q * originalRotation;
    glm::quat upsideDown = FromToRotation(-casterUp, kUp) * q * originalRotation;
    // The blend is 1 while the cosine of the caster's tilt is -0.5 or more, 0.5 at -0.75 and 0 at
    // -1. Close to upside down the shortest turn to upright has no steady axis, so the other
    // rotation takes over there.
    float blend = std::clamp((glm::dot(kUp, casterUp) + 1.0f) * 2.0f, 0.0f, 1.0f);
    tm->SetRotation(glm::slerp(upsideDown, upright, blend));

    // With farDistance 2, a parent 1 above the ground gives h = 0.5; a farScale of 3 then doubles
    // the rest scale.
    tm->SetLocalScale(nearScale + (nearScale * farScale - nearScale) * h);
    if (spriteRenderer)
        spriteRenderer->color = {1.0f, 1.0f, 1.0f, opacityMod * (nearOpacity + (farOpacity - nearOpacity) * h)};
}

bool ShadowHideEffectInline::ShadowState::Update(float deltaTime) {
    // A step that would reach or pass the end lands exactly on it: at 0.9 of 1 second, a frame of
    // 0.2 sets the timer to 1 and finishes the fade. A zero duration ends on its first update, and
    // the fraction is set to 1 to avoid 0 / 0.
    if (deltaTime >= std::abs(duration - timer)) {
        timer = duration;
    } else {
        timer += duration > timer ? deltaTime : -deltaTime;
    }
    float fraction = duration == 0.0f ? 1.0f : timer / duration;
    if (shadow) shadow->SetOpacity(from + std::clamp(fraction, 0.0f, 1.0f) * (to - from));
    return fraction >= 1.0f;
}

plat::Ref<plat::Promise<>> ShadowHideEffectInline::Player::DoPlay() {
    // Not from the pool: the routine settles it on its own, after the player may have moved on.
    plat::Ref<plat::Promise<>> promise = plat::MakePromise<>();
    plat::RoutineHandle started = coroutineStarter->Start(shadowRoutine(Effect(), time.Get(), promise, gameObjects));
    // Without a starter the fades cannot run; the play still ends.
    if (!started && promise->IsPending()) promise->Resolve();
    return promise;
}

plat::Routine ShadowHideEffectInline::Player::shadowRoutine(plat::Ref<ShadowHideEffectInline> settings,
                                                            plat::Ref<kestrel::engine::ITime> clock,
                                                            plat::Ref<plat::Promise<>> promise, GameObjects targets) {
    std::vector<ShadowState> states;
    // Only the first target counts, and of its shadows only those active and enabled now; later
    // ones are not picked up.
    GameObjectRef first = targets.empty() ? GameObjectRef() : targets.front();
    if (first) {
        for (auto& shadow : first->GetComponentsInChildren<SimpleShadow>(false))
            if (shadow->IsActiveAndEnabled())
                states.emplace_back(shadow, true, settings->startOpacity, settings->endOpacity, settings->duration);
    }
    while (true) {
        if (states.empty()) {
            promise->Resolve();
            co_return;
        }
        float deltaTime = clock->DeltaTime();
        // The way back is appended and starts on the next frame.
        std::vector<ShadowState> back;
        // Runs backwards so that an erase shifts only entries already handled. The return state is
        // built before the erase, while the reference still names the finished fade.
        for (std::size_t i = states.size(); i-- > 0;) {
            ShadowState& state = states[i];
            // A shadow destroyed mid-fade has nothing left to fade.
            if (!state.shadow) {
                states.erase(states.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            if (!state.Update(deltaTime)) continue;
            if (state.there && settings->returnTrip)
                back.emplace_back(state.shadow, false, settings->endOpacity, settings->startOpacity,
                                  settings->returnDuration);
            states.erase(states.begin() + static_cast<std::ptrdiff_t>(i));
        }
        for (auto& state : back) states.push_back(std::move(state));
        co_await plat::NextFrame();
    }
}

}  // namespace Harrowdel

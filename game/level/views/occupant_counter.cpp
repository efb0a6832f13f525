/*
 * Drives the countdown badge: its number, its enabled or greyed look, the lit indicator and a fill
 * animation. Awake saves the original colours that SetEnabled later restores. The number changes
 * only through SetCountDown; DoCountDown plays the fill and resolves a promise with the occupant
 * when it ends, without touching the number.
 */
#include "game/level/views/occupant_counter.h"

#include <string>

#include "framework/engine/engine_services.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/world/sprite_library.h"

namespace Harrowdel {

PLAT_REGISTER(OccupantCounter, kestrel::engine::EngineComponent, counter, disabledCounterColor, disabledTextColor,
              activeIndicator, pulser);

namespace {

glm::vec4 AsVec(plat::Color color) {
    return {color.r, color.g, color.b, color.a};
}

}  // namespace

plat::SpriteRenderer* OccupantCounter::Badge() const {
    return GameObject().GetComponent<plat::SpriteRenderer>().Peek();
}

void OccupantCounter::Awake() {
    EngineComponent::Awake();
    if (auto* badge = Badge()) originalCounterColor_ = badge->color;
    if (counter) originalTextColor_ = counter->TweenColor();
}

// Below 1 the text is empty: 3 shows "3", while 0 and negative values show nothing.
std::string OccupantCounter::Shown() const {
    return countdown_ >= 1 ? std::to_string(countdown_) : std::string();
}

void OccupantCounter::SetCountDown(int countDown) {
    countdown_ = countDown;
    if (counter) counter->SetText(Shown());
    // A pulse stops at 2 or more but goes on at 1 or below; this method never starts one.
    if (countDown >= 2) pulser.Cancel();
}

void OccupantCounter::SetEnabled(bool enabled) {
    if (!plat::Ref<OccupantCounter>(this) || !plat::Ref<plat::GameObject>(&GameObject())) return;
    auto* badge = Badge();
    if (badge) badge->color = enabled ? originalCounterColor_ : disabledCounterColor;
    if (counter) counter->SetTweenColor(enabled ? originalTextColor_ : AsVec(disabledTextColor));
    enabled_ = enabled;
    // Disabling also puts out the indicator and stops the pulse. Enabling restores the colours
    // only, so callers start those two themselves.
    if (!enabled) {
        DeactivateIndicator();
        pulser.Cancel();
    }
}

// Marks the skill as executed even when there is no indicator to light. The result is null without
// an indicator or an effect, so callers must test it before waiting on it.
plat::Ref<IEffector> OccupantCounter::ActivateIndicator(plat::Ref<IEffect> activateEffect) {
    pulser.Cancel();
    executed = true;
    if (!activeIndicator) return nullptr;
    activeIndicator->GameObject().SetActive(true);
    if (!activateEffect) return nullptr;
    return activateEffect->Play(plat::Ref<plat::GameObject>(&activeIndicator->GameObject()));
}

void OccupantCounter::DeactivateIndicator() {
    if (activeIndicator) activeIndicator->GameObject().SetActive(false);
}

plat::Ref<plat::Promise<plat::Ref<ITileOccupantView>>> OccupantCounter::DoCountDown(
    plat::Ref<ITileOccupantView> occupant) {
    auto promise = plat::MakePromise<plat::Ref<ITileOccupantView>>();
    if (GameObject().ActiveInHierarchy())
        StartRoutine(Fill(occupant, promise));
    else
        promise->Resolve(occupant);
    return promise;
}

plat::Routine OccupantCounter::Fill(plat::Ref<ITileOccupantView> occupant,
                                    plat::Ref<plat::Promise<plat::Ref<ITileOccupantView>>> promise) {
    float progress = 0.0f;
    kestrel::engine::EngineTime clock;
    while (true) {
        progress += clock.DeltaTime();
        if (auto* badge = Badge(); badge && badge->Material()) badge->Material()->SetFloat("_Cutoff", progress);
        co_await plat::NextFrame();
        // Tested after the frame wait, so the last cutoff gets a frame before the promise
        // resolves. With steps of 0.4 the cutoff goes 0.4, 0.8, 1.2 and then the loop ends; the
        // value isn't clamped to 1.
        if (progress >= 1.0f) break;
    }
    promise->Resolve(occupant);
}

// Without a sprite the badge counts as one unit wide: at scale 2 a sprite 0.5 wide gives 1, and no
// sprite gives 2. Height works the same way on y.
float OccupantCounter::Width() {
    auto* badge = Badge();
    const plat::render::Sprite* sprite = badge ? badge->Sprite() : nullptr;
    glm::vec3 scale = GameObject().Transform().LossyScale();
    return sprite ? sprite->WorldSize().x * scale.x : scale.x;
}

float OccupantCounter::Height() {
    auto* badge = Badge();
    const plat::render::Sprite* sprite = badge ? badge->Sprite() : nullptr;
    glm::vec3 scale = GameObject().Transform().LossyScale();
    return sprite ? sprite->WorldSize().y * scale.y : scale.y;
}

}  // namespace Harrowdel

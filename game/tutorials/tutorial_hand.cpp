/*
 * Runs a pointing hand that loops through a list of tweened movements beside a target object.
 * StartWave is the common entry: it records the target, then parks the request if the hand is
 * inactive, hands it to a delayed routine, or begins at once. From there RunMovement and
 * AfterMovement alternate through tween completions until the list ends, a return glide follows,
 * and StartWave begins the next cycle. origin_, waveRoutine_, pendingWave_ and hiddenColour_ carry
 * the state between these callbacks, so each callback checks Gone before it touches the objects.
 */
#include "game/tutorials/tutorial_hand.h"

#include "framework/engine/layers.h"
#include "platform/core/reflect.h"
#include "platform/particles/particle_system.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/graphic.h"
#include "platform/world/sprite_renderer.h"

namespace Harrowdel {

namespace {
// Hiding overwrites the whole colour, not just its alpha, so the previous colour has to be saved
// first.
constexpr plat::Color kInvisible{0.0f, 0.0f, 0.0f, 0.0f};
// A particle burst is removed once it has had time to play out.
constexpr float kParticleLifeSeconds = 3.0f;

// When the settings give no engine ease, the tween keeps the ease it was created with; the delay
// is applied either way.
plat::Tween Eased(plat::Tween tween, const kestrel::util::Tween& settings) {
    if (std::optional<plat::Ease> ease = kestrel::util::ToEngineEase(settings.Easing())) tween.SetEase(*ease);
    tween.SetDelay(settings.Delay());
    return tween;
}
}  // namespace

// Clearing the handle and the saved colour makes a second call harmless. The colour is only still
// set here when a delayed start was cut off during its wait, as DelayedStart clears it on
// finishing.
void TutorialHand::Stop() {
    if (HasGameObject()) plat::Tweens().Cancel(&GameObject());
    if (waveRoutine_) StopRoutine(waveRoutine_);
    waveRoutine_ = {};
    if (hiddenColour_ && HasGameObject()) ShowColour(*hiddenColour_);
    hiddenColour_.reset();
}

void TutorialHand::ShowColour(plat::Color colour) {
    if (plat::Ref<plat::SpriteRenderer> sprite = GameObject().GetComponent<plat::SpriteRenderer>())
        sprite->color = colour;
    else if (plat::Ref<plat::Image> image = GameObject().GetComponent<plat::Image>())
        image->SetColour(glm::vec4(colour.r, colour.g, colour.b, colour.a));
}

plat::Ref<ITutorialHand> TutorialHand::Wave(plat::GameObject& target, float delay) {
    Stop();
    StartWave(target, delay, true);
    return plat::Ref<ITutorialHand>(this);
}

const Layer* TutorialHand::HandLayer() const {
    return layer.empty() ? nullptr : Layers::GetLayer(layer);
}

// Implements the interface's pure virtual by forwarding to the component base. The qualified name
// matters: a plain Enabled() would call this method again.
bool TutorialHand::Enabled() const {
    return Component::Enabled();
}

plat::GameObject* TutorialHand::Origin() const {
    return origin_ ? origin_.Get() : nullptr;
}

void TutorialHand::OnEnable() {
    EngineComponent::OnEnable();
    if (!pendingWave_ || !origin_) return;
    // The pair is copied out, so delay and setPos stay valid after the optional is reset.
    const auto [delay, setPos] = *pendingWave_;
    pendingWave_.reset();
    StartWave(*origin_, delay, setPos);
}

void TutorialHand::OnDisable() {
    EngineComponent::OnDisable();
    // Switched off with its target (a button hidden and shown again): the wave starts over when it is back.
    if (origin_ && !pendingWave_) pendingWave_ = std::make_pair(0.0f, true);
    // The restart is recorded before this call, and Stop leaves pendingWave_ alone, so the request
    // survives until OnEnable. A wave already parked keeps its own delay and placement flag.
    Stop();
}

void TutorialHand::StartWave(plat::GameObject& target, float delay, bool setPos) {
    origin_ = plat::Ref<plat::GameObject>(&target);
    // An inactive hand only remembers the request; a later one replaces it, so at most one wave is
    // waiting.
    if (!GameObject().ActiveInHierarchy()) {
        pendingWave_ = std::make_pair(delay, setPos);
        return;
    }
    pendingWave_.reset();
    if (delay != 0.0f) {
        waveRoutine_ = StartRoutine(DelayedStart(delay, setPos));
        return;
    }
    if (setPos) PlaceAtStart();
    RunMovement(0);
}

// Hides the hand for the length of the delay. The sprite renderer takes precedence, and an image
// is looked up only when there is none. The colour is kept twice: locally for the normal end, and
// in hiddenColour_ so that Stop can restore it.
plat::Routine TutorialHand::DelayedStart(float delay, bool setPos) {
    plat::Ref<plat::SpriteRenderer> sprite = GameObject().GetComponent<plat::SpriteRenderer>();
    plat::Ref<plat::Image> image = sprite ? plat::Ref<plat::Image>() : GameObject().GetComponent<plat::Image>();
    plat::Color remembered{1.0f, 1.0f, 1.0f, 1.0f};
    if (sprite) {
        remembered = sprite->color;
        sprite->color = kInvisible;
    } else if (image) {
        glm::vec4 colour = image->Colour();
        remembered = plat::Color{colour.x, colour.y, colour.z, colour.w};
        image->SetColour(glm::vec4(0.0f));
    }
    if (sprite || image) hiddenColour_ = remembered;
    co_await plat::WaitSeconds(delay);
    // Placed before the colour returns, so the hand does not show at its old position.
    if (setPos) PlaceAtStart();
    if (sprite) sprite->color = remembered;
    if (image) image->SetColour(glm::vec4(remembered.r, remembered.g, remembered.b, remembered.a));
    // Both members are cleared before the movements start, so a later Stop neither restores this
    // old colour nor stops a routine that has done its work.
    hiddenColour_.reset();
    waveRoutine_ = {};
    RunMovement(0);
}

void TutorialHand::PlaceAtStart() {
    // For a target at (100, 50, 0), originOffset (0, -20, 0) and startLocation (5, 0, 0), a hand
    // outside the hierarchy lands at (105, 30, 0). With addToHierarchy the sum (5, -20, 0) is used
    // directly as a local position, and as the anchored position on a rectangle.
    const glm::vec3 offset = originOffset + startLocation;
    if (addToHierarchy) {
        GameObject().Transform().SetLocalPosition(offset);
        if (auto* rect = dynamic_cast<plat::RectTransform*>(&GameObject().Transform()))
            rect->SetAnchoredPosition(glm::vec2(offset.x, offset.y));
    } else if (origin_) {
        GameObject().Transform().SetPosition(origin_->Transform().Position() + offset);
    }
}

bool TutorialHand::Gone() const {
    // The order matters: HasGameObject has to pass before GameObject() is used. A lost target also
    // ends the cycle.
    return IsDestroyed() || !HasGameObject() || GameObject().IsDestroyed() || !origin_;
}

void TutorialHand::RunMovement(std::size_t index) {
    if (index >= handMovements.size()) return;
    const HandMovement& movement = handMovements[index];
    // An empty name keeps the current picture, so a picture set by one movement stays through
    // later ones that name none.
    if (!movement.hand.empty()) {
        if (auto sprite = GameObject().GetComponent<plat::SpriteRenderer>()) sprite->sprite = movement.hand;
        if (auto image = GameObject().GetComponent<plat::Image>())
            if (plat::render::SpriteLibrary* library = plat::render::SpriteLibrary::Current())
                image->SetSprite(library->Find(movement.hand));
    }
    if (movement.particles) {
        plat::CloneOptions options;
        options.parent = &GameObject().Transform();
        plat::Ref<plat::GameObject> burst = movement.particles->GameObject().Clone(options);
        if (burst) {
            burst->SetLayer(GameObject().Layer());
            burst->Transform().SetLocalPosition(glm::vec3(0.0f));
            burst->Transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            burst->Transform().SetLocalScale(glm::vec3(1.0f));
            burst->SetActive(true);
            plat::Ref<plat::GameObject> held = burst;
            // The call is registered on the burst rather than on the hand, whose tweens Stop
            // cancels. The captured reference is tested because the burst may be gone by then.
            plat::Tweens().DelayedCall(*burst, kParticleLifeSeconds, this, [held] {
                if (held) held->Destroy();
            });
        }
    }
    if (Gone()) return;
    // Deltas add up, as each starts from where the hand is now: from (100, 50), deltas (10, 0) and
    // (0, 5) lead to (110, 50) and then (110, 55). The point must be in the space MoveTo will use:
    // anchored, local or world.
    glm::vec3 point = GameObject().Transform().Position() + movement.delta;
    if (addToHierarchy) {
        if (auto* rect = dynamic_cast<plat::RectTransform*>(&GameObject().Transform())) {
            glm::vec2 anchored = rect->AnchoredPosition() + glm::vec2(movement.delta.x, movement.delta.y);
            point = glm::vec3(anchored, 0.0f);
        } else {
            point = GameObject().Transform().LocalPosition() + movement.delta;
        }
    }
    MoveTo(point, movement.tween, [this, index] { AfterMovement(index); });
}

void TutorialHand::AfterMovement(std::size_t index) {
    if (Gone()) return;
    if (index + 1 < handMovements.size()) {
        RunMovement(index + 1);
        return;
    }
    // The target's position is read again here, so the glide follows a target that has moved.
    // startLocation is left out, so it affects only the placement at the start of a wave.
    glm::vec3 back = addToHierarchy ? originOffset : origin_->Transform().Position() + originOffset;
    MoveTo(back, returnTween, [this] {
        if (Gone()) return;
        // No delay and no placement: the next cycle continues from where the glide ended.
        StartWave(*origin_, 0.0f, false);
    });
}

// Picks the same space as RunMovement: anchored for a rectangle in the hierarchy, local for other
// transforms there, world otherwise. The z of point is dropped for rectangles.
void TutorialHand::MoveTo(glm::vec3 point, const kestrel::util::Tween& tween, std::function<void()> then) {
    plat::Tween moving;
    if (addToHierarchy) {
        if (auto* rect = dynamic_cast<plat::RectTransform*>(&GameObject().Transform()))
            moving = plat::tween::MoveRect(plat::Tweens(), *rect, glm::vec2(point.x, point.y), tween.Duration());
        else
            moving = plat::tween::MoveLocal(plat::Tweens(), GameObject().Transform(), point, tween.Duration());
    } else {
        moving = plat::tween::Move(plat::Tweens(), GameObject().Transform(), point, tween.Duration());
    }
    Eased(moving, tween).OnComplete(this, [then = std::move(then)] { then(); });
}

PLAT_RECORD(HandMovement, particles, tween, delta, hand);
PLAT_REGISTER(TutorialHand, kestrel::engine::EngineComponent, addToHierarchy, originOffset, returnTween, handMovements,
              layer, startLocation);

}  // namespace Harrowdel

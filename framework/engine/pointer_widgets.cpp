/*
 * Turns raw pointer events into press, tap, double-click, swipe and outside-press notices for
 * other code. The widgets that follow a press keep a little state between events: what a press
 * sets, later events or frames test or clear. DoubleClickListener and ClickOutsideEventTrigger
 * raise their notices from a per-frame method and not from the pointer event itself. Double clicks
 * and swipes are timed with the real-time clock through RealNow. Instances share nothing except
 * Button2's static sound source and its cached clip.
 */
#include "framework/engine/pointer_widgets.h"

#include <algorithm>
#include <cmath>

#include "framework/engine/audio_player.h"
#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/doc/asset_database.h"
#include "platform/input/input.h"
#include "platform/scene/engine.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace Harrowdel {

PLAT_REGISTER(Clickable, plat::Component);
// The names after the base class are fields of the class, so renaming a field means changing it
// here too.
PLAT_REGISTER(HarrowdelButton, Clickable, scalingOnPress, background, icon, label);
PLAT_REGISTER(DoubleClickListener, plat::Component);
PLAT_REGISTER(PointerButton, kestrel::engine::EngineComponent);
PLAT_REGISTER(Button2, plat::Button, buttonSound, additionalGraphics);
PLAT_ENUM(UISwipeDetector::Mode, Horizontal, Vertical);
PLAT_REGISTER(UISwipeDetector, plat::Component, mode, requiredDistance, maxDuration, maxAngle, discardOnExit);
PLAT_REGISTER(InputSystem, plat::Component);

namespace {
float RealNow() {
    return plat::Engine::Current().Time().RealtimeSinceStartup();
}

// Every handler of one kind on the nearest ancestor that has one gets the event.
template <class H>
void PassToAncestor(plat::Component& from, plat::PointerEventData& event, void (H::*handler)(plat::PointerEventData&)) {
    // The walk starts at the parent, so the sender never hands the event back to itself.
    for (plat::Transform* at = from.Transform().Parent(); at; at = at->Parent()) {
        auto handlers = at->GameObject().GetComponents<H>();
        if (handlers.empty()) continue;
        for (auto& each : handlers) (each.Get()->*handler)(event);
        return;
    }
}
}  // namespace

// Clickable -----------------------------------------------------------------------------------------------------------

void Clickable::Add(unsigned events, InputDelegate callback) {
    auto add = [&](std::vector<InputDelegate>& list) {
        // A callback with the same key is kept once per list, so adding a listener twice still
        // calls it once.
        for (const auto& each : list)
            if (each.Key() == callback.Key()) return;
        list.push_back(callback);
    };
    if (events & OnPress) add(pressDelegates_);
    if (events & OnRelease) add(releaseDelegates_);
    if (events & OnTap) add(tapDelegates_);
}

void Clickable::Remove(unsigned events, const plat::CallbackKey& key) {
    auto remove = [&](std::vector<InputDelegate>& list) {
        std::erase_if(list, [&](const InputDelegate& each) { return each.Key() == key; });
    };
    if (events & OnPress) remove(pressDelegates_);
    if (events & OnRelease) remove(releaseDelegates_);
    if (events & OnTap) remove(tapDelegates_);
}

void Clickable::Call(std::vector<InputDelegate>& delegates) {
    // Iterates over a copy, because a listener may add or remove listeners while it runs and that
    // would invalidate iterators into the live list.
    auto snapshot = delegates;
    for (const auto& each : snapshot) each.Invoke(GameObject());
}

void Clickable::OnPointerDown(plat::PointerEventData&) {
    if (isPressed_) return;
    onPress();
    isPressed_ = true;
}

// A tap includes the release: onTap runs onRelease first, so release listeners hear of it before
// tap listeners. An up without a recorded press does nothing.
void Clickable::OnPointerUp(plat::PointerEventData&) {
    if (!isPressed_) return;
    onTap();
    isPressed_ = false;
}

// Sliding off releases the look of the press, but the press stays: a later release still taps.
void Clickable::OnPointerExit(plat::PointerEventData&) {
    if (isPressed_) onRelease();
}

// Disabling in mid-press undoes the press without a tap, so a scaled button does not come back
// still enlarged.
void Clickable::OnDisable() {
    if (!isPressed_) return;
    onRelease();
    isPressed_ = false;
}

void Clickable::onTap() {
    onRelease();
    Call(tapDelegates_);
}
void Clickable::onPress() {
    Call(pressDelegates_);
}
void Clickable::onRelease() {
    Call(releaseDelegates_);
}

void HarrowdelButton::onPress() {
    originalScale_ = Transform().LocalScale();
    // With a scale of 1 and scalingOnPress 0.1 the pressed scale is 1.1. The former scale is
    // stored first because onRelease restores from it.
    Transform().SetLocalScale(originalScale_ * (1.0f + scalingOnPress));
    Clickable::onPress();
}

void HarrowdelButton::onRelease() {
    // Assigns the stored scale and does not divide the growth out again, so a second release after
    // sliding off changes nothing and no rounding builds up.
    Transform().SetLocalScale(originalScale_);
    Clickable::onRelease();
}

// Double clicks ------------------------------------------------------------------------------------------------------

float DoubleClickListener::Now() const {
    return RealNow();
}

void DoubleClickListener::OnPointerDown(plat::PointerEventData& event) {
    // phase_ counts the steps of the gesture: down 1, up 2, down 3, up 4. The gap before a second
    // down is not tested here, since LateUpdate has already cleared a phase that grew too old.
    ++phase_;
    lastTime_ = Now();
    PassToAncestor(*this, event, &plat::IPointerDownHandler::OnPointerDown);
}

void DoubleClickListener::OnPointerUp(plat::PointerEventData& event) {
    // lastTime_ still holds the time of the down, so this limits how long the button is held; a
    // longer hold starts the count anew.
    if (Now() - lastTime_ <= TRESHOLD) {
        ++phase_;
        lastTime_ = Now();
    } else {
        phase_ = 0;
    }
    PassToAncestor(*this, event, &plat::IPointerUpHandler::OnPointerUp);
}

void DoubleClickListener::OnPointerExit(plat::PointerEventData& event) {
    phase_ = 0;
    PassToAncestor(*this, event, &plat::IPointerExitHandler::OnPointerExit);
}

void DoubleClickListener::OnPointerClick(plat::PointerEventData& event) {
    PassToAncestor(*this, event, &plat::IPointerClickHandler::OnPointerClick);
}

void DoubleClickListener::LateUpdate() {
    if (phase_ == 4) {
        // Cleared before the dispatch, so listeners see phase 0 and the same four steps cannot
        // raise the event again in the next frame.
        phase_ = 0;
        doubleClicked_.Dispatch();
    } else if (phase_ >= 1 && Now() - lastTime_ > TRESHOLD) {
        phase_ = 0;
    }
}

// Pointer button -----------------------------------------------------------------------------------------------------

void PointerButton::OnPointerDown(plat::PointerEventData&) {
    pointerDown_.Dispatch();
    down_ = true;
}

void PointerButton::OnPointerUp(plat::PointerEventData&) {
    if (down_) pointerUp_.Dispatch();
}

void PointerButton::OnPointerExit(plat::PointerEventData&) {
    // Forgetting the press here is what makes a release outside silent; coming back over the
    // button does not restore it.
    down_ = false;
}

// Button with a sound ------------------------------------------------------------------------------------------------

plat::AssetDatabase* Button2::Assets = nullptr;

// Loaded on first need and tried once per run; a missing resource leaves clicks silent.
plat::AudioClipPtr Button2::SharedClip() {
    static bool tried = false;
    static std::shared_ptr<kestrel::audio::SoundClip> shared;
    if (!tried) {
        // Set before Assets is tested, so a first call with Assets still null uses up the single
        // attempt. Assets must therefore be set before the first click that needs the default
        // sound.
        tried = true;
        if (Assets && Assets->Exists(DefaultSoundPath)) {
            try {
                shared = Assets->LoadRecord<kestrel::audio::SoundClip>(DefaultSoundPath);
            } catch (const std::exception&) {
                shared.reset();
            }
        }
    }
    return shared ? shared->Clip() : nullptr;
}

void Button2::OnPointerDown(plat::PointerEventData& event) {
    preventClick_ = false;
    plat::Button::OnPointerDown(event);
}

void Button2::OnPointerExit(plat::PointerEventData& event) {
    // Stays set until the next press, so leaving and coming back before the release still gives no
    // click.
    preventClick_ = true;
    plat::Button::OnPointerExit(event);
}

void Button2::OnPointerClick(plat::PointerEventData& event) {
    if (preventClick_) return;
    // Read before the base class handles the click, because a click listener may disable the
    // button and the sound should follow the state at the time of the click.
    bool interactable = IsInteractable();
    plat::Button::OnPointerClick(event);
    auto player = kestrel::audio::AudioPlayer::Instance;
    if (!interactable || !player) return;
    plat::AudioClipPtr clip = buttonSound ? buttonSound->Clip() : SharedClip();
    if (!clip) return;
    auto handle = player->Play(clip, "Sfx", 0.0f);
    handle.SetMaxVolume(ClickVolume);
}

void Button2::LateUpdate() {
    plat::Button::LateUpdate();
    if (GetTransition() != plat::Transition::ColourTint) return;
    plat::SelectionState state = State();
    for (auto& graphic : additionalGraphics) {
        if (!graphic || graphic.Peek() == TargetGraphic()) continue;
        // The colour is recorded only the first time a graphic is seen, and each tint starts from
        // that record. With an original of 1 and a pressed factor of 0.8 the result stays 0.8
        // every frame, where tinting the current colour would give 0.64 in the second.
        auto [at, added] = originalColors_.try_emplace(graphic.Peek(), graphic->Colour());
        glm::vec4 original = at->second;
        if (state == plat::SelectionState::Pressed) {
            graphic->SetColour(original * Colours().pressed);
        } else if (state == plat::SelectionState::Disabled) {
            graphic->SetColour(original * Colours().disabled);
        } else {
            graphic->SetColour(original);
        }
    }
}

void Button2::OnDestroy() {
    originalColors_.clear();
    plat::Button::OnDestroy();
}

// Swipes -------------------------------------------------------------------------------------------------------------

void UISwipeDetector::OnEnable() {
    auto* rect = dynamic_cast<plat::RectTransform*>(&Transform());
    glm::vec2 size = rect ? rect->Size() : glm::vec2(0.0f);
    // An element 400 wide with requiredDistance 0.2 needs 80. The size is read when the component
    // is enabled, so a later resize counts only after the next enabling.
    minDistance_ = requiredDistance * (mode == Mode::Horizontal ? size.x : size.y);
}

void UISwipeDetector::OnPointerDown(plat::PointerEventData& event) {
    startPos_ = event.position;
    startTime_ = RealNow();
    swiping_ = true;
}

void UISwipeDetector::OnPointerUp(plat::PointerEventData& event) {
    if (!swiping_) return;
    // Cleared before judging, so a press that was already judged on exit is not judged again on
    // release.
    swiping_ = false;
    Judge(event.position);
}

void UISwipeDetector::OnPointerExit(plat::PointerEventData& event) {
    if (!swiping_) return;
    swiping_ = false;
    if (!discardOnExit) Judge(event.position);
}

void UISwipeDetector::Judge(glm::vec2 position) {
    // Each limit is inclusive: a swipe of exactly maxDuration or exactly minDistance_ still
    // passes.
    if (RealNow() - startTime_ > maxDuration) return;
    glm::vec2 movement = position - startPos_;
    bool horizontal = mode == Mode::Horizontal;
    float along = horizontal ? movement.x : movement.y;
    float across = horizontal ? movement.y : movement.x;
    if (std::fabs(along) < minDistance_) return;
    // Absolute values fold the direction into 0 to 90 degrees from the chosen axis. A movement of
    // 100 along and 50 across gives about 26.6 and passes a limit of 30; 60 across gives about 31
    // and fails.
    float angle = std::atan2(std::fabs(across), std::fabs(along)) * 180.0f / 3.14159265f;
    // A small tolerance keeps a movement of exactly the largest angle inside it.
    if (angle > static_cast<float>(maxAngle) + 1e-3f) return;
    if (horizontal) {
        onSwipe.Dispatch(along >= 0.0f ? Direction::Right : Direction::Left);
    } else {
        onSwipe.Dispatch(along >= 0.0f ? Direction::Up : Direction::Down);
    }
}

void InputSystem::SetInputEnabled(bool flag) {
    if (auto* ui = plat::UiSystem::Current()) ui->SetInputEnabled(flag);
}

}  // namespace Harrowdel

namespace kestrel::ui {

PLAT_REGISTER(ClickOutsideEventTrigger, plat::Component);
PLAT_REGISTER(MinimumAlphaForHit, plat::Component, minAlphaForHit);

// A press that began outside the element and ends outside it raises the event.
void ClickOutsideEventTrigger::Update() {
    auto* ui = plat::UiSystem::Current();
    if (!ui) return;
    const plat::Input& input = ui->InputDevice();
    if (!pressing_) {
        if (!hasFocus_ && input.PointerPressed()) pressing_ = true;
        return;
    }
    if (input.PointerReleased()) {
        pressing_ = false;
        // Focus is tested again at the release, so a press dragged from outside into the element
        // raises nothing.
        if (!hasFocus_) onTrigger_.Dispatch();
    }
}

void MinimumAlphaForHit::SetMinAlphaForHit(float value) {
    // The field itself is clamped, so 1.5 is stored as 1. A value written straight into the field
    // reaches the image at the next enabling or call of this method.
    minAlphaForHit = std::clamp(value, 0.0f, 1.0f);
    if (auto image = GameObject().GetComponent<plat::Image>()) image->SetAlphaHitThreshold(minAlphaForHit);
}

}  // namespace kestrel::ui

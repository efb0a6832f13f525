/*
 * Times how long the pointer is held on a UI element and calls each long-press listener once per
 * press, and also reports hover. Pointer down starts the timer, Update advances it in unscaled
 * time, and pointer up, pointer exit or the last listener firing resets it. With passThrough set,
 * pointer events then go on to an ancestor.
 */
#include "framework/engine/ui_toggler.h"

#include <algorithm>

#include "framework/engine/engine_services.h"
#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/scene/engine.h"

namespace Harrowdel {

bool UIToggler::CheatsOn = true;

void UIToggler::AddToggle(OnToggle toggle, float threshold) {
    for (auto& [existing, existingThreshold] : toggles_) {
        // A known listener only gets the new threshold; toggled_ tracks listeners by key and could
        // not tell two entries apart.
        if (existing.Key() == toggle.Key()) {
            existingThreshold = threshold;
            return;
        }
    }
    toggles_.emplace_back(std::move(toggle), threshold);
}

float UIToggler::UnscaledDeltaTime() const {
    if (Time) return Time->UnscaledDeltaTime();
    return plat::Engine::Current().Time().UnscaledDeltaTime();
}

// Fires each long-press listener once its hold time has passed; the press ends when all have fired.
void UIToggler::Update() {
    if (!down_ || toggles_.empty() || !(CheatsOn || alwaysOn_)) return;
    time_ += UnscaledDeltaTime();
    // Iterates a copy, because a listener may add another one and so reallocate toggles_.
    auto snapshot = toggles_;
    for (const auto& [toggle, threshold] : snapshot) {
        // The hold must exceed the threshold: with 0.5, a time_ of exactly 0.5 still waits.
        if (threshold >= time_) continue;
        if (std::find(toggled_.begin(), toggled_.end(), toggle.Key()) != toggled_.end()) continue;
        toggled_.push_back(toggle.Key());
        toggle.Invoke();
    }
    bool all = std::all_of(toggles_.begin(), toggles_.end(), [this](const auto& entry) {
        return std::find(toggled_.begin(), toggled_.end(), entry.first.Key()) != toggled_.end();
    });
    // Clearing down_ keeps a continued hold from firing the listeners again before a new press.
    if (all) Release();
}

void UIToggler::Release() {
    time_ = 0.0f;
    down_ = false;
    toggled_.clear();
}

// Hands the event to every handler of its kind on the nearest ancestor that has one.
template <class H>
void UIToggler::PassOn(plat::PointerEventData& event, void (H::*handler)(plat::PointerEventData&)) {
    if (!passThrough) return;
    // Starts at the parent, so this object's own handlers are not called again.
    for (plat::Transform* at = plat::Component::Transform().Parent(); at; at = at->Parent()) {
        auto handlers = at->GameObject().GetComponents<H>();
        if (handlers.empty()) continue;
        for (auto& each : handlers) (each.Get()->*handler)(event);
        return;
    }
}

void UIToggler::OnPointerDown(plat::PointerEventData& event) {
    down_ = true;
    time_ = 0.0f;
    PassOn(event, &plat::IPointerDownHandler::OnPointerDown);
}

void UIToggler::OnPointerUp(plat::PointerEventData& event) {
    Release();
    PassOn(event, &plat::IPointerUpHandler::OnPointerUp);
}

void UIToggler::OnPointerEnter(plat::PointerEventData& event) {
    if (!hover_.IsEmpty()) hover_.Invoke(true);
    PassOn(event, &plat::IPointerEnterHandler::OnPointerEnter);
}

void UIToggler::OnPointerExit(plat::PointerEventData& event) {
    // Leaving ends the press; coming back with the pointer still held does not resume it.
    Release();
    if (!hover_.IsEmpty()) hover_.Invoke(false);
    PassOn(event, &plat::IPointerExitHandler::OnPointerExit);
}

void UIToggler::OnPointerClick(plat::PointerEventData& event) {
    PassOn(event, &plat::IPointerClickHandler::OnPointerClick);
}

PLAT_REGISTER(UIToggler, kestrel::engine::EngineComponent, passThrough);

}  // namespace Harrowdel

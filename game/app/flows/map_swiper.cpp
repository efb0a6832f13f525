/*
 * Turns a press and its release into one direction for the registered callbacks. The press stores
 * its time and position, the release tests both against their limits, and Raise passes the result
 * on. The listener list also drives hit testing: an addition turns it on, and removing the last
 * listener turns it off.
 */
#include "game/app/flows/map_swiper.h"

#include <algorithm>
#include <cmath>

#include "platform/core/reflect.h"
#include "platform/scene/engine.h"
#include "platform/ui/ui_system.h"

namespace Harrowdel {

PLAT_REGISTER(MapSwiper, plat::Component, advanceWithClick);

void MapSwiper::Awake() {
    graphic_ = GameObject().GetComponent<plat::Graphic>();
    SetHitTested(false);
}

void MapSwiper::SetHitTested(bool on) {
    if (graphic_) graphic_->SetRaycastTarget(on);
    // Switching off also drops a press under way, so its release finds isPressing_ false and turns
    // no page.
    if (!on) isPressing_ = false;
}

void MapSwiper::AddListener(plat::Callback<int> listener) {
    // The key identifies a listener: added twice, it is still called once per swipe.
    bool known = std::ranges::any_of(listeners_, [&](const auto& l) { return l.Key() == listener.Key(); });
    if (!known) listeners_.push_back(std::move(listener));
    SetHitTested(true);
}

void MapSwiper::RemoveListener(const plat::Callback<int>& listener) {
    std::erase_if(listeners_, [&](const auto& l) { return l.Key() == listener.Key(); });
    SetHitTested(!listeners_.empty());
}

void MapSwiper::RemoveAllListeners() {
    listeners_.clear();
    SetHitTested(false);
}

void MapSwiper::OnPointerDown(plat::PointerEventData& event) {
    isPressing_ = true;
    pressStartTime_ = plat::Engine::Current().Time().RealtimeSinceStartup();
    pressPosition_ = event.position;
}

void MapSwiper::OnPointerUp(plat::PointerEventData& event) {
    if (!isPressing_) return;
    isPressing_ = false;
    // Comes before both branches: a long hold is neither a tap nor a swipe.
    if (plat::Engine::Current().Time().RealtimeSinceStartup() - pressStartTime_ > MAX_SWIPE_TIME) return;
    if (advanceWithClick) {
        Raise(-1);
        return;
    }
    // On a screen 1000 wide the threshold is 100: a dx of -150 raises -1, 150 raises 1, and 60
    // raises nothing.
    float dx = event.position.x - pressPosition_.x;
    if (std::abs(dx) < MIN_SWIPE_DISTANCE * ScreenWidth()) return;
    Raise(dx > 0.0f ? 1 : -1);
}

// Listeners may remove themselves while they hear it, so the call goes over a copy and skips the ones gone since.
void MapSwiper::Raise(int direction) {
    auto snapshot = listeners_;
    for (const auto& listener : snapshot) {
        bool present = std::ranges::any_of(listeners_, [&](const auto& l) { return l.Key() == listener.Key(); });
        if (present) listener.Invoke(direction);
    }
    std::erase_if(listeners_, [](const auto& l) { return l.OwnerFreed(); });
}

float MapSwiper::ScreenWidth() const {
    plat::UiSystem* ui = plat::UiSystem::Current();
    return ui ? ui->ScreenSize().x : 0.0f;
}

}  // namespace Harrowdel

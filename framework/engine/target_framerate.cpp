/*
 * Picks one of two frame rates from a list of requesters and hands it to a setter function, by
 * default the engine's. Requests, clearing and switching on or off change the list or the flag
 * first and then go through Apply, which prunes the list and calls the setter. The scroll view
 * component is one such requester: scroll events add it, and LateUpdate or OnDisable withdraws it.
 */
#include "framework/engine/target_framerate.h"

#include <algorithm>

#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/scene/engine.h"
#include "platform/text/font_library.h"
#include "platform/ui/scroll_rect.h"

namespace kestrel::performance {

PLAT_REGISTER(HighFramerateScrollRect, engine::EngineComponent);
PLAT_REGISTER(FpsMeter, plat::Component, position, dataUpdatesPerSecond, textUpdatesPerSecond, missedUpdatesToReset);

TargetFramerate::TargetFramerate()
    : TargetFramerate([](int rate) {
          if (plat::Engine::Exists()) plat::Engine::Current().Time().SetTargetFrameRate(rate);
      }) {}

TargetFramerate::TargetFramerate(std::function<void(int)> framerateSetter)
    : framerateSetter_(std::move(framerateSetter)) {
    requestsHighLimit_.reserve(4);
    // Sets 30 at once, as the list is still empty, so the setter must already hold a callable
    // function.
    Apply(true);
}

void TargetFramerate::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    requestsHighLimit_.clear();
    // Forced, as Apply otherwise returns early once enabled_ is false and a rate of 60 would stay.
    Apply(true);
}

void TargetFramerate::ClearRequesters() {
    requestsHighLimit_.clear();
    Apply(false);
}

void TargetFramerate::RequestHighLimit(const plat::Ref<plat::Object>& requester, bool flag) {
    if (!requester) return;
    auto found = std::find(requestsHighLimit_.begin(), requestsHighLimit_.end(), requester);
    // A repeated request, or a withdrawal without a request, ends here, so callers may repeat
    // either every frame.
    if (flag == (found != requestsHighLimit_.end())) return;
    if (flag) {
        requestsHighLimit_.push_back(requester);
    } else {
        requestsHighLimit_.erase(found);
    }
    Apply(false);
}

// Requesters destroyed without withdrawing are dropped here.
void TargetFramerate::Apply(bool force) {
    if (!force && !enabled_) return;
    // Backwards, so that an erase shifts only entries already checked.
    for (int i = static_cast<int>(requestsHighLimit_.size()) - 1; i >= 0; --i)
        if (!requestsHighLimit_[static_cast<std::size_t>(i)]) requestsHighLimit_.erase(requestsHighLimit_.begin() + i);
    framerateSetter_(requestsHighLimit_.empty() || !enabled_ ? LOW : HIGH);
}

void HighFramerateScrollRect::OnEnable() {
    EngineComponent::OnEnable();
    if (auto scroll = GameObject().GetComponent<plat::ScrollRect>()) {
        scroll->onValueChanged.AddListener(this, &HighFramerateScrollRect::OnScroll);
        listening_ = true;
    }
}

void HighFramerateScrollRect::OnDisable() {
    EngineComponent::OnDisable();
    if (listening_)
        if (auto scroll = GameObject().GetComponent<plat::ScrollRect>())
            scroll->onValueChanged.RemoveListener(this, &HighFramerateScrollRect::OnScroll);
    listening_ = false;
    // Lets go at once instead of leaving it to the countdown in LateUpdate.
    if (TargetFramerate) TargetFramerate->RequestHighLimit(plat::Ref<plat::Object>(this), false);
}

void HighFramerateScrollRect::OnScroll() {
    timeSinceLastMove_ = 0.0f;
    if (TargetFramerate) TargetFramerate->RequestHighLimit(plat::Ref<plat::Object>(this), true);
}

void HighFramerateScrollRect::LateUpdate() {
    if (!TargetFramerate) {
        Destroy();
        return;
    }
    timeSinceLastMove_ += plat::Engine::Current().Time().DeltaTime();
    // With frames of 0.04 s the sum goes 0.04, 0.08, 0.12, so the third one withdraws.
    if (timeSinceLastMove_ > 0.1f) TargetFramerate->RequestHighLimit(plat::Ref<plat::Object>(this), false);
}

void FontPrecache::Cache(plat::FontLibrary& fonts, const plat::FontFamily* font, std::string_view glyphs, int size) {
    if (!font || glyphs.empty() || size <= 0) return;
    fonts.Precache(*font, glyphs, size);
}

}  // namespace kestrel::performance

/*
 * Unrolls a banner by animating the fill of stacked images. RollingBanner starts the first part
 * and hangs the later parts on its promise, so they start once it resolves. While a part fills, it
 * moves the image below it down by the height just revealed. Awake rolls the banner up, which sets
 * the fills to zero and puts the parts at the origin, and that is the state Roll is meant to start
 * from.
 */
#include "framework/engine/rolling_banner.h"

#include <stdexcept>

#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/tween/ease_codec.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"

namespace Harrowdel {

namespace {
// The reference cast throws std::bad_cast when the object carries a plain Transform, so banner
// parts must sit on UI objects.
plat::RectTransform& RectOf(const plat::Component& component) {
    return dynamic_cast<plat::RectTransform&>(component.GameObject().Transform());
}
}  // namespace

plat::RectTransform& BannerPart::Rect() {
    if (!cachedRectTransform_) cachedRectTransform_ = plat::Ref<plat::RectTransform>(&RectOf(*this));
    return *cachedRectTransform_;
}

plat::Ref<plat::Promise<>> BannerPart::Roll() {
    auto promise = plat::MakePromise<>();
    plat::RectTransform& own = RectOf(*image);
    // This part starts where the shown part of the one above ends.
    if (previous) {
        plat::RectTransform& above = RectOf(*previous);
        // With the part above at y -50, 100 high and filled to 1, this one starts at -150; at fill
        // 0 it would start level with it, at -50.
        own.SetAnchoredPosition({0.0f, above.AnchoredPosition().y - previous->FillAmount() * above.Size().y});
    }
    plat::Ref<BannerPart> self(this);
    plat::tween::Value(plat::Tweens(), this, 0.0f, 1.0f, duration,
                       [self](float f) {
                           // The old fill has to be read before it is overwritten, because the
                           // part below moves by the difference. At height 200, going from 0.25 to
                           // 0.5 lowers it by 50. Working with differences keeps whatever position
                           // the part below had, and a roll restarted from a full image first
                           // lifts it back up.
                           float old = self->image->FillAmount();
                           self->image->SetFillAmount(f);
                           if (!self->next) return;
                           plat::RectTransform& below = RectOf(*self->next);
                           float height = RectOf(*self->image).Size().y;
                           below.SetAnchoredPosition({0.0f, below.AnchoredPosition().y - height * (f - old)});
                       })
        .SetEase(easing)
        .OnComplete(this, [promise] { promise->Resolve(); });
    return promise;
}

void RollingBanner::Awake() {
    EngineComponent::Awake();
    RollUp();
}

std::vector<plat::Ref<IBannerPart>> RollingBanner::Parts() {
    std::vector<plat::Ref<IBannerPart>> parts;
    for (const auto& part : bannerParts) parts.emplace_back(part.Get());
    return parts;
}

plat::Ref<plat::Promise<>> RollingBanner::Roll() {
    float ignored = 0.0f;
    return Roll(ignored);
}

plat::Ref<plat::Promise<>> RollingBanner::Roll(float& duration) {
    if (bannerParts.empty()) throw std::logic_error("a rolling banner needs at least one part");
    // Set as the roll begins, so Rolled() is already true while the parts are still moving.
    rolled_ = true;
    plat::Ref<plat::Promise<>> first = bannerParts[0]->Roll();
    duration = bannerParts[0]->Duration();
    for (std::size_t i = 1; i < bannerParts.size(); ++i) {
        duration += bannerParts[i]->Duration();
        plat::Ref<BannerPart> part = bannerParts[i];
        first->Then(this, [part] { part->Roll(); });
    }
    return first;
}

void RollingBanner::RollUp() {
    rolled_ = false;
    for (const auto& part : bannerParts) {
        if (!part) continue;
        // The image is looked up on the part's own object, while Roll goes through the image
        // field; the two agree when that field refers to the image on the same object.
        if (auto image = part->GameObject().GetComponent<plat::Image>()) image->SetFillAmount(0.0f);
        RectOf(*part).SetAnchoredPosition({0.0f, 0.0f});
    }
}

PLAT_REGISTER(BannerPart, kestrel::engine::EngineComponent, image, next, previous, easing, duration);
PLAT_REGISTER(RollingBanner, kestrel::engine::EngineComponent, bannerParts);

}  // namespace Harrowdel

#include "game/level/views/hud/hideable_resource.h"

#include <algorithm>

#include "framework/engine/layout_helpers.h"
#include "platform/core/reflect.h"
#include "platform/core/resolved_promise.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_kinds.h"

namespace Harrowdel {

PLAT_REGISTER(HideableSingleResource, kestrel::engine::EngineComponent, resource, counter, hiddenOffset, slideDuration,
              hideDelay);

namespace {

plat::Ref<plat::Promise<bool>> Settled(bool value) {
    auto promise = plat::MakePromise<bool>();
    promise->Resolve(value);
    return promise;
}

}  // namespace

void HideableSingleResource::Awake() {
    EngineComponent::Awake();
    HideableResources::Set(resource, this);
}

void HideableSingleResource::OnDestroy() {
    HideableResources::Clear(resource, this);
    EngineComponent::OnDestroy();
}

void HideableSingleResource::Start() {
    EngineComponent::Start();
    auto* rect = dynamic_cast<plat::RectTransform*>(&GameObject().Transform());
    if (!rect) return;
    shownPosition_ = rect->AnchoredPosition();
    rect->SetAnchoredPosition(Place(visible_));
}

glm::vec2 HideableSingleResource::Place(bool visible) const {
    auto* rect =
        dynamic_cast<plat::RectTransform*>(&const_cast<HideableSingleResource*>(this)->GameObject().Transform());
    const bool measured = !visible && hiddenOffset > 0.0f && rect;
    return Place(visible, measured ? kestrel::ui::RiseToClearCanvasTop(*rect) : 0.0f);
}

glm::vec2 HideableSingleResource::Place(bool visible, float clearing) const {
    glm::vec2 shown = shownPosition_.value_or(glm::vec2(0.0f));
    // Without an offset the counter always stands in its place.
    if (visible || hiddenOffset <= 0.0f) return shown;
    // At least off the screen's top edge, however far a safe area lowered the panel.
    float rise = hiddenOffset;
    if (auto* rect =
            dynamic_cast<plat::RectTransform*>(&const_cast<HideableSingleResource*>(this)->GameObject().Transform()))
        rise = std::max(rise, clearing + rect->AnchoredPosition().y - shown.y);
    return shown + glm::vec2(0.0f, rise);
}

void HideableSingleResource::LateUpdate() {
    EngineComponent::LateUpdate();
    // A hidden counter stays hidden when the screen or its panel moves under it.
    if (visible_ || slide_.IsRunning() || !shownPosition_) return;
    auto* rect = dynamic_cast<plat::RectTransform*>(&GameObject().Transform());
    if (!rect) return;
    // Without an offset the counter rests in its shown place, and is measured only when it stands elsewhere.
    if (hiddenOffset <= 0.0f) {
        if (rect->AnchoredPosition() != *shownPosition_ && kestrel::ui::RiseToClearCanvasTop(*rect) > 0.0f)
            rect->SetAnchoredPosition(*shownPosition_);
        return;
    }
    // Measured once a frame: the walk over the counter's parts is the costly part.
    const float clearing = kestrel::ui::RiseToClearCanvasTop(*rect);
    if (clearing <= 0.0f) return;
    const glm::vec2 hidden = Place(false, clearing);
    if (rect->AnchoredPosition() != hidden) rect->SetAnchoredPosition(hidden);
}

plat::Ref<plat::Promise<bool>> HideableSingleResource::SetVisible(bool visible) {
    // A hide still waiting for its delay is called off; whoever waits for it learns the counter stayed in.
    delay_.Cancel();
    if (pendingHide_) {
        pendingHide_->Resolve(visible_);
        pendingHide_ = nullptr;
    }
    if (visible == visible_ && !slide_.IsRunning()) return Settled(visible);
    auto done = plat::MakePromise<bool>();
    if (visible || hideDelay <= 0.0f) {
        Slide(visible, done);
        return done;
    }
    pendingHide_ = done;
    delay_ = plat::Tweens().DelayedCall(GameObject(), hideDelay, this, [this, done] {
        pendingHide_ = nullptr;
        Slide(false, done);
    });
    return done;
}

void HideableSingleResource::Slide(bool visible, const plat::Ref<plat::Promise<bool>>& done) {
    visible_ = visible;
    slide_.Cancel(true);
    auto* rect = dynamic_cast<plat::RectTransform*>(&GameObject().Transform());
    if (!rect || !shownPosition_ || slideDuration <= 0.0f) {
        if (rect && shownPosition_) rect->SetAnchoredPosition(Place(visible));
        done->Resolve(visible);
        return;
    }
    slide_ = plat::tween::MoveRect(plat::Tweens(), *rect, Place(visible), slideDuration);
    slide_.OnComplete(this, [done, visible] { done->Resolve(visible); });
}

plat::Ref<plat::Promise<>> HideableSingleResource::Add(int amount, glm::vec3 sourcePosition) {
    if (!counter) {
        return plat::ResolvedPromise();
    }
    return counter->Add(amount, sourcePosition);
}

}  // namespace Harrowdel

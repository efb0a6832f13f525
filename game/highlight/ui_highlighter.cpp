/*
 * Tints one full-screen image with tweens keyed on the dim's object, and lists the objects it
 * raises so that the next highlight or a return lowers just those. A new fade cancels the tween
 * before it and settles the promise that one left pending. A fade out ends in ReturnNow, which
 * resets the image, the listeners, the raised objects and dim_ before it settles a promise.
 */
#include "game/highlight/ui_highlighter.h"

#include "platform/core/resolved_promise.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_engine.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_raise.h"

namespace Harrowdel {

namespace {

glm::vec4 Vec(plat::Color color) {
    return {color.r, color.g, color.b, color.a};
}

}  // namespace

UiHighlighter::UiHighlighter(plat::Ref<HighlighterDim> dim) : dimObject_(std::move(dim)) {
    if (dimObject_) {
        // Fade starts from the image's present colour, so the first dim comes in from clear.
        if (auto image = dimObject_->GameObject().GetComponent<plat::Image>()) image->SetColour(glm::vec4(0.0f));
        dimObject_->GameObject().SetActive(false);
        plat::ui::Raise(dimObject_->GameObject(), kDimOrder);
    }
}

UiHighlighter::~UiHighlighter() {
    if (dimObject_) {
        plat::Tweens().Cancel(&dimObject_->GameObject());
        plat::ui::Lower(dimObject_->GameObject());
    }
    LowerAll();
}

plat::Event<>* UiHighlighter::ClickEvent() {
    return dimObject_ ? &dimObject_->OnClick() : nullptr;
}

plat::Ref<plat::Promise<>> UiHighlighter::DoHighlight(const Dim& dim,
                                                      const std::vector<plat::Ref<plat::GameObject>>& objects) {
    LowerAll();
    // Listeners belong to the highlight they were added after.
    if (dim_ && dimObject_) dimObject_->OnClick().RemoveAllListeners();
    dim_ = dim;
    // dim_ is already set, so Highlighting() is true even without a dim object; nothing is raised,
    // and Unhighlight still resets dim_ through ReturnNow.
    if (!dimObject_) return plat::ResolvedPromise();
    dimObject_->GameObject().SetActive(true);
    for (const auto& object : objects)
        if (object) {
            plat::ui::Raise(*object, kRaisedOrder);
            raised_.push_back(object);
        }
    auto promise = plat::MakePromise<>();
    Fade(Vec(dim.color), dim.duration, promise, [promise] { promise->Resolve(); });
    return promise;
}

void UiHighlighter::FadeOut(float duration, plat::Ref<plat::Promise<>> promise) {
    if (!dimObject_) {
        ReturnNow(promise);
        return;
    }
    // A later highlight takes over the dim before the fade ends: the fade's end then leaves it as it is.
    plat::Ref<UiHighlighter> self(this);
    Fade(glm::vec4(0.0f), duration, promise, [self, promise] { self->ReturnNow(promise); });
}

void UiHighlighter::LowerAll() {
    for (const auto& object : raised_)
        if (object) plat::ui::Lower(*object);
    raised_.clear();
}

void UiHighlighter::ReturnNow(const plat::Ref<plat::Promise<>>& promise) {
    if (dimObject_) {
        plat::Tweens().Cancel(&dimObject_->GameObject());
        if (auto image = dimObject_->GameObject().GetComponent<plat::Image>()) image->SetColour(glm::vec4(0.0f));
        dimObject_->OnClick().RemoveAllListeners();
        dimObject_->GameObject().SetActive(false);
    }
    LowerAll();
    dim_.reset();
    SettleFades(promise);
}

void UiHighlighter::Fade(glm::vec4 to, float duration, plat::Ref<plat::Promise<>> promise, std::function<void()> done) {
    plat::Ref<plat::Image> image = dimObject_->GameObject().GetComponent<plat::Image>();
    // Cancelled before its promise settles: the end of a fade out that a new highlight cuts short
    // would otherwise run ReturnNow and take the new dim down.
    plat::Tweens().Cancel(&dimObject_->GameObject());
    SettleFades();
    // Here done runs before Fade returns, so a highlight of duration 0 hands back a promise
    // already resolved.
    if (!image || duration <= 0.0f) {
        if (image) image->SetColour(to);
        done();
        return;
    }
    KeepFade(promise);
    // A fade cut off at alpha 0.3 on its way to 0.6 goes on from 0.3, without a jump.
    const glm::vec4 from = image->Colour();
    plat::tween::Value(plat::Tweens(), &dimObject_->GameObject(), from, to, duration, [image](glm::vec4 colour) {
        if (image) image->SetColour(colour);
    }).OnComplete(this, [done = std::move(done)] { done(); });
}

}  // namespace Harrowdel

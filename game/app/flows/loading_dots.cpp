/*
 * Fades a canvas group with a tween and, independently of it, runs a coroutine that rewrites the
 * text at a fixed interval; either reference may be empty, and then only its part is skipped.
 */
#include "game/app/flows/loading_dots.h"

#include "platform/core/reflect.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"

namespace Harrowdel {

PLAT_REGISTER(LoadingDots, plat::Component, canvasGroup, loadingText, minDots, maxDots, delayBetweenDots);

void LoadingDots::Show(std::string baseText) {
    if (canvasGroup) plat::tween::Alpha(plat::Tweens(), canvasGroup->GameObject(), 1.0f, 0.4f);
    StartDotAnimation(std::move(baseText));
}

void LoadingDots::StartDotAnimation(std::string baseText) {
    // Ends the previous routine first, since two running at once would both write to the same
    // text.
    StopDotAnimation();
    routine_ = StartRoutine(Animate(std::move(baseText)));
}

void LoadingDots::Hide(std::function<void()> completed) {
    if (canvasGroup) {
        plat::tween::Alpha(plat::Tweens(), canvasGroup->GameObject(), 0.0f, 0.4f).OnComplete(this, [completed] {
            if (completed) completed();
        });
    } else if (completed) {
        // With no canvas group there is no fade to wait for, so the callback runs before Hide
        // returns.
        completed();
    }
    StopDotAnimation();
}

void LoadingDots::StopDotAnimation() {
    if (routine_) StopRoutine(routine_);
    routine_ = {};
}

// The box takes the width of the longest form first, so the text does not move as dots come and go.
plat::Routine LoadingDots::Animate(std::string baseText) {
    if (!loadingText) co_return;
    int dots = minDots;
    loadingText->SetAlignment(plat::HorizontalAlign::Left, plat::VerticalAlign::Middle);
    // A negative count would convert to a huge unsigned length, hence the clamp to zero.
    loadingText->SetText(baseText + std::string(std::max(maxDots, 0), '.'));
    auto rect = loadingText->GameObject().GetComponent<plat::RectTransform>();
    if (rect) {
        rect->SetSizeWithCurrentAnchors(0, loadingText->PreferredWidth());
        glm::vec3 position = rect->LocalPosition();
        rect->SetLocalPosition({0.0f, position.y, position.z});
    }
    while (true) {
        loadingText->SetText(baseText + std::string(std::max(dots, 0), '.'));
        // With minDots 0 and maxDots 2 the counts run 0, 1, 2, 0, so at 0.5 seconds a step the
        // cycle takes 1.5 seconds.
        if (++dots > maxDots) dots = minDots;
        co_await plat::WaitSeconds(delayBetweenDots);
    }
}

}  // namespace Harrowdel

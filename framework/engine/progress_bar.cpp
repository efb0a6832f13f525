/*
 * Carries a progress fraction from game values to whichever renderer sits on the same object. The
 * integer and float bars turn value and maximum into a fraction in their setters or in Update, and
 * SetProgress only stores it. ProgressBar::LateUpdate then passes on the latest fraction, so
 * several changes in one frame cost one renderer call. The demonstration drives a bar through the
 * same SetProgress, while FillImageHead works on its own from an image's fill amount.
 */
#include "framework/engine/progress_bar.h"

#include <algorithm>

#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/graphic.h"

void ProgressBar::SetProgress(float value) {
    if (value == progress) return;
    progress = value;
    isDirty = true;
}

void ProgressBar::LateUpdate() {
    // The comparison also catches a value written straight into the field. isDirty starts true, so
    // even an initial 0 reaches the renderer.
    if (!isDirty && appliedProgress == progress) return;
    if (!progressRenderer) progressRenderer = GameObject().GetComponent<ProgressBarRenderer>();
    // The bar stays dirty without a renderer, so the lookup is repeated each frame until one is
    // found.
    if (!progressRenderer) return;
    progressRenderer->setProgress(progress);
    isDirty = false;
    appliedProgress = progress;
}

void ProgressBar::OnEnable() {
    if (progressRenderer) progressRenderer->setVisible(true);
}

void ProgressBar::OnDisable() {
    if (progressRenderer) progressRenderer->setVisible(false);
}

void IntProgressBar::SetMax(int value) {
    // A maximum of at least 1 keeps the division below defined. A current value of 15 with a new
    // maximum of 10 becomes 10, a full bar.
    maxValue = std::max(1, value);
    if (currentValue > maxValue) currentValue = maxValue;
    SetProgress(float(currentValue) / float(maxValue));
}

void IntProgressBar::SetValue(int value) {
    currentValue = std::clamp(value, 0, maxValue);
    SetProgress(float(currentValue) / float(maxValue));
}

void IntProgressBar::Update() {
    if (currentValue == applied) return;
    currentValue = std::clamp(currentValue, 0, maxValue);
    SetProgress(float(currentValue) / float(maxValue));
    // Stored after clamping, so a field set to -5 becomes 0 once and is not handled again next
    // frame.
    applied = currentValue;
}

void FloatProgressBar::SetMax(float value) {
    // The smallest maximum is 1 here as well, so 0.5 is raised to 1.
    maxValue = std::max(1.0f, value);
    if (currentValue > maxValue) currentValue = maxValue;
    SetProgress(currentValue / maxValue);
}

void FloatProgressBar::SetValue(float value) {
    currentValue = std::clamp(value, 0.0f, maxValue);
    SetProgress(currentValue / maxValue);
}

void FloatProgressBar::Update() {
    if (currentValue == applied) return;
    currentValue = std::clamp(currentValue, 0.0f, maxValue);
    SetProgress(currentValue / maxValue);
    applied = currentValue;
}

float dev_progressAnimation::smoothstep(float value) {
    float x = std::clamp(value, 0.0f, 1.0f);
    // The slope is zero at both ends: 0.25 gives about 0.156, 0.5 gives 0.5.
    return x * x * (3.0f - 2.0f * x);
}

void dev_progressAnimation::Start() {
    StartRoutine(Loop());
}

plat::Routine dev_progressAnimation::Loop() {
    plat::Ref<ProgressBar> bar = GameObject().GetComponent<ProgressBar>();
    if (!bar) co_return;
    bar->SetProgress(0.0f);
    co_await plat::WaitSeconds(0.3f);
    for (;;) {
        co_await AnimateTo(bar, 0.3f, 1.2f);
        co_await plat::WaitSeconds(0.1f);
        co_await AnimateTo(bar, 0.6f, 0.5f);
        co_await plat::WaitSeconds(0.1f);
        co_await AnimateTo(bar, 1.0f, 1.2f);
        co_await plat::WaitSeconds(0.1f);
        co_await AnimateTo(bar, 0.0f, 0.6f);
        co_await plat::WaitSeconds(0.3f);
    }
}

plat::Routine dev_progressAnimation::AnimateTo(plat::Ref<ProgressBar> bar, float target, float duration) {
    float start = bar->Progress();
    float clock = 0.0f;
    for (;;) {
        // The clock is capped at the duration, so the last step uses x = 1 and lands on the
        // target. Going from 0.3 to 0.6 in 0.5 s, the bar stands at 0.45 after 0.25 s.
        clock = std::min(duration, clock + plat::Engine::Current().Time().DeltaTime());
        // A duration of zero jumps to the target at once and avoids dividing by zero.
        float x = duration > 0.0f ? std::clamp(clock / duration, 0.0f, 1.0f) : 1.0f;
        bar->SetProgress(start + smoothstep(x) * (target - start));
        if (clock >= duration) co_return;
        co_await plat::NextFrame();
    }
}

namespace kestrel::engine {

void FillImageHead::Update() {
    if (!fillImage) return;
    auto* head = dynamic_cast<plat::RectTransform*>(&Transform());
    if (!head) return;
    auto corners = fillImage->Rect().WorldCorners();
    float left = corners[1].x;
    glm::vec2 at = head->AnchoredPosition();
    // A left edge of 100, a width of 200, a fill of 0.25 and an offset of 5 put the head at 155.
    at.x = left + fillImage->FillAmount() * fillImage->Rect().Size().x + offset.x;
    // Only the head's x follows the fill; its height stays where it was placed.
    head->SetAnchoredPosition(at);
}

}  // namespace kestrel::engine

PLAT_REGISTER(ProgressBar, plat::Component, progress);
PLAT_REGISTER(IntProgressBar, ProgressBar, maxValue, currentValue);
PLAT_REGISTER(FloatProgressBar, ProgressBar, maxValue, currentValue);
PLAT_REGISTER(dev_progressAnimation, plat::Component);
PLAT_REGISTER(kestrel::engine::FillImageHead, plat::Component, fillImage, offset);

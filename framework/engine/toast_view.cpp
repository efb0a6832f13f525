/*
 * Plays queued toasts one after another: an update takes the next toast when none is held, adds to
 * its age, and derives the opacity from that age alone, so no fade state is kept between frames.
 */
#include "framework/engine/toast_view.h"

#include <algorithm>

#include "platform/core/reflect.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(ToastView, plat::Component, canvas, group, label, fadeDuration);

// The nearer end of the toast decides: with seconds 2 and fade 0.25, elapsed 0.1 and 1.9 both give
// 0.4.
float ToastView::AlphaAt(float elapsed, float seconds, float fade) {
    if (elapsed <= 0.0f || elapsed >= seconds) return 0.0f;
    // A toast shorter than two fades peaks halfway.
    fade = std::min(fade, seconds * 0.5f);
    // Avoids a division by zero; a toast without a fade is fully opaque.
    if (fade <= 0.0f) return 1.0f;
    return std::clamp(std::min(elapsed, seconds - elapsed) / fade, 0.0f, 1.0f);
}

void ToastView::Awake() {
    Present(false);
}

void ToastView::Update() {
    if (!current_) {
        if (!queue_) return;
        current_ = queue_->Next();
        if (!current_) return;
        elapsed_ = 0.0f;
        if (label) label->SetText(current_->text);
        Present(true);
    }
    // Real time: the pause menu and the loading overlay stop the game's clock, not the phone's.
    elapsed_ += plat::Engine::Current().Time().UnscaledDeltaTime();
    if (group) group->SetAlpha(AlphaAt(elapsed_, current_->seconds, fadeDuration));
    if (elapsed_ >= current_->seconds) {
        // The next toast is taken in a later update at the earliest, after the canvas has been
        // switched off.
        current_.reset();
        Present(false);
    }
}

void ToastView::Present(bool visible) {
    if (group) {
        group->SetBlocksRaycasts(false);
        group->SetInteractable(false);
        if (!visible) group->SetAlpha(0.0f);
    }
    if (canvas) canvas->GameObject().SetActive(visible);
}

}  // namespace Harrowdel

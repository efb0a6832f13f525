/*
 * Turns hover changes into enter, hold and leave reports for the HUD. SetTouched records what the
 * pointer is over, OnTouchMove reports an entry or a hold, and the Clear routine reports leaving
 * later unless SetTouched stops it first.
 */
#include "game/level/board/dice/touch_targeter.h"

#include "game/level/core/grid_view.h"

namespace Harrowdel {

void HudTargeter::SetTouched(plat::Ref<IHighlightable> value) {
    enter_ = !touched_ && value;
    exit_ = !value && touched_;
    if (value) {
        // Entering another element before the clear ran cancels it: the pointer moved straight across.
        if (clearing_ && !Same(touched_, value)) {
            coroutineStarter_->Stop(currentClear_);
            currentClear_ = {};
            clearing_ = false;
        }
        touched_ = std::move(value);
    } else if (!clearing_) {
        clearing_ = true;
        currentClear_ = coroutineStarter_->Start(Clear());
    }
}

void HudTargeter::OnTouchMove(kestrel::touch::TouchInput /*input*/) {
    Callbacks told = GetTargetersFor(touched_);
    if (enter_) {
        Move(told);
        enter_ = false;
    } else if (touched_) {
        Hold(told);
    }
}

plat::Routine HudTargeter::Clear() {
    co_await plat::NextFrame();
    co_await plat::EndOfFrame();
    if (exit_) {
        // The listeners are looked up before the target is emptied, since explicit registrations
        // are found by target; Move then hands them the empty target.
        Callbacks told = GetTargetersFor(touched_);
        touched_ = {};
        Move(told);
        exit_ = false;
    }
    touched_ = {};
    currentClear_ = {};
    clearing_ = false;
}

}  // namespace Harrowdel

/*
 * Queues toasts first in, first out; empty text is dropped, and a duration that is not above zero
 * becomes kToastShort.
 */
#include "platform/device/toast_queue.h"

namespace plat {

void ToastQueue::Show(std::string text, float seconds) {
    if (text.empty()) return;
    toasts_.push_back(Toast{std::move(text), seconds > 0.0f ? seconds : kToastShort});
}

std::optional<Toast> ToastQueue::Next() {
    if (toasts_.empty()) return std::nullopt;
    Toast toast = std::move(toasts_.front());
    toasts_.pop_front();
    return toast;
}

}  // namespace plat

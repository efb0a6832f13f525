// Short messages that float over the game for a while; the UI takes them from this queue one at a time.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace plat {

struct Toast {
    std::string text;
    float seconds = 2.0f;
};

inline constexpr float kToastShort = 2.0f;
inline constexpr float kToastLong = 3.5f;

class ToastQueue {
  public:
    void Show(std::string text, float seconds = kToastShort);
    // The oldest toast not yet shown, removed from the queue.
    std::optional<Toast> Next();
    std::size_t Count() const { return toasts_.size(); }
    void Clear() { toasts_.clear(); }

  private:
    std::deque<Toast> toasts_;
};

}  // namespace plat

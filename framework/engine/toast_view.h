// The phone's short message: one toast at a time from a queue, a dark box near the bottom of the screen above
// everything, fading in and out on real time so that it also shows over a paused game. It never takes a touch.
#pragma once

#include <optional>
#include <string>

#include "platform/device/toast_queue.h"
#include "platform/scene/component.h"

namespace plat {
class Canvas;
class CanvasGroup;
class Text;
}  // namespace plat

namespace Harrowdel {

class ToastView : public plat::Component {
  public:
    // The canvas is switched on only while a toast shows; the group fades the box.
    plat::Ref<plat::Canvas> canvas;
    plat::Ref<plat::CanvasGroup> group;
    plat::Ref<plat::Text> label;
    float fadeDuration = 0.25f;

    // The queue the toasts come from; none shows nothing.
    void SetQueue(plat::ToastQueue* queue) { queue_ = queue; }
    bool IsShowing() const { return current_.has_value(); }
    // The text of the toast on screen, empty when none shows.
    std::string Current() const { return current_ ? current_->text : std::string(); }
    // The box's opacity: rises over the fade, holds, and falls over the fade before the toast's time is up.
    static float AlphaAt(float elapsed, float seconds, float fade);

  protected:
    void Awake() override;
    void Update() override;

  private:
    void Present(bool visible);

    plat::ToastQueue* queue_ = nullptr;
    std::optional<plat::Toast> current_;
    float elapsed_ = 0.0f;
};

}  // namespace Harrowdel

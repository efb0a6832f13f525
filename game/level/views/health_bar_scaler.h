// Shrinks a HUD rectangle once, after the first layout, so that it stays clear of a left and a right limiter.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/rect_transform.h"
#include "platform/scene/routine.h"
#include "platform/world/camera.h"

namespace Harrowdel {

class HealthBarScaler : public plat::Component {
  public:
    plat::Ref<plat::RectTransform> leftLimiter;
    plat::Ref<plat::RectTransform> rightLimiter;
    plat::Ref<plat::Camera> camera;

    // Left and right edges of the rectangle on screen, as fractions of its canvas's width.
    struct Span {
        float left = 0.0f;
        float right = 0.0f;
    };
    // The scale that keeps `own` clear of both limiters; the right limiter's right edge bounds it.
    static float ScaleFor(Span own, Span left, Span right);
    void Refresh();
    bool Refreshed() const { return refreshed_; }

  protected:
    void Start() override;

  private:
    plat::Routine WaitForLayout();
    Span RelativeArea(const plat::RectTransform& rect) const;
    bool refreshed_ = false;
};

}  // namespace Harrowdel

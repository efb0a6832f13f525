/*
 * Measures a rectangle and its two limiters as fractions of the canvas width and scales the
 * rectangle down by the larger overlap. Start only launches a routine that waits, frame by frame,
 * until all three have a width; Refresh then does the measuring and scaling.
 */
#include "game/level/views/health_bar_scaler.h"

#include <algorithm>

#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"

namespace Harrowdel {

PLAT_REGISTER(HealthBarScaler, plat::Component, leftLimiter, rightLimiter, camera);

float HealthBarScaler::ScaleFor(Span own, Span left, Span right) {
    // Own 0.2 to 0.8, with the left limiter ending at 0.26 and the right one at 0.9, gives
    // overlaps of 0.06 and 0, so the scale is 1 - 0.06 / 0.6 = 0.9. Own must have a width, as that
    // is the divisor; without overlap the result is 1, never more.
    float overlapLeft = std::max(left.right - own.left, 0.0f);
    float overlapRight = std::max(own.right - right.right, 0.0f);
    return 1.0f - std::max(overlapLeft, overlapRight) / (own.right - own.left);
}

void HealthBarScaler::Start() {
    StartRoutine(WaitForLayout());
}

plat::Routine HealthBarScaler::WaitForLayout() {
    auto* own = GameObject().GetComponent<plat::RectTransform>().Peek();
    while (!own || !leftLimiter || !rightLimiter || own->Rect().width <= 0.0f || leftLimiter->Rect().width <= 0.0f ||
           rightLimiter->Rect().width <= 0.0f) {
        co_await plat::NextFrame();
        own = GameObject().GetComponent<plat::RectTransform>().Peek();
    }
    Refresh();
}

HealthBarScaler::Span HealthBarScaler::RelativeArea(const plat::RectTransform& rect) const {
    auto corners = rect.WorldCorners();
    auto screenX = [this](glm::vec3 corner) { return camera ? camera->WorldToScreenPoint(corner).x : corner.x; };
    float left = screenX(corners[0]);
    float right = left;
    for (auto& corner : corners) {
        left = std::min(left, screenX(corner));
        right = std::max(right, screenX(corner));
    }
    // The canvas's own width in the same units.
    const plat::RectTransform* canvas = &rect;
    while (canvas->ParentRect()) canvas = canvas->ParentRect();
    auto canvasCorners = canvas->WorldCorners();
    float origin = screenX(canvasCorners[0]);
    float width = std::abs(screenX(canvasCorners[2]) - origin);
    // With the canvas from 100 to 1100 and the rectangle from 300 to 700, this gives 200 / 1000
    // and 600 / 1000: a span of 0.2 to 0.6.
    left -= origin;
    right -= origin;
    if (width <= 0.0f) return {};
    return {left / width, right / width};
}

void HealthBarScaler::Refresh() {
    refreshed_ = true;
    auto own = GameObject().GetComponent<plat::RectTransform>();
    if (!own || !leftLimiter || !rightLimiter) return;
    float scale = ScaleFor(RelativeArea(*own), RelativeArea(*leftLimiter), RelativeArea(*rightLimiter));
    own->SetLocalScale(glm::vec3(scale));
}

}  // namespace Harrowdel

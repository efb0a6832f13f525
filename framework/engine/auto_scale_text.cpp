/*
 * Fits a text to its rectangle by scaling the whole object just before each draw, using the ratio
 * of box size to preferred size.
 */
#include "framework/engine/auto_scale_text.h"

#include <algorithm>

#include "platform/core/reflect.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace kestrel::ui {

PLAT_REGISTER(AutoScaleText, plat::Text, minScale, maxScale);

float AutoScaleText::FittingScale() const {
    glm::vec2 preferred = PreferredSize();
    if (preferred.x <= 0.0f && preferred.y <= 0.0f) return 1.0f;
    glm::vec2 box = Rect().Size();
    // An empty preferred extent fits at any scale: the largest allowed.
    auto fit = [&](int axis) {
        float ratio = preferred[axis] > 0.0f ? box[axis] / preferred[axis] : maxScale;
        // The inner max keeps the bounds in order, since clamp is undefined when the upper one is
        // below the lower.
        return std::clamp(ratio, minScale, std::max(minScale, maxScale));
    };
    bool overflowsVertically = Overflow() == plat::TextOverflow::Overflow;
    // With bounds 0.5 to 1, a 200 by 50 text in a 100 by 40 box gets 0.5 here, but 0.8 when
    // wrapped.
    if (!Wrap() && overflowsVertically) return std::min(fit(1), fit(0));
    if (Wrap() && overflowsVertically) return fit(1);
    return fit(0);
}

void AutoScaleText::Rescale() {
    if (PreferredSize() == glm::vec2(0.0f)) return;  // no font: nothing is laid out
    float scale = FittingScale();
    GameObject().Transform().SetLocalScale({scale, scale, scale});
}

void AutoScaleText::Draw(plat::UiDrawContext& context) {
    Rescale();
    plat::Text::Draw(context);
}

}  // namespace kestrel::ui

/*
 * Decides whether a world point passes a mask by moving it into local space and testing it there,
 * against a rectangle and, for sprites, the alpha too.
 */
#include "platform/ui/mask.h"

#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/ui/graphic.h"

namespace plat {

PLAT_REGISTER(Mask, Component, PLAT_PROPERTY(showGraphic, ShowGraphic, SetShowGraphic));
PLAT_REGISTER(RectMask, Mask);
PLAT_REGISTER(SpriteMask, Mask);

bool Mask::Contains(glm::vec3 worldPoint) const {
    auto* rect = dynamic_cast<RectTransform*>(&Transform());
    // Without a RectTransform nothing is clipped and every point passes.
    if (!rect) return true;
    glm::vec3 local = rect->InverseTransformPoint(worldPoint);
    return rect->Rect().Contains(glm::vec2(local));
}

bool SpriteMask::Contains(glm::vec3 worldPoint) const {
    Ref<Image> image = GameObject().GetComponent<Image>();
    if (!image) return Mask::Contains(worldPoint);
    glm::vec3 local = image->Transform().InverseTransformPoint(worldPoint);
    // The rectangle is tested first, so alpha is read only inside the drawn area; exactly 0.5
    // passes.
    return image->DrawnRect().Contains(glm::vec2(local)) && image->AlphaAt(glm::vec2(local)) >= 0.5f;
}

}  // namespace plat

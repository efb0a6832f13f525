// Masks: a subtree drawn only inside a rectangle, or inside a sprite's shape. Masks nest; the pointer does not hit
// what a mask hides.
#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/component.h"
#include "platform/scene/rect_transform.h"

namespace plat {

class Image;

class Mask : public Component {
  public:
    using Requires = plat::Requires<RectTransform>;

    // Whether the mask lets a world point through; the rectangle by default.
    virtual bool Contains(glm::vec3 worldPoint) const;
    // Whether the graphic on the mask's own object is drawn, or only clips.
    bool ShowGraphic() const { return showGraphic_; }
    void SetShowGraphic(bool show) { showGraphic_ = show; }

  private:
    bool showGraphic_ = true;
};

// Clips to the rectangle alone (a scroll view's viewport).
class RectMask : public Mask {};

// Clips to the alpha of the Image on the same object.
class SpriteMask : public Mask {
  public:
    bool Contains(glm::vec3 worldPoint) const override;
};

}  // namespace plat

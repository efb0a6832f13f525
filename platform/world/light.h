// A light on a scene object: its kind, intensity, range and colour, for effects and for lit materials to read.
#pragma once

#include "platform/core/color.h"
#include "platform/scene/component.h"

namespace plat {

enum class LightType { Spot, Directional, Point, Area };

class Light : public Component {
  public:
    Light() { SetUpdates(false); }

    LightType type = LightType::Point;
    float intensity = 1.0f;
    // World units; a point or spot light reaches nothing beyond it.
    float range = 10.0f;
    Color color;
};

}  // namespace plat

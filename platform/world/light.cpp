/*
 * Registers the light's kinds and its four fields with the reflection layer.
 */
#include "platform/world/light.h"

#include "platform/core/codec.h"
#include "platform/core/reflect.h"

namespace plat {

PLAT_ENUM(LightType, Spot, Directional, Point, Area);
PLAT_REGISTER(Light, Component, type, intensity, range, color);

}  // namespace plat

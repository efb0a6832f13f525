/*
 * Registers small scene components and ranges with the reflection system and holds the two Awake
 * actions, one enabling listed behaviours and one destroying its own object.
 */
#include "framework/engine/small_components.h"

#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"

namespace Harrowdel {

void EnableOnAwake::Awake() {
    for (const auto& behaviour : behaviours)
        if (behaviour) behaviour->SetEnabled(true);
}

PLAT_REGISTER(EnableOnAwake, plat::Component, behaviours);
PLAT_RECORD(MinMax, min, max);
PLAT_RECORD(MinMaxInt, min, max);

}  // namespace Harrowdel

namespace kestrel::engine {

void DestroyImmediately::Awake() {
    GameObject().Destroy();
}

PLAT_REGISTER(DestroyImmediately, plat::Component);

}  // namespace kestrel::engine

namespace kestrel::gizmo {

PLAT_REGISTER(AABBGizmo, plat::Component, color);
PLAT_REGISTER(CameraFrustumGizmo, plat::Component, showWhilePlaying, color);
PLAT_REGISTER(VelocityGizmo, plat::Component, lineColor, endColor, endRadius);

}  // namespace kestrel::gizmo

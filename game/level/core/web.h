// The flung spider web as the skill that throws it sees it: it lies on a plane, its anchors grow out from its centre
// by a scale, it can be collapsed into its origin and asked to dissolve.
#pragma once

#include "platform/core/object.h"

namespace plat {
class Transform;
}

namespace Harrowdel {

class IWeb {
  public:
    virtual ~IWeb() = default;
    // The factor applied to the anchors' full-size places: 0 holds the web in a point, 1 spreads it whole.
    virtual float AnchorScale() const = 0;
    virtual void SetAnchorScale(float scale) = 0;
    // The surface the web lies on.
    virtual plat::Ref<plat::Transform> Plane() const = 0;
    virtual void SetPlane(plat::Ref<plat::Transform> plane) = 0;
    // Collapses every point into the web's origin and sets the anchor scale to 0.
    virtual void Zero() = 0;
    // Thins the ribbons to nothing and lets the web go slack over two seconds, shedding particles along it.
    virtual void Disappear() = 0;
};

}  // namespace Harrowdel

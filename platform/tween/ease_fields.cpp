/*
 * Names the fields of CurveKey and the enumerators of Ease for the codec macros; the lists are
 * separate from the declarations, so change both together.
 */
#include "platform/core/codec.h"
#include "platform/tween/ease.h"

namespace plat {

PLAT_RECORD(CurveKey, time, value, inTangent, outTangent);
PLAT_ENUM(Ease, Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InQuart, OutQuart, InOutQuart,
          InQuint, OutQuint, InOutQuint, InSine, OutSine, InOutSine, InExpo, OutExpo, InOutExpo, InCirc, OutCirc,
          InOutCirc, InBounce, OutBounce, InOutBounce, InBack, OutBack, InOutBack, InElastic, OutElastic, InOutElastic,
          Spring, Curve);

}  // namespace plat

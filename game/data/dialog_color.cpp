#include "game/data/dialog_color.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_RECORD(DialogColor, smokeLayerColor, titleBannerColor, frameColor, fillColor, useSeparateFillColor);
PLAT_RECORD(MessageTextColor, color, shadow, outline);

}  // namespace Harrowdel

#include "game/data/dialog_color.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_RECORD(DialogColor, smokeLayerColor, titleBannerColor, frameColor, fillColor, useSeparateFillColor);
PLAT_RECORD(DiceInfoDialogColor, titleTextColor, containerColor, levelBackgroundColor, skillBackgroundColor,
            descriptionColor, skillNameColor, skillLabelColor, statsBackgroundColor, statsTitleColor, statsValueColor,
            evolutionStatsBackgroundColor, faceColor, faceBackgroundColor);
PLAT_RECORD(MessageTextColor, color, shadow, outline);

}  // namespace Harrowdel

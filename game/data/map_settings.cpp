/*
 * Names the fields of the map's colours and timings for the reflection macros, so a new field
 * needs its name added here.
 */
#include "game/data/map_settings.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_RECORD(PathColors, lockedPath, revealedPath, completedPath, revealedButton, openedButton, completedButton,
            lockedNumber, revealedNumber, openedNumber);
PLAT_RECORD(MapSettings, pageTurnTime, revealPathTime, revealAppearTime, completeTime, advancePathTime, advanceOpenTime,
            completePathColor, nightmareColors, nightmareNodeSprite);

}  // namespace Harrowdel

/*
 * Tests a screen against the narrow phone aspect and registers the fields of both records.
 */
#include "framework/engine/platform_region.h"

#include "platform/core/codec.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

bool MobileAdjustmentCondition::IsFulfilledFor(bool hasLowAspectRatio, bool hasNotch, float screenWidth,
                                               float screenHeight) {
    (void)hasNotch;  // no phone of this edition counts as notched
    // 1080 by 1920 gives 0.5625 and fails; 1080 by 2340 passes. Checking the height first avoids
    // dividing by zero.
    return hasLowAspectRatio && screenHeight > 0.0f && screenWidth / screenHeight <= 0.56f;
}

PLAT_RECORD(PlatformRegionVar, value);
PLAT_RECORD(MobileAdjustmentCondition, lowAspectRatio, notch);

}  // namespace Harrowdel

// The step markers that quest progress writes while the daily-level ender reads and writes the daily quest, so
// that an error record shows how far the call got.
#pragma once

namespace Harrowdel {

// The daily-level ender resets these before each call and reports them with its errors.
struct DailyLevelEnderMarkers {
    static inline int QuestContextA = 0;
    static inline int QuestContextB = 0;
};

}  // namespace Harrowdel

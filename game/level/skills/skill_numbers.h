// How skills turn their authored ratios into points and texts. Products are taken in float, as authored, so that
// ceil(0.1 x 30) stays 3; percentages round halves to the even neighbour.
#pragma once

#include <cmath>

namespace Harrowdel {

// ratio x amount, rounded up.
inline int CeilPoints(float ratio, int amount) {
    return static_cast<int>(std::ceil(ratio * static_cast<float>(amount)));
}

// The nearest whole number, halves to the even neighbour.
inline int RoundHalfEven(float value) {
    float floor = std::floor(value);
    float diff = value - floor;
    int lower = static_cast<int>(floor);
    if (diff > 0.5f) return lower + 1;
    if (diff < 0.5f) return lower;
    return lower % 2 == 0 ? lower : lower + 1;
}

// A ratio as a whole percentage.
inline int Percent(float ratio) {
    return RoundHalfEven(ratio * 100.0f);
}

}  // namespace Harrowdel

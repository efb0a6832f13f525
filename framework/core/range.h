// A min-max pair with random draws, as designer data holds it: loot multipliers, delays, damage spreads.
#pragma once

#include <string>

namespace kestrel::util {

class RandomSource;
RandomSource& GlobalRandom();

class Range {
  public:
    Range() = default;
    // Stored as given, without rounding.
    Range(float min, float max, int decimals) : min(min), max(max), decimals(decimals) {}

    float Min() const { return min; }
    float Max() const { return max; }
    // Rounded to Decimals places in decimal arithmetic, halves away from zero.
    void SetMin(float value) { min = RoundDecimal(value, decimals); }
    void SetMax(float value) { max = RoundDecimal(value, decimals); }
    int Decimals() const { return decimals; }
    void SetDecimals(int value) { decimals = value; }

    // Rounded to the nearest integer, halves to the even neighbour.
    int MinInt() const;
    int MaxInt() const;
    // "3-5", or "3" when both ends round up to the same integer.
    std::string ToIntString() const;
    // A new uniform draw in [min, max] on every call, from the given generator.
    float RandomValue(RandomSource& source = GlobalRandom()) const;
    // A uniform integer between the truncated ends, both included; the even-rounded min when the ends are equal,
    // without drawing.
    int RandomIntValue(RandomSource& source = GlobalRandom()) const;

    // The value rounded at the given decimal place, halves away from zero, as a decimal number of 7 digits would.
    static float RoundDecimal(float value, int decimals);

    float min = 0.0f;
    float max = 0.0f;
    int decimals = 0;
};

}  // namespace kestrel::util

/*
 * Turns a float range into integers, text and random draws, and rounds values to decimal places.
 * Each integer conversion has its own rule: nearest for MinInt and MaxInt, ceiling for the text,
 * truncation for draws between unequal ends.
 */
#include "framework/core/range.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "framework/util/random.h"
#include "platform/core/codec.h"
#include "platform/core/reflect.h"

namespace kestrel::util {

PLAT_RECORD(Range, min, max, decimals);

int Range::MinInt() const {
    return static_cast<int>(std::nearbyint(min));
}

int Range::MaxInt() const {
    return static_cast<int>(std::nearbyint(max));
}

std::string Range::ToIntString() const {
    int low = static_cast<int>(std::ceil(min)), high = static_cast<int>(std::ceil(max));
    return low == high ? std::to_string(low) : fmt::format("{}-{}", low, high);
}

float Range::RandomValue(RandomSource& source) const {
    return source.Range(min, max);
}

int Range::RandomIntValue(RandomSource& source) const {
    if (min == max) return MinInt();
    // The added 1 makes the truncated max reachable: ends of 1.9 and 3.2 draw from 1 to 3.
    return source.Range(static_cast<int>(min), static_cast<int>(max) + 1);
}

float Range::RoundDecimal(float value, int decimals) {
    if (!std::isfinite(value) || decimals < 0 || decimals > 28) return value;
    // Seven significant digits, as a float becomes a decimal; then decimal rounding on those digits.
    std::string text = fmt::format("{:.6e}", value);
    bool negative = text[0] == '-';
    std::size_t e = text.find('e');
    std::string mantissa = text.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
    int exponent = std::atoi(text.c_str() + e + 1);
    std::string digits;
    for (char c : mantissa)
        if (c != '.') digits += c;
    // digits[0] stands for 10^exponent; keep the digits down to 10^-decimals.
    int keep = exponent + 1 + decimals;
    // The value is below a tenth of the last kept place, so only its sign survives: 0.04 at 0
    // decimals gives keep -1.
    if (keep < 0) return negative ? -0.0f : 0.0f;
    if (keep >= static_cast<int>(digits.size())) return value;
    // 1.25 at 1 decimal has digits 1250000 and keep 2; the 5 raises 12 to 13, scaled to 1.3.
    bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    std::string kept = digits.substr(0, static_cast<std::size_t>(keep));
    // With keep 0 no digit is left, yet rounding up still works: 0.5 at 0 decimals goes from 0 to
    // 1.
    if (kept.empty()) kept = "0";
    double number = std::strtod(kept.c_str(), nullptr);
    if (up) number += 1.0;
    double scaled = number * std::pow(10.0, exponent + 1 - keep);
    return static_cast<float>(negative ? -scaled : scaled);
}

}  // namespace kestrel::util

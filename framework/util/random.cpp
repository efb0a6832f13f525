#include "framework/util/random.h"

namespace kestrel::util {

// SplitMix64: one multiply-xorshift step per draw, good enough for game chance and the same on every device.
std::uint64_t RandomSource::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float RandomSource::Value() {
    constexpr std::uint32_t kTop = (1u << 24) - 1;
    return static_cast<float>(static_cast<std::uint32_t>(Next() >> 40)) / static_cast<float>(kTop);
}

int RandomSource::Range(int min, int max) {
    if (max <= min) return min;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    std::uint64_t high = ((Next() >> 32) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(high));
}

float RandomSource::Range(float min, float max) {
    float value = min + (max - min) * Value();
    return value > max && max >= min ? max : value;
}

RandomSource& GlobalRandom() {
    static RandomSource source;
    return source;
}

bool Randomizer::Hit(float probability) {
    if (probability <= 0) return false;
    return GlobalRandom().Value() <= probability;
}
float Randomizer::Value() {
    return GlobalRandom().Value();
}
int Randomizer::Range(int min, int max) {
    return GlobalRandom().Range(min, max);
}
float Randomizer::Range(float min, float max) {
    return GlobalRandom().Range(min, max);
}

}  // namespace kestrel::util

/*
 * Turns a 64-bit state into repeatable draws and keeps two process-wide generators apart, so that
 * cosmetic draws cannot shift the game's. One run record ties seeding together: SetRunSeed stores
 * the seed, SeedPlay combines it with a key and that key's start count, then reseeds the play
 * generator and the keyed seed. Call them in that order, since SeedPlay reads the stored seed.
 */
#include "framework/util/random.h"

#include <map>
#include <string>

#include "framework/util/keyed_random.h"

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
    // The top 24 bits fit a float exactly, and dividing by 2^24 - 1 rather than 2^24 lets a draw
    // reach 1.
    return static_cast<float>(static_cast<std::uint32_t>(Next() >> 40)) / static_cast<float>(kTop);
}

int RandomSource::Range(int min, int max) {
    if (max <= min) return min;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Scales 32 random bits to the span: in Range(0, 10), 0x80000000 gives 5. The span stays below
    // 2^32, so the product fits 64 bits.
    std::uint64_t high = ((Next() >> 32) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(high));
}

float RandomSource::Range(float min, float max) {
    float value = min + (max - min) * Value();
    // Rounding can carry the sum just past max; the clamp applies only when the bounds are in
    // order.
    return value > max && max >= min ? max : value;
}

RandomSource& GlobalRandom() {
    static RandomSource source;
    return source;
}

RandomSource& PlayRandom() {
    static RandomSource source;
    return source;
}

namespace {

struct Run {
    std::uint64_t seed = 0;
    std::map<std::string, std::uint64_t, std::less<>> starts;
    // The seed of the keyed draws, set with the play generator's.
    std::uint64_t keyedSeed = 0;
    std::uint64_t playStarts = 0;
};

Run& TheRun() {
    static Run run;
    return run;
}

// One SplitMix64 step as a mixer, so that nearby seeds and counts land far apart.
std::uint64_t Mix(std::uint64_t value) {
    return RandomSource(value).Next();
}

}  // namespace

void SetRunSeed(std::uint64_t seed) {
    TheRun().seed = seed;
    TheRun().starts.clear();
}

std::uint64_t RunSeed() {
    return TheRun().seed;
}

void SeedPlay(std::string_view key) {
    Run& run = TheRun();
    auto entry = run.starts.find(key);
    if (entry == run.starts.end()) entry = run.starts.emplace(std::string(key), 0).first;
    // FNV-1a over the key: the same on every device, unlike std::hash.
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (unsigned char c : key) hash = (hash ^ c) * 0x100000001B3ull;
    // The first start of a key adds 0, the next adds 1.
    const std::uint64_t seed = Mix(Mix(run.seed ^ hash) + entry->second++);
    PlayRandom().Seed(seed);
    // Without the constant this would equal the play generator's first draw.
    run.keyedSeed = Mix(seed ^ 0xC2B2AE3D27D4EB4Full);
    ++run.playStarts;
}

std::uint64_t PlayStarts() {
    return TheRun().playStarts;
}

// The order of the keys matters, and the play generator does not advance.
RandomSource KeyedPlayRandom(std::initializer_list<std::int64_t> keys) {
    std::uint64_t state = TheRun().keyedSeed;
    for (std::int64_t key : keys) state = Mix(state ^ static_cast<std::uint64_t>(key));
    return RandomSource(state);
}

RandomSource& Randomizer::Source() const {
    return GlobalRandom();
}
RandomSource& PlayRandomizer::Source() const {
    return PlayRandom();
}

bool Randomizer::Hit(float probability) {
    if (probability <= 0) return false;
    return Source().Value() <= probability;
}
float Randomizer::Value() {
    return Source().Value();
}
int Randomizer::Range(int min, int max) {
    return Source().Range(min, max);
}
float Randomizer::Range(float min, float max) {
    return Source().Range(min, max);
}

}  // namespace kestrel::util

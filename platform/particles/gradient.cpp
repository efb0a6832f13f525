/*
 * Blends gradients over time and draws the random values that particle settings start from. A
 * Gradient sorts its keys once, when it is built, and Evaluate then blends colour and alpha apart,
 * as each has its own key list. ColorRange::Pick draws from the caller's EffectRandom, so the
 * order of picks decides which value a particle gets.
 */
#include "platform/particles/gradient.h"

#include <algorithm>

namespace plat {

namespace {

// Needs keys in ascending time. The first key at or after `time` ends the segment: keys at 0 and
// 0.5 with values 1 and 3 give 2 at 0.25. The fallback serves only an empty list.
template <class Key, class Get>
auto Blend(const std::vector<Key>& keys, float time, Get get, decltype(get(Key{})) fallback) {
    if (keys.empty()) return fallback;
    if (time <= keys.front().time) return get(keys.front());
    if (time >= keys.back().time) return get(keys.back());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (time > keys[i].time) continue;
        const float span = keys[i].time - keys[i - 1].time;
        const float s = span > 0.0f ? (time - keys[i - 1].time) / span : 1.0f;
        return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * s;
    }
    return get(keys.back());
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas)
    : colorKeys(std::move(colors)), alphaKeys(std::move(alphas)) {
    std::sort(colorKeys.begin(), colorKeys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    std::sort(alphaKeys.begin(), alphaKeys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

Gradient Gradient::Between(glm::vec4 from, glm::vec4 to) {
    return Gradient({{0.0f, Color{from.x, from.y, from.z, 1.0f}}, {1.0f, Color{to.x, to.y, to.z, 1.0f}}},
                    {{0.0f, from.w}, {1.0f, to.w}});
}

glm::vec4 Gradient::Evaluate(float time) const {
    const glm::vec3 color = Blend(
        colorKeys, time, [](const GradientColorKey& k) { return glm::vec3(k.color.r, k.color.g, k.color.b); },
        glm::vec3(1.0f));
    const float alpha = Blend(alphaKeys, time, [](const GradientAlphaKey& k) { return k.alpha; }, 1.0f);
    return {color, alpha};
}

// xorshift32: quality enough for sparks and smoke.
float EffectRandom::Value() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits fit a float exactly, and dividing by 2^24 - 1 lets the result reach 1.0.
    return static_cast<float>(state_ >> 8) / static_cast<float>((1u << 24) - 1);
}

glm::vec4 ColorRange::Pick(EffectRandom& random) const {
    if (gradient) return gradient->Evaluate(random.Value());
    if (min == max) return min;
    // One draw moves all four channels, so the pick stays on the line between the two ends.
    return min + (max - min) * random.Value();
}

}  // namespace plat

#include "platform/particles/gradient.h"

#include <algorithm>

namespace plat {

namespace {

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

Gradient::Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas)
    : colors_(std::move(colors)), alphas_(std::move(alphas)) {
    std::sort(colors_.begin(), colors_.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    std::sort(alphas_.begin(), alphas_.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

Gradient Gradient::Between(glm::vec4 from, glm::vec4 to) {
    return Gradient({{0.0f, glm::vec3(from)}, {1.0f, glm::vec3(to)}}, {{0.0f, from.w}, {1.0f, to.w}});
}

glm::vec4 Gradient::Evaluate(float time) const {
    const glm::vec3 color = Blend(colors_, time, [](const ColorKey& k) { return k.color; }, glm::vec3(1.0f));
    const float alpha = Blend(alphas_, time, [](const AlphaKey& k) { return k.alpha; }, 1.0f);
    return {color, alpha};
}

// xorshift32: quality enough for sparks and smoke.
float EffectRandom::Value() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / static_cast<float>((1u << 24) - 1);
}

glm::vec4 ColorRange::Pick(EffectRandom& random) const {
    if (gradient) return gradient->Evaluate(random.Value());
    if (min == max) return min;
    return min + (max - min) * random.Value();
}

}  // namespace plat

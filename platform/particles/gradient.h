// Colour gradients and value ranges: how particle settings pick a start value or change one over a lifetime.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/core/color.h"

namespace plat {

struct GradientColorKey {
    float time = 0.0f;
    Color color;  // its alpha is not used
};

struct GradientAlphaKey {
    float time = 0.0f;
    float alpha = 1.0f;
};

// A colour that changes along 0..1: colour keys and alpha keys in time order, each blended linearly and held
// outside its keys.
class Gradient {
  public:
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;

    Gradient() = default;
    // Sorts the keys by time.
    Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
    // From one colour to another.
    static Gradient Between(glm::vec4 from, glm::vec4 to);

    glm::vec4 Evaluate(float time) const;
};

// A small, fast generator for effects; each particle system has its own, so a seed repeats a run.
class EffectRandom {
  public:
    explicit EffectRandom(std::uint32_t seed = 1) { SetSeed(seed); }
    void SetSeed(std::uint32_t seed) { state_ = seed ? seed : 0x9e3779b9u; }
    // 0..1, both ends included.
    float Value();
    float Range(float min, float max) { return min + (max - min) * Value(); }

  private:
    std::uint32_t state_;
};

// A float that is a constant or a random pick between two ends.
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
    FloatRange() = default;
    FloatRange(float value) : min(value), max(value) {}
    FloatRange(float low, float high) : min(low), max(high) {}
    float Pick(EffectRandom& random) const { return min == max ? min : random.Range(min, max); }
};

// A start colour: a constant, a random blend of two, or a random point of a gradient.
struct ColorRange {
    glm::vec4 min{1.0f};
    glm::vec4 max{1.0f};
    std::shared_ptr<const Gradient> gradient;  // when set, picks along it
    ColorRange() = default;
    ColorRange(glm::vec4 color) : min(color), max(color) {}
    ColorRange(glm::vec4 low, glm::vec4 high) : min(low), max(high) {}
    explicit ColorRange(Gradient g) : gradient(std::make_shared<Gradient>(std::move(g))) {}
    glm::vec4 Pick(EffectRandom& random) const;
};

}  // namespace plat

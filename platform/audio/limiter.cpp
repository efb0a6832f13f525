#include "platform/audio/limiter.h"

#include <cmath>

namespace plat {
namespace {

// Linear below the knee, then bending smoothly towards 1 so that nothing can exceed full scale.
float SoftClip(float sample, float knee) {
    float magnitude = std::fabs(sample);
    if (magnitude <= knee) return sample;
    float room = 1.0f - knee;
    float over = (magnitude - knee) / room;
    float bent = knee + room * (over / (1.0f + over));
    return std::copysign(bent, sample);
}

}  // namespace

Limiter::Limiter(int sampleRate, float threshold, float releaseSeconds)
    : threshold_(threshold),
      release_(std::exp(-1.0f / (std::max(releaseSeconds, 0.001f) * static_cast<float>(std::max(sampleRate, 1))))) {}

void Limiter::Process(std::span<float> interleavedStereo) {
    for (std::size_t i = 0; i + 1 < interleavedStereo.size(); i += 2) {
        float& left = interleavedStereo[i];
        float& right = interleavedStereo[i + 1];
        float peak = std::max(std::fabs(left), std::fabs(right));
        // Attack at once, so that a peak is never let through; recover slowly, so that the level does not pump.
        float recovered = 1.0f - (1.0f - gain_) * release_;
        float limit = peak > threshold_ ? threshold_ / peak : 1.0f;
        gain_ = std::min(recovered, limit);
        left = SoftClip(left * gain_, threshold_);
        right = SoftClip(right * gain_, threshold_);
    }
}

}  // namespace plat

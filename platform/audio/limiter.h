// The soft limiter on the master output: loud mixes are turned down smoothly instead of clipping.
#pragma once

#include <span>

namespace plat {

class Limiter {
  public:
    // `threshold` is the peak level above which the gain is reduced; `releaseSeconds` how fast it recovers.
    explicit Limiter(int sampleRate, float threshold = 0.89f, float releaseSeconds = 0.15f);

    // Processes interleaved stereo frames in place; the result never leaves -1..1.
    void Process(std::span<float> interleavedStereo);
    // The gain applied to the last frame, 1 when no limiting happened.
    float Gain() const { return gain_; }

  private:
    float threshold_;
    float release_;  // per-frame factor of the recovery towards 1
    float gain_ = 1.0f;
};

}  // namespace plat

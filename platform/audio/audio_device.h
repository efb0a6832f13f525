// The sound output device. Only this file's .cpp talks to SDL audio.
#pragma once

#include <functional>
#include <memory>
#include <span>

namespace plat {

class AudioDevice {
  public:
    // Called on the device's thread to fill interleaved stereo float frames.
    using RenderFunction = std::function<void(std::span<float>)>;

    // Opens a stereo float device, paused; null when there is no real device (none, or the dummy driver).
    static std::unique_ptr<AudioDevice> Open(int sampleRate, int bufferFrames, RenderFunction render);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The rate that the device gave, which may differ from the one asked for.
    int SampleRate() const { return sampleRate_; }
    void Start();

  private:
    AudioDevice() = default;
    static void Callback(void* user, unsigned char* stream, int bytes);
    RenderFunction render_;
    unsigned int id_ = 0;
    int sampleRate_ = 0;
};

}  // namespace plat

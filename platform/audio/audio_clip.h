// Audio clips: sound data that sources play, either decoded whole or streamed from a file while it plays.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/ogg_reader.h"

namespace plat {

// Immutable once made, so one clip may be shared by any number of sources and threads.
class AudioClip {
  public:
    // A decoded clip from interleaved samples in -1..1.
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, int sampleRate, int channels,
                                                        std::vector<float> interleaved);
    // Decodes a whole Ogg Vorbis file; throws AudioError.
    static std::shared_ptr<const AudioClip> Load(const std::filesystem::path& path);
    static std::shared_ptr<const AudioClip> Decode(std::string name, std::span<const std::uint8_t> ogg);
    // Reads only the header now; each playing source decodes its own pass of the file, for long music.
    static std::shared_ptr<const AudioClip> OpenStream(const std::filesystem::path& path);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    // Length in frames.
    std::int64_t SampleCount() const { return frames_; }
    float Length() const {
        return sampleRate_ > 0 ? static_cast<float>(frames_) / static_cast<float>(sampleRate_) : 0.0f;
    }
    bool IsStreamed() const { return !path_.empty(); }
    // Interleaved samples of a decoded clip; empty for a streamed one.
    std::span<const float> Samples() const { return samples_; }
    // A new decoder over a streamed clip's file.
    std::unique_ptr<OggReader> OpenReader() const;

  private:
    AudioClip() = default;
    std::string name_;
    int sampleRate_ = 0;
    int channels_ = 0;
    std::int64_t frames_ = 0;
    std::vector<float> samples_;
    std::filesystem::path path_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace plat

// Reading Ogg Vorbis audio as interleaved float frames, from a file or from bytes in memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

namespace plat {

// Thrown when audio data cannot be opened or decoded.
class AudioError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A sequential decoder with seeking; one per playing stream, used by one thread at a time.
class OggReader {
  public:
    static std::unique_ptr<OggReader> OpenFile(const std::filesystem::path& path);
    // The bytes are copied, so the caller may free them.
    static std::unique_ptr<OggReader> OpenMemory(std::span<const std::uint8_t> bytes, std::string name);
    ~OggReader();
    OggReader(const OggReader&) = delete;
    OggReader& operator=(const OggReader&) = delete;

    int Channels() const;
    int SampleRate() const;
    // Length in frames (one frame holds one sample per channel).
    std::int64_t FrameCount() const;
    // Fills up to `frames` frames; returns how many were read, 0 at the end of the data.
    int Read(float* interleaved, int frames);
    bool Seek(std::int64_t frame);
    std::int64_t Position() const { return position_; }

    // The decoder state; defined in the .cpp only.
    struct Impl;

  private:
    explicit OggReader(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    std::int64_t position_ = 0;
};

}  // namespace plat

/*
 * Makes clips in two forms. Load and Decode run a reader through DecodeAll and finish in
 * FromSamples, while OpenStream stores only format, length and path, and OpenReader later opens a
 * new reader on that path. A non-empty path is what marks a clip as streamed, so decoded clips
 * leave it empty.
 */
#include "platform/audio/audio_clip.h"

#include "platform/core/load_phases.h"

namespace plat {
namespace {

// The buffer is sized from the frame count the reader reports, filled in blocks of at most 4096
// frames, then cut to what was really decoded.
void DecodeAll(OggReader& reader, std::vector<float>& samples) {
    samples.resize(static_cast<std::size_t>(reader.FrameCount()) * static_cast<std::size_t>(reader.Channels()));
    std::int64_t done = 0;
    while (done < reader.FrameCount()) {
        int want = static_cast<int>(std::min<std::int64_t>(4096, reader.FrameCount() - done));
        // Counts are in frames but the buffer is in floats, hence the factor: 4096 stereo frames
        // done means an offset of 8192.
        int got = reader.Read(samples.data() + done * reader.Channels(), want);
        // A read of nothing before the reported end would otherwise loop forever.
        if (got == 0) break;
        done += got;
    }
    samples.resize(static_cast<std::size_t>(done) * static_cast<std::size_t>(reader.Channels()));
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                                        std::vector<float> interleaved) {
    // Must come before the division by channels below.
    if (sampleRate <= 0 || channels < 1 || channels > 2) throw AudioError(fmt::format("{}: unsupported format", name));
    // The constructor is private, so make_shared cannot be used here.
    std::shared_ptr<AudioClip> clip(new AudioClip);
    clip->name_ = std::move(name);
    clip->sampleRate_ = sampleRate;
    clip->channels_ = channels;
    // Taken before the samples are moved away. A leftover partial frame is not counted: 7 stereo
    // samples make 3 frames.
    clip->frames_ = static_cast<std::int64_t>(interleaved.size()) / channels;
    clip->samples_ = std::move(interleaved);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::filesystem::path& path) {
    LoadPhase phase("audio");
    auto reader = OggReader::OpenFile(path);
    // Checked before decoding, so an unsupported file costs no sample buffer.
    if (reader->Channels() > 2) throw AudioError(fmt::format("{}: more than two channels", path.string()));
    std::vector<float> samples;
    DecodeAll(*reader, samples);
    return FromSamples(path.stem().string(), reader->SampleRate(), reader->Channels(), std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::Decode(std::string name, std::span<const std::uint8_t> ogg) {
    auto reader = OggReader::OpenMemory(ogg, name);
    if (reader->Channels() > 2) throw AudioError(fmt::format("{}: more than two channels", name));
    std::vector<float> samples;
    DecodeAll(*reader, samples);
    return FromSamples(std::move(name), reader->SampleRate(), reader->Channels(), std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::OpenStream(const std::filesystem::path& path) {
    LoadPhase phase("audio");
    auto reader = OggReader::OpenFile(path);
    if (reader->Channels() > 2) throw AudioError(fmt::format("{}: more than two channels", path.string()));
    // The reader is dropped on return; only its header values are kept.
    std::shared_ptr<AudioClip> clip(new AudioClip);
    clip->name_ = path.stem().string();
    clip->sampleRate_ = reader->SampleRate();
    clip->channels_ = reader->Channels();
    clip->frames_ = reader->FrameCount();
    clip->path_ = path;
    return clip;
}

std::unique_ptr<OggReader> AudioClip::OpenReader() const {
    if (path_.empty()) return nullptr;
    return OggReader::OpenFile(path_);
}

}  // namespace plat

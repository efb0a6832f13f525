/*
 * Decodes Ogg Vorbis through vorbisfile, which pulls its data from a file or through the memory
 * callbacks here. Both open routes fill an Impl, mark it open and let ReadInfo check and cache the
 * format before a reader exists. Read and Seek then drive the same decoder and keep position_ in
 * step with it.
 */
#include "platform/audio/ogg_reader.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace plat {

struct OggReader::Impl {
    OggVorbis_File file{};
    bool open = false;
    std::vector<std::uint8_t> memory;  // the source for in-memory data
    std::size_t offset = 0;
    int channels = 0;
    int sampleRate = 0;
    std::int64_t frames = 0;

    // The body runs before memory is freed, so the decoder is cleared while its source bytes still
    // exist.
    ~Impl() {
        if (open) ov_clear(&file);
    }
};

namespace {

std::size_t MemoryRead(void* out, std::size_t size, std::size_t count, void* source) {
    auto* impl = static_cast<OggReader::Impl*>(source);
    std::size_t wanted = size * count;
    // The offset never passes the size, so this cannot wrap. With 10 bytes left and 4096 one-byte
    // items wanted, 10 is returned, and the next call returns 0 for the end.
    std::size_t left = impl->memory.size() - impl->offset;
    std::size_t taken = std::min(wanted, left);
    std::memcpy(out, impl->memory.data() + impl->offset, taken);
    impl->offset += taken;
    return size == 0 ? 0 : taken / size;
}

int MemorySeek(void* source, ogg_int64_t offset, int whence) {
    auto* impl = static_cast<OggReader::Impl*>(source);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(impl->offset)
                                            : static_cast<ogg_int64_t>(impl->memory.size());
    ogg_int64_t target = base + offset;
    // The end itself is a valid target, as vorbisfile seeks there to learn the length. In 100
    // bytes, -50 from offset 40 gives -10: the call fails and the offset stays 40.
    if (target < 0 || target > static_cast<ogg_int64_t>(impl->memory.size())) return -1;
    impl->offset = static_cast<std::size_t>(target);
    return 0;
}

long MemoryTell(void* source) {
    return static_cast<long>(static_cast<OggReader::Impl*>(source)->offset);
}

void ReadInfo(OggReader::Impl& impl, const std::string& name) {
    vorbis_info* info = ov_info(&impl.file, -1);
    ogg_int64_t total = ov_pcm_total(&impl.file, -1);
    if (!info || info->channels < 1 || total < 0)
        throw AudioError(fmt::format("{}: not a seekable Vorbis stream", name));
    impl.channels = info->channels;
    impl.sampleRate = static_cast<int>(info->rate);
    impl.frames = total;
}

}  // namespace

OggReader::OggReader(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OggReader::~OggReader() = default;

std::unique_ptr<OggReader> OggReader::OpenFile(const std::filesystem::path& path) {
    auto impl = std::make_unique<Impl>();
    int result = ov_fopen(path.c_str(), &impl->file);
    if (result != 0) throw AudioError(fmt::format("{}: cannot open as Ogg Vorbis (code {})", path.string(), result));
    impl->open = true;
    ReadInfo(*impl, path.string());
    return std::unique_ptr<OggReader>(new OggReader(std::move(impl)));
}

std::unique_ptr<OggReader> OggReader::OpenMemory(std::span<const std::uint8_t> bytes, std::string name) {
    auto impl = std::make_unique<Impl>();
    impl->memory.assign(bytes.begin(), bytes.end());
    ov_callbacks callbacks{MemoryRead, MemorySeek, nullptr, MemoryTell};
    // The decoder keeps the Impl's address as its source; moving the unique_ptr later does not
    // move the Impl.
    int result = ov_open_callbacks(impl.get(), &impl->file, nullptr, 0, callbacks);
    if (result != 0) throw AudioError(fmt::format("{}: cannot open as Ogg Vorbis (code {})", name, result));
    // Set before ReadInfo, so that a throw there still clears the decoder.
    impl->open = true;
    ReadInfo(*impl, name);
    return std::unique_ptr<OggReader>(new OggReader(std::move(impl)));
}

int OggReader::Channels() const {
    return impl_->channels;
}
int OggReader::SampleRate() const {
    return impl_->sampleRate;
}
std::int64_t OggReader::FrameCount() const {
    return impl_->frames;
}

int OggReader::Read(float* interleaved, int frames) {
    int done = 0;
    while (done < frames) {
        float** planes = nullptr;
        int section = 0;
        // One call may give fewer frames than asked, hence the loop.
        long got = ov_read_float(&impl_->file, &planes, frames - done, &section);
        if (got == OV_HOLE) continue;  // a gap in the data: decoding goes on after it
        if (got <= 0) break;
        for (long frame = 0; frame < got; ++frame) {
            for (int channel = 0; channel < impl_->channels; ++channel) {
                // In stereo, done 100, frame 5 and channel 1 land at 105 * 2 + 1 = 211.
                interleaved[(done + frame) * impl_->channels + channel] = planes[channel][frame];
            }
        }
        done += static_cast<int>(got);
    }
    position_ += done;
    return done;
}

bool OggReader::Seek(std::int64_t frame) {
    // A failed seek leaves position_ as it was.
    if (ov_pcm_seek(&impl_->file, frame) != 0) return false;
    position_ = frame;
    return true;
}

}  // namespace plat

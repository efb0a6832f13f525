#include "framework/engine/sound_clip.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

#include "framework/core/log.h"
#include "platform/core/codec.h"
#include "platform/core/load_phases.h"
#include "platform/core/reflect.h"

namespace kestrel::audio {

PLAT_RECORD(SoundClip, file, streamed);
PLAT_RECORD(Music, intro, main, volume, fadeIn, fadeOut);

namespace {
std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

// Every clip record alive, for PrepareLoaded. Records are made and read on the main thread only. The set is never
// freed, as records held by other statics may go after it at exit.
std::set<const SoundClip*>& LivingClips() {
    static auto* clips = new std::set<const SoundClip*>;
    return *clips;
}

// One thread that decodes prepared clips in the order asked for; it only reads files and fills promises, so a clip
// record that goes meanwhile just leaves its result unclaimed.
class ClipLoader {
  public:
    static ClipLoader& Shared() {
        static ClipLoader loader;
        return loader;
    }
    ~ClipLoader() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            queue_.clear();
        }
        wake_.notify_all();
        if (worker_.joinable()) worker_.join();
    }

    std::shared_future<plat::AudioClipPtr> Decode(std::filesystem::path path) {
        std::packaged_task<plat::AudioClipPtr()> task([path = std::move(path)] { return plat::AudioClip::Load(path); });
        std::shared_future<plat::AudioClipPtr> result = task.get_future().share();
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(task));
            if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
        }
        wake_.notify_one();
        return result;
    }

  private:
    void Work() {
        for (;;) {
            std::packaged_task<plat::AudioClipPtr()> task;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (stopping_) return;
                task = std::move(queue_.front());
                queue_.pop_front();
            }
            task();  // a failure is kept in the future and reported where the clip is first used
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<plat::AudioClipPtr()>> queue_;
    std::thread worker_;
    bool stopping_ = false;
};
}  // namespace

void SoundClip::SetContentFolder(std::filesystem::path folder) {
    Folder() = std::move(folder);
}
const std::filesystem::path& SoundClip::ContentFolder() {
    return Folder();
}

SoundClip::SoundClip() {
    LivingClips().insert(this);
}
SoundClip::SoundClip(const SoundClip& other)
    : file(other.file), streamed(other.streamed), clip_(other.clip_), tried_(other.tried_), prepared_(other.prepared_) {
    LivingClips().insert(this);
}
SoundClip& SoundClip::operator=(const SoundClip& other) {
    if (this == &other) return *this;
    file = other.file;
    streamed = other.streamed;
    clip_ = other.clip_;
    tried_ = other.tried_;
    prepared_ = other.prepared_;
    return *this;
}
SoundClip::~SoundClip() {
    LivingClips().erase(this);
}

// A file that cannot be read is logged once and stays silent.
plat::AudioClipPtr SoundClip::Clip() const {
    if (tried_) return clip_;
    tried_ = true;
    std::filesystem::path path = Folder() / file;
    try {
        if (prepared_.valid()) {
            std::shared_future<plat::AudioClipPtr> prepared = std::move(prepared_);
            prepared_ = {};
            plat::LoadPhase phase("audio preparation waited for");
            clip_ = prepared.get();
        } else {
            clip_ = streamed ? plat::AudioClip::OpenStream(path) : plat::AudioClip::Load(path);
        }
    } catch (const std::exception& error) {
        debug::Log::Error(fmt::format("[SoundClip] Unable to load '{}': {}", path.string(), error.what()));
    }
    return clip_;
}

void SoundClip::Prepare() const {
    if (tried_ || streamed || prepared_.valid() || file.empty()) return;
    prepared_ = ClipLoader::Shared().Decode(Folder() / file);
}

int SoundClip::PrepareLoaded() {
    int started = 0;
    for (const SoundClip* clip : LivingClips()) {
        if (clip->tried_ || clip->streamed || clip->prepared_.valid() || clip->file.empty()) continue;
        clip->Prepare();
        ++started;
    }
    return started;
}

}  // namespace kestrel::audio

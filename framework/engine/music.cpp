#include "framework/engine/music.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "framework/core/log.h"
#include "framework/engine/engine_services.h"
#include "platform/core/codec.h"
#include "platform/core/load_phases.h"
#include "platform/core/reflect.h"

namespace kestrel::audio {

PLAT_RECORD(SoundClip, file, streamed);
PLAT_RECORD(Music, intro, main, volume, fadeIn, fadeOut);
PLAT_RECORD(MusicSettings, splash, ftue, metaNormal, metaNightmare, levelNormal, levelNightmare, levelTitan);
PLAT_REGISTER(MetaSounds, plat::View, goToLevel, volume);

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

std::shared_ptr<Music> Loaded(const MusicHandle& handle) {
    if (handle.IsEmpty()) return nullptr;
    handle.Slot()->Load();
    return handle.Slot()->Share<Music>();
}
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

std::shared_ptr<Music> MusicSettings::GetSplashMusic() const {
    return Loaded(splash);
}
std::shared_ptr<Music> MusicSettings::GetFTUEMusic() const {
    return Loaded(ftue);
}

std::shared_ptr<Music> MusicSettings::GetMetaMusic(Harrowdel::ProgressionMode mode) const {
    return Loaded(mode == Harrowdel::ProgressionMode::Hard ? metaNightmare : metaNormal);
}

std::shared_ptr<Music> MusicSettings::GetLevelMusic(Harrowdel::ProgressionMode mode,
                                                    const LevelMusicQuery& level) const {
    switch (level.type) {
        case Harrowdel::LevelType::Adventure:
            return level.episodeMusic ? level.episodeMusic : Loaded(levelNormal);
        case Harrowdel::LevelType::Titan:
            return Loaded(levelTitan);
        case Harrowdel::LevelType::Sagamap:
            return Loaded(mode == Harrowdel::ProgressionMode::Hard ? levelNightmare : levelNormal);
        default:
            return Loaded(levelNormal);
    }
}

BackgroundMusic::BackgroundMusic(plat::Ref<IAudioPlayer> audioPlayer,
                                 plat::Ref<context::ICoroutineStarter> coroutineStarter, plat::Ref<engine::ITime> time)
    : audioPlayer_(std::move(audioPlayer)), coroutineStarter_(std::move(coroutineStarter)), time_(std::move(time)) {}

void BackgroundMusic::Play(std::shared_ptr<Music> music, float crossfade) {
    Queue(std::move(music), false, crossfade);
}

void BackgroundMusic::WaitAndPlay(std::shared_ptr<Music> music, float crossfade) {
    Queue(std::move(music), true, crossfade);
}

void BackgroundMusic::Queue(std::shared_ptr<Music> music, bool waitForPrevious, float crossfade) {
    if (!music) throw std::invalid_argument("music");
    if (!music->Intro() && !music->Main()) throw std::invalid_argument("music.Intro, music.Main");
    transitions_.push_back({std::move(music), waitForPrevious, crossfade});
    if (!coroutine_ || !coroutine_->IsRunning()) coroutine_ = coroutineStarter_->Start(RunTransitions());
}

// One transition at a time, in queue order: the old track fades out while the new one fades in.
plat::Routine BackgroundMusic::RunTransitions() {
    while (!transitions_.empty()) {
        Transition t = transitions_.front();
        transitions_.pop_front();
        if (currentHandle_ && !currentHandle_->IsValid()) {
            currentMusic_.reset();
            currentHandle_.reset();
        }
        if (scheduledHandle_) scheduledHandle_->Stop(0.0f);

        float fadeOut = 0.0f;
        float delay = 0.0f;
        if (currentHandle_ && currentHandle_->IsValid()) {
            currentHandle_->CancelLoop();
            float time = currentHandle_->Time();
            float duration = currentHandle_->Duration();
            if (t.waitForPrevious && duration > 0.0f && (time_->TimeSinceLevelLoad() - startTime_) / duration < 1.0f)
                delay = duration - time - t.crossfade;
            fadeOut = t.crossfade > 0.0f ? t.crossfade : (currentMusic_ ? currentMusic_->FadeOut() : 0.0f);
        }
        float fadeIn = t.crossfade > 0.0f ? t.crossfade : t.target->FadeIn();

        SoundHandle next;
        if (t.target->Main()) {
            next = audioPlayer_->PlayOnLoop(t.target->Intro(), t.target->Main(), "Music", fadeIn, delay);
            next.SetMaxVolume(t.target->Volume());
        } else {
            next = audioPlayer_->Play(t.target->Intro(), "Music", delay);
            next.SetVolume(t.target->Volume());
        }
        scheduledHandle_ = next;
        startTime_ = time_->TimeSinceLevelLoad();
        if (delay > 0.0f) co_await plat::WaitSeconds(delay);
        if (currentHandle_ && currentHandle_->IsValid()) currentHandle_->Stop(fadeOut);
        currentMusic_ = t.target;
        currentHandle_ = scheduledHandle_;
        scheduledHandle_.reset();
        co_await plat::WaitSeconds(fadeIn);
    }
    coroutine_ = nullptr;
}

void BackgroundMusic::Stop(float fadeOut) {
    if (currentHandle_) {
        currentHandle_->Stop(fadeOut);
        currentMusic_.reset();
        currentHandle_.reset();
        if (coroutine_) coroutineStarter_->Stop(coroutine_);
        coroutine_ = nullptr;
    }
    if (scheduledHandle_) {
        scheduledHandle_->Stop(0.0f);
        scheduledHandle_.reset();
    }
}

void MetaSounds::OnPreEnterLevel() {
    backgroundMusic->Stop(0.0f);
    SoundHandle handle = audioPlayer->Play(goToLevel ? goToLevel->Clip() : nullptr, "Sfx");
    handle.SetVolume(volume);
}

}  // namespace kestrel::audio

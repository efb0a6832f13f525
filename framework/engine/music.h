// Background music: one track at a time on the "Music" channel, changed through queued crossfading transitions;
// the tracks of each scene and level kind; the meta scene's go-to-level sound.
#pragma once

#include <deque>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "framework/core/coroutine_starter.h"
#include "framework/engine/audio_player.h"
#include "framework/engine/level_kinds.h"
#include "platform/core/asset.h"
#include "platform/inject/inject.h"
#include "platform/inject/view.h"

namespace kestrel::engine {
class ITime;
}

namespace Harrowdel {

// Dispatched in the meta scene when a pre-level dialog starts loading its level.
class PreEnterLevelSignal : public plat::Signal<> {};

}  // namespace Harrowdel

namespace kestrel::audio {

// A sound file of the content, decoded (or opened for streaming) on first use, or ahead of it by Prepare.
struct SoundClip {
    // Relative to the content folder.
    std::string file;
    // Long music is decoded while it plays instead of at once.
    bool streamed = false;

    SoundClip();
    SoundClip(const SoundClip& other);
    SoundClip& operator=(const SoundClip& other);
    ~SoundClip();

    plat::AudioClipPtr Clip() const;
    // Has the clip decoded on the sound loader's thread, so that its first Clip() finds it ready (or waits for what
    // is left of it) instead of reading the file in the middle of a frame. Nothing for a streamed clip, or one read
    // or under way already.
    void Prepare() const;
    // Prepare for every clip whose record is loaded now; returns how many were started.
    static int PrepareLoaded();
    // A clip made in code rather than read from a file.
    void SetClip(plat::AudioClipPtr clip) {
        clip_ = std::move(clip);
        tried_ = true;
    }
    // Where the baked content lies; set once at start-up.
    static void SetContentFolder(std::filesystem::path folder);
    static const std::filesystem::path& ContentFolder();

  private:
    mutable plat::AudioClipPtr clip_;
    mutable bool tried_ = false;
    mutable std::shared_future<plat::AudioClipPtr> prepared_;
};

struct Music {
    std::shared_ptr<SoundClip> intro;
    std::shared_ptr<SoundClip> main;
    float volume = 1.0f;
    // Used when a transition gives no crossfade.
    float fadeIn = 0.0f;
    float fadeOut = 0.0f;

    plat::AudioClipPtr Intro() const { return intro ? intro->Clip() : nullptr; }
    plat::AudioClipPtr Main() const { return main ? main->Clip() : nullptr; }
    float Volume() const { return volume; }
    float FadeIn() const { return fadeIn; }
    float FadeOut() const { return fadeOut; }
};

using MusicHandle = plat::Asset<Music>;

// What a level's music depends on.
struct LevelMusicQuery {
    Harrowdel::LevelType type = Harrowdel::LevelType::Sagamap;
    // The episode's own music, already loaded; empty when it has none.
    std::shared_ptr<Music> episodeMusic;
};

class IMusicSettings {
  public:
    virtual ~IMusicSettings() = default;
    virtual std::shared_ptr<Music> GetSplashMusic() const = 0;
    virtual std::shared_ptr<Music> GetFTUEMusic() const = 0;
    virtual std::shared_ptr<Music> GetMetaMusic(Harrowdel::ProgressionMode mode) const = 0;
    virtual std::shared_ptr<Music> GetLevelMusic(Harrowdel::ProgressionMode mode,
                                                 const LevelMusicQuery& level) const = 0;
};

struct MusicSettings : IMusicSettings {
    MusicHandle splash;
    MusicHandle ftue;
    MusicHandle metaNormal;
    MusicHandle metaNightmare;
    MusicHandle levelNormal;
    MusicHandle levelNightmare;
    MusicHandle levelTitan;

    std::shared_ptr<Music> GetSplashMusic() const override;
    std::shared_ptr<Music> GetFTUEMusic() const override;
    std::shared_ptr<Music> GetMetaMusic(Harrowdel::ProgressionMode mode) const override;
    std::shared_ptr<Music> GetLevelMusic(Harrowdel::ProgressionMode mode, const LevelMusicQuery& level) const override;
};

class IBackgroundMusic {
  public:
    virtual ~IBackgroundMusic() = default;
    virtual bool IsPlaying() const = 0;
    virtual std::shared_ptr<Music> CurrentMusic() const = 0;
    // Throws std::invalid_argument for no music, or music without clips.
    virtual void Play(std::shared_ptr<Music> music, float crossfade) = 0;
    // Like Play, but waits for the current track to finish its first pass.
    virtual void WaitAndPlay(std::shared_ptr<Music> music, float crossfade) = 0;
    virtual void Stop(float fadeOut) = 0;
};

class BackgroundMusic : public plat::Object, public IBackgroundMusic {
  public:
    struct Transition {
        std::shared_ptr<Music> target;
        bool waitForPrevious = false;
        float crossfade = 0.0f;
    };

    BackgroundMusic(plat::Ref<IAudioPlayer> audioPlayer, plat::Ref<context::ICoroutineStarter> coroutineStarter,
                    plat::Ref<engine::ITime> time);

    bool IsPlaying() const override { return static_cast<bool>(currentMusic_); }
    std::shared_ptr<Music> CurrentMusic() const override { return currentMusic_; }
    void Play(std::shared_ptr<Music> music, float crossfade) override;
    void WaitAndPlay(std::shared_ptr<Music> music, float crossfade) override;
    void Stop(float fadeOut) override;

    const std::deque<Transition>& Transitions() const { return transitions_; }

  private:
    void Queue(std::shared_ptr<Music> music, bool waitForPrevious, float crossfade);
    plat::Routine RunTransitions();

    plat::Ref<IAudioPlayer> audioPlayer_;
    plat::Ref<context::ICoroutineStarter> coroutineStarter_;
    plat::Ref<engine::ITime> time_;
    std::shared_ptr<Music> currentMusic_;
    std::optional<SoundHandle> currentHandle_;
    float startTime_ = 0.0f;
    std::deque<Transition> transitions_;
    plat::RoutineHandle coroutine_;
    std::optional<SoundHandle> scheduledHandle_;
};

// Silences the music and plays the go-to-level sound when the player leaves the map for a level.
class MetaSounds : public plat::View {
  public:
    plat::Inject<IBackgroundMusic> backgroundMusic;
    plat::Inject<IAudioPlayer> audioPlayer;
    plat::Listen<Harrowdel::PreEnterLevelSignal> preEnterLevel{this, &MetaSounds::OnPreEnterLevel};
    std::shared_ptr<SoundClip> goToLevel;
    float volume = 1.0f;

    void OnPreEnterLevel();
};

}  // namespace kestrel::audio

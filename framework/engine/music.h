// Background music: one track at a time on the "Music" channel, changed through queued crossfading transitions;
// the meta scene's go-to-level sound.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "framework/core/coroutine_starter.h"
#include "framework/engine/audio_player.h"
#include "framework/engine/sound_clip.h"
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

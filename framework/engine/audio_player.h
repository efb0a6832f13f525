// The one audio service: one-shots and loops on pooled sources, routed into the mixer's channels, with the
// player's per-channel mute kept across runs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/core/callback.h"
#include "platform/core/object.h"

namespace kestrel::audio {

class AudioSource;

struct AudioChannelDef {
    std::string id;
    // The channel's pitch follows the game's time scale every frame.
    bool timeScaled = false;
};

struct AudioPlayerSettings {
    static constexpr float MIN_PITCH = -3.0f;
    static constexpr float DEFAULT_PITCH = 1.0f;
    static constexpr float MAX_PITCH = 3.0f;
    static constexpr std::string_view MASTER_VOLUME_PARAM = "MasterVolume";
    static constexpr float MUTE_VOLUME = -80.0f;
    static constexpr float DEFAULT_VOLUME = 0.0f;

    std::vector<AudioChannelDef> channels;
    int initialAudioSourceCount = 64;
};

// A clip's data is decoded when it is made here, so a clip is either loaded or missing.
enum class ClipLoadState { Unloaded, Loading, Loaded, Failed };

// One playing sound, reused from a pool.
class IAudioInstance {
  public:
    virtual ~IAudioInstance() = default;
    virtual float Volume() const = 0;
    virtual void SetVolume(float volume) = 0;
    virtual float MaxVolume() const = 0;
    virtual void SetMaxVolume(float volume) = 0;
    virtual float Pitch() const = 0;
    virtual void SetPitch(float pitch) = 0;
    virtual std::int64_t Id() const = 0;
    virtual int AudioSourceCount() const = 0;
    virtual float Time() const = 0;
    virtual float Duration() const = 0;
    virtual bool IsPlaying() const = 0;
    virtual void Update(float deltaTime) = 0;
    virtual void CancelLoop() = 0;
    virtual void Stop(float fadeOut) = 0;
    virtual plat::Ref<AudioSource> GetAudioSource(int index) const = 0;
};

// The caller's reference to one play; once its sound has ended every call answers a default and does nothing.
class SoundHandle {
  public:
    using IdIsValid = std::function<bool(std::int64_t)>;

    SoundHandle() = default;
    SoundHandle(std::int64_t id, plat::Ref<IAudioInstance> instance, IdIsValid idIsValid)
        : id_(id), instance_(std::move(instance)), idIsValid_(std::move(idIsValid)) {}
    static SoundHandle Invalid() {
        return SoundHandle(-1, {}, [](std::int64_t) { return false; });
    }

    std::int64_t Id() const { return id_; }
    bool IsValid() const { return idIsValid_ && idIsValid_(id_); }
    bool IsPlaying() const;
    float Volume() const;
    void SetVolume(float volume);
    float MaxVolume() const;
    void SetMaxVolume(float volume);
    // A loop has no pitch: throws std::logic_error on a valid loop handle.
    float Pitch() const;
    void SetPitch(float pitch);
    float Time() const;
    float Duration() const;
    void CancelLoop();
    void Stop(float fadeOut = 0.0f);

  private:
    std::int64_t id_ = -1;
    plat::Ref<IAudioInstance> instance_;
    IdIsValid idIsValid_;
};

// The undo token of a temporary mute; only its first Restore acts.
class TemporaryMute {
  public:
    TemporaryMute() = default;
    explicit TemporaryMute(std::function<void()> unmuter) : unmuter_(std::move(unmuter)) {}
    void Restore() {
        if (restored_ || !unmuter_) return;
        restored_ = true;
        unmuter_();
    }

  private:
    std::function<void()> unmuter_;
    bool restored_ = false;
};

// Asked before every one-shot.
class IPlayPermission {
  public:
    virtual ~IPlayPermission() = default;
    virtual bool CanPlay(const plat::AudioClip& clip) = 0;
};

// The player's view of the mixer.
class IAudioMixer {
  public:
    virtual ~IAudioMixer() = default;
    virtual plat::GroupId OutputAudioMixerGroup() const = 0;
    virtual bool ClearFloat(std::string_view name) = 0;
    virtual bool FindSnapshot(std::string_view name) const = 0;
    virtual std::optional<float> GetFloat(std::string_view name) const = 0;
    virtual bool SetFloat(std::string_view name, float value) = 0;
    virtual void TransitionToSnapshot(std::string_view name, float timeToReach) = 0;
    // The group of a configured channel; throws std::out_of_range for an id not configured.
    virtual plat::GroupId GetMixerGroup(std::string_view channel) const = 0;
    virtual plat::Mixer& Mixer() = 0;
};

class IAudioPlayer {
  public:
    virtual ~IAudioPlayer() = default;
    virtual plat::Event<std::string, bool>& MuteStateChanged() = 0;
    virtual void ResetPersistedAudioData() = 0;
    virtual ClipLoadState PreloadClip(const plat::AudioClipPtr& clip) = 0;
    virtual bool IsMute(std::string_view channel) const = 0;
    virtual void SetMute(std::string_view channel, bool mute) = 0;
    virtual TemporaryMute MuteAllTemporarily() = 0;
    virtual float GetCurrentVolume(std::string_view channel) const = 0;
    virtual float GetCurrentVolumeRelativeToNormal(std::string_view channel) const = 0;
    virtual float GetNormalVolume(std::string_view channel) const = 0;
    virtual void SetVolume(std::string_view channel, float volume) = 0;
    virtual void SetVolumeRelativeToNormal(std::string_view channel, float volume) = 0;
    virtual void TransitionToSnapshot(std::string_view snapshot, float time) = 0;
    virtual SoundHandle Play(const plat::AudioClipPtr& clip, std::string_view channel, float delay = 0.0f) = 0;
    virtual SoundHandle Play(const plat::AudioClipPtr& clip, plat::GroupId mixerGroup, float delay) = 0;
    virtual SoundHandle PlayOnLoop(const plat::AudioClipPtr& clip, std::string_view channel, float fadeIn = 0.0f,
                                   float delay = 0.0f) = 0;
    virtual SoundHandle PlayOnLoop(const plat::AudioClipPtr& clip, plat::GroupId mixerGroup, float fadeIn,
                                   float delay) = 0;
    virtual SoundHandle PlayOnLoop(const plat::AudioClipPtr& intro, const plat::AudioClipPtr& main,
                                   std::string_view channel, float fadeIn = 0.0f, float delay = 0.0f) = 0;
    virtual void Stop(std::string_view channel) = 0;
    virtual void StopAll() = 0;
};

}  // namespace kestrel::audio

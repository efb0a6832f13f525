// The one audio service: one-shots and loops on pooled sources, routed into the mixer's channels, with the
// player's per-channel mute kept across runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/core/coroutine_starter.h"
#include "framework/engine/audio_source.h"
#include "framework/util/pools.h"
#include "platform/audio/mixer.h"
#include "platform/core/callback.h"
#include "platform/core/object.h"
#include "platform/device/preferences.h"
#include "platform/scene/game_object.h"
#include "platform/scene/routine.h"

namespace kestrel::engine {
// Declared but not defined, because this header names the type only inside plat::Ref; code that
// calls it needs the full definition.
class ITime;
}

namespace kestrel::audio {

// Each id must match an authored mixer group, since the EngineAudioMixer constructor throws for a
// configured channel without one.
struct AudioChannelDef {
    std::string id;
    // The channel's pitch follows the game's time scale every frame.
    bool timeScaled = false;
};

// The volume constants use the mixer's scale, where the default is 0 and mute is -80. Loop starts
// its own volume ceiling at 1, so a value from one scale must not be passed where the other is
// expected.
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
    // Kept apart from Volume because a fading sound can be below its ceiling. Loop stores the
    // ceiling in a field of its own, while OneShot has no fade and answers with its plain volume.
    virtual float MaxVolume() const = 0;
    virtual void SetMaxVolume(float volume) = 0;
    virtual float Pitch() const = 0;
    virtual void SetPitch(float pitch) = 0;
    virtual std::int64_t Id() const = 0;
    // Gives the bound for the index passed to GetAudioSource: 1 for a OneShot, 2 for a Loop.
    virtual int AudioSourceCount() const = 0;
    virtual float Time() const = 0;
    virtual float Duration() const = 0;
    virtual bool IsPlaying() const = 0;
    // Advances work that depends on elapsed time. Loop overrides it for that, while OneShot leaves
    // it empty.
    virtual void Update(float deltaTime) = 0;
    virtual void CancelLoop() = 0;
    virtual void Stop(float fadeOut) = 0;
    virtual plat::Ref<AudioSource> GetAudioSource(int index) const = 0;
};

// The caller's reference to one play; once its sound has ended every call answers a default and does nothing.
class SoundHandle {
  public:
    using IdIsValid = std::function<bool(std::int64_t)>;

    // Leaves idIsValid_ empty, so IsValid answers false without calling it.
    SoundHandle() = default;
    // The instance is pooled and may later carry a different sound, so holding the reference
    // proves nothing; the id ties the handle to its play. If a handle was made with id 7 and the
    // same object is set up again with id 9, the validity check is still asked about 7.
    SoundHandle(std::int64_t id, plat::Ref<IAudioInstance> instance, IdIsValid idIsValid)
        : id_(id), instance_(std::move(instance)), idIsValid_(std::move(idIsValid)) {}
    // Behaves like a default-made handle, with id -1 and IsValid false, but carries a real
    // predicate that refuses every id.
    static SoundHandle Invalid() {
        return SoundHandle(-1, {}, [](std::int64_t) { return false; });
    }

    std::int64_t Id() const { return id_; }
    // The emptiness test must come first, because calling an empty std::function throws
    // std::bad_function_call.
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
    // Read it only after IsValid has passed: it is empty in an invalid handle, and in an old one
    // it may point at an instance that now belongs to another play.
    plat::Ref<IAudioInstance> instance_;
    IdIsValid idIsValid_;
};

// The undo token of a temporary mute; only its first Restore acts.
class TemporaryMute {
  public:
    // A token with no unmuter, on which Restore does nothing.
    TemporaryMute() = default;
    explicit TemporaryMute(std::function<void()> unmuter) : unmuter_(std::move(unmuter)) {}
    // The flag is set before the callback runs, so a Restore made from inside the callback returns
    // at once. There is no destructor that unmutes: dropping the token leaves the mute in place. A
    // copy has its own flag, so keep a single token per mute.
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
    // Not const, because an implementation may need to remember earlier requests, as
    // SimplePlayPermission does with its play times.
    virtual bool CanPlay(const plat::AudioClip& clip) = 0;
};

// The player's view of the mixer.
class IAudioMixer {
  public:
    virtual ~IAudioMixer() = default;
    virtual plat::GroupId OutputAudioMixerGroup() const = 0;
    virtual bool ClearFloat(std::string_view name) = 0;
    virtual bool FindSnapshot(std::string_view name) const = 0;
    // An empty result is distinct from 0, which is itself a normal volume here (DEFAULT_VOLUME).
    virtual std::optional<float> GetFloat(std::string_view name) const = 0;
    virtual bool SetFloat(std::string_view name, float value) = 0;
    virtual void TransitionToSnapshot(std::string_view name, float timeToReach) = 0;
    // The group of a configured channel; throws std::out_of_range for an id not configured.
    virtual plat::GroupId GetMixerGroup(std::string_view channel) const = 0;
    virtual plat::Mixer& Mixer() = 0;
};

// Sounds can be aimed at a configured channel by its string id or straight at a mixer group. The
// play calls return a SoundHandle, through which that one sound is controlled afterwards, while
// Stop, SetMute and the volume calls act on a whole channel.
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
    // Only this overload has a default delay, so a call with just a clip and a target always means
    // a channel id.
    virtual SoundHandle Play(const plat::AudioClipPtr& clip, std::string_view channel, float delay = 0.0f) = 0;
    virtual SoundHandle Play(const plat::AudioClipPtr& clip, plat::GroupId mixerGroup, float delay) = 0;
    virtual SoundHandle PlayOnLoop(const plat::AudioClipPtr& clip, std::string_view channel, float fadeIn = 0.0f,
                                   float delay = 0.0f) = 0;
    // Fade and delay have no defaults here, so a caller using a group must spell out both.
    virtual SoundHandle PlayOnLoop(const plat::AudioClipPtr& clip, plat::GroupId mixerGroup, float fadeIn,
                                   float delay) = 0;
    // Plays an intro ahead of the repeating clip. It is offered for channel ids only; there is no
    // form taking a group.
    virtual SoundHandle PlayOnLoop(const plat::AudioClipPtr& intro, const plat::AudioClipPtr& main,
                                   std::string_view channel, float fadeIn = 0.0f, float delay = 0.0f) = 0;
    virtual void Stop(std::string_view channel) = 0;
    virtual void StopAll() = 0;
};

// A clip played once on one source.
class OneShot : public plat::Object, public IAudioInstance {
  public:
    // Does the work of a constructor for each play, because the object is reused. A new id has to
    // come with each play so that handles to the previous one stop matching.
    void Init(plat::Ref<AudioSource> source, std::int64_t id, const plat::AudioClipPtr& clip, float delay);
    float Volume() const override;
    void SetVolume(float volume) override;
    float MaxVolume() const override { return Volume(); }
    void SetMaxVolume(float volume) override { SetVolume(volume); }
    float Pitch() const override;
    void SetPitch(float pitch) override;
    std::int64_t Id() const override { return id_; }
    int AudioSourceCount() const override { return 1; }
    float Time() const override;
    float Duration() const override;
    bool IsPlaying() const override;
    // Nothing to advance: a one-shot has no fade or second clip to manage.
    void Update(float) override {}
    void CancelLoop() override {}
    void Stop(float fadeOut) override;
    plat::Ref<AudioSource> GetAudioSource(int index) const override;

  private:
    plat::Ref<AudioSource> source_;
    std::int64_t id_ = 0;
};

// An optional intro followed by a repeating main clip, on two sources, with fades.
class Loop : public plat::Object, public IAudioInstance {
  public:
    // Stopped is both the initial state and the only one in which IsPlaying answers false, so a
    // loop that is fading out still counts as playing.
    enum class State { FadingIn, Playing, FadingOut, Stopped };

    // The starter is passed once and kept for the object's life, while everything that belongs to
    // a single play arrives through Init.
    explicit Loop(plat::Ref<context::ICoroutineStarter> coroutineStarter)
        : coroutineStarter_(std::move(coroutineStarter)) {}
    void Init(std::int64_t id, plat::Ref<AudioSource> intro, plat::Ref<AudioSource> main,
              const plat::AudioClipPtr& introClip, const plat::AudioClipPtr& mainClip, float fadeIn, float delay);
    float Volume() const override;
    void SetVolume(float volume) override;
    float MaxVolume() const override { return maxVolume_; }
    void SetMaxVolume(float volume) override;
    // A loop has no pitch.
    float Pitch() const override;
    void SetPitch(float pitch) override;
    std::int64_t Id() const override { return id_; }
    int AudioSourceCount() const override { return 2; }
    float Time() const override;
    float Duration() const override;
    // Answers from the state and not from the two sources, so a source that is silent or waiting
    // does not by itself make the loop look finished.
    bool IsPlaying() const override { return state_ != State::Stopped; }
    void Update(float deltaTime) override;
    void CancelLoop() override;
    void Stop(float fadeOut) override;
    plat::Ref<AudioSource> GetAudioSource(int index) const override;
    State CurrentState() const { return state_; }

  private:
    // Being a routine, it is the reason Loop needs a coroutine starter and OneShot does not.
    plat::Routine ScheduleMain(float wait);
    void StopNow();
    void SetSourcesVolume(float volume);

    plat::Ref<context::ICoroutineStarter> coroutineStarter_;
    plat::Ref<AudioSource> source0_;
    plat::Ref<AudioSource> source1_;
    float maxVolume_ = 1.0f;
    State state_ = State::Stopped;
    plat::RoutineHandle coroutineHandle_;
    float delayLeft_ = 0.0f;
    // These three fields describe the fade in progress: the time spent, its full length and the
    // volume it began from. The starting volume is separate from maxVolume_, so a fade need not
    // begin at the ceiling.
    float elapsedFade_ = 0.0f;
    float fadeDuration_ = 0.0f;
    float fadeStartVolume_ = 0.0f;
    std::int64_t id_ = 0;
};

// Refuses the same clip again within the cooldown.
class SimplePlayPermission : public plat::Object, public IPlayPermission {
  public:
    // The cooldown must be in the same unit as the time source, since the two are compared.
    SimplePlayPermission(plat::Ref<engine::ITime> time, float cooldown) : time_(std::move(time)), cooldown_(cooldown) {}
    bool CanPlay(const plat::AudioClip& clip) override;

  private:
    plat::Ref<engine::ITime> time_;
    float cooldown_;
    // Keyed by the clip's address, so two clips with identical data have separate cooldowns. The
    // pointer is an identity only: it does not keep the clip alive and must not be dereferenced.
    std::unordered_map<const plat::AudioClip*, float> lastPlayed_;
    float lastPlayAny_ = 0.0f;
};

// Grants every request and keeps no record, for a player that should have no cooldown.
class DummyPlayPermission : public plat::Object, public IPlayPermission {
  public:
    bool CanPlay(const plat::AudioClip&) override { return true; }
};

// The mixer as authored in content: its groups under "Master" and their volumes, and snapshots.
struct MixerGroupDef {
    std::string name;
    // A group that names no parent sits directly under the master group.
    std::string parent = "Master";
    float volume = 0.0f;
};
struct MixerSnapshotDef {
    std::string name;
    std::map<std::string, float> values;
};
struct MixerAsset {
    // Held outside the list because groups describes only what lies beneath the master.
    float masterVolume = 0.0f;
    std::vector<MixerGroupDef> groups;
    std::vector<MixerSnapshotDef> snapshots;
};

// Passes nearly everything straight to a plat::Mixer it does not own. What it adds is the lookup
// from channel id to group, answered from cache_.
class EngineAudioMixer : public plat::Object, public IAudioMixer {
  public:
    // Builds the authored groups on the mixer; throws when a configured channel has no group.
    EngineAudioMixer(plat::Mixer& mixer, const MixerAsset& asset, const std::vector<AudioChannelDef>& channels);
    plat::GroupId OutputAudioMixerGroup() const override { return plat::Mixer::kMaster; }
    bool ClearFloat(std::string_view name) override { return mixer_->ClearFloat(name); }
    bool FindSnapshot(std::string_view name) const override { return mixer_->HasSnapshot(name); }
    std::optional<float> GetFloat(std::string_view name) const override { return mixer_->GetFloat(name); }
    bool SetFloat(std::string_view name, float value) override { return mixer_->SetFloat(name, value); }
    void TransitionToSnapshot(std::string_view name, float timeToReach) override {
        mixer_->TransitionToSnapshot(name, timeToReach);
    }
    plat::GroupId GetMixerGroup(std::string_view channel) const override;
    plat::Mixer& Mixer() override { return *mixer_; }

  private:
    plat::Mixer* mixer_;  // the host's, which outlives every service
    // The transparent std::less<> allows a lookup by string_view without building a temporary
    // std::string.
    std::map<std::string, plat::GroupId, std::less<>> cache_;
};

// Where the player keeps the mute choice: the preferences and the folder of the legacy file.
struct AudioStorage {
    std::shared_ptr<plat::Preferences> preferences;
    std::filesystem::path dataFolder;
};

// Keeps separate pools for sources, loops and one-shots, because a OneShot needs one source and a
// Loop two. Collaborators arrive as interfaces, so the mixer and the play permission can be
// swapped.
class AudioPlayer : public plat::Object, public IAudioPlayer {
  public:
    // Names data that outlives the run, so changing this text would leave earlier mute choices
    // unread.
    static constexpr std::string_view PersistedDataKey = "AudioPlayer.PersistedData";
    static constexpr std::string_view LegacyFile = "audio.json";
    // The most recently made player, for widgets that are not injected.
    static plat::Ref<IAudioPlayer> Instance;

    struct AudioChannelInfo {
        std::string id;
        bool timeScaled = false;
        // A string and not a level: mixer values are read and set by name through GetFloat and
        // SetFloat.
        std::string volume;
        std::string pitch;
        // The baseline for the calls that work relative to normal, kept here because the mixer's
        // current value can change.
        float normalVolume = 0.0f;
    };
    struct PersistentData {
        // Strings and not positions in channelInfo_, so reordering the configured channels cannot
        // move a saved mute to another one.
        std::vector<std::string> mute;
    };

    AudioPlayer(plat::Ref<IAudioMixer> audioMixer, plat::Ref<context::ICoroutineStarter> coroutineStarter,
                AudioPlayerSettings settings, plat::Ref<IPlayPermission> playPermission, AudioStorage storage,
                plat::Ref<engine::ITime> time);
    ~AudioPlayer() override;

    plat::Event<std::string, bool>& MuteStateChanged() override { return muteStateChanged_; }
    void ResetPersistedAudioData() override;
    ClipLoadState PreloadClip(const plat::AudioClipPtr& clip) override;
    bool IsMute(std::string_view channel) const override;
    void SetMute(std::string_view channel, bool mute) override;
    TemporaryMute MuteAllTemporarily() override;
    float GetCurrentVolume(std::string_view channel) const override;
    float GetCurrentVolumeRelativeToNormal(std::string_view channel) const override;
    float GetNormalVolume(std::string_view channel) const override;
    void SetVolume(std::string_view channel, float volume) override;
    void SetVolumeRelativeToNormal(std::string_view channel, float volume) override;
    void TransitionToSnapshot(std::string_view snapshot, float time) override;
    SoundHandle Play(const plat::AudioClipPtr& clip, std::string_view channel, float delay = 0.0f) override;
    SoundHandle Play(const plat::AudioClipPtr& clip, plat::GroupId mixerGroup, float delay) override;
    SoundHandle PlayOnLoop(const plat::AudioClipPtr& clip, std::string_view channel, float fadeIn = 0.0f,
                           float delay = 0.0f) override;
    SoundHandle PlayOnLoop(const plat::AudioClipPtr& clip, plat::GroupId mixerGroup, float fadeIn,
                           float delay) override;
    SoundHandle PlayOnLoop(const plat::AudioClipPtr& intro, const plat::AudioClipPtr& main, std::string_view channel,
                           float fadeIn = 0.0f, float delay = 0.0f) override;
    void Stop(std::string_view channel) override;
    void StopAll() override;

    // Counts sounds, not sources: two one-shots and one loop give 3 here while occupying four
    // sources.
    int ActiveCount() const { return static_cast<int>(activeInstances_.size()); }
    int IdleSourceCount() const { return sourcePool_.FreeInstances(); }
    const plat::Ref<plat::GameObject>& Container() const { return container_; }

  private:
    // Turns a channel id into a group, so the channel forms of the play calls can share code with
    // the group forms.
    plat::GroupId ChannelGroup(std::string_view channel) const;
    AudioChannelInfo& Channel(std::string_view channel);
    const AudioChannelInfo& Channel(std::string_view channel) const;
    void LoadPersistedData();
    // A routine may finish after the call that started it has returned, so do not assume the
    // volumes are in place straight after construction.
    plat::Routine ApplyStartingVolumes();
    plat::Routine UpdateLoop();
    void Apply(AudioChannelInfo& channel, bool mute);
    void StorePersistedData();
    plat::Ref<AudioSource> TakeSource();
    // The common form of the public PlayOnLoop calls: the group is already resolved, and the intro
    // may be absent because Loop treats it as optional.
    SoundHandle PlayLoopOn(const plat::AudioClipPtr& intro, const plat::AudioClipPtr& main, plat::GroupId group,
                           float fadeIn, float delay);
    SoundHandle HandleOf(const plat::Ref<IAudioInstance>& instance);
    // Receives the interface type, yet loops and one-shots have separate pools, so the concrete
    // kind must be found before the object can go back.
    void Recycle(const plat::Ref<IAudioInstance>& instance);
    bool IdIsValid(std::int64_t id) const;

    plat::Ref<IAudioMixer> audioMixer_;
    plat::Ref<context::ICoroutineStarter> coroutineStarter_;
    AudioPlayerSettings settings_;
    plat::Ref<IPlayPermission> playPermission_;
    AudioStorage storage_;
    plat::Ref<engine::ITime> time_;
    std::vector<AudioChannelInfo> channelInfo_;
    PersistentData persistedData_;
    plat::Ref<plat::GameObject> container_;
    // The 64 here is a literal of its own; changing initialAudioSourceCount does not alter this
    // initializer.
    util::Pool<plat::Ref<AudioSource>> sourcePool_{64};
    util::SimplePool<plat::Ref<Loop>> loopPool_{4};
    util::SimplePool<plat::Ref<OneShot>> oneShotPool_{16};
    std::vector<plat::Ref<IAudioInstance>> activeInstances_;
    // Ids must differ between plays, as they are all that separates an old handle from the new
    // user of a pooled instance. The value -1 is taken by the invalid handle.
    std::int32_t previousId_ = 0;
    plat::Event<std::string, bool> muteStateChanged_;
};

}  // namespace kestrel::audio

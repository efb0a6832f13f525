/*
 * Plays clips as one-shots or as loops with an optional intro, on pooled audio sources. Starting a
 * sound takes sources and an instance from the pools, initialises the instance, adds it to the
 * active list and returns a handle tied to its id. UpdateLoop advances the list every frame and
 * recycles what has ended, after which the id no longer validates. Channels map to mixer groups
 * and to volume and pitch parameters, and the list of muted channels is stored between runs. The
 * mute list must be loaded before the starting volumes are applied.
 */
#include "framework/engine/audio_player.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "framework/core/log.h"
#include "framework/engine/engine_services.h"
#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/doc/json.h"
#include "platform/scene/engine.h"

namespace kestrel::audio {

using debug::Log;

PLAT_RECORD(MixerGroupDef, name, parent, volume);
PLAT_RECORD(MixerSnapshotDef, name, values);
PLAT_RECORD(MixerAsset, masterVolume, groups, snapshots);
PLAT_RECORD(AudioPlayer::PersistentData, mute);

// Handles ------------------------------------------------------------------------------------------------------------

bool SoundHandle::IsPlaying() const {
    // Instances are pooled and get a new id for their next sound, so the handle checks validity
    // before it touches one. A stale handle reads as not playing, or as neutral values, and its
    // setters do nothing.
    return IsValid() && instance_->IsPlaying();
}
float SoundHandle::Volume() const {
    return IsValid() ? instance_->Volume() : 0.0f;
}
void SoundHandle::SetVolume(float volume) {
    // The limits are applied here, as the instances do not check the lower bound themselves.
    if (IsValid()) instance_->SetVolume(std::clamp(volume, 0.0f, 1.0f));
}
float SoundHandle::MaxVolume() const {
    return IsValid() ? instance_->MaxVolume() : 0.0f;
}
void SoundHandle::SetMaxVolume(float volume) {
    if (IsValid()) instance_->SetMaxVolume(std::clamp(volume, 0.0f, 1.0f));
}
float SoundHandle::Pitch() const {
    // An invalid handle reports the default pitch, not zero, which would read as a halted sound.
    return IsValid() ? instance_->Pitch() : AudioPlayerSettings::DEFAULT_PITCH;
}
void SoundHandle::SetPitch(float pitch) {
    if (IsValid())
        instance_->SetPitch(std::clamp(pitch, AudioPlayerSettings::MIN_PITCH, AudioPlayerSettings::MAX_PITCH));
}
float SoundHandle::Time() const {
    return IsValid() ? instance_->Time() : 0.0f;
}
float SoundHandle::Duration() const {
    return IsValid() ? instance_->Duration() : 0.0f;
}
void SoundHandle::CancelLoop() {
    if (IsValid()) instance_->CancelLoop();
}
void SoundHandle::Stop(float fadeOut) {
    if (IsValid()) instance_->Stop(fadeOut);
}

// One-shots ----------------------------------------------------------------------------------------------------------

void OneShot::Init(plat::Ref<AudioSource> source, std::int64_t id, const plat::AudioClipPtr& clip, float delay) {
    // A pooled source may still carry the settings of an earlier sound, so loop, volume and pitch
    // are all set before playback starts.
    source_ = std::move(source);
    id_ = id;
    source_->SetClip(clip);
    source_->SetLoop(false);
    source_->SetVolume(1.0f);
    source_->SetPitch(1.0f);
    if (delay > 0.0f) {
        source_->PlayDelayed(delay);
    } else {
        source_->Play();
    }
}

float OneShot::Volume() const {
    return source_ ? source_->Volume() : 0.0f;
}
void OneShot::SetVolume(float volume) {
    if (source_) source_->SetVolume(volume);
}
float OneShot::Pitch() const {
    return source_ ? source_->Pitch() : AudioPlayerSettings::DEFAULT_PITCH;
}
void OneShot::SetPitch(float pitch) {
    if (source_) source_->SetPitch(pitch);
}
float OneShot::Time() const {
    return source_ ? source_->Time() : 0.0f;
}

// Playing time, not clip length: a 3 second clip at pitch 1.5 lasts 2 seconds. The absolute value
// covers negative pitch, and a pitch of zero returns 0 instead of dividing by it.
float OneShot::Duration() const {
    if (!source_ || !source_->Clip()) return 0.0f;
    float pitch = std::fabs(source_->Pitch());
    return pitch > 0.0f ? source_->Clip()->Length() / pitch : 0.0f;
}

// UpdateLoop recycles the one-shot on the first frame this is false.
bool OneShot::IsPlaying() const {
    return source_ && source_->IsPlaying();
}
// The fade time is ignored; a one-shot stops at once.
void OneShot::Stop(float) {
    if (source_) source_->Stop();
}

// Recycle and AudioPlayer::Stop reach the source through this index, so 0 must stay valid for
// every kind of instance.
plat::Ref<AudioSource> OneShot::GetAudioSource(int index) const {
    if (index != 0) throw std::invalid_argument("A one-shot has one audio source");
    return source_;
}

// Loops --------------------------------------------------------------------------------------------------------------

void Loop::Init(std::int64_t id, plat::Ref<AudioSource> intro, plat::Ref<AudioSource> main,
                const plat::AudioClipPtr& introClip, const plat::AudioClipPtr& mainClip, float fadeIn, float delay) {
    // The instance may come from the pool, so the state, cap, fade and delay of the previous sound
    // are all overwritten here.
    id_ = id;
    source0_ = std::move(intro);
    source1_ = std::move(main);
    maxVolume_ = 1.0f;
    state_ = fadeIn > 0.0f ? State::FadingIn : State::Playing;
    source0_->SetClip(introClip);
    source0_->SetLoop(false);
    source0_->SetPitch(1.0f);
    source1_->SetClip(mainClip);
    source1_->SetLoop(true);
    source1_->SetPitch(1.0f);

    plat::Mixer* mixer = source1_->MixerOf();
    // Start times are on the mixer's clock, not the frame clock, and a negative delay counts as
    // none.
    double start = (mixer ? mixer->ClockTime() : 0.0) + std::max(delay, 0.0f);
    // With an intro, the main clip is left to ScheduleMain; without one, it takes the start time
    // itself and source0_ holds no clip.
    if (introClip) {
        source0_->PlayScheduled(start);
        coroutineHandle_ = coroutineStarter_->Start(ScheduleMain(introClip->Length() * 0.5f));
    } else {
        source1_->PlayScheduled(start);
    }
    // Update counts this down first, so a fade in does not run while the sound is still waiting to
    // start.
    delayLeft_ = delay;
    elapsedFade_ = 0.0f;
    fadeDuration_ = fadeIn > 0.0f ? fadeIn : 0.0f;
    // A fade in begins from silence, and Update raises the volume from there.
    SetSourcesVolume(fadeIn > 0.0f ? 0.0f : 1.0f);
}

// Halfway through the intro, the main clip is put on the sample clock where the intro ends, so they meet exactly.
plat::Routine Loop::ScheduleMain(float wait) {
    co_await plat::WaitSeconds(wait);
    // The sources may have been destroyed, disabled or stripped of their clip during the wait, in
    // which case there is nothing to schedule.
    if (source1_ && source1_->HasGameObject() && source1_->GameObject().ActiveInHierarchy() && source1_->Enabled() &&
        source1_->Clip()) {
        double remaining = 0.0;
        if (source0_ && source0_->Clip()) {
            const auto& clip = *source0_->Clip();
            // Counting samples avoids the rounding of a float time: a 192000 sample intro at 48000
            // per second, read at sample 96000, leaves exactly 2 seconds.
            remaining = static_cast<double>(clip.SampleCount() - source0_->TimeSamples()) / clip.SampleRate();
        }
        plat::Mixer* mixer = source1_->MixerOf();
        source1_->PlayScheduled((mixer ? mixer->ClockTime() : 0.0) + remaining);
    }
    // The routine is finishing, so the handle is dropped to keep StopNow from stopping one that
    // has ended.
    coroutineHandle_ = nullptr;
}

// Both sources get the same volume, so the change from intro to main is not heard as a jump, and
// Volume can read the main one alone.
void Loop::SetSourcesVolume(float volume) {
    if (source0_) source0_->SetVolume(volume);
    if (source1_) source1_->SetVolume(volume);
}

float Loop::Volume() const {
    return source1_ ? source1_->Volume() : 0.0f;
}
// The cap applies here, but a running fade sets the volume again at the next Update.
void Loop::SetVolume(float volume) {
    SetSourcesVolume(std::min(volume, maxVolume_));
}

// Lowering the cap pulls the current volume down with it, but raising it does not bring the volume
// back: 0.8 capped at 0.5 becomes 0.5 and stays there when the cap returns to 1.
void Loop::SetMaxVolume(float volume) {
    maxVolume_ = volume;
    SetVolume(std::min(Volume(), maxVolume_));
}

float Loop::Pitch() const {
    // SoundHandle passes pitch calls straight through, so reading or setting the pitch of a live
    // loop by its handle ends in this exception.
    throw std::logic_error("A loop has no pitch");
}
void Loop::SetPitch(float) {
    throw std::logic_error("A loop has no pitch");
}

float Loop::Time() const {
    if (source0_ && source0_->Clip() && source0_->IsPlaying() && !source0_->MixerOf()->IsWaiting(source0_->Id()))
        return source0_->Time();
    // Once the intro is over, its length is added to the main clip's position: 4 seconds of intro
    // and 1.5 into the main clip read as 5.5.
    float intro = source0_ && source0_->Clip() ? source0_->Clip()->Length() : 0.0f;
    return intro + (source1_ ? source1_->Time() : 0.0f);
}

// Counts the intro and a single pass of the main clip, however often it repeats.
float Loop::Duration() const {
    float main = source1_ && source1_->Clip() ? source1_->Clip()->Length() : 0.0f;
    float intro = source0_ && source0_->Clip() ? source0_->Clip()->Length() : 0.0f;
    return main + intro;
}

void Loop::Update(float deltaTime) {
    if (state_ == State::Stopped) return;
    if (delayLeft_ > 0.0f) {
        // The frame that uses up the delay goes on to the fade below with its whole deltaTime.
        delayLeft_ -= deltaTime;
        if (delayLeft_ > 0.0f) return;
    }
    if (state_ == State::Playing) return;
    elapsedFade_ = std::min(elapsedFade_ + deltaTime, fadeDuration_);
    // Halfway through a fade in with a cap of 0.8 the volume is 0.4. A duration of zero gives a
    // ratio of 1, which ends the fade in this same call.
    float ratio = fadeDuration_ > 0.0f ? elapsedFade_ / fadeDuration_ : 1.0f;
    if (state_ == State::FadingIn) {
        SetSourcesVolume(ratio * maxVolume_);
    } else {
        // A fade out scales the volume captured by Stop, not the current one, so it falls in a
        // straight line to zero.
        SetSourcesVolume(fadeStartVolume_ * (1.0f - ratio));
    }
    if (ratio >= 1.0f) {
        fadeDuration_ = 0.0f;
        if (state_ == State::FadingIn) {
            state_ = State::Playing;
        } else {
            StopNow();
        }
    }
}

// The main clip plays on to its end instead of being cut off; it just does not start over.
void Loop::CancelLoop() {
    if (source1_) source1_->SetLoop(false);
}

void Loop::Stop(float fadeOut) {
    if (state_ == State::Stopped) return;
    if (source1_) {
        source1_->SetLoop(false);
        if (fadeOut > 0.0f && source0_) {
            fadeStartVolume_ = source1_->Volume();
            elapsedFade_ = 0.0f;
            // The fade time shrinks with the volume so that the rate of fall stays the same: a
            // fadeOut of 2 seconds from volume 0.5 takes 1 second. From volume 0 there is nothing
            // to fade and the loop stops at once.
            fadeDuration_ = fadeStartVolume_ * fadeOut;
            if (fadeDuration_ > 0.0f) {
                // The sources keep playing; Update calls StopNow when the fade ends. Another Stop
                // with no fade time cuts this short.
                state_ = State::FadingOut;
                return;
            }
        }
    }
    StopNow();
}

void Loop::StopNow() {
    state_ = State::Stopped;
    if (source0_) source0_->Stop();
    if (source1_) source1_->Stop();
    // A ScheduleMain still waiting has to be cancelled, or it could start the main source after
    // the loop was stopped or its source reused.
    if (coroutineHandle_) {
        coroutineStarter_->Stop(coroutineHandle_);
        coroutineHandle_ = nullptr;
    }
}

// Index 0 is the intro and 1 the main source. Index 0 exists even without an intro clip.
plat::Ref<AudioSource> Loop::GetAudioSource(int index) const {
    if (index == 0) return source0_;
    if (index == 1) return source1_;
    throw std::invalid_argument("A loop has two audio sources");
}

// Permission and mixer -----------------------------------------------------------------------------------------------

bool SimplePlayPermission::CanPlay(const plat::AudioClip& clip) {
    float now = time_->RealtimeSinceStartup();
    // If no clip has been allowed for a whole cooldown, every entry has expired, so the map is
    // emptied and does not keep growing.
    if (now - lastPlayAny_ >= cooldown_) lastPlayed_.clear();
    auto found = lastPlayed_.find(&clip);
    // A refused attempt does not restart the cooldown: with 0.1 seconds, a clip played at 1.00 is
    // refused at 1.05 and allowed at 1.12. Other clips are unaffected.
    if (found != lastPlayed_.end() && now - found->second < cooldown_) return false;
    lastPlayed_[&clip] = now;
    lastPlayAny_ = now;
    return true;
}

EngineAudioMixer::EngineAudioMixer(plat::Mixer& mixer, const MixerAsset& asset,
                                   const std::vector<AudioChannelDef>& channels)
    : mixer_(&mixer) {
    mixer.SetGroupVolume(plat::Mixer::kMaster, asset.masterVolume);
    for (const auto& group : asset.groups) {
        // A parent must be listed before its children, or exist in the mixer already; a group
        // whose parent is not found goes under the master.
        plat::GroupId parent = mixer.FindGroup(group.parent);
        plat::GroupId id = mixer.FindGroup(group.name);
        // A group that already exists is reused where it stands and just takes the asset's volume.
        if (id < 0) id = mixer.AddGroup(group.name, parent < 0 ? plat::Mixer::kMaster : parent, group.volume);
        mixer.SetGroupVolume(id, group.volume);
    }
    for (const auto& snapshot : asset.snapshots) {
        std::vector<std::pair<std::string, float>> values(snapshot.values.begin(), snapshot.values.end());
        mixer.AddSnapshot(snapshot.name, std::move(values));
    }
    for (const auto& channel : channels) {
        plat::GroupId id = mixer.FindGroup(channel.id);
        // A channel without a group fails here, while the mixer is being set up, instead of at the
        // first sound played on it.
        if (id < 0) {
            std::runtime_error error(fmt::format("AudioMixerGroup for channel {} not found.", channel.id));
            Log::Exception(error);
            throw error;
        }
        cache_[channel.id] = id;
    }
}

// Knows the configured channels alone; a mixer group that is no channel throws too.
plat::GroupId EngineAudioMixer::GetMixerGroup(std::string_view channel) const {
    auto found = cache_.find(channel);
    if (found == cache_.end())
        throw std::out_of_range(fmt::format("AudioMixerGroup for channel {} not found.", channel));
    return found->second;
}

// The player ---------------------------------------------------------------------------------------------------------

plat::Ref<IAudioPlayer> AudioPlayer::Instance;

AudioPlayer::AudioPlayer(plat::Ref<IAudioMixer> audioMixer, plat::Ref<context::ICoroutineStarter> coroutineStarter,
                         AudioPlayerSettings settings, plat::Ref<IPlayPermission> playPermission, AudioStorage storage,
                         plat::Ref<engine::ITime> time)
    : audioMixer_(std::move(audioMixer)),
      coroutineStarter_(std::move(coroutineStarter)),
      settings_(std::move(settings)),
      playPermission_(std::move(playPermission)),
      storage_(std::move(storage)),
      time_(std::move(time)) {
    // The most recently built player becomes the shared instance.
    Instance = plat::Ref<IAudioPlayer>(this);
    for (const auto& channel : settings_.channels)
        channelInfo_.push_back({channel.id, channel.timeScaled, channel.id + "Volume", channel.id + "Pitch", 0.0f});
    LoadPersistedData();
    coroutineStarter_->Start(ApplyStartingVolumes());

    container_ = plat::GameObject::Create("AudioContainer");
    if (auto root = plat::Engine::Current().Scenes().Find("RootContext"))
        container_->Transform().SetParent(&root->Transform(), false);
    plat::Mixer& mixer = audioMixer_->Mixer();
    plat::Transform* parent = &container_->Transform();
    // The creator keeps a plain pointer to the container's transform and a reference to the mixer,
    // so both must outlive its use by the pool. Sources start inactive and are switched on when a
    // sound takes them.
    sourcePool_.SetCreator([parent, &mixer] {
        auto object = plat::GameObject::Create("AudioSource");
        object->SetActive(false);
        object->Transform().SetParent(parent, false);
        auto source = object->AddComponent<AudioSource>();
        source->Bind(mixer);
        return source;
    });
    sourcePool_.SetDestroyer([](plat::Ref<AudioSource>& source) {
        // The source may already have been destroyed along with its scene, so it is checked before
        // its object is touched.
        if (source.IsReadable()) source->GameObject().Destroy();
    });
    sourcePool_.SetDisabler([](plat::Ref<AudioSource>& source) {
        if (!source) return;
        // Dropping the clip keeps an idle source from holding on to it.
        source->SetClip(nullptr);
        source->GameObject().SetActive(false);
    });
    sourcePool_.CreateInstances(settings_.initialAudioSourceCount);
    // Started after the pool is set up, since the loop returns the sources of ended sounds to it.
    coroutineStarter_->Start(UpdateLoop());
}

AudioPlayer::~AudioPlayer() {
    // A newer player may have replaced this one, and its registration must be left alone.
    if (Instance.Peek() == this) Instance.Reset();
}

void AudioPlayer::LoadPersistedData() {
    persistedData_.mute.clear();
    std::filesystem::path legacy = storage_.dataFolder / LegacyFile;
    std::error_code exists;
    // A legacy file takes precedence over the preferences and is deleted once read. The list
    // reaches the preferences when ApplyStartingVolumes stores it, which completes the move.
    if (!storage_.dataFolder.empty() && std::filesystem::exists(legacy, exists)) {
        try {
            std::ifstream in(legacy);
            std::stringstream text;
            text << in.rdbuf();
            if (!text.str().empty()) plat::FromJson(text.str(), persistedData_);
        } catch (const std::exception& error) {
            Log::Exception(error);
            // A file that fails to parse may have filled part of the list, so nothing of it is
            // kept. The file is still deleted below, so the same error does not return at the next
            // start.
            persistedData_.mute.clear();
        }
        std::error_code removed;
        if (!std::filesystem::remove(legacy, removed) || removed)
            Log::Error(fmt::format("[AudioPlayer] Unable to delete {}: {}", legacy.string(), removed.message()));
        return;
    }
    std::string stored = storage_.preferences ? storage_.preferences->GetString(PersistedDataKey) : std::string();
    if (stored.empty()) return;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = stored.find(',', start);
        // For "a,b" the first pass takes "a" and moves start to 2; the second finds no comma and
        // takes the rest, "b". Channel ids therefore must not contain a comma.
        persistedData_.mute.push_back(stored.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}

// One frame after construction the mixer reads its authored volumes; they become the channels' normal volumes.
plat::Routine AudioPlayer::ApplyStartingVolumes() {
    co_await plat::NextFrame();
    for (auto& channel : channelInfo_) {
        // This has to be read before Apply, because muting overwrites the same mixer parameter and
        // the normal volume would be lost.
        channel.normalVolume = audioMixer_->GetFloat(channel.volume).value_or(AudioPlayerSettings::DEFAULT_VOLUME);
        bool muted =
            std::find(persistedData_.mute.begin(), persistedData_.mute.end(), channel.id) != persistedData_.mute.end();
        Apply(channel, muted);
    }
    StorePersistedData();
}

plat::Routine AudioPlayer::UpdateLoop() {
    while (true) {
        // Unscaled time keeps fades and delays running while the game is slowed or paused.
        float delta = time_->UnscaledDeltaTime();
        // Going backwards lets an entry be erased without skipping the ones not yet visited.
        for (int i = static_cast<int>(activeInstances_.size()) - 1; i >= 0; --i) {
            // The list can shrink by more than one entry while an instance is handled, so the
            // index is checked again.
            if (i >= static_cast<int>(activeInstances_.size())) continue;
            auto instance = activeInstances_[static_cast<std::size_t>(i)];
            instance->Update(delta);
            if (instance->IsPlaying()) continue;
            // The sound has already ended, but a Loop also needs to reach its stopped state and
            // cancel its pending routine before it returns to the pool.
            instance->Stop(0.0f);
            Recycle(instance);
            activeInstances_.erase(activeInstances_.begin() + i);
        }
        for (const auto& channel : channelInfo_)
            if (channel.timeScaled) audioMixer_->SetFloat(channel.pitch, time_->TimeScale());
        co_await plat::NextFrame();
    }
}

// Throws for an unknown id, so the public methods that look a channel up here fail before they
// change anything.
AudioPlayer::AudioChannelInfo& AudioPlayer::Channel(std::string_view channel) {
    for (auto& info : channelInfo_)
        if (info.id == channel) return info;
    throw std::out_of_range(fmt::format("The channel {} is not configured", channel));
}

const AudioPlayer::AudioChannelInfo& AudioPlayer::Channel(std::string_view channel) const {
    return const_cast<AudioPlayer*>(this)->Channel(channel);
}

plat::GroupId AudioPlayer::ChannelGroup(std::string_view channel) const {
    return audioMixer_->GetMixerGroup(channel);
}

// Keeps the mixer and the mute list in step, without listing an id twice. Unmuting returns to the
// normal volume, not to the one set before the mute. Storing the list and telling listeners is
// left to the caller.
void AudioPlayer::Apply(AudioChannelInfo& channel, bool mute) {
    auto& list = persistedData_.mute;
    auto found = std::find(list.begin(), list.end(), channel.id);
    if (mute) {
        audioMixer_->SetFloat(channel.volume, AudioPlayerSettings::MUTE_VOLUME);
        if (found == list.end()) list.push_back(channel.id);
    } else {
        audioMixer_->SetFloat(channel.volume, channel.normalVolume);
        if (found != list.end()) list.erase(found);
    }
}

// Without preferences the mute state lasts as long as this player.
void AudioPlayer::StorePersistedData() {
    if (!storage_.preferences) return;
    std::string joined;
    for (const auto& id : persistedData_.mute) joined += (joined.empty() ? "" : ",") + id;
    storage_.preferences->SetString(PersistedDataKey, joined);
    storage_.preferences->Save();
}

void AudioPlayer::ResetPersistedAudioData() {
    std::filesystem::path legacy = storage_.dataFolder / LegacyFile;
    std::error_code error;
    if (!storage_.dataFolder.empty() && std::filesystem::exists(legacy, error) &&
        !std::filesystem::remove(legacy, error))
        Log::Error(fmt::format("[AudioPlayer] Unable to delete {}: {}", legacy.string(), error.message()));
    if (storage_.preferences) {
        storage_.preferences->DeleteKey(PersistedDataKey);
        storage_.preferences->Save();
    }
    // SetMute removes the id from the mute list, so the loop has to walk a copy.
    auto muted = persistedData_.mute;
    for (const auto& id : muted) SetMute(id, false);
}

// Starts no loading: a clip counts as loaded when it has samples. A null clip is logged with an
// empty name and reported as failed.
ClipLoadState AudioPlayer::PreloadClip(const plat::AudioClipPtr& clip) {
    if (clip && clip->SampleCount() > 0) return ClipLoadState::Loaded;
    Log::Error(fmt::format("[AudioPlayer] Unable to load clip '{}'.", clip ? clip->Name() : std::string()));
    return ClipLoadState::Failed;
}

// Reads the mute list, so MuteAllTemporarily does not show here, and an unknown channel counts as
// not muted.
bool AudioPlayer::IsMute(std::string_view channel) const {
    return std::find(persistedData_.mute.begin(), persistedData_.mute.end(), channel) != persistedData_.mute.end();
}

void AudioPlayer::SetMute(std::string_view channel, bool mute) {
    AudioChannelInfo& info = Channel(channel);
    Apply(info, mute);
    // Listeners are told even if the state did not change, and before the list is stored.
    muteStateChanged_.Dispatch(info.id, mute);
    StorePersistedData();
}

TemporaryMute AudioPlayer::MuteAllTemporarily() {
    // Silences the master parameter and leaves the channels' own volumes and the stored mute list
    // as they are. The returned object carries the step that restores the master.
    audioMixer_->SetFloat(AudioPlayerSettings::MASTER_VOLUME_PARAM, AudioPlayerSettings::MUTE_VOLUME);
    for (const auto& channel : channelInfo_) muteStateChanged_.Dispatch(channel.id, true);
    plat::Ref<AudioPlayer> self(this);
    return TemporaryMute([self] {
        if (!self) return;
        self->audioMixer_->SetFloat(AudioPlayerSettings::MASTER_VOLUME_PARAM, AudioPlayerSettings::DEFAULT_VOLUME);
        for (const auto& channel : self->channelInfo_) self->muteStateChanged_.Dispatch(channel.id, false);
    });
}

float AudioPlayer::GetCurrentVolume(std::string_view channel) const {
    return audioMixer_->GetFloat(Channel(channel).volume).value_or(AudioPlayerSettings::DEFAULT_VOLUME);
}

float AudioPlayer::GetCurrentVolumeRelativeToNormal(std::string_view channel) const {
    // With a normal volume of -5 and a current one of -15 the result is -10.
    return GetCurrentVolume(channel) - Channel(channel).normalVolume;
}

float AudioPlayer::GetNormalVolume(std::string_view channel) const {
    return Channel(channel).normalVolume;
}

void AudioPlayer::SetVolume(std::string_view channel, float volume) {
    AudioChannelInfo& info = Channel(channel);
    // A muted channel ignores the request, and the value is not remembered for when it is unmuted.
    if (IsMute(channel)) return;
    // The normal volume is the ceiling: with a normal volume of -5, a request for 0 gives -5.
    audioMixer_->SetFloat(info.volume, std::clamp(volume, AudioPlayerSettings::MUTE_VOLUME, info.normalVolume));
}

void AudioPlayer::SetVolumeRelativeToNormal(std::string_view channel, float volume) {
    AudioChannelInfo& info = Channel(channel);
    if (IsMute(channel)) return;
    // Unlike SetVolume this has no ceiling: an offset of 3 on a normal volume of -5 gives -2.
    audioMixer_->SetFloat(info.volume, std::max(info.normalVolume + volume, AudioPlayerSettings::MUTE_VOLUME));
}

void AudioPlayer::TransitionToSnapshot(std::string_view snapshot, float time) {
    audioMixer_->TransitionToSnapshot(snapshot, time);
}

// An empty result means the pool could not supply a source, which callers must check.
plat::Ref<AudioSource> AudioPlayer::TakeSource() {
    plat::Ref<AudioSource> source;
    if (!sourcePool_.TryAcquire(source)) return {};
    return source;
}

// Ids come from a counter that goes up with each sound, so a recycled instance does not make an
// old handle valid again.
bool AudioPlayer::IdIsValid(std::int64_t id) const {
    return std::any_of(activeInstances_.begin(), activeInstances_.end(),
                       [id](const auto& instance) { return instance->Id() == id; });
}

// The instance is listed before the handle is made, because the handle is valid just as long as
// its id is in the list.
SoundHandle AudioPlayer::HandleOf(const plat::Ref<IAudioInstance>& instance) {
    activeInstances_.push_back(instance);
    plat::Ref<AudioPlayer> self(this);
    return SoundHandle(instance->Id(), instance, [self](std::int64_t id) { return self && self->IdIsValid(id); });
}

SoundHandle AudioPlayer::Play(const plat::AudioClipPtr& clip, std::string_view channel, float delay) {
    return Play(clip, ChannelGroup(channel), delay);
}

SoundHandle AudioPlayer::Play(const plat::AudioClipPtr& clip, plat::GroupId mixerGroup, float delay) {
    // CanPlay takes a reference and records the play when it agrees, so the null check must come
    // first.
    if (!clip || !playPermission_->CanPlay(*clip)) return SoundHandle::Invalid();
    auto source = TakeSource();
    if (!source) return SoundHandle::Invalid();
    // The source comes from the pool inactive, so it is switched on and given its group before
    // Init starts playback.
    source->GameObject().SetActive(true);
    source->SetGroup(mixerGroup);
    plat::Ref<OneShot> shot;
    if (!oneShotPool_.TryGet(shot)) shot = plat::NewIn<OneShot>(plat::Scope::Root());
    shot->Init(source, ++previousId_, clip, delay);
    return HandleOf(shot);
}

SoundHandle AudioPlayer::PlayOnLoop(const plat::AudioClipPtr& clip, std::string_view channel, float fadeIn,
                                    float delay) {
    return PlayLoopOn(nullptr, clip, ChannelGroup(channel), fadeIn, delay);
}

SoundHandle AudioPlayer::PlayOnLoop(const plat::AudioClipPtr& clip, plat::GroupId mixerGroup, float fadeIn,
                                    float delay) {
    return PlayLoopOn(nullptr, clip, mixerGroup, fadeIn, delay);
}

SoundHandle AudioPlayer::PlayOnLoop(const plat::AudioClipPtr& intro, const plat::AudioClipPtr& main,
                                    std::string_view channel, float fadeIn, float delay) {
    return PlayLoopOn(intro, main, ChannelGroup(channel), fadeIn, delay);
}

SoundHandle AudioPlayer::PlayLoopOn(const plat::AudioClipPtr& intro, const plat::AudioClipPtr& main,
                                    plat::GroupId group, float fadeIn, float delay) {
    if (!main) return SoundHandle::Invalid();
    int idle = sourcePool_.FreeInstances();
    // A loop needs two sources: with none idle two are created, with one idle one more.
    if (idle <= 1) sourcePool_.CreateInstances(2 - idle);
    auto introSource = TakeSource();
    auto mainSource = TakeSource();
    if (!introSource || !mainSource) {
        // Half a pair is of no use, so a source already taken goes back to the pool.
        if (introSource) sourcePool_.Return(introSource);
        if (mainSource) sourcePool_.Return(mainSource);
        return SoundHandle::Invalid();
    }
    // The intro source stays inactive without an intro clip, but the loop still holds it and gives
    // it the group, as Stop finds a loop's channel by its first source.
    if (intro) introSource->GameObject().SetActive(true);
    mainSource->GameObject().SetActive(true);
    introSource->SetGroup(group);
    mainSource->SetGroup(group);
    plat::Ref<Loop> loop;
    if (!loopPool_.TryGet(loop)) loop = plat::NewIn<Loop>(plat::Scope::Root(), coroutineStarter_);
    loop->Init(++previousId_, introSource, mainSource, intro, main, fadeIn, delay);
    return HandleOf(loop);
}

// Returns the sources and the instance to their pools but leaves the active list alone; callers
// stop the instance first and remove its entry themselves.
void AudioPlayer::Recycle(const plat::Ref<IAudioInstance>& instance) {
    for (int i = 0; i < instance->AudioSourceCount(); ++i) {
        auto source = instance->GetAudioSource(i);
        if (!source) continue;
        source->Stop();
        source->SetClip(nullptr);
        source->SetGroup(plat::Mixer::kMaster);
        sourcePool_.Return(source);
    }
    // Each kind has its own pool, so the instance is sorted by its real type.
    if (auto loop = plat::Cast<Loop>(instance)) {
        loopPool_.Add(loop);
    } else if (auto shot = plat::Cast<OneShot>(instance)) {
        oneShotPool_.Add(shot);
    }
}

// Matches by mixer group, so it also ends sounds started with a group id instead of a channel
// name. They stop at once, without a fade.
void AudioPlayer::Stop(std::string_view channel) {
    plat::GroupId group = ChannelGroup(channel);
    for (int i = static_cast<int>(activeInstances_.size()) - 1; i >= 0; --i) {
        auto instance = activeInstances_[static_cast<std::size_t>(i)];
        auto first = instance->GetAudioSource(0);
        if (!first || first->Group() != group) continue;
        instance->Stop(0.0f);
        Recycle(instance);
        activeInstances_.erase(activeInstances_.begin() + i);
    }
}

void AudioPlayer::StopAll() {
    // The list is emptied before anything is stopped, so the handles are already invalid and the
    // loop does not walk a list that changes under it. The clear gives the moved-from vector a
    // definite empty state.
    auto all = std::move(activeInstances_);
    activeInstances_.clear();
    for (auto& instance : all) {
        instance->Stop(0.0f);
        Recycle(instance);
    }
}

}  // namespace kestrel::audio

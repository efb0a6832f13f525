// The audio mixer: sources play clips into a tree of groups ("Master" at the root) and out through a soft limiter.
//
// Time is counted in output samples (the sample clock). With a sound device the device's callback drives the mix;
// without one (no device, the dummy driver, or `mute`) Advance() moves the clock on by the host's frame time without
// mixing or decoding anything, so sounds still start, end and report their positions. Tests mix deterministically
// with Render().
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace plat {

struct MixerSettings {
    int sampleRate = 48000;
    int bufferFrames = 1024;
    // Never opens a device: mixing follows Advance() and the output is discarded.
    bool mute = false;
};

// A source handle; 0 is no source. A handle of a destroyed source is ignored by every call.
using SourceId = std::uint64_t;
// A group index; -1 is no group.
using GroupId = int;

constexpr float kMinPitch = -3.0f;
constexpr float kMaxPitch = 3.0f;
// At or below this level a volume in decibels is silence.
constexpr float kSilentDecibels = -80.0f;

float DecibelsToGain(float decibels);
float GainToDecibels(float gain);

class Mixer {
  public:
    static constexpr GroupId kMaster = 0;

    // Makes the groups "Master", "Music" and "Sfx" and opens the sound device unless muted or absent.
    explicit Mixer(MixerSettings settings = {});
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    bool HasDevice() const;
    int SampleRate() const;

    // Groups. Each exposes the parameters NAME + "Volume" (decibels) and NAME + "Pitch".
    GroupId AddGroup(std::string name, GroupId parent = kMaster, float volumeDecibels = 0.0f);
    GroupId FindGroup(std::string_view name) const;
    std::string GroupName(GroupId group) const;
    void SetGroupVolume(GroupId group, float decibels);
    float GroupVolume(GroupId group) const;
    void SetGroupPitch(GroupId group, float pitch);
    float GroupPitch(GroupId group) const;

    // Exposed parameters by name; false or empty for an unknown name. Clearing returns it to its authored value.
    bool SetFloat(std::string_view parameter, float value);
    std::optional<float> GetFloat(std::string_view parameter) const;
    bool ClearFloat(std::string_view parameter);

    // Snapshots: named sets of parameter values that the mix can move to over time, on the sample clock.
    void AddSnapshot(std::string name, std::vector<std::pair<std::string, float>> values);
    bool HasSnapshot(std::string_view name) const;
    // Moves every parameter of the snapshot linearly from its current value; false for an unknown snapshot.
    // Setting a parameter directly takes it out of a transition that is running.
    bool TransitionToSnapshot(std::string_view name, float seconds);

    // Sources. A new source is stopped, on "Master", at volume 1, pitch 1, not looping.
    SourceId CreateSource();
    void DestroySource(SourceId source);
    bool Exists(SourceId source) const;
    int SourceCount() const;
    void SetClip(SourceId source, AudioClipPtr clip);
    AudioClipPtr Clip(SourceId source) const;
    void SetGroup(SourceId source, GroupId group);
    GroupId Group(SourceId source) const;
    // Linear volume 0..1; setting it ends a running fade.
    void SetVolume(SourceId source, float volume);
    float Volume(SourceId source) const;
    void SetPitch(SourceId source, float pitch);
    float Pitch(SourceId source) const;
    // May be switched while playing: a source that stops looping ends after its current pass.
    void SetLoop(SourceId source, bool loop);
    bool Loop(SourceId source) const;

    // Starts from the current position (0 after a stop) at once.
    void Play(SourceId source);
    void PlayDelayed(SourceId source, float seconds);
    // Starts exactly at the given value of the sample clock; a time already past starts at once.
    void PlayScheduled(SourceId source, std::int64_t clockSample);
    void Stop(SourceId source);
    // True while playing and while waiting for a scheduled start.
    bool IsPlaying(SourceId source) const;
    bool IsWaiting(SourceId source) const;
    // Playback position in frames of the clip, and in seconds.
    std::int64_t SamplePosition(SourceId source) const;
    void SetSamplePosition(SourceId source, std::int64_t frame);
    float Time(SourceId source) const;
    // Moves the volume linearly to `volume` over `seconds` of the sample clock; optionally stops at the end.
    void FadeTo(SourceId source, float volume, float seconds, bool stopAtEnd = false);

    // The sample clock: output frames mixed or passed unheard so far.
    std::int64_t ClockSample() const;
    double ClockTime() const;

    // Without a device, moves the clock and every source on by `seconds` of the host's frame time, unheard (nothing is
    // read or decoded); with one, does nothing.
    void Advance(float seconds);
    // Mixes interleaved stereo frames into `out` (overwritten) and advances the clock. Without a device only.
    void Render(std::span<float> interleavedStereo);

    // Gain reduction of the master limiter on the last frame, 1 when it is idle.
    float LimiterGain() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace plat

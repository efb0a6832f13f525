// An audio source on a scene object: one source of the mixer, played, scheduled and routed to a group.
#pragma once

#include <cstdint>

#include "platform/audio/mixer.h"
#include "platform/scene/component.h"

namespace kestrel::audio {

class AudioSource : public plat::Component {
  public:
    // Makes its mixer source on the given mixer (the host's when none).
    void Bind(plat::Mixer& mixer);
    plat::Mixer* MixerOf() const { return mixer_; }
    plat::SourceId Id() const { return id_; }

    void SetClip(plat::AudioClipPtr clip);
    plat::AudioClipPtr Clip() const;
    void SetGroup(plat::GroupId group);
    plat::GroupId Group() const;
    void SetVolume(float volume);
    float Volume() const;
    void SetPitch(float pitch);
    float Pitch() const;
    void SetLoop(bool loop);
    bool Loop() const;
    void Play();
    void PlayDelayed(float seconds);
    // Starts on the mixer's sample clock, given in seconds.
    void PlayScheduled(double clockSeconds);
    void Stop();
    bool IsPlaying() const;
    float Time() const;
    std::int64_t TimeSamples() const;

  protected:
    void OnDestroy() override;

  private:
    plat::Mixer* mixer_ = nullptr;  // the host's or the test's mixer, which outlives every scene
    plat::SourceId id_ = 0;
};

}  // namespace kestrel::audio

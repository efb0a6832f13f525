/*
 * Wraps one source of the platform mixer as a component. Bind has to come first: it creates the
 * source and stores its id, which the other calls pass on to the mixer. While no mixer is bound,
 * and again after OnDestroy, setters do nothing and getters give fixed answers such as volume 0
 * and pitch 1.
 */
#include "framework/engine/audio_source.h"

#include <cmath>

#include "platform/core/reflect.h"
#include "platform/host/host.h"

namespace kestrel::audio {

// Binding again destroys the earlier source first, so it is not left behind in its mixer. Its clip
// and settings are not copied to the new one.
void AudioSource::Bind(plat::Mixer& mixer) {
    if (mixer_ && id_) mixer_->DestroySource(id_);
    mixer_ = &mixer;
    id_ = mixer.CreateSource();
}

void AudioSource::SetClip(plat::AudioClipPtr clip) {
    if (mixer_) mixer_->SetClip(id_, std::move(clip));
}
plat::AudioClipPtr AudioSource::Clip() const {
    return mixer_ ? mixer_->Clip(id_) : nullptr;
}
void AudioSource::SetGroup(plat::GroupId group) {
    if (mixer_) mixer_->SetGroup(id_, group);
}
plat::GroupId AudioSource::Group() const {
    return mixer_ ? mixer_->Group(id_) : -1;
}
void AudioSource::SetVolume(float volume) {
    if (mixer_) mixer_->SetVolume(id_, volume);
}
float AudioSource::Volume() const {
    return mixer_ ? mixer_->Volume(id_) : 0.0f;
}
void AudioSource::SetPitch(float pitch) {
    if (mixer_) mixer_->SetPitch(id_, pitch);
}
float AudioSource::Pitch() const {
    return mixer_ ? mixer_->Pitch(id_) : 1.0f;
}
void AudioSource::SetLoop(bool loop) {
    if (mixer_) mixer_->SetLoop(id_, loop);
}
bool AudioSource::Loop() const {
    return mixer_ && mixer_->Loop(id_);
}
void AudioSource::Play() {
    if (mixer_) mixer_->Play(id_);
}
void AudioSource::PlayDelayed(float seconds) {
    if (mixer_) mixer_->PlayDelayed(id_, seconds);
}

// Rounds to the nearest output frame, so that two clips scheduled back to back meet exactly.
void AudioSource::PlayScheduled(double clockSeconds) {
    if (!mixer_) return;
    // At 48000 frames per second, 1.00002 s is 48000.96 frames and becomes 48001; a plain cast
    // would cut it to 48000.
    mixer_->PlayScheduled(id_, static_cast<std::int64_t>(std::llround(clockSeconds * mixer_->SampleRate())));
}

void AudioSource::Stop() {
    if (mixer_) mixer_->Stop(id_);
}
bool AudioSource::IsPlaying() const {
    return mixer_ && mixer_->IsPlaying(id_);
}
float AudioSource::Time() const {
    return mixer_ ? mixer_->Time(id_) : 0.0f;
}
std::int64_t AudioSource::TimeSamples() const {
    return mixer_ ? mixer_->SamplePosition(id_) : 0;
}

// Clearing both fields sends later calls down the unbound path and makes a second OnDestroy do
// nothing.
void AudioSource::OnDestroy() {
    if (mixer_ && id_) mixer_->DestroySource(id_);
    mixer_ = nullptr;
    id_ = 0;
}

PLAT_REGISTER(AudioSource, plat::Component);

}  // namespace kestrel::audio

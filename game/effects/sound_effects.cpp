/*
 * Plays one sound per play and keeps the play's promise pending for the clip's length. The
 * settings choose the clip, the player starts it and counts frames in a coroutine, and a stop
 * silences the handle and ends that routine. Whether a play counts as transient is a separate
 * answer, read from nonTransient.
 */
#include "game/effects/sound_effects.h"

#include <algorithm>

#include "framework/util/random.h"
#include "platform/core/codec.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(SoundEffectInline, EffectInline, clip, clips, volume, ignoreTimescale, nonTransient);
PLAT_REGISTER(SoundEffect, Effect, soundEffect);
PLAT_REGISTER(SoundEffectInline::Player, plat::Object);

namespace {
float LengthOf(const std::shared_ptr<kestrel::audio::SoundClip>& clip) {
    plat::AudioClipPtr decoded = clip ? clip->Clip() : nullptr;
    return decoded ? decoded->Length() : 0.0f;
}
}  // namespace

float SoundEffectInline::GetDuration(float) {
    if (!nonTransient) return 0.0f;
    if (clip) return LengthOf(clip);
    float longest = 0.0f;
    for (const auto& each : clips) longest = std::max(longest, LengthOf(each));
    return longest;
}

std::shared_ptr<kestrel::audio::SoundClip> SoundEffectInline::Clip() const {
    if (clip) return clip;
    if (clips.empty()) return nullptr;
    // A single clip takes precedence over the list. The index relies on Range leaving out its
    // upper bound, so that size() itself is never drawn.
    return clips[static_cast<std::size_t>(kestrel::util::GlobalRandom().Range(0, static_cast<int>(clips.size())))];
}

bool SoundEffectInline::Player::Transient() const {
    plat::Ref<IEffect> settings = Executable();
    auto* sound = dynamic_cast<SoundEffectInline*>(settings.Peek());
    // Missing settings, or settings of another kind, count as transient.
    return !sound || !sound->nonTransient;
}

plat::Ref<plat::Promise<>> SoundEffectInline::Player::DoPlay() {
    plat::Ref<plat::Promise<>> promise = Acquire();
    std::shared_ptr<kestrel::audio::SoundClip> chosen = Effect()->Clip();
    plat::AudioClipPtr decoded = chosen ? chosen->Clip() : nullptr;
    // With no decoded clip there is no length to wait for, so the play ends at once.
    if (!decoded) {
        promise->Resolve();
        return promise;
    }
    routine = coroutineStarter->Start(WaitRoutine(decoded, promise));
    // Without a starter there is nothing to wait on: the play ends at once.
    if (!routine && promise->IsPending()) promise->Resolve();
    return promise;
}

plat::Routine SoundEffectInline::Player::WaitRoutine(plat::AudioClipPtr clip, plat::Ref<plat::Promise<>> promise) {
    // The routine's frame holds the player, whose members are used again after the last wait.
    plat::Ref<Player> self(this);
    plat::Ref<SoundEffectInline> settings = Effect();
    plat::Ref<kestrel::engine::ITime> clock = time.Get();
    handle = audioPlayer->Play(clip, "Sfx", 0.0f);
    handle.SetVolume(settings->volume);
    const float length = clip->Length();
    float elapsed = 0.0f;
    // The wait does not ask the sound: a refused or silent play still lasts the clip's length.
    while (elapsed < length) {
        co_await plat::NextFrame();
        float step = settings->ignoreTimescale ? clock->UnscaledDeltaTime() : clock->DeltaTime();
        // Capped at the length, so a long frame ends the loop exactly there. A clip of length 0
        // skips the loop and resolves without waiting a frame.
        elapsed = std::min(elapsed + step, length);
    }
    routine.Reset();
    promise->Resolve();
}

void SoundEffectInline::Player::DoStop() {
    handle.Stop(0.0f);
    StopRoutine();
}

}  // namespace Harrowdel

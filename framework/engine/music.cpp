/*
 * Plays queued music through one coroutine that handles a transition at a time. Play and
 * WaitAndPlay add to the queue and start the coroutine if it is not running; a running one picks
 * up new entries itself. The new sound is held as scheduled until its delay has passed, then
 * becomes the current one while the old one fades out.
 */
#include "framework/engine/music.h"

#include <deque>
#include <stdexcept>

#include "framework/engine/engine_services.h"
#include "platform/core/codec.h"
#include "platform/core/reflect.h"

namespace kestrel::audio {

PLAT_REGISTER(MetaSounds, plat::View, goToLevel, volume);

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
    // One clip is enough: RunTransitions loops when there is a main clip and otherwise plays the
    // intro once.
    if (!music->Intro() && !music->Main()) throw std::invalid_argument("music.Intro, music.Main");
    transitions_.push_back({std::move(music), waitForPrevious, crossfade});
    if (!coroutine_ || !coroutine_->IsRunning()) coroutine_ = coroutineStarter_->Start(RunTransitions());
}

// One transition at a time, in queue order: the old track fades out while the new one fades in.
plat::Routine BackgroundMusic::RunTransitions() {
    while (!transitions_.empty()) {
        Transition t = transitions_.front();
        transitions_.pop_front();
        // The sound may have ended by itself, and then there is nothing to fade out.
        if (currentHandle_ && !currentHandle_->IsValid()) {
            currentMusic_.reset();
            currentHandle_.reset();
        }
        if (scheduledHandle_) scheduledHandle_->Stop(0.0f);

        float fadeOut = 0.0f;
        float delay = 0.0f;
        if (currentHandle_ && currentHandle_->IsValid()) {
            // Keeps the old track from starting over while the new one waits.
            currentHandle_->CancelLoop();
            float time = currentHandle_->Time();
            float duration = currentHandle_->Duration();
            if (t.waitForPrevious && duration > 0.0f && (time_->TimeSinceLevelLoad() - startTime_) / duration < 1.0f)
                delay = duration - time - t.crossfade;
            // A crossfade above 0 overrides both tracks' own fades; at 0 the old track's FadeOut
            // and the new one's FadeIn apply.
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
        // Checked again, since the old sound may have ended during the delay.
        if (currentHandle_ && currentHandle_->IsValid()) currentHandle_->Stop(fadeOut);
        currentMusic_ = t.target;
        currentHandle_ = scheduledHandle_;
        scheduledHandle_.reset();
        // The next transition waits until this fade-in is over.
        co_await plat::WaitSeconds(fadeIn);
    }
    coroutine_ = nullptr;
}

void BackgroundMusic::Stop(float fadeOut) {
    if (currentHandle_) {
        currentHandle_->Stop(fadeOut);
        currentMusic_.reset();
        currentHandle_.reset();
        // Otherwise the coroutine would wake from its wait and carry on with the transition.
        if (coroutine_) coroutineStarter_->Stop(coroutine_);
        coroutine_ = nullptr;
    }
    if (scheduledHandle_) {
        // Cut without a fade, as this sound may still be waiting for its delay.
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

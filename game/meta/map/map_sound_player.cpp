/*
 * Plays the map's clips through an injected audio player as "Sfx", after asking CanPlaySounds
 * whether the map is in front. The other injected collaborators are optional: a missing view,
 * dialog stack or dimming does not silence anything, while a missing audio player silences
 * everything. A refused request is dropped, not kept for later.
 */
#include "game/meta/map/map_sound_player.h"

#include "game/dialogs/background_dimming.h"
#include "game/dialogs/dialog_stack.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_RECORD(MapSounds, backgroundScribble, pathLine, pageTurn);
PLAT_REGISTER(MapSoundPlayer, plat::Object);

bool MapSoundPlayer::CanPlaySounds() const {
    if (!audioPlayer) return false;
    if (mapView && !mapView->IsVisible()) return false;
    if (dialogStack && dialogStack->IsAnyDialogOpen()) return false;
    return !(backgroundDimming && backgroundDimming->IsVisible());
}

void MapSoundPlayer::PlaySoft(const std::shared_ptr<kestrel::audio::SoundClip>& clip, float delay) {
    if (!clip || !CanPlaySounds()) return;
    kestrel::audio::SoundHandle handle = audioPlayer->Play(clip->Clip(), "Sfx", delay);
    // The clip is started first and its handle then turned down to half volume; the page turn and
    // the error skip this step.
    handle.SetVolume(0.5f);
}

void MapSoundPlayer::PlayBackgroundScribble(float delay) {
    if (sounds) PlaySoft(sounds->backgroundScribble, delay);
}

void MapSoundPlayer::PlayPathLine(float delay) {
    if (sounds) PlaySoft(sounds->pathLine, delay);
}

void MapSoundPlayer::PlayPageTurn(float delay) {
    if (sounds && sounds->pageTurn && CanPlaySounds()) audioPlayer->Play(sounds->pageTurn->Clip(), "Sfx", delay);
}

kestrel::audio::SoundHandle MapSoundPlayer::PlayClip(const plat::AudioClipPtr& clip, float delay) {
    // Callers get an invalid handle, not an exception, when nothing was started.
    if (!clip || !CanPlaySounds()) return kestrel::audio::SoundHandle::Invalid();
    return audioPlayer->Play(clip, "Sfx", delay);
}

kestrel::audio::SoundHandle MapSoundPlayer::PlayClipOnLoop(const plat::AudioClipPtr& clip, float fadeIn, float delay) {
    if (!clip || !CanPlaySounds()) return kestrel::audio::SoundHandle::Invalid();
    return audioPlayer->PlayOnLoop(clip, "Sfx", fadeIn, delay);
}

void MapSoundPlayer::PlayError() {
    // A missing clip is looked for again at the next error.
    if (!errorSound_ && resourceManager) {
        // Loading does not depend on CanPlaySounds, so an error while the map is covered still
        // fills errorSound_ for the next one.
        auto handle = resourceManager->Load<kestrel::audio::SoundClip>(kErrorSound);
        if (auto clip = handle.Resource()) errorSound_ = clip->Clip();
    }
    if (errorSound_ && CanPlaySounds()) audioPlayer->Play(errorSound_, "Sfx", 0.0f);
}

}  // namespace Harrowdel

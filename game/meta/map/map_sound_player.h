// The world map's sounds: the scribble of a page being revealed, the line drawn to the next level, the page turn and
// the error of a turn past the last page. They play only while the map is in front.
#pragma once

#include <memory>

#include "framework/engine/audio_player.h"
#include "framework/engine/sound_clip.h"
#include "framework/io/resource_manager.h"
#include "game/meta/core/map_types.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

class IDialogStack;
class IBackgroundDimming;

struct MapSounds {
    std::shared_ptr<kestrel::audio::SoundClip> backgroundScribble;
    std::shared_ptr<kestrel::audio::SoundClip> pathLine;
    std::shared_ptr<kestrel::audio::SoundClip> pageTurn;
};

class MapSoundPlayer : public plat::Object, public IMapSoundPlayer {
  public:
    static constexpr const char* kErrorSound = "Audio/Sfx/Error";

    plat::InjectOptional<kestrel::audio::IAudioPlayer> audioPlayer;
    plat::InjectOptional<MapSounds> sounds;
    plat::InjectOptional<IMapView> mapView;
    plat::InjectOptional<IDialogStack> dialogStack;
    plat::InjectOptional<IBackgroundDimming> backgroundDimming;
    plat::InjectOptional<kestrel::io::IResourceManager> resourceManager;

    void PlayBackgroundScribble(float delay) override;
    void PlayPathLine(float delay) override;
    void PlayPageTurn(float delay) override;
    kestrel::audio::SoundHandle PlayClip(const plat::AudioClipPtr& clip, float delay) override;
    kestrel::audio::SoundHandle PlayClipOnLoop(const plat::AudioClipPtr& clip, float fadeIn, float delay) override;
    void PlayError() override;
    // The map is visible, no dialog is open and no dimming covers it.
    bool CanPlaySounds() const;

  private:
    void PlaySoft(const std::shared_ptr<kestrel::audio::SoundClip>& clip, float delay);

    plat::AudioClipPtr errorSound_;
};

}  // namespace Harrowdel

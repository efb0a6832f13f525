// The "your turn" banner, shown with a sound at each roll phase start unless a tutorial runs.
#pragma once

#include <memory>

#include "framework/engine/audio_player.h"
#include "framework/engine/sound_clip.h"
#include "framework/engine/view_mediator.h"
#include "framework/util/easing.h"
#include "game/level/core/hud_views.h"
#include "game/level/core/level_signals.h"
#include "platform/audio/audio_clip.h"
#include "platform/inject/inject.h"

namespace plat {
class Image;
class Text;
}  // namespace plat

namespace Harrowdel {

class ILang;

class YourTurn : public kestrel::engine::EngineComponent, public IYourTurn {
  public:
    plat::Ref<plat::GameObject> animatedObject;
    kestrel::util::EaseType appearEasing = kestrel::util::EaseType::notUsed;
    float appearDuration = 0.25f;
    kestrel::util::EaseType disappearEasing = kestrel::util::EaseType::notUsed;
    float disappearDuration = 0.25f;
    plat::Ref<plat::Text> text;
    plat::Ref<plat::Image> image;
    std::shared_ptr<kestrel::audio::SoundClip> audioClip;

    bool Skip() const override { return skip_; }
    void SetSkip(bool skip) override { skip_ = skip; }
    void Activate(bool active);
    std::string Text() const;
    void SetText(std::string value);
    // Grows the banner, then shrinks it and hides the picture again.
    void Show(kestrel::audio::IAudioPlayer* audioPlayer);
    bool ViewEnabled() const { return Enabled(); }

  private:
    bool skip_ = false;
};

class YourTurnMediator : public ViewMediator<YourTurn> {
  public:
    plat::Inject<PhaseStartSignal> PhaseStart;
    plat::InjectOptional<ILang> Lang;
    plat::InjectOptional<kestrel::audio::IAudioPlayer> AudioPlayer;

    void OnRegister() override;

  private:
    void OnPhaseStart(plat::Ref<IPhase> phase);
};

}  // namespace Harrowdel

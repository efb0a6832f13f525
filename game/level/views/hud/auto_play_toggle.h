// Auto play and double speed: two buttons, shown once the player has progressed far enough and the level's type
// allows one of them. Double speed comes back as the player left it; auto play always starts off and is switched off
// at the level's end, when the toggle also slides away after a win.
#pragma once

#include <functional>

#include "framework/engine/view_mediator.h"
#include "framework/util/tween_settings.h"
#include "game/data/feature_records.h"
#include "game/data/meta_recorder.h"
#include "game/level/core/level_ender.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/swipe_roller.h"
#include "game/level/core/time_scale.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "platform/inject/inject.h"

namespace plat {
class Button;
class Image;
}  // namespace plat

namespace Harrowdel {

class AutoPlayToggle : public kestrel::engine::EngineComponent {
  public:
    kestrel::util::Tween hideTween;
    float hideDistance = 300.0f;
    plat::Ref<plat::Button> autoPlayButton;
    plat::Ref<plat::Image> autoPlayIcon;
    std::string autoPlayEnabledIcon;
    std::string autoPlayDisabledIcon;
    plat::Ref<plat::Button> doubleSpeedButton;
    plat::Ref<plat::Image> doubleSpeedIcon;
    std::string doubleSpeedEnabledIcon;
    std::string doubleSpeedDisabledIcon;

    void Init(bool autoPlayEnabled, std::function<void(bool)> onAutoPlayToggled, bool doubleSpeedEnabled,
              std::function<void(bool)> onDoubleSpeedToggled);
    void OnAutoPlayToggled();
    void OnDoubleSpeedToggled();
    // Switches auto play off, and slides the toggle away when asked; double speed stays as it is.
    void Disable(bool hide);
    bool AutoPlay() const { return autoPlay_; }
    bool DoubleSpeed() const { return doubleSpeed_; }
    bool ViewEnabled() const { return Enabled(); }

  private:
    bool autoPlay_ = false;
    bool doubleSpeed_ = false;
    std::function<void(bool)> onAutoPlay_;
    std::function<void(bool)> onDoubleSpeed_;
};

class AutoPlayToggleMediator : public ViewMediator<AutoPlayToggle> {
  public:
    plat::Inject<ISwipeRoller> SwipeRoller;
    plat::Inject<ITimeChanger> TimeChanger;
    plat::Inject<kestrel::sync::ISyncable<Player>> PlayerRecord;
    plat::InjectOptional<IAutoPlayFeature> AutoPlayFeature;
    plat::InjectOptional<IMetaRecorder> MetaRecorder;
    plat::Inject<PhaseLifecycleSignal> PhaseSignal;
    plat::Inject<ILevelEnder> LevelEnder;

    void OnRegister() override;

  private:
    void OnPhase(plat::Ref<IPhase> phase, PhaseLifecycle lifecycle);

    plat::Ref<ISwipeRollerWithAutoPlay> autoPlayRoller_;
};

}  // namespace Harrowdel

// The game's time scale in a level: per phase from the level's settings, times the double-speed multiplier while
// the player has double speed on, except while a roll phase waits for the player's roll.
#pragma once

#include "framework/engine/engine_services.h"
#include "game/data/feature_records.h"
#include "game/data/level_meta.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/phase.h"
#include "game/level/core/time_scale.h"
#include "platform/inject/inject.h"
#include "platform/inject/view.h"

namespace Harrowdel {

class TimeChanger : public plat::Object, public ITimeChanger {
  public:
    // Without the auto-play feature's record, double speed doubles.
    static constexpr float kDefaultDoubleSpeedMultiplier = 2.0f;

    plat::Inject<kestrel::engine::ITime> time;
    plat::InjectOptional<IAutoPlayFeature> autoPlayFeature;
    plat::Listen<LevelReadySignal> levelReady{this, &TimeChanger::OnLevelReady};
    plat::Listen<PhaseLifecycleSignal> lifecycle{this, &TimeChanger::OnPhase};
    plat::Listen<RollStartSignal> rollStart{this, &TimeChanger::OnRollStart};

    void PostConstruct();

    float TimeScale() const override { return singleSpeedTimescale_; }
    void SetTimeScale(float value) override;
    void SetDoubleSpeedEnabled(bool enabled) override;
    bool GetDoubleSpeedStatus() const override { return doubleSpeedEnabled_; }
    void DisableDoubleSpeed(bool disable) override;

    void OnLevelReady(plat::Ref<LevelMeta> level) { level_ = std::move(level); }
    void OnPhase(plat::Ref<IPhase> phase, PhaseLifecycle step);
    void OnRollStart();

  private:
    float DoubleSpeedMultiplier() const;

    plat::Ref<LevelMeta> level_;
    float originalTimeScale_ = 1.0f;
    // Set once a scale other than the original was asked for; phases leave the scale alone until it comes back.
    bool explicitTime_ = false;
    float singleSpeedTimescale_ = 1.0f;
    bool doubleSpeedEnabled_ = false;
    bool doubleSpeedDisabler_ = false;
    bool waitingForRoll_ = false;
};

}  // namespace Harrowdel

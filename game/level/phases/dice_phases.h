// Bringing the dice to the player: readied one after another, then the wait for a real roll.
#pragma once

#include <cstdint>
#include <string>

#include "framework/engine/engine_services.h"
#include "framework/engine/target_framerate.h"
#include "framework/engine/toucher.h"
#include "game/data/feature_records.h"
#include "game/level/core/dice_curses.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/phase_kinds.h"
#include "game/level/phases/phase_asset.h"

namespace Harrowdel {

class ReadyDicePhase : public Phase, public virtual IReadyDicePhase {
  public:
    kestrel::util::Range readyDelay;

    const kestrel::util::Range& ReadyDelay() const override { return readyDelay; }
};

class RollPhase : public Phase, public virtual IRollPhase {
  public:
};

// Makes the dice ready one after another, letting curses that ran out fall off first.
class ReadyDicePhaseExecutor : public PhaseExecutor<IReadyDicePhase> {
  public:
    plat::Inject<LevelDiceViews> dice;
    plat::Inject<kestrel::engine::ITime> time;
    plat::Inject<ICurseDiceController> curseDiceController;

  protected:
    plat::Routine DoStart(plat::Ref<IReadyDicePhase> phase) override;
};

// Waits for the player's real roll, measuring the idle time and lowering the frame rate meanwhile.
class RollPhaseExecutor : public PhaseExecutor<IRollPhase> {
  public:
    plat::Inject<RollEndSignal> rollEndSignal;
    plat::Inject<IGameRecorder> gameRecorder;
    plat::Inject<kestrel::engine::ITime> time;
    plat::InjectOptional<kestrel::performance::ITargetFramerate> targetFramerate;
    plat::InjectOptional<kestrel::touch::IToucher> toucher;
    plat::InjectOptional<plat::Promise<plat::Ref<IDiceFeature>>> diceFeaturePromise;

    void PostConstruct();
    // Some die of the recorder's is in the air.
    bool Rolling() const;
    void OnRollComplete(const std::vector<plat::Ref<IDiceView>>& dice);

  protected:
    plat::Routine DoStart(plat::Ref<IRollPhase> phase) override;

  private:
    void RequestHighLimit(bool high);

    bool rolled_ = false;
    plat::Ref<IDiceFeature> diceFeature_;
};

}  // namespace Harrowdel

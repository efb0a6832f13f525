// The ends of a level: the win and the loss.
#pragma once

#include <cstdint>
#include <string>

#include <memory>

#include "framework/backend/analytics/analytics.h"
#include "game/data/episode_list.h"
#include "game/data/feature_records.h"
#include "game/data/level_parameters.h"
#include "game/data/meta_recorder.h"
#include "game/issues/end_of_level_issue_tracker.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/health_bar.h"
#include "game/level/core/level_end_dialogs.h"
#include "game/level/core/level_ender.h"
#include "game/level/core/phase_kinds.h"
#include "game/level/core/swipe_roller.h"
#include "game/level/phases/level_end_latch.h"
#include "game/level/phases/phase_asset.h"

namespace Harrowdel {

class WinPhase : public Phase, public virtual IWinPhase {
  public:
    float victoryDelay = 0.0f;

    float VictoryDelay() const override { return victoryDelay; }
};

class LosePhase : public Phase, public virtual ILosePhase {
  public:
    float defeatDelay = 0.0f;

    float DefeatDelay() const override { return defeatDelay; }
};

// Ends a won level: clears the monsters that do not count, ends the level once and sends the completion analytics.
class WinPhaseExecutor : public PhaseExecutor<IWinPhase> {
  public:
    plat::Inject<ILevelEnder> levelEnder;
    plat::Inject<IGridController> gridController;
    plat::InjectOptional<kestrel::analytics::IAnalytics> analytics;
    plat::InjectOptional<IEpisodeList> episodeList;
    plat::InjectOptional<IHealthBar> healthBar;
    plat::InjectOptional<ILevelParameters> levelParameters;
    plat::InjectOptional<ISwipeRoller> swipeRoller;
    plat::InjectOptional<Debugging::IEndOfLevelIssueTracker> endOfLevelIssueTracker;
    plat::Inject<LevelEndLatch> latch;

    bool Intercept() override;

  protected:
    plat::Routine DoStart(plat::Ref<IWinPhase> phase) override;

  private:
    void EndLevel();
    void Record(const char* step);
};

// Ends a lost level: offers the revive, and otherwise sends the failure analytics, may show the tips once, and ends
// the level once.
class LosePhaseExecutor : public PhaseExecutor<ILosePhase> {
  public:
    plat::Inject<ILevelEnder> levelEnder;
    plat::InjectOptional<IReviveDialog> reviveDialog;
    plat::InjectOptional<ILevelFailHelpDialog> levelFailHelpDialog;
    plat::InjectOptional<kestrel::analytics::IAnalytics> analytics;
    plat::Inject<IGridController> gridController;
    plat::InjectOptional<IEpisodeList> episodeList;
    plat::InjectOptional<ILevelParameters> levelParameters;
    plat::InjectOptional<ISwipeRoller> swipeRoller;
    plat::InjectOptional<plat::Promise<plat::Ref<ITutorialsFeature>>> tutorialsFeaturePromise;
    plat::Inject<LevelEndLatch> latch;

    void PostConstruct();
    bool Intercept() override { return !latch->Ended() && levelEnder->Failure(); }

  protected:
    plat::Routine DoStart(plat::Ref<ILosePhase> phase) override;

  private:
    void OnReviveDialogClose(bool revived);
    void Leave();

    plat::Ref<ITutorialsFeature> tutorialsFeature_;
    // The routine's exit: set by a revive, or once the level has been ended as a loss.
    bool done_ = false;
};

}  // namespace Harrowdel

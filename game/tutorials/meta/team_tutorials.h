// The team tutorials of the pre-level dialog: replacing the strongest die, the slots that open up, and a team
// weaker (or stronger) than the level asks for.
#pragma once

#include "game/data/board_records.h"
#include "game/data/feature_records.h"
#include "game/meta/prelevel/prelevel_dialog.h"
#include "game/tutorials/meta/prelevel_tutorials.h"

namespace Harrowdel {

class RemovedBestDiceTutorialExecutor : public PrelevelTutorialExecutor<IRemovedBestDiceTutorial> {
  public:
    plat::Inject<IStatCounter> statCounter;
    plat::InjectOptional<plat::Promise<plat::Ref<IDiceFeature>>> diceFeature;

  protected:
    plat::Routine DoActivate() override;

  private:
    void OnOpen();
    void OnDiceSelected(const std::string& dice, int slot);
    // The player's die with the highest power, the earlier one on a tie; none without dice.
    std::shared_ptr<Dice> BestDice() const;

    plat::Ref<IDiceFeature> feature_;
};

class TwoDiceSlotsTutorialExecutor : public PrelevelTutorialExecutor<ITwoDiceSlotsTutorial> {
  protected:
    plat::Routine DoActivate() override;
    void OnDimClicked() override;

  private:
    void OnOpen();
    void OnSlot();
    void RemoveSlotListeners();

    std::vector<plat::Ref<IPrelevelDiceSlot>> slots_;
};

// The threshold: the relative power times the recommended power, in 32-bit floats, cut toward zero.
int TeamPowerThreshold(float relativePower, int recommended);

class TeamPowerTutorialExecutor : public PrelevelTutorialExecutor<ITeamPowerTutorial> {
  protected:
    plat::Routine DoActivate() override;
    void OnDimClicked() override;

  private:
    void OnPowerUpdated();
    bool running_ = false;
};

// TODO(events): SelectDiceTutorial and SixDiceSkillsTutorial have no executor bound in this edition.
// TODO(events): RemovedDiceTutorialExecutor and ReturnedDiceTutorialExecutor, for side-mission levels.

}  // namespace Harrowdel

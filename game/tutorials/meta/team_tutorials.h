// The team tutorials of the pre-level dialog: replacing the strongest die, the slots that open up, a team weaker
// (or stronger) than the level asks for, and the dice that an adventure keeps out of the team and gives back.
#pragma once

#include "game/data/board_records.h"
#include "game/data/feature_records.h"
#include "game/meta/prelevel/prelevel_dialog.h"
#include "game/timed/side_missions/side_missions_service.h"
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

// SelectDiceTutorial and SixDiceSkillsTutorial have no executor in this edition: their records never run.
// An adventure's level that keeps dice out of the team: a word on it as its pre-level dialog opens.
class RemovedDiceTutorialExecutor : public PrelevelTutorialExecutor<IRemovedDiceTutorial> {
  public:
    plat::GameObject* HandTarget() override { return PopDownObject(*popDownText).Peek(); }

  protected:
    plat::Routine DoActivate() override;

  private:
    void OnOpen();
};

// The dice back once the element's adventure has been won far enough: shown as soon as it starts, over whatever
// the screen holds, and ended by a tap.
class ReturnedDiceTutorialExecutor : public PrelevelTutorialExecutor<IReturnedDiceTutorial> {
  public:
    plat::InjectOptional<SideMissions::ISideMissionsService> sideMissions;

    bool CanActivate() override;
    plat::GameObject* HandTarget() override { return PopDownObject(*popDownText).Peek(); }

  protected:
    plat::Routine DoActivate() override;
};

}  // namespace Harrowdel

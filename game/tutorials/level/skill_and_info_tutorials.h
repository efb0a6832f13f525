// The skill tutorial (one named die: charged if asked, examined alone, explained before and after its skill, and
// pointed at again later while a chosen cell is occupied) and the occupant info tutorial (hold a monster to learn
// about it).
#pragma once

#include <optional>
#include <vector>

#include "framework/core/coroutine_starter.h"
#include "game/dialogs/dialog_stack.h"
#include "game/level/core/dice_lifter.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/occupant_info.h"
#include "game/tutorials/level/partial_level_tutorial_executor.h"
#include "game/tutorials/level/scripted_roll_tutorials.h"
#include "game/tutorials/level/tutorial_records.h"

namespace Harrowdel {

class SkillTutorialExecutor : public PartialLevelTutorialExecutor<ISkillTutorial> {
  public:
    plat::Inject<IExecutionOrder> executionOrder;
    plat::Inject<PhaseStartSignal> phaseStartSignal;
    plat::Inject<SkillChargedSignal> skillCharged;
    plat::Inject<IGridController> gridController;
    plat::Inject<kestrel::context::ICoroutineStarter> routineStarter;

    bool CanActivate() override { return SkillDice().IsReadable(); }
    plat::GameObject* HandTarget() override;
    // The first of the level's dice named as the record's die.
    plat::Ref<IDiceView> SkillDice();
    bool ShownFirstSkill() const { return shownFirstSkill_; }

  protected:
    plat::Routine DoActivate() override;
    void DoComplete() override;

  private:
    void OnSkillPhaseStart(plat::Ref<IPhase> phase);
    void FirstSkill();
    void OnShow();
    void OnFirstSkillDice(plat::Ref<IDiceView> die, DiceState from, DiceState to);
    void OnAnyDice(plat::Ref<IDiceView> die, DiceState from, DiceState to);
    plat::Routine TutorialReappear();
    void OnClick();
    void SecondSkill();
    void OnSecondSkillDice(plat::Ref<IDiceView> die, DiceState from, DiceState to);

    plat::Ref<IDiceView> skillDice_;
    plat::Ref<plat::GameObject> handTarget_;
    bool shownFirstSkill_ = false;
};

class OccupantInfoTutorialExecutor : public PartialLevelTutorialExecutor<IOccupantInfoTutorial> {
  public:
    plat::Inject<IGridController> gridController;
    plat::InjectOptional<IGridView> gridView;
    plat::InjectOptional<IOccupantInfoDialog> infoDialog;
    plat::InjectOptional<DialogCountSignal> dialogCountSignal;

    bool CanActivate() override;
    plat::GameObject* HandTarget() override;
    const std::vector<plat::Ref<ITileView>>& Tiles() const { return tiles_; }

  protected:
    plat::Routine DoActivate() override;

  private:
    plat::Ref<plat::Promise<>> BeforeOpen();
    void OnDialogCount(int count, bool shown, plat::Ref<IDialog> dialog);

    std::vector<plat::Ref<ITileView>> tiles_;
    plat::Ref<ITileOccupantView> handTarget_;
};

}  // namespace Harrowdel

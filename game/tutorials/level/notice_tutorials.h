// The tutorials that script no roll: each waits for its moment in the level, dims the screen around one thing,
// shows its texts and waits for the player to close them (or to use the thing it points at).
#pragma once

#include <memory>
#include <vector>

#include "game/level/core/health_bar.h"
#include "game/level/core/hud_views.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/swipe_roller.h"
#include "game/level/views/hud/dice_container.h"
#include "game/tutorials/level/in_game_tutorial_executor.h"
#include "game/tutorials/level/tutorial_records.h"

namespace Harrowdel {

// The faces that have a combo bound in this level.
using ComboFaces = std::shared_ptr<const std::vector<FaceType>>;

// The common shape: dim around the script's object, show the texts, close them on a tap and then complete.
template <class T>
class NoticeTutorialExecutor : public InGameTutorialExecutor<T> {
  protected:
    // Raises the objects (none dims the whole screen) and shows the texts; a tap runs Close.
    void ShowNotice(const std::vector<plat::Ref<IHighlightable>>& raised, bool tapCloseHand) {
        if (raised.empty())
            this->highlighter->HighlightNothing(this->Tutorial()->Dim());
        else
            this->Raise(raised);
        this->Show(true)->Then(this, [this, tapCloseHand] {
            if (tapCloseHand) this->TapCloseHand();
            this->popDownText->SetOnClick([this] { Close(); });
        });
    }
    virtual void Close() {
        this->popDownText->SetOnClick(nullptr);
        this->Unhighlight();
        this->ClearTapCloseHand();
        this->Show(false)->Then(this, [this] { this->Complete(); });
    }
    // Keeps the turn until the tutorial has completed.
    plat::Routine HoldTurn() {
        co_await plat::WaitUntil(this, [this] { return this->Completed(); });
    }
};

class LevelStartTutorialExecutor : public NoticeTutorialExecutor<ILevelStartTutorial> {
  protected:
    plat::Routine DoActivate() override;
    void Close() override;
    void DoComplete() override;
};

class DontDieTutorialExecutor : public NoticeTutorialExecutor<IDontDieTutorial> {
  public:
    plat::InjectOptional<IHealthBar> healthBar;
    bool CanActivate() override;

  protected:
    plat::Routine DoActivate() override;
};

class LockingReminderTutorialExecutor : public NoticeTutorialExecutor<ILockingReminderTutorial> {
  public:
    plat::InjectOptional<IGameRecorder> gameRecorder;
    plat::InjectOptional<ILocksView> locks;
    bool CanActivate() override;

  protected:
    plat::Routine DoActivate() override;
};

class SymbolDistributionTutorialExecutor : public NoticeTutorialExecutor<ISymbolDistributionTutorial> {
  public:
    plat::InjectOptional<IDiceInfoButton> diceInfoButton;
    plat::InjectOptional<SymbolDistributionVisibilityChanged> symbolDistributionVisibilityChanged;
    plat::GameObject* HandTarget() override;

  protected:
    plat::Routine DoActivate() override;

  private:
    void OnVisibility(bool shown);
};

class CriticalHitTutorialExecutor : public NoticeTutorialExecutor<ICriticalHitTutorial>, public IPhaseStartBlocker {
  public:
    plat::Inject<ISwipeRoller> roller;
    plat::Inject<PhaseSignals> phases;
    plat::Inject<PhaseStartBlockers> phaseBlockers;
    bool CanActivate() override { return true; }
    bool Block() override { return true; }

  protected:
    plat::Routine DoActivate() override;
    void Close() override;

  private:
    void OnHighlightEnd(const plat::Ref<IPhase>& phase);
};

class ComboTutorialExecutor : public NoticeTutorialExecutor<IComboTutorial> {
  public:
    plat::InjectOptional<ComboFaces> comboFaces;
    bool CanActivate() override;

  protected:
    plat::Routine DoActivate() override;
};

}  // namespace Harrowdel

// The HUD's count of the monsters left to beat; it fades out while a dialog is open.
#pragma once

#include <optional>

#include "framework/engine/component.h"
#include "framework/engine/view_mediator.h"
#include "game/dialogs/dialog_stack.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/monster_view.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

// The passive half of the counter: it holds the text and the canvas group, and the mediator
// decides the number and when to fade.
class MonsterCounter : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::Text> counter;
    plat::Ref<plat::CanvasGroup> canvasGroup;
    float fadeTime = 0.25f;
    // Waits before a fade out and, below, before a fade in; an instant change uses neither.
    float hideDelay = 0.0f;
    float showDelay = 0.0f;

    int Count() const { return appliedCount_.value_or(0); }
    void SetCount(int count);
    void SetVisible(bool visible, bool instant);
    // Counts the changes of number accepted by SetCount, including those made while no text is
    // assigned.
    int TextWrites() const { return textWrites_; }

  private:
    // Empty until the first SetCount, which keeps "never set" apart from 0; Count reports 0 for
    // both.
    std::optional<int> appliedCount_;
    int textWrites_ = 0;
};

class MonsterCounterMediator : public ViewMediator<MonsterCounter> {
  public:
    plat::Inject<LevelStartSignal> LevelStart;
    plat::Inject<OccupantCreatedSignal> OccupantCreated;
    plat::Inject<OccupantDestroyedSignal> OccupantDestroyed;
    plat::Inject<IGridController> GridController;
    plat::InjectOptional<IDialogStack> DialogStack;

    void OnRegister() override;
    // Whether a monster stands between the player and the end of the level.
    bool Filter(const plat::Ref<IMonsterView>& monster) const;

  protected:
    void OnDestroy() override;

  private:
    void Recount();
    void OnLevelStart() { Recount(); }
    void OnOccupantCreated(plat::Ref<ITileOccupantView>) { Recount(); }
    void OnOccupantDestroyed(plat::Ref<ITileOccupantView> occupant, const std::vector<plat::Ref<ITileOccupantView>>&);
    void OnDialogsChange();

    // Set just for the recount inside OnOccupantDestroyed and empty otherwise.
    plat::Ref<ITileOccupantView> lastDestroyed_;
};

}  // namespace Harrowdel

// The pre-level dialog's tutorials: each waits for its moment in the dialog (an opening, a recomputed team power),
// tests its condition there and asks for the screen; refused or not due, it keeps listening for the next moment.
#pragma once

#include "game/data/available_dice.h"
#include "game/data/meta_recorder.h"
#include "game/dialogs/meta_ui_canvas.h"
#include "game/meta/prelevel/prelevel_dialog.h"
#include "game/tutorials/meta/meta_tutorial_executor.h"

namespace Harrowdel {

// The common pattern: a raise, the text, and a tap on the dim that ends it.
template <class T>
class PrelevelTutorialExecutor : public MetaTutorialExecutor<T> {
  public:
    plat::Inject<IPrelevelDialog> prelevelDialog;
    plat::Inject<IHighlighter> highlighter;

  protected:
    // Loads the dialog unopened and keeps its slot views unflattened, so that they can be raised with their texts.
    void LoadUnflattened(std::function<void()> then) {
        prelevelDialog->LoadDialog(true)->Then(this, [this, then = std::move(then)] {
            KeepSlotsUnflattened(*prelevelDialog);
            then();
        });
    }
    void RaiseAndShow(std::vector<plat::Ref<plat::GameObject>> objects, std::function<void()> shown) {
        objects.push_back(PopDownObject(*this->popDownText));
        Raise(*highlighter, this->Tutorial()->Dim(), objects)->Then(this, [this, shown = std::move(shown)] {
            this->Show(true)->Then(this, [shown] {
                if (shown) shown();
            });
        });
    }
    // The tap on the dim, or on the text where the scene shows no dim: the raise fades, then the text goes and the
    // tutorial ends. The tap is taken once.
    void EndOnDimClick() {
        tapped_ = false;
        highlighter->AddClickListener(this, [this] { Tapped(); });
        this->popDownText->SetOnClick([self = plat::Ref<PrelevelTutorialExecutor>(this)] { self->Tapped(); });
    }
    void Tapped() {
        if (tapped_) return;
        tapped_ = true;
        this->popDownText->SetOnClick({});
        OnDimClicked();
    }
    virtual void OnDimClicked() {
        highlighter->Unhighlight()->Then(this, [this] { this->HideAndComplete(); });
    }

  private:
    bool tapped_ = false;
};

class WyrdlotRemindTutorialExecutor : public PrelevelTutorialExecutor<IWyrdlotRemindTutorial> {
  public:
    plat::Inject<IMetaUICanvas> metaUICanvas;

  protected:
    plat::Routine DoActivate() override;
    void OnDimClicked() override;

  private:
    void OnStateChange(DialogState state);
    void OnOpen();
    void OnSlot();
    void OnClose();

    plat::Ref<IPrelevelDiceSlot> slot_;
    bool canvasTaken_ = false;
};

class DiceSelectedTutorialExecutor : public PrelevelTutorialExecutor<IDiceSelectedTutorial> {
  protected:
    plat::Routine DoActivate() override;

  private:
    void OnOpen();
    void OnSlot();

    plat::Ref<IPrelevelDiceSlot> slot_;
};

class FFNotMatchingTutorialExecutor : public PrelevelTutorialExecutor<IFFNotMatchingTutorial> {
  public:
    plat::Inject<IAvailableDice> availableDice;

  protected:
    plat::Routine DoActivate() override;

  private:
    void OnOpen();
};

// Whether the favoured elements call for the tutorial: an element that a team die has is passed over, and the last
// other element decides, by whether the player has a record of any catalogue die of it.
bool FavouredElementsCallForTutorial(const std::vector<ElementType>& active,
                                     const std::vector<ElementType>& teamElements,
                                     const std::map<ElementType, std::vector<const DiceHandle*>>& catalogue,
                                     const Player& player);

class FortunesFavorTutorialExecutor : public PrelevelTutorialExecutor<IFortunesFavorTutorial> {
  protected:
    plat::Routine DoActivate() override;
    void OnDimClicked() override;

  private:
    void OnOpen();

    std::vector<plat::Ref<IPrelevelDiceSlot>> slots_;
    bool secondPage_ = false;
};

class LoweredTeamPowerTutorialExecutor : public PrelevelTutorialExecutor<ILoweredTeamPowerTutorial> {
  protected:
    plat::Routine DoActivate() override;

  private:
    void OnDiceSelected(const std::string& dice, int slot);
    void OnPowerUpdated();

    int teamPower_ = 0;
    bool diceSelected_ = false;
};

class NightmarePrelevelTutorialExecutor : public PrelevelTutorialExecutor<INightmarePrelevelTutorial> {
  public:
    plat::Inject<IMetaRecorder> metaRecorder;

  protected:
    plat::Routine DoActivate() override;
    void OnDimClicked() override;

  private:
    void OnOpen();
};

}  // namespace Harrowdel

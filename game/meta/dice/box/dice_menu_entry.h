// The main-menu entry of the collection: it counts the dice collected and opens the dice box.
#pragma once

#include "framework/engine/view_mediator.h"
#include "game/data/available_dice.h"
#include "game/dialogs/background_dimming.h"
#include "game/dialogs/dialog_stack.h"
#include "game/meta/core/main_menu.h"
#include "game/meta/dice/box/dice_box.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "platform/core/callback.h"

namespace plat {
class Button;
class RectTransform;
class Text;
}  // namespace plat

namespace Harrowdel {

class IDicePositioner;

// The main-menu entry of the collection: collected / total, and a tap opens the box. Off until the box is ready.
class DiceMenuUI : public BlurAware, public virtual IMainMenuElement {
  public:
    plat::Ref<plat::Button> button;
    plat::Ref<plat::Text> numcollected;
    plat::Ref<UnlockableFeature> unlockable;
    plat::Ref<plat::RectTransform> tutorialHandTarget;

    plat::Ref<plat::Button> Button() const { return button; }
    plat::Ref<plat::RectTransform> TutorialHandTarget() const { return tutorialHandTarget; }
    IUnlockableFeature* Unlockable() override { return unlockable.Peek(); }
    bool DoBlur(IDialog&) override { return true; }
    plat::Event<>& OnOpenBox() { return onOpen_; }
    void ReadyButton(bool ready);
    bool IsReady() const { return ready_; }
    void SetCollectedStatus(int collected, int total);

  protected:
    // The entry's lock may switch the button on; it stays off until the box is ready.
    void LateUpdate() override;

  private:
    void Clicked();
    void ApplyInteractable();
    plat::Event<> onOpen_;
    bool ready_ = false;
};

class DiceMenuUIMediator : public ViewMediator<DiceMenuUI> {
  public:
    plat::InjectOptional<IDiceBox> DiceBox;
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> SyncedPlayer;
    plat::InjectOptional<IAvailableDice> AvailableDice;
    plat::InjectOptional<DialogCountSignal> DialogCount;

    void OnRegister() override;
    void OnRemove() override;
    void UpdateCounter();

  private:
    void Open();
    void OnDialogCount(int, bool, plat::Ref<IDialog>) { UpdateCounter(); }
    plat::Ref<IDicePositioner> positioner_;
};

}  // namespace Harrowdel

// The dialogs that sell one action for diamonds: the price on the action button, the action enabled only while the
// player's diamonds cover it, and an inline "are you sure?" before anything is paid. The concrete dialog answers what
// the action costs, what the player owns and what the action does.
#pragma once

#include <functional>
#include <string>

#include "framework/engine/loading_overlay.h"
#include "framework/engine/toucher.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/direct_open_dialog.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

// Marks a dialog, or its proxy, that sells an action for diamonds.
class IDirectPurchaseDialog : public virtual IDialog {};

// The inline yes/no panel over a purchase dialog's buttons.
class ShopConfirmation : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::Button> yes;
    plat::Ref<plat::Button> no;

    // Shows the panel; yes runs onYes once and hides it, no hides it.
    void Show(std::function<void()> onYes);
    void SetHidden();
    bool Shown() const { return GameObject().ActiveSelf(); }
    bool RequiresContext() const override { return false; }

  protected:
    void Awake() override;

  private:
    std::function<void()> onYes_;
};

class DirectPurchaseDialog : public DirectOpenDialog<>, public virtual IDirectPurchaseDialog {
  public:
    plat::Ref<plat::Button> actionButton;
    plat::Ref<plat::Text> actionPrice;
    // Shown in place of the price while the player's diamonds fall short.
    plat::Ref<plat::GameObject> notEnoughDiamonds;
    plat::Ref<ShopConfirmation> areYouSure;

    plat::Ref<ShopConfirmation> AreYouSure() const { return areYouSure; }
};

// The purchase flow of every such dialog, independent of the dialog class.
class DirectPurchaseDialogMediatorCore {
  public:
    // The diamonds the action costs, and those the player can pay with.
    virtual int ActionDiamondPrice() const = 0;
    virtual int OwnedDiamonds() const = 0;
    virtual bool CanAfford() const { return OwnedDiamonds() >= ActionDiamondPrice(); }

  protected:
    virtual ~DirectPurchaseDialogMediatorCore() = default;
    // What the action button does.
    virtual void Action() = 0;
    // Fills the price and enables the action only when it can be paid.
    void ShowPrice(DirectPurchaseDialog& dialog);
    // TODO(shop): the direct purchase of the diamond pack, and the video ad offered by chance, for a player who is
    // short; the shop is not there yet, so the dialog only says so.
};

template <class D>
class DirectPurchaseDialogMediator : public DialogMediator<D>, public DirectPurchaseDialogMediatorCore {
  public:
    void OnRegister() override {
        DialogMediator<D>::OnRegister();
        if (auto button = this->view->actionButton) button->onClick.AddListener(this, [this] { Action(); });
    }
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override {
        ShowPrice(*this->view);
        return DialogMediator<D>::OnPreOpen(reshow);
    }
};

}  // namespace Harrowdel

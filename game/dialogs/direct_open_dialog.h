// Dialogs opened directly with zero to three arguments: the view stores them, fills its widgets, activates itself and
// hands back a promise of the close action.
#pragma once

#include <fmt/format.h>

#include <stdexcept>
#include <string>
#include <tuple>

#include "game/dialogs/dialog_stack.h"

namespace Harrowdel {

using CloseActionPromise = plat::Ref<plat::Promise<std::string>>;

// Marks a dialog, or a proxy, that opens directly.
class IDirectOpenDialogBase : public virtual IDialog {};

template <class... Args>
class IDirectOpenDialog : public virtual IDirectOpenDialogBase {
  public:
    virtual CloseActionPromise DirectOpen(Args... args) = 0;
    virtual CloseActionPromise OpenStandalone(Args... args) = 0;
};

// A failed promise of the close action, as opening over a non-empty stack answers.
CloseActionPromise StandaloneRefused(const std::string& what);

class DirectOpenDialogBase : public Dialog, public virtual IDirectOpenDialogBase {
  public:
    // The dialog's close first, then the latest opener receives the action.
    void CloseImmediately(std::string closeAction) override;
    const CloseActionPromise& DialogPromise() const { return dialogPromise_; }

  protected:
    void DoDialogOptions() { SetOptions(DialogOptions()); }
    // A new pending promise of the close action, and the dialog's object switched on.
    CloseActionPromise BlurAndActivate();

  private:
    CloseActionPromise dialogPromise_;
};

template <class... Args>
class DirectOpenDialog : public DirectOpenDialogBase, public virtual IDirectOpenDialog<Args...> {
  public:
    CloseActionPromise DirectOpen(Args... args) override {
        DoDialogOptions();
        DoDirectOpen(args...);
        return BlurAndActivate();
    }
    CloseActionPromise OpenStandalone(Args... args) override {
        if (DialogStack->IsAnyDialogOpen()) return StandaloneRefused(Name());
        return DirectOpen(args...);
    }

  protected:
    // Stores the arguments and fills the widgets; runs before the object is switched on.
    virtual void DoDirectOpen(Args...) {}
};

}  // namespace Harrowdel

// The mediator of every dialog: the open flow (put the previous top down, take the top layer, show, hook the close
// button), the close flow (hide, run the close callbacks, remove the dialog, bring the one below back) and the back
// button. Dialog mediators fill their dialog in OnPreOpen and react in OnOpen.
#pragma once

#include <string>

#include "framework/engine/loading_overlay.h"
#include "framework/engine/toucher.h"
#include "framework/engine/view_mediator.h"
#include "game/dialogs/dialog.h"
#include "game/dialogs/tutorial_state.h"

namespace Harrowdel {

class IOverlay;

inline constexpr const char* kDefaultCloseAction = "OK";

// The flows of DialogMediator<D>, independent of the dialog class.
class DialogMediatorCore : public IDialogMediator {
  public:
    plat::InjectOptional<IOverlay> Overlay;
    plat::InjectOptional<kestrel::touch::IToucher> Toucher;
    plat::InjectOptional<kestrel::engine::IInput> Input;
    plat::Inject<IDialogStack> DialogStack;
    plat::InjectOptional<ILoadingOverlay> LoadingOverlay;
    // While a tutorial owns the screen, the back press goes to the dialog's tutorial handling.
    plat::InjectOptional<ITutorialState> TutorialState;

    static constexpr const char* DefaultCloseAction = kDefaultCloseAction;

    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;
    void Close(std::string closeAction) override;
    void Close();
    const std::string& CloseAction() const { return closeAction_; }
    bool CanBackButtonClose() const { return canBackButtonClose_; }
    // Whether a close flow is under way; further closes are ignored until it ends.
    bool IsClosing() const { return closing_; }
    void HandleBackButtonClick(bool simulated);

  protected:
    virtual ~DialogMediatorCore() = default;
    virtual Dialog* DialogView() const = 0;
    virtual plat::Object& Self() = 0;

    void Registered();
    void Enabled();
    void Disabled();
    void Close(std::function<void()> onClose);
    void Close(plat::Ref<plat::Promise<>> hidden, std::function<void()> onClose);

    virtual void OnBackButtonPressed() {}
    virtual void OnBackButtonPressedTutorial() {}
    virtual void DoClose() {}
    virtual void OnOpen() { canBackButtonClose_ = true; }
    // A dialog busy with a presentation keeps the back button from closing it meanwhile.
    void SetCanBackButtonClose(bool can) { canBackButtonClose_ = can; }

    bool registered_ = false;
    bool enableRequested_ = false;

  private:
    void OnSimulatedBack() { HandleBackButtonClick(true); }
    void OnImmediateClose();
    void Block(bool block);

    std::string closeAction_ = kDefaultCloseAction;
    bool canBackButtonClose_ = false;
    bool closing_ = false;
    bool blocking_ = false;
    const void* blocker_ = nullptr;
    // Counts immediate closes, so that a close flow cut short by one does not finish a second time.
    int closeGeneration_ = 0;
};

template <class D>
class DialogMediator : public ViewMediator<D>, public DialogMediatorCore {
  public:
    void OnRegister() override {
        ViewMediator<D>::OnRegister();
        Registered();
    }
    using DialogMediatorCore::Close;

  protected:
    void OnEnable() override { Enabled(); }
    void OnDisable() override { Disabled(); }
    void Update() override { HandleBackButtonClick(false); }
    Dialog* DialogView() const override { return this->view.IsReadable() ? this->view.Get() : nullptr; }
    plat::Object& Self() override { return *this; }
};

}  // namespace Harrowdel

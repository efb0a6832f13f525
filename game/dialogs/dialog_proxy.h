// The injectable front of one dialog: it loads the dialog's template on first use, injects and parents the instance
// under the overlay, opens it with its arguments and hands back the promise of the close action. A dialog destroyed
// on close gives its template back after the close, so the next use loads it again. Every other member is the
// instance's.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "framework/io/resource_handle.h"
#include "framework/io/resource_manager.h"
#include "game/dialogs/direct_open_dialog.h"
#include "game/dialogs/overlay.h"
#include "platform/core/resolved_promise.h"
#include "platform/inject/injection_binder.h"

namespace Harrowdel {

// A dialog template, named by its path.
using DialogHandle = kestrel::io::PrefabHandle<IDialog>;

// The promise of a dialog's template handle, bound with its proxy.
template <class D>
using DialogHandlePromise = plat::Promise<std::shared_ptr<kestrel::io::PrefabHandle<D>>>;

// Fails a dialog flow that the player cancelled.
class CancelDialogException : public std::runtime_error {
  public:
    CancelDialogException() : std::runtime_error("User Cancelled") {}
};

class DialogProxy : public plat::Object, public virtual IDialog {
  public:
    virtual bool PileOnTop() const { return false; }
    // The proxied dialog, or empty.
    virtual plat::Ref<IDialog> DialogBase() const = 0;
    void SimulateBackButtonClick() override {
        if (auto dialog = DialogBase()) dialog->SimulateBackButtonClick();
    }
    const IDialog* Identity() const override {
        auto dialog = DialogBase();
        return dialog ? dialog->Identity() : nullptr;
    }
};

// The members of a proxy that only pass on to the loaded instance, compiled once here whatever the dialog's class.
class LoadedDialogProxy : public DialogProxy {
  public:
    plat::Ref<IBackgroundDimming> BackgroundDimming() override;
    plat::Ref<plat::Button> CloseDialogButton() override;
    plat::Event<>& OnOpen() override;
    plat::Event<>& OnClose() override;
    plat::Event<>& OnClosing() override;
    DialogStateChange& OnStateChange() override;
    void CloseImmediately(std::string closeAction) override;
    void SetLayer(bool top) override;
    int Layer() const override;
    plat::Ref<plat::Canvas> Canvas() override;
    plat::Ref<plat::CanvasGroup> CanvasGroup() override;
    std::string Title() override;
    void SetTitle(std::string title) override;
    DialogOptions& Options() override;
    void SetOptions(DialogOptions options) override;
    std::string DialogButtonIcon() const override;
    bool ShowResources() const override;
    DialogState State() const override;
    bool DestroyOnClose() const override;
    plat::Ref<plat::Promise<>> Show(bool fromStack) override;
    plat::Ref<plat::Promise<>> Hide(bool toStack) override;
    void Open() override;

  protected:
    // The loaded instance; throws when it is not loaded.
    virtual IDialog& LoadedDialog() const = 0;
};

// The loading, the set-up and the forwarded members; D is the dialog class.
template <class D>
class DialogProxyBase : public LoadedDialogProxy {
  public:
    plat::Inject<plat::InjectionBinder> Injector;
    plat::Inject<DialogHandlePromise<D>> PrefabHandlePromise;
    plat::InjectOptional<kestrel::io::IResourceManager> ResourceManager;
    plat::InjectOptional<IOverlay> Overlay;
    // The scene's masked transition, handed to dialogs that use one.
    plat::InjectOptional<IMaskedTransition> MaskedTransition;
    plat::Inject<IDialogStack> DialogStack;
    plat::Inject<DialogCountSignal> DialogCount;

    plat::Ref<IDialog> DialogBase() const override {
        return dialog_.IsReadable() ? plat::Ref<IDialog>(dialog_) : plat::Ref<IDialog>();
    }
    // The loaded instance, or empty.
    plat::Ref<D> Instance() const { return dialog_.IsReadable() ? dialog_ : plat::Ref<D>(); }

    bool IsOpen() const override { return dialog_.IsReadable() && dialog_->IsOpen(); }
    plat::Ref<plat::Promise<>> Close(std::string action) override {
        if (!dialog_.IsReadable()) {
            return plat::ResolvedPromise();
        }
        return dialog_->Close(std::move(action));
    }
    void CloseDialog(std::string closeAction) { Loaded().CloseImmediately(std::move(closeAction)); }

    // Resolves once the instance exists and has been injected, given fresh options and set up. Callers that ask
    // while the template is still loading share one set-up, which runs before any of them hears; a loaded
    // instance is set up again at once.
    plat::Ref<plat::Promise<>> LoadDialog(bool async) override {
        auto result = plat::MakePromise<>();
        auto instance = GetDialogHandlePromise(async);
        if (!instance->IsPending() || !setUpWaiting_) {
            setUpWaiting_ = instance->IsPending();
            instance->Then(this, &DialogProxyBase::SetUpLoaded);
        }
        instance->Then(this, [result](plat::Ref<D>) { result->Resolve(); });
        instance->Fail(this, [this, result](const plat::Error& error) {
            setUpWaiting_ = false;
            result->ReportFail(error);
        });
        return result;
    }

  protected:
    D& Loaded() const {
        if (!dialog_.IsReadable()) throw std::logic_error("The dialog is not loaded: " + std::string(typeid(D).name()));
        return *dialog_;
    }
    IDialog& LoadedDialog() const override { return Loaded(); }

    // Registers the close listener that gives a destroy-on-close dialog's template back.
    void PreOpen() { DialogCount->AddListener(this, &DialogProxyBase::OnDialog); }

    void OnDialog(int, bool opened, plat::Ref<IDialog> closed) {
        if (opened || !dialog_.IsReadable() || !closed || !closed->Equals(dialog_.Get())) return;
        DialogCount->RemoveListener(this, &DialogProxyBase::OnDialog);
        if (!dialog_->DestroyOnClose()) return;
        if (handle_) handle_->Unload();
        dialogPromise_ = {};
        handle_.reset();
        dialog_ = {};
        if (ResourceManager) ResourceManager->UnloadUnused();
    }

    void SetUp(D& dialog) {
        if (Overlay) dialog.GameObject().Transform().SetParent(&Overlay->OverlayTransform(), false);
        if (MaskedTransition && dialog.UseMaskedTransition()) dialog.SetMaskedTransition(MaskedTransition.Get());
    }

  private:
    void SetUpLoaded(plat::Ref<D> loaded) {
        setUpWaiting_ = false;
        Injector->Inject(*plat::AsObject(loaded.Get()));
        loaded->SetOptions(DialogOptions());
        SetUp(*loaded);
    }

    plat::Ref<plat::Promise<plat::Ref<D>>> GetDialogHandlePromise(bool async) {
        if (dialogPromise_) return dialogPromise_;
        dialogPromise_ = plat::MakePromise<plat::Ref<D>>();
        auto promise = dialogPromise_;
        PrefabHandlePromise->Then(this, [this, promise, async](std::shared_ptr<kestrel::io::PrefabHandle<D>> handle) {
            handle_ = handle;
            auto instantiate = [this, promise] {
                // The dialog lives as long as the scene it is shown over, whichever scene happens to be current
                // when its template arrives: a dialog made while the previous scene was still loaded went with it.
                plat::Scope::Use use(Overlay ? Overlay->OverlayTransform().OwnerScope() : OwnerScope());
                plat::Ref<plat::GameObject> object = handle_->Get(false, nullptr);
                plat::Ref<D> made = object ? object->template GetComponent<D>() : plat::Ref<D>();
                if (!made) {
                    promise->ReportFail(plat::Error(std::runtime_error("No dialog template at " + handle_->Path())));
                    return;
                }
                dialog_ = made;
                promise->Resolve(made);
            };
            if (handle_->Loaded() || !ResourceManager) {
                instantiate();
            } else if (async) {
                ResourceManager->LoadPrefabAsync(*handle_)->Then(this, [instantiate](auto*) { instantiate(); });
            } else {
                ResourceManager->LoadPrefab(*handle_);
                instantiate();
            }
        });
        return dialogPromise_;
    }

    plat::Ref<plat::Promise<plat::Ref<D>>> dialogPromise_;
    std::shared_ptr<kestrel::io::PrefabHandle<D>> handle_;
    plat::Ref<D> dialog_;
    // Whether the set-up already waits on the pending instance.
    bool setUpWaiting_ = false;
};

// The proxy of a direct-open dialog D whose start arguments are Args.
template <class D, class... Args>
class DialogProxyOf : public DialogProxyBase<D>, public virtual IDirectOpenDialog<Args...> {
  public:
    // Opens only while no dialog is open in the scene.
    CloseActionPromise OpenStandalone(Args... args) override {
        if (this->DialogStack->IsAnyDialogOpen()) return StandaloneRefused(typeid(*this).name());
        return DirectOpen(args...);
    }
    // Loads the dialog at once and opens it with the arguments; resolves with the close action.
    CloseActionPromise DirectOpen(Args... args) override {
        auto result = plat::MakePromise<std::string>();
        auto loaded = this->LoadDialog(false);
        loaded->Then(this, [this, result, args...]() {
            this->PreOpen();
            auto opened = this->Loaded().DirectOpen(args...);
            opened->Then(this, [result](const std::string& action) { result->Resolve(action); });
            opened->Fail(this, [result](const plat::Error& error) { result->ReportFail(error); });
        });
        loaded->Fail(this, [result](const plat::Error& error) { result->ReportFail(error); });
        return result;
    }
};

}  // namespace Harrowdel

// Opening a dialog by signal: the command mapped to a dialog signal finds the dialog under the overlay, or makes it
// from its template, hands it the signal's options and opens it. The registration can also name the signal by a
// deep link. Features of the game open their dialogs through proxies; this route stays for the contexts that map it.
#pragma once

#include <memory>
#include <string>
#include <tuple>

#include "framework/io/resource_handle.h"
#include "framework/io/resource_manager.h"
#include "game/data/deep_link.h"
#include "game/dialogs/dialog.h"
#include "game/dialogs/overlay.h"
#include "platform/inject/command_binder.h"

namespace Harrowdel {

// The options of an opening, then the payloads; Open sends fresh options without a close callback.
template <class... P>
class DialogSignal : public plat::Signal<DialogOptions, P...> {
  public:
    void Open(P... payload) { this->Dispatch(DialogOptions(), std::move(payload)...); }
};

// D is the dialog's interface; P the payloads its subclasses hand to the dialog in OnShow.
template <class D, class... P>
class DialogCommand : public plat::Command {
  public:
    plat::InjectOptional<IOverlay> Overlay;
    plat::Inject<std::shared_ptr<kestrel::io::PrefabHandle<D>>> DialogHandle;
    plat::InjectOptional<kestrel::io::IResourceManager> ResourceManager;
    // The scene's masked transition, handed to dialogs that use one.
    plat::InjectOptional<IMaskedTransition> MaskedTransition;

    void Execute(const DialogOptions& options, const P&... payload) {
        options_ = options;
        payload_ = std::make_tuple(payload...);
        dialog_ = Load();
        if (!dialog_) return;
        OnShow(*dialog_);
        dialog_->Open();
    }

  protected:
    // The dialog found under the overlay, else a new one from the template, with the command's options.
    virtual plat::Ref<D> Load() {
        plat::Ref<D> found = Overlay ? Overlay->FindComponent<D>() : plat::Ref<D>();
        if (!found || plat::AsObject(found.Peek())->IsDestroyed()) {
            kestrel::io::PrefabHandle<D>& handle = *DialogHandle.Get();
            if (!handle.Loaded() && ResourceManager) ResourceManager->LoadPrefab(handle);
            plat::Ref<plat::GameObject> made = handle.Get(false, nullptr);
            found = made ? made->template GetComponent<D>() : plat::Ref<D>();
        }
        if (!found) return found;
        found->SetOptions(options_);
        if (auto* dialog = dynamic_cast<Dialog*>(found.Peek())) {
            if (Overlay) dialog->GameObject().Transform().SetParent(&Overlay->OverlayTransform(), false);
            if (MaskedTransition && dialog->UseMaskedTransition()) dialog->SetMaskedTransition(MaskedTransition.Get());
        }
        return found;
    }
    // Hands the payloads to the dialog before it opens; nothing here.
    virtual void OnShow(D&) {}

    const DialogOptions& Options() const { return options_; }
    const std::tuple<P...>& Payload() const { return payload_; }

  private:
    DialogOptions options_;
    std::tuple<P...> payload_;
    plat::Ref<D> dialog_;
};

}  // namespace Harrowdel

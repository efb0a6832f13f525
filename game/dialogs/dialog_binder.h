// Registration of a scene's dialogs: once, the services every dialog of the scene shares (the stack, its signal, the
// background dimming); then per dialog its interface, view, mediator and proxy, so that any component of the scene
// can inject the interface and open the dialog. A new dialog needs its view, its mediator, its template and one
// BindDialog line in its scene's context.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "framework/core/context_view.h"
#include "framework/core/game_context.h"
#include "game/dialogs/background_dimming.h"
#include "game/dialogs/dialog_command.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"

namespace Harrowdel {

class DialogBinder {
  public:
    explicit DialogBinder(kestrel::context::GameContext& context) : context_(&context) {}

    // The shared dialog services; run once, before the registrations.
    void Install();

    // The proxy route from a template path: the proxy loads the template on first use (at once with preload).
    template <class TViewInterface, class TView, class TMediator, class TProxy>
    void BindDialog(const std::string& dialog, bool preload = false) {
        CheckProxyRoute<TViewInterface, TView, TMediator, TProxy>();
        BindHandlePromise<TView>(dialog, {}, preload);
        context_->Mediation().Bind<TView>().template To<TMediator>();
        context_->Injection().Bind<TViewInterface>().template To<TProxy>().ToSingleton();
    }
    // The proxy route from a template handle; a dialog placed in the scene is used as it is.
    template <class TViewInterface, class TView, class TMediator, class TProxy>
    void BindDialog(const DialogHandle& dialogHandle) {
        CheckProxyRoute<TViewInterface, TView, TMediator, TProxy>();
        if (auto found = FindInScene<TView>()) {
            context_->Injection().Bind<TViewInterface>().ToValue(plat::Ref<TViewInterface>(found));
        } else {
            BindHandlePromise<TView>(dialogHandle.Path(), dialogHandle.AssetBundle(), false);
            context_->Injection().Bind<TViewInterface>().template To<TProxy>().ToSingleton();
        }
        context_->Mediation().Bind<TView>().template To<TMediator>();
    }
    // A proxy whose template the context provides itself.
    template <class TViewInterface, class TView, class TMediator, class TProxy>
    void BindDialog() {
        CheckProxyRoute<TViewInterface, TView, TMediator, TProxy>();
        context_->Mediation().Bind<TView>().template To<TMediator>();
        context_->Injection().Bind<TViewInterface>().template To<TProxy>().ToSingleton();
    }
    // A dialog placed in the scene, bound as it is.
    template <class TViewInterface, class TView, class TMediator>
    void BindDialog() {
        context_->Mediation().Bind<TView>().template To<TMediator>();
        if (auto found = FindInScene<TView>())
            context_->Injection().Bind<TViewInterface>().ToValue(plat::Ref<TViewInterface>(found));
    }
    // A plain template handle of the interface, for whoever opens the dialog itself.
    template <class TViewInterface, class TView, class TMediator>
    void BindDialog(const std::string& dialog, bool preload) {
        BindHandle<TViewInterface>(dialog, preload);
        context_->Mediation().Bind<TView>().template To<TMediator>();
    }
    // The signal route: every dispatch of TSignal runs a TCommand that finds or makes the dialog and opens it. With a
    // link, the context's signal is also bound under that name.
    template <class TSignal, class TCommand, class TViewInterface, class TView, class TMediator>
    void BindDialog(const std::string& dialog = {}, bool preload = false, std::optional<DeepLink> link = {}) {
        BindHandle<TViewInterface>(dialog, preload);
        context_->Commands().Bind<TSignal>().template To<TCommand>();
        context_->Mediation().Bind<TView>().template To<TMediator>();
        if (link) {
            plat::Ref<TSignal> signal = context_->Injection().GetInstance<TSignal>();
            context_->Injection().Bind<TSignal>().ToValue(signal).ToName(*link);
        }
    }

  private:
    template <class TViewInterface, class TView, class TMediator, class TProxy>
    static constexpr void CheckProxyRoute() {
        static_assert(std::is_base_of_v<IDirectOpenDialogBase, TViewInterface>, "the interface opens directly");
        static_assert(std::is_base_of_v<DirectOpenDialogBase, TView>, "the view is a direct-open dialog");
        static_assert(std::is_base_of_v<TViewInterface, TView>, "the view implements its interface");
        static_assert(std::is_base_of_v<DialogMediator<TView>, TMediator>, "the mediator drives the view");
        static_assert(std::is_base_of_v<DialogProxyBase<TView>, TProxy>, "the proxy stands in for the view");
        static_assert(std::is_base_of_v<TViewInterface, TProxy>, "the proxy implements the interface");
    }

    template <class TView>
    void BindHandlePromise(const std::string& path, const std::string& bundle, bool preload) {
        auto handle = std::make_shared<kestrel::io::PrefabHandle<TView>>();
        handle->SetPath(path);
        handle->assetBundle = bundle;
        if (preload) PreloadTemplate(*handle);
        auto promise = plat::MakePromise<std::shared_ptr<kestrel::io::PrefabHandle<TView>>>();
        promise->Resolve(handle);
        context_->Injection().Bind<DialogHandlePromise<TView>>().ToValue(promise);
    }
    template <class T>
    void BindHandle(const std::string& path, bool preload) {
        auto handle = std::make_shared<kestrel::io::PrefabHandle<T>>();
        handle->SetPath(path);
        if (preload) PreloadTemplate(*handle);
        context_->Injection().Bind<std::shared_ptr<kestrel::io::PrefabHandle<T>>>().ToValue(handle);
    }
    void PreloadTemplate(kestrel::io::PrefabHandle<>& handle);

    template <class TView>
    plat::Ref<TView> FindInScene() {
        return context_->ContextView()->GameObject().template GetComponentInChildren<TView>(true);
    }

    kestrel::context::GameContext* context_;
};

}  // namespace Harrowdel

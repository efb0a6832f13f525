#include "game/dialogs/dialog_binder.h"

#include "framework/core/context_view.h"

namespace Harrowdel {

void DialogBinder::Install() {
    context_->BindFromHierarchy<IMaskedTransition, MaskedTransition>(nullptr, true);
    context_->BindFromHierarchy<IBackgroundDimming, BackgroundDimming>();
    // The meta UI canvas is looked up on every call, so it is found in the meta scene and is none elsewhere.
    context_->Injection().Bind<plat::Provider<IMetaUICanvas>>().ToValue(
        context_->Injection().ProviderOf<IMetaUICanvas>());
    // The meta scene replaces these with its own background canvas and HUD camera; elsewhere they answer nothing.
    context_->Injection().Bind<plat::Provider<IMetaBackgroundCanvas>>().ToValue(
        plat::Provider<IMetaBackgroundCanvas>([] { return plat::Ref<IMetaBackgroundCanvas>(); }));
    context_->Injection().Bind<plat::Provider<IHudCamera>>().ToValue(
        plat::Provider<IHudCamera>([] { return plat::Ref<IHudCamera>(); }));
    context_->Injection().Bind<DialogCountSignal>().ToSingleton();
    context_->Injection().Bind<IDialogStack>().To<DialogStack>().ToSingleton();
}

void DialogBinder::PreloadTemplate(kestrel::io::PrefabHandle<>& handle) {
    auto& binder = context_->Injection();
    if (!binder.HasBinding<kestrel::io::IResourceManager>()) return;
    auto resources = binder.GetInstance<kestrel::io::IResourceManager>();
    if (resources) resources->LoadPrefab(handle);
}

}  // namespace Harrowdel

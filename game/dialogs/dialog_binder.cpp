#include "game/dialogs/dialog_binder.h"

#include "framework/core/context_view.h"

namespace Harrowdel {

void DialogBinder::Install() {
    // TODO(motion): the first MaskedTransition under the context view, bound as IMaskedTransition.
    context_->BindFromHierarchy<IBackgroundDimming, BackgroundDimming>();
    // The meta UI canvas is looked up on every call, so it is found in the meta scene and is none elsewhere.
    context_->Injection().Bind<plat::Provider<IMetaUICanvas>>().ToValue(
        context_->Injection().ProviderOf<IMetaUICanvas>());
    // TODO(meta): providers of the meta background canvas and the HUD camera, empty elsewhere.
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

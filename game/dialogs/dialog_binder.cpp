#include "game/dialogs/dialog_binder.h"

#include "framework/core/context_view.h"

namespace Harrowdel {

void DialogBinder::Install() {
    // TODO(motion): the first MaskedTransition under the context view, bound as IMaskedTransition.
    context_->BindFromHierarchy<IBackgroundDimming, BackgroundDimming>();
    // TODO(meta): providers of the meta background canvas, the HUD camera and the meta UI canvas, empty elsewhere.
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

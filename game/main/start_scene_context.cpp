/*
 * Makes the start scene's context and fills its bindings: the resource manager and the toucher are
 * taken from the view's object, or added there, and bound by interface, then come the overlay and
 * the dialogs.
 */
#include "game/main/start_scene_context.h"

#include "framework/engine/toucher.h"
#include "framework/io/resource_manager.h"
#include "game/dialogs/languages_dialog.h"
#include "game/dialogs/overlay.h"
#include "platform/core/codec.h"
#include "platform/scene/game_object.h"

namespace Harrowdel {

PLAT_REGISTER(StartSceneView, plat::Component);

plat::Ref<kestrel::context::SceneContext> StartSceneView::CreateContext() {
    return plat::New<StartSceneContext>(plat::Ref<kestrel::context::GameContextView>(this));
}

void StartSceneContext::DoMapBindings() {
    auto resources = ViewObject().GetOrAddComponent<kestrel::io::ResourceManager>();
    // The packaged assets are set before the binding, so whoever is given the resource manager
    // finds them in place.
    resources->SetPackagedAssets(AppRootContextView::Setup().assets);
    Injection().Bind<kestrel::io::IResourceManager>().ToValue(plat::Ref<kestrel::io::IResourceManager>(resources));
    auto toucher = ViewObject().GetOrAddComponent<kestrel::touch::Toucher>();
    Injection().Bind<kestrel::touch::IToucher>().ToValue(plat::Ref<kestrel::touch::IToucher>(toucher));
    BindFromHierarchy<IOverlay, Overlay>(nullptr, true);
    dialogs_.Install();
    BindLanguagesDialog(dialogs_);
}

}  // namespace Harrowdel

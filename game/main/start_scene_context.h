// The first scene's view and context, until the boot scene exists: the view makes the game's root when there is
// none; the context installs the dialogs and registers the language dialog.
#pragma once

#include "game/app/scene_context.h"
#include "game/dialogs/dialog_binder.h"

namespace Harrowdel {

// The view on the start scene's root object.
class StartSceneView : public kestrel::context::SceneContextView<AppRootContextView> {
  protected:
    plat::Ref<kestrel::context::SceneContext> CreateContext() override;
};

class StartSceneContext : public HarrowdelSceneContext {
  public:
    using HarrowdelSceneContext::HarrowdelSceneContext;

  protected:
    void DoMapBindings() override;

  private:
    DialogBinder dialogs_{*this};
};

}  // namespace Harrowdel

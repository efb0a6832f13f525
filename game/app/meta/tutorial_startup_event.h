// The start-up step of the meta tutorials: once the dialogs of the earlier steps are closed it starts the due
// tutorials, hands the menu to an admitted one, and holds the rest of the start-up while that one blocks it.
#pragma once

#include "game/app/meta/meta_startup.h"
#include "game/app/meta/meta_ui.h"
#include "game/dialogs/dialog_stack.h"
#include "game/quests/screens/quest_toasts.h"
#include "game/tutorials/meta/meta_tutorial_controller.h"

namespace Harrowdel {

class MetaTutorialStartup : public MetaStartupEvent {
  public:
    plat::Inject<IMetaTutorialController> metaTutorialController;
    plat::Inject<IMetaUICanvas> metaUICanvas;
    plat::Inject<IMapView> map;
    plat::Inject<IDialogStack> dialogStack;
    // The toasts wait while a lesson has the map; absent in a scene without the toaster.
    plat::InjectOptional<IToasterContainer> toasterContainer;

  protected:
    plat::Routine DoMetaStart() override;

  private:
    void BlockResources(bool block);

    bool started_ = false;
};

}  // namespace Harrowdel

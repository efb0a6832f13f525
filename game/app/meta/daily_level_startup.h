// The start-up step after an event level: the events hub opens again where the level was started from.
#pragma once

#include "game/app/meta/meta_startup.h"
#include "game/data/meta_recorder.h"
#include "game/dialogs/dialog_stack.h"
#include "game/timed/hub/events_hub.h"
#include "game/timed/side_missions/side_missions_service.h"
#include "game/tutorials/meta/meta_tutorial_controller.h"

namespace Harrowdel {

class DailyLevelStartup : public MetaStartupEvent {
  public:
    plat::InjectOptional<IMetaRecorder> metaRecorder;
    plat::InjectOptional<IDailyLevelDialog> dialog;
    // The selected mission, whose steps the hub opens on after an Adventure level.
    plat::InjectOptional<SideMissions::ISideMissionsService> service;
    plat::InjectOptional<IDialogStack> dialogStack;
    plat::InjectOptional<IMetaTutorialController> metaTutorialController;

  protected:
    plat::Routine DoMetaStart() override;
};

}  // namespace Harrowdel

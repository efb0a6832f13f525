// The start-up step after an event level: the events hub opens again where the level was started from.
#pragma once

#include "game/app/meta/meta_startup.h"
#include "game/data/meta_recorder.h"
#include "game/timed/hub/events_hub.h"

namespace Harrowdel {

class DailyLevelStartup : public MetaStartupEvent {
  public:
    plat::InjectOptional<IMetaRecorder> metaRecorder;
    plat::InjectOptional<IDailyLevelDialog> dialog;
    // TODO(side missions): ISideMissionsService, whose selected mission the hub opens on after an Adventure level.

  protected:
    plat::Routine DoMetaStart() override;
};

}  // namespace Harrowdel

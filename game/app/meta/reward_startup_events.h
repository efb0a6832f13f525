// The start-up steps that open dialogs while the meta scene starts; waits on dialogs the player reads are not
// tracked.
#pragma once

#include "game/app/meta/meta_startup.h"
#include "game/data/meta_settings.h"
#include "game/dialogs/rate_dialog.h"

namespace Harrowdel {

// Asks for a rating at the authored progress values; never in this edition, whose store takes no ratings.
class RatingStartup : public MetaStartupEvent {
  public:
    plat::Inject<IRateDialog> rateDialog;
    plat::InjectOptional<IMetaSettings> metaSettings;
    // Read only where an edition asks for ratings.
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> player;

  protected:
    plat::Routine DoMetaStart() override;
};

// The step after a titan fight: it gives the scene one frame and opens nothing, so no titan chest is offered here.
class TitanFightStartup : public MetaStartupEvent {
  protected:
    plat::Routine DoMetaStart() override;
};

}  // namespace Harrowdel

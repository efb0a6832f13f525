// The start-up steps that open dialogs while the meta scene starts; waits on dialogs the player reads are not
// tracked.
#pragma once

#include "game/app/meta/meta_startup.h"
#include "game/data/meta_settings.h"
#include "game/dialogs/rate_dialog.h"
#include "game/dialogs/version_notice_dialog.h"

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

// Greets a player whose record was last read by an older client with the notice of the running version, once.
class VersionNoticeStartup : public MetaStartupEvent {
  public:
    plat::Inject<IVersionNoticeDialog> noticeDialog;
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> player;
    plat::InjectOptional<ILang> lang;

  protected:
    plat::Routine DoMetaStart() override;
};

}  // namespace Harrowdel

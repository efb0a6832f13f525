// The last start-up step of the map: once quests are open to the player, the quests that moved in the level just
// played are toasted.
#pragma once

#include "game/app/meta/meta_startup.h"
#include "game/data/meta_settings.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "game/quests/screens/quest_toasts.h"

namespace Harrowdel {

class ToasterStartup : public MetaStartupEvent {
  public:
    plat::Inject<IQuestProgressDelta> progressDelta;
    plat::Inject<IToasterContainer> toasterContainer;
    // Absent when the live features failed to load: quests then stay locked and nothing is toasted.
    plat::InjectOptional<IMetaSettings> metaSettings;
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> player;

  protected:
    plat::Routine DoMetaStart() override;
};

}  // namespace Harrowdel

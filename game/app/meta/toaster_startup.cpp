/*
 * Asks for quest toasts only when the settings and a player record exist and the quests level is
 * reached, then yields one frame regardless.
 */
#include "game/app/meta/toaster_startup.h"

#include "game/app/meta/unlock_startup_events.h"

namespace Harrowdel {

plat::Routine ToasterStartup::DoMetaStart() {
    std::shared_ptr<Player> record = player ? player->Data() : nullptr;
    if (metaSettings && record && MeetsProgressionRequirement(record->progression, metaSettings->QuestsLevel()))
        toasterContainer->RequestUpdate(progressDelta->GetProgressDelta());
    co_await plat::NextFrame();
}

}  // namespace Harrowdel

// The quest progress as it stood when the map was last left, and what moved since: the toasts on the map's return
// announce the difference.
#pragma once

#include <string>

#include "framework/engine/level_loader.h"
#include "game/player/player.h"
#include "game/player/syncable_interfaces.h"
#include "game/quests/quest_service.h"
#include "platform/core/object.h"

namespace Harrowdel {

class QuestProgressDelta : public plat::Object, public IQuestProgressDelta {
  public:
    using SyncedPlayer = kestrel::sync::ISyncable<Player>;

    QuestProgressDelta(plat::Ref<plat::Promise<plat::Ref<SyncedPlayer>>> playerPromise,
                       plat::Ref<kestrel::engine::IEngineLevelLoader> levelLoader);

    const plat::OrderedMap<std::string, int>& GetProgressDelta() override;
    void TakeSnapshot() override;

  private:
    void Snapshot();
    void OnExitScene(const std::string& scene);

    plat::OrderedMap<std::string, int> progress_;
    plat::OrderedMap<std::string, int> delta_;
    plat::Ref<plat::Promise<plat::Ref<SyncedPlayer>>> playerPromise_;
    std::shared_ptr<Player> player_;
};

}  // namespace Harrowdel

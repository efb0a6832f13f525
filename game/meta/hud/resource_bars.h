// The meta scene's resource bars along the top of the map: gold and diamonds kept equal to the player's wallet, and
// the experience bar with the player's level, shown as it stands.
#pragma once

#include "framework/engine/view_mediator.h"
#include "game/level/views/hud/resource_counters.h"
#include "game/level/views/hud/xp_container.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"

namespace Harrowdel {

class ResourceContainerMediator : public ViewMediator<ResourceContainer> {
  public:
    plat::Inject<kestrel::sync::ISyncable<Player>> PlayerRecord;
    plat::InjectOptional<ResourcesChangedSignal> ResourcesChanged;

    void OnRegister() override;

  protected:
    void OnDestroy() override;

  private:
    void Refresh();
};

class XpContainerMediator : public ViewMediator<XpContainer> {
  public:
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> PlayerRecord;

  protected:
    void AwakeAndRegistered() override;
};

}  // namespace Harrowdel

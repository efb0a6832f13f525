// The meta scene's resource bars along the top of the map: gold and diamonds kept equal to the player's wallet, and
// the experience bar with the player's level, shown as it stands.
#pragma once

#include "framework/backend/analytics/engine_analytics.h"
#include "framework/engine/view_mediator.h"
#include "game/data/live_feature_service.h"
#include "game/data/meta_settings.h"
#include "game/dialogs/dialog_stack.h"
#include "game/level/views/hud/resource_counters.h"
#include "game/level/views/hud/xp_container.h"
#include "game/meta/gacha/shard_shop.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "game/shop/hard_currency_shop_dialog.h"

namespace Harrowdel {

class ResourceContainerMediator : public ViewMediator<ResourceContainer> {
  public:
    plat::Inject<kestrel::sync::ISyncable<Player>> PlayerRecord;
    plat::InjectOptional<ResourcesChangedSignal> ResourcesChanged;
    plat::InjectOptional<IHardCurrencyShopDialog> Shop;
    plat::InjectOptional<IShardShopService> ShardShop;
    plat::InjectOptional<IMetaSettings> MetaSettings;
    plat::InjectOptional<IDialogStack> DialogStack;
    plat::InjectOptional<IRunewardEngineAnalytics> Analytics;

    void OnRegister() override;
    // The section the shop button opens: the shard offers while a free one waits, else the diamond packs.
    ShopTab ShopButtonTab() const;
    // Whether the shop stays shut to the player: their progress has not reached the shop's level yet.
    bool ShopLocked() const;

  protected:
    void OnDestroy() override;

  private:
    void Refresh();
    void OnShopButton();
};

class XpContainerMediator : public ViewMediator<XpContainer> {
  public:
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> PlayerRecord;
    // The player-level table, which the bar's figures need: the bar fills once it has come.
    plat::InjectOptional<kestrel::livefeature::ILiveFeatureService> LiveFeatures;

  protected:
    void AwakeAndRegistered() override;
};

}  // namespace Harrowdel

// The daily shard shop's service: draws, prices and sells the day's offers, kept in the player record.
#pragma once

#include <memory>

#include "framework/backend/identity/server_time.h"
#include "game/data/available_dice.h"
#include "game/data/feature_records.h"
#include "game/meta/gacha/shard_shop.h"
#include "game/player/inventory.h"

namespace Harrowdel {

class ShardShopService : public plat::Object, public IShardShopService {
  public:
    using ServerTime = kestrel::network::IServerTime;

    ShardShopService(plat::Ref<kestrel::util::ICountdownService> countdowns,
                     plat::Ref<plat::Promise<plat::Ref<ServerTime>>> serverTimePromise,
                     plat::Ref<IAvailableDice> availableDice,
                     plat::Ref<plat::Promise<plat::Ref<IShardShopFeature>>> settingsPromise,
                     plat::Ref<IInventoryController> inventory);

    plat::Ref<plat::Promise<>> Ready() const override { return ready; }
    plat::Ref<kestrel::util::ICounter> GetCounter() override;
    GameResources GetCost(const PlayerShardOffer& offer) const override;
    bool DoNotify(const Player& player) const override;
    bool Refresh(Player& player, bool force) override;
    bool Purchase(Player& player, PlayerShardOffer& offer) override;
    const kestrel::io::PrefabHandle<>& ShopBannerPrefab() const override;
    const kestrel::io::PrefabHandle<>& FreeShardsBannerPrefab() const override;

    // The diamonds of a configured offer: 0 when free, else the 32-bit product rounded up.
    static int PriceOf(float diamondsPerShard, const IShardOffer& offer);
    // Whether the die can still take offerShards, counting the shards already offered for it today.
    bool Includes(const std::string& diceName, const Player& player, int offerShards) const;

  private:
    plat::Ref<kestrel::util::ICountdownService> countdowns;
    plat::Ref<IAvailableDice> availableDice;
    plat::Ref<IInventoryController> inventory;
    plat::Ref<ServerTime> serverTime;
    plat::Ref<IShardShopFeature> settings;
    plat::Ref<plat::Promise<>> ready = plat::MakePromise<>();
};

}  // namespace Harrowdel

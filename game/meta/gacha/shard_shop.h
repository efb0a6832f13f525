// The daily shard shop: once per server calendar day it draws a die for each configured offer, prices it and keeps
// the offers in the player record, where each can be bought once. It never saves the record; its callers do.
#pragma once

#include <string>

#include "framework/io/resource_handle.h"
#include "framework/util/countdown.h"
#include "game/data/resources.h"
#include "game/player/player.h"
#include "platform/core/promise.h"

namespace Harrowdel {

class IShardShopService {
  public:
    virtual ~IShardShopService() = default;
    // Resolved once the server time, the dice catalogue and the shop's settings are known; every other call needs it.
    virtual plat::Ref<plat::Promise<>> Ready() const = 0;
    // A repeating countdown to the next midnight of the server clock, when the offers change.
    virtual plat::Ref<kestrel::util::ICounter> GetCounter() = 0;
    // No gold, the offer's stored diamonds.
    virtual GameResources GetCost(const PlayerShardOffer& offer) const = 0;
    // Whether a free offer waits to be taken.
    virtual bool DoNotify(const Player& player) const = 0;
    // Draws the day's offers; false when they were already drawn today and force is off.
    virtual bool Refresh(Player& player, bool force) = 0;
    // Buys the offer's shards; false when the player lacks the price.
    virtual bool Purchase(Player& player, PlayerShardOffer& offer) = 0;
    virtual const kestrel::io::PrefabHandle<>& ShopBannerPrefab() const = 0;
    virtual const kestrel::io::PrefabHandle<>& FreeShardsBannerPrefab() const = 0;
};

}  // namespace Harrowdel

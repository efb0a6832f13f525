// The wallet over the player record: gold and diamonds, energy, free gacha rolls and dice shards, changed in place
// and never saved here (callers ask for the save). Additions hand back an action that takes them back.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/backend/analytics/analytics.h"
#include "framework/backend/identity/server_time.h"
#include "game/data/level_meta.h"
#include "game/data/resources.h"
#include "game/data/rewards.h"
#include "game/player/player.h"
#include "game/player/syncable_interfaces.h"
#include "platform/core/object.h"
#include "platform/core/promise.h"

namespace Harrowdel {

enum class ResourceSource {
    SHOP = 0,
    LEVELREWARD = 1,
    LEVELREWARDBONUS = 2,
    LOOT = 3,
    INITIAL = 4,
    FORTUNETELLER = 5,
    TIMEMACHINE = 6,
    WATCHTOPLAY = 7,
    FILLENERGY = 8,
    ENERGIZER = 9,
    LIVEEVENTMESSAGE = 10,
    FIRSTPURCHASE = 11,
    TOURNAMENT = 12,
    DAILYREWARD = 13,
    INCREASEMAXENERGY = 14,
    LEVELUP = 15,
    DAILYLEVEL = 16,
    SPECIALOFFER = 17,
    GACHA = 18,
    QUEST = 19,
    SPECIALEVENT = 20,
    GIFT = 21,
    PATROL = 22,
    BULLETIN = 23,
    TITAN = 24,
};

enum class ResourceSink {
    LEVELUP = 0,
    FILLENERGY = 1,
    REVIVE = 2,
    INCREASEMAXENERGY = 3,
    GACHA = 4,
    PLAYTOURNAMENT = 5,
    PLAY = 6,
    SHOP = 7,
    PLAYDAILYLEVEL = 8,
    CRAFT = 9,
    SPECIALEVENT = 10,
    SHARSHOP = 11,
    RECURRINGEVENT = 12,
    SIDEMISSION = 13,
    PATROL = 14,
    TITAN = 15,
    GUILD = 16,
};

enum class ResourceSourceType { LOOT = 0, LEVELREWARD = 1, REWARD = 2, PURCHASE = 3 };
enum class ResourceSinkType { CONTINUITY = 0, PLAY = 1, META = 2, INGAME = 3 };

// The coarse item types of the resource-flow analytics events.
struct ResourceSourceExtensions {
    static ResourceSourceType ItemType(ResourceSource source);
};
struct ResourceSinkExtensions {
    static ResourceSinkType ItemType(ResourceSink sink);
};

using UndoAction = std::function<void()>;

class IInventoryController {
  public:
    virtual ~IInventoryController() = default;
    virtual bool Has(const GameResources& amount) const = 0;
    // Energy, gold, diamonds or free rolls; other reward types are refused.
    virtual void Add(RewardType reward, int amount, ResourceSource source) = 0;
    virtual UndoAction AddShardsToDice(const std::string& diceName, int shards, ResourceSource source) = 0;
    virtual UndoAction Add(int gachaRolls, ResourceSource source) = 0;
    virtual UndoAction Add(const GameResources& amount, ResourceSource source) = 0;
    // False, and nothing changed, when the wallet does not cover the amount. The die is the one a level-up or craft
    // pays for.
    virtual bool Consume(const GameResources& amount, ResourceSink sink, std::shared_ptr<Dice> dice) = 0;
    virtual int GetGold() const = 0;
    virtual int GetDiamonds() const = 0;
    virtual void AddEnergy(int amount, ResourceSource source) = 0;
    virtual bool ConsumeEnergy(int amount, ResourceSink sink) = 0;
    virtual int GetEnergy() const = 0;
    virtual UndoAction AddLegacyOffer() = 0;
    virtual plat::Ref<plat::Promise<>> Ready() const = 0;
};

class IInventoryEventDispatcher {
  public:
    virtual ~IInventoryEventDispatcher() = default;
    virtual void Added(const GameResources& amount, ResourceSource source) = 0;
    virtual void Consumed(const GameResources& amount, ResourceSink sink, const std::shared_ptr<Dice>& dice) = 0;
};

// Sends the diamond part, then the gold part, of each flow as resource events; a part below 1 is not sent.
class InventoryEventDispatcher : public plat::Object, public IInventoryEventDispatcher {
  public:
    explicit InventoryEventDispatcher(plat::Ref<kestrel::analytics::IAnalytics> analytics)
        : analytics(std::move(analytics)) {}
    void Added(const GameResources& amount, ResourceSource source) override;
    void Consumed(const GameResources& amount, ResourceSink sink, const std::shared_ptr<Dice>& dice) override;

  private:
    plat::Ref<kestrel::analytics::IAnalytics> analytics;
};

// The synced player record. Loading replaces its data once per run, before this promise resolves; the controller then
// keeps that object.
using SyncedPlayer = plat::Ref<kestrel::sync::ISyncable<Player>>;
using PlayerPromise = plat::Ref<plat::Promise<SyncedPlayer>>;
using PlayerLevelsPromise = plat::Ref<plat::Promise<plat::Ref<PlayerLevelsFeature>>>;

class InventoryController : public plat::Object, public IInventoryController {
  public:
    InventoryController(PlayerPromise player, PlayerLevelsPromise levels,
                        plat::Ref<kestrel::network::IServerTime> serverTime,
                        std::shared_ptr<const IAvailableDice> availableDice);

    bool Has(const GameResources& amount) const override;
    void Add(RewardType reward, int amount, ResourceSource source) override;
    UndoAction AddShardsToDice(const std::string& diceName, int shards, ResourceSource source) override;
    UndoAction Add(int gachaRolls, ResourceSource source) override;
    UndoAction Add(const GameResources& amount, ResourceSource source) override;
    bool Consume(const GameResources& amount, ResourceSink sink, std::shared_ptr<Dice> dice) override;
    int GetGold() const override { return player->resources.Gold(); }
    int GetDiamonds() const override { return player->resources.Diamonds(); }
    void AddEnergy(int amount, ResourceSource source) override;
    bool ConsumeEnergy(int amount, ResourceSink sink) override;
    int GetEnergy() const override { return player->energy; }
    UndoAction AddLegacyOffer() override;
    plat::Ref<plat::Promise<>> Ready() const override { return ready; }

  protected:
    void CheckReady();

    plat::Ref<kestrel::network::IServerTime> serverTime;
    std::shared_ptr<Player> player;
    std::shared_ptr<const IAvailableDice> availableDice;
    plat::Ref<PlayerLevelsFeature> playerLevelsFeature;
    plat::Ref<plat::Promise<>> ready = plat::MakePromise<>();
};

// Reports each successful payment; additions are not reported.
class AnalyticsAwareInventoryController : public InventoryController {
  public:
    AnalyticsAwareInventoryController(PlayerPromise player, PlayerLevelsPromise levels,
                                      plat::Ref<kestrel::network::IServerTime> serverTime,
                                      std::shared_ptr<const IAvailableDice> availableDice,
                                      plat::Ref<IInventoryEventDispatcher> dispatcher);
    bool Consume(const GameResources& amount, ResourceSink sink, std::shared_ptr<Dice> dice) override;

  private:
    plat::Ref<IInventoryEventDispatcher> dispatcher;
};

}  // namespace Harrowdel

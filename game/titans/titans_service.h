// The guild boss on the player's side: which titan is current, the guild's battle against it in this titan period
// (found on the guild server, or created there), the player's attempts that refill every period and recharge one
// by one in between, the countdowns to the titan's end and the next titan's start, the damage of each fight, the
// report of every finished battle, and the chests.
//
// Two implementations: TitansService over the guild server, and DummyTitansService, which never has a titan and is
// what this edition binds unless the integration settings ask for the full guild services.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/data_provider.h"
#include "framework/util/countdown.h"
#include "game/data/titans_feature.h"
#include "game/guilds/guild.h"
#include "platform/core/object.h"
#include "platform/core/promise.h"

namespace kestrel::network {
class IServerTime;
}
namespace kestrel::sync {
template <class T>
class ISyncable;
}

namespace Harrowdel {

class IAvailableDice;
class IEpisodeList;
class IGuildNetworkService;
class IGuildService;
class IPlayerModificationController;
class IQuestService;
class ISocialService;
class Player;

using TitanInstancePtr = plat::Ref<ITitanInstance>;
using BattleStatusPromise = plat::Ref<plat::Promise<std::optional<TitanBattleStatus>>>;

class TitanInstance : public plat::Object, public ITitanInstance {
  public:
    TitanInstance(const ITitanData* titan, const ITitanTier* tier, int period, int damage, std::string battleId);

    const ITitanData* Titan() const override { return titan_; }
    const ITitanTier* Tier() const override { return tier_; }
    int Period() const override { return period_; }
    int TotalHitPoints() const override;
    int RemainingHitPoints() const override;
    const std::string& BattleId() const override { return battleId_; }
    int Damage() const { return damage_; }
    void SetDamage(int value) { damage_ = value; }

  private:
    // Records of the settings record, which lives for the whole run.
    const ITitanData* titan_;
    const ITitanTier* tier_;
    int period_;
    int damage_;
    std::string battleId_;
};

class ITitansService {
  public:
    virtual ~ITitansService() = default;
    // The current battle; it never dispatches an empty one.
    virtual kestrel::util::IDataProvider<TitanInstancePtr>& CurrentTitan() = 0;
    // A battle is current and its titan runs now.
    virtual bool TitanActive() const = 0;
    virtual int ClanScore() const = 0;
    virtual int RemainingAttempts() const = 0;
    virtual int MaxAttempts() const = 0;
    virtual int AttemptsDoneDuringThisSession() const = 0;
    virtual void SetAttemptsDoneDuringThisSession(int value) = 0;
    virtual plat::Ref<kestrel::util::ICounter> CounterCurrentEnd() const = 0;
    virtual plat::Ref<kestrel::util::ICounter> CounterNextStart() const = 0;
    virtual std::vector<const ITitanTier*> Tiers() const = 0;
    // When set, a restarted titan level keeps the hit points it was given.
    virtual bool TestMode() const = 0;
    virtual void SetTestMode(bool value) = 0;
    // A new scene countdown of what remains until the next attempt; none when nothing recharges.
    virtual plat::Ref<kestrel::util::ICounter> CreateAttemptRechargeCounter() = 0;
    virtual const ITitanData* GetTitanByIndex(int index) const = 0;
    // Spends an attempt at the current battle.
    virtual void StartBattle() = 0;
    // Posts a fight's damage; fails when the guild server does not take it.
    virtual plat::Ref<plat::Promise<>> AddDamage(int damage) = 0;
    virtual plat::Ref<plat::Promise<>> UpdateTitanBattleStatus() = 0;
    // The battle whose chests are due, or none.
    virtual BattleStatusPromise CheckRewards() = 0;
    // Pays one chest; a shard chest names the dice it paid, or none when no dice could take shards.
    virtual TitanReward GiveTitanChestReward(const TitanReward& reward, ElementType rewardElement) = 0;
    virtual void GetNextTitanData(const ITitanData*& data, const ITitanTier*& tier) const = 0;
};

}  // namespace Harrowdel

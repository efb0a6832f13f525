// The titans service over the guild server, and the stand-in that never has a titan.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/backend/identity/server_time.h"
#include "framework/core/data_provider.h"
#include "framework/util/countdown.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "game/titans/titans_service.h"

namespace Harrowdel {

// Shared ground of both services: waits for the settings and the player, and holds the counters
// and flags that the interface exposes. Getters may be called before the promises resolve and then
// answer with 0 or an empty list.
class TitansServiceBase : public plat::Object, public virtual ITitansService {
  public:
    using FeaturePromise = plat::Ref<plat::Promise<plat::Ref<ITitansFeature>>>;
    using PlayerPromise = plat::Ref<plat::Promise<plat::Ref<kestrel::sync::ISyncable<Player>>>>;

    int AttemptsDoneDuringThisSession() const override { return attemptsDoneDuringThisSession_; }
    void SetAttemptsDoneDuringThisSession(int value) override { attemptsDoneDuringThisSession_ = value; }
    // Null while no titan is running, so callers must check it.
    plat::Ref<kestrel::util::ICounter> CounterCurrentEnd() const override { return counterCurrentEnd_; }
    plat::Ref<kestrel::util::ICounter> CounterNextStart() const override { return counterNextStart_; }
    bool TestMode() const override { return testMode_; }
    void SetTestMode(bool value) override { testMode_ = value; }
    int RemainingAttempts() const override;
    int MaxAttempts() const override { return feature_ ? feature_->MaxAttempts() : 0; }
    std::vector<const ITitanTier*> Tiers() const override;

  protected:
    TitansServiceBase(FeaturePromise feature, PlayerPromise player);

    // Null until the settings promise resolves; set before started_ resolves.
    plat::Ref<ITitansFeature> feature_;
    plat::Ref<kestrel::sync::ISyncable<Player>> player_;
    // Resolves once, after both feature_ and player_ are set. Derived classes hang their start-up
    // on it.
    plat::Ref<plat::Promise<>> started_;
    plat::Ref<kestrel::util::ICounter> counterCurrentEnd_;
    plat::Ref<kestrel::util::ICounter> counterNextStart_;
    // Lives in memory only and goes up with each TitansService::StartBattle; it is not part of the
    // player record.
    int attemptsDoneDuringThisSession_ = 0;
    bool testMode_ = false;
};

// This edition's binding: no battle ever exists.
class DummyTitansService : public TitansServiceBase {
  public:
    DummyTitansService(FeaturePromise feature, PlayerPromise player);

    // A real provider that this class never dispatches to, so callers can add listeners without a
    // null check.
    kestrel::util::IDataProvider<TitanInstancePtr>& CurrentTitan() override { return *currentTitan_; }
    bool TitanActive() const override { return false; }
    int ClanScore() const override { return 0; }
    // Returns a null counter, unlike TitansService, which always asks the countdown service for
    // one.
    plat::Ref<kestrel::util::ICounter> CreateAttemptRechargeCounter() override { return {}; }
    const ITitanData* GetTitanByIndex(int) const override { return nullptr; }
    void StartBattle() override {}
    plat::Ref<plat::Promise<>> AddDamage(int) override;
    plat::Ref<plat::Promise<>> UpdateTitanBattleStatus() override;
    BattleStatusPromise CheckRewards() override;
    // Hands the reward back unchanged and pays nothing out.
    TitanReward GiveTitanChestReward(const TitanReward& reward, ElementType) override { return reward; }
    void GetNextTitanData(const ITitanData*& data, const ITitanTier*& tier) const override {
        data = nullptr;
        tier = nullptr;
    }

  private:
    plat::Ref<kestrel::util::DataProvider<TitanInstancePtr>> currentTitan_;
};

// The working service. Its server calls are asynchronous, so each callback compares battle ids or
// reads the state again before it touches currentTitan_, which may have been replaced in the
// meantime.
class TitansService : public TitansServiceBase {
  public:
    TitansService(FeaturePromise feature, plat::Ref<IGuildService> guilds, plat::Ref<ISocialService> social,
                  plat::Ref<IGuildNetworkService> network, plat::Ref<kestrel::network::IServerTime> serverTime,
                  plat::Ref<IEpisodeList> episodes, plat::Ref<kestrel::util::ICountdownService> countdown,
                  PlayerPromise player, plat::Ref<IAvailableDice> dice,
                  plat::Ref<IPlayerModificationController> modifications, plat::Ref<IQuestService> quests);

    kestrel::util::IDataProvider<TitanInstancePtr>& CurrentTitan() override { return *currentTitanProvider_; }
    bool TitanActive() const override;
    int ClanScore() const override { return clanScore_; }
    plat::Ref<kestrel::util::ICounter> CreateAttemptRechargeCounter() override;
    const ITitanData* GetTitanByIndex(int index) const override;
    void StartBattle() override;
    plat::Ref<plat::Promise<>> AddDamage(int damage) override;
    plat::Ref<plat::Promise<>> UpdateTitanBattleStatus() override;
    BattleStatusPromise CheckRewards() override;
    TitanReward GiveTitanChestReward(const TitanReward& reward, ElementType rewardElement) override;
    void GetNextTitanData(const ITitanData*& data, const ITitanTier*& tier) const override;

    // The guild's new titan score after a battle of an earlier period: a survived titan costs by the share of hit
    // points it kept, a killed one gains by how fast it fell (its time shortened by its hit-point multiplier);
    // always within 0 to 10000.
    int ScoreAfter(const TitanBattleStatus& previous) const;

  private:
    void Begin();
    kestrel::util::DateTime Now() const;
    // Throws std::logic_error while there is no player, so call it only after started_ has
    // resolved.
    Player& Record() const;
    std::string GuildId() const;
    void OnServerTimeUpdated();
    void OnGuildUpdated(const GuildRef& guild);
    void ResetTitan();
    void ResetLastAttemptedTitan();
    // Entry point for each change of time, guild or period; may be called at any moment after
    // start-up and does nothing when the titan is unchanged.
    void UpdateTitan();
    void CreateFirstTitan();
    // A failed creation tries again after the settings' delay, so that a refused request does not loop.
    void RetryLater();
    // Replaces the current titan and both titan countdowns, so anything that needs the old battle
    // must run before it.
    void InitCurrentTitan(const TitanBattleStatus& status);
    // Must follow each change to the titan or to the attempts, since it also rearms the recharge
    // countdown.
    void InitAttempts();
    void ReportTitanBattle(const TitanBattleStatus& status);

    plat::Ref<IGuildService> guilds_;
    plat::Ref<ISocialService> social_;
    plat::Ref<IGuildNetworkService> network_;
    plat::Ref<kestrel::network::IServerTime> serverTime_;
    plat::Ref<IEpisodeList> episodes_;
    plat::Ref<kestrel::util::ICountdownService> countdown_;
    plat::Ref<IAvailableDice> dice_;
    plat::Ref<IPlayerModificationController> modifications_;
    plat::Ref<IQuestService> quests_;
    // What listeners see. It is dispatched after the titan is replaced and after the server
    // confirms its damage, not on the local addition in AddDamage.
    plat::Ref<kestrel::util::DataProvider<TitanInstancePtr>> currentTitanProvider_;
    // The working instance, null before the first battle is known and after a guild join. It can
    // be null while the provider has already dispatched, which is why TitanActive tests both.
    plat::Ref<TitanInstance> currentTitan_;
    // Null when attempts were just filled up or no titan is known; CreateAttemptRechargeCounter
    // then counts from 0.
    plat::Ref<kestrel::util::ICounter> attemptRechargeCounter_;
    // At most one retry is pending; RetryLater cancels the one before it.
    plat::Ref<kestrel::util::ICounter> retryCounter_;
    // Score the current battle was created with, 0 until the first InitCurrentTitan.
    int clanScore_ = 0;
    // Battle that the running fight belongs to. Kept apart from currentTitan_, which may move on
    // to a new battle before the fight ends and its damage is posted.
    std::string startedTitanBattleId_;
    // False until the first UpdateTitanBattleStatus call, which sets it and skips the request.
    bool updateBattleStatus_ = false;
};

}  // namespace Harrowdel

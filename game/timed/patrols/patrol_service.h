// Patrols: a row of slots, each always holding one patrol. Dice are sent on a patrol for its time on the server
// clock; claimed, it pays experience and one reward per chest whose element the sent dice meet, and the slot gets a
// new patrol. A slot may have to be bought with diamonds, or be usable only while a booster runs.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/backend/analytics/analytics.h"
#include "framework/backend/analytics/game_events.h"
#include "framework/backend/identity/server_time.h"
#include "framework/util/countdown.h"
#include "framework/util/counter_units.h"
#include "framework/util/random.h"
#include "game/data/available_dice.h"
#include "game/data/rewards.h"
#include "game/player/experience.h"
#include "game/player/inventory.h"
#include "game/player/player.h"
#include "game/player/syncable_interfaces.h"
#include "game/shop/boosters/boosters.h"
#include "game/timed/patrols/patrol_feature.h"
#include "platform/core/callback.h"
#include "platform/core/object.h"
#include "platform/core/promise.h"

namespace Harrowdel {

class IPatrolService {
  public:
    virtual ~IPatrolService() = default;
    // A die put into a slot of a panel: its name and the panel's slot index.
    virtual plat::Event<const std::string&, int>& DiceAdded() = 0;
    virtual plat::Ref<plat::Promise<>> Ready() const = 0;
    virtual int SlotCount() const = 0;
    virtual float PowerRequirementMultiplier() const = 0;
    virtual void NotifyDiceAdded(const std::string& dice, int index) = 0;
    virtual bool IsUnlocked(int index) = 0;
    // Whether the slot has been bought (or costs nothing), whatever its booster condition.
    virtual bool IsBought(int index) const = 0;
    virtual bool UnlockWithDiamonds(int index) = 0;
    virtual int GetDiamondsToUnlock(int index) const = 0;
    virtual bool RequiresBooster(int index) const = 0;
    virtual plat::Ref<kestrel::util::ICounter> GetBoosterAvailableTimer(int index) = 0;
    virtual bool IsActive(int index) = 0;
    // Pays the energy and sends the dice (by type name, one entry per dice slot, none for an empty one).
    virtual bool Activate(int index, const std::vector<std::optional<std::string>>& dice) = 0;
    // The slot's state; its address stays the same until the record's state list is replaced.
    virtual IPatrolState& GetState(int index) = 0;
    virtual bool IsClaimable(const IPatrolState& state) const = 0;
    // The server clock the patrols run on.
    virtual kestrel::util::DateTime CurrentTime() const = 0;
    virtual PatrolChestReward GiveChestReward() = 0;
    virtual IPatrolState& MarkClaimed(int index) = 0;
    virtual std::string GetDurationString(int index, const kestrel::util::ICounterFormatter* formatter) = 0;
    virtual plat::Ref<kestrel::util::ICounter> GetTimer(int index) = 0;
    virtual bool IsRerollAvailable(const IPatrolState& state) const = 0;
    virtual IPatrolState& Reroll(int index) = 0;
    virtual bool IsDiceActivatedToPatrol(const std::string& name) const = 0;
    virtual int GetRewardedExperience(const IExperience& experience, const IPatrolState& state) const = 0;
    virtual int GetRewardedChestCount(const IPatrolState& state) const = 0;
    // With dice given, those count (the panel's choice); without, the dice sent.
    virtual bool IsChestConditionFulfilled(const IPatrolState& state, int index,
                                           const std::vector<std::optional<std::string>>* dice) const = 0;
};

class PatrolService : public plat::Object, public IPatrolService {
  public:
    using SyncablePlayer = kestrel::sync::ISyncable<Player>;

    PatrolService(plat::Ref<plat::Promise<plat::Ref<IPatrolFeature>>> feature,
                  plat::Ref<plat::Promise<plat::Ref<SyncablePlayer>>> player,
                  plat::Ref<plat::Promise<plat::Ref<kestrel::network::IServerTime>>> serverTime,
                  plat::Ref<IAvailableDice> dice, plat::Ref<kestrel::analytics::IAnalytics> analytics,
                  plat::Ref<IInventoryController> inventory, plat::Ref<IBoosterService> booster,
                  plat::Ref<kestrel::util::ICountdownService> countdowns,
                  plat::Ref<kestrel::util::IRandomWeighted> weighted, plat::Ref<kestrel::util::IRandomizer> random,
                  plat::Ref<IRewardService> rewards, std::shared_ptr<const IUnitTexts> units = {});

    plat::Event<const std::string&, int>& DiceAdded() override { return diceAdded_; }
    plat::Ref<plat::Promise<>> Ready() const override { return ready_; }
    int SlotCount() const override { return feature_->PatrolSlotCount(); }
    float PowerRequirementMultiplier() const override { return feature_->PowerRequirementMultiplier(); }
    void NotifyDiceAdded(const std::string& dice, int index) override { diceAdded_.Dispatch(dice, index); }
    bool IsUnlocked(int index) override;
    bool IsBought(int index) const override;
    bool UnlockWithDiamonds(int index) override;
    int GetDiamondsToUnlock(int index) const override { return feature_->SlotDiamondCost(index); }
    bool RequiresBooster(int index) const override { return feature_->SlotRequiresBooster(index); }
    plat::Ref<kestrel::util::ICounter> GetBoosterAvailableTimer(int index) override;
    bool IsActive(int index) override { return GetState(index).IsActivated(); }
    bool Activate(int index, const std::vector<std::optional<std::string>>& dice) override;
    IPatrolState& GetState(int index) override;
    bool IsClaimable(const IPatrolState& state) const override { return state.IsClaimable(Now()); }
    kestrel::util::DateTime CurrentTime() const override { return Now(); }
    PatrolChestReward GiveChestReward() override;
    IPatrolState& MarkClaimed(int index) override;
    std::string GetDurationString(int index, const kestrel::util::ICounterFormatter* formatter) override;
    plat::Ref<kestrel::util::ICounter> GetTimer(int index) override;
    bool IsRerollAvailable(const IPatrolState& state) const override;
    IPatrolState& Reroll(int index) override;
    bool IsDiceActivatedToPatrol(const std::string& name) const override { return activatedDice_.count(name) > 0; }
    int GetRewardedExperience(const IExperience& experience, const IPatrolState& state) const override;
    int GetRewardedChestCount(const IPatrolState& state) const override;
    bool IsChestConditionFulfilled(const IPatrolState& state, int index,
                                   const std::vector<std::optional<std::string>>* dice) const override;

    // The draw of one chest reward, without granting it.
    PatrolChestReward DrawChestReward();

  private:
    kestrel::util::DateTime Now() const { return serverTime_->CurrentTime(); }
    Player& Record() const { return *player_->Data(); }
    int Progress() const;
    void SendEvent(PatrolCategory category, PatrolEvent::Action action);
    void SaveNow();

    plat::Ref<IPatrolFeature> feature_;
    plat::Ref<SyncablePlayer> player_;
    plat::Ref<kestrel::network::IServerTime> serverTime_;
    plat::Ref<IAvailableDice> dice_;
    plat::Ref<kestrel::analytics::IAnalytics> analytics_;
    plat::Ref<IInventoryController> inventory_;
    plat::Ref<IBoosterService> booster_;
    plat::Ref<kestrel::util::ICountdownService> countdowns_;
    plat::Ref<kestrel::util::IRandomWeighted> weighted_;
    plat::Ref<kestrel::util::IRandomizer> random_;
    plat::Ref<IRewardService> rewards_;
    std::shared_ptr<const IUnitTexts> units_;
    std::set<std::string> activatedDice_;
    plat::Event<const std::string&, int> diceAdded_;
    plat::Ref<plat::Promise<>> ready_;
};

}  // namespace Harrowdel

// Changes of the player record as objects that apply and revert: resources, experience, dice, shards, gacha rolls
// and energy, and the controller through which meta features make them. The controller applies each change at once
// and does not save; SaveNow writes the record with the policy that never gives up.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/util/time_values.h"
#include "game/player/inventory.h"
#include "game/player/player.h"
#include "game/player/sync/resource_container.h"
#include "game/player/sync/syncable.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

class IPlayerModification {
  public:
    virtual ~IPlayerModification() = default;
    virtual bool Apply(Player& player) = 0;
    virtual void Revert(Player& player) = 0;
};

class ResourcesModification : public IPlayerModification {
  protected:
    ResourcesModification(int gold, int diamonds, plat::Ref<IResourceContainer> resourceContainer,
                          plat::Ref<IInventoryController> inventoryController)
        : mod(gold, diamonds),
          inventoryController(std::move(inventoryController)),
          resourceContainer(std::move(resourceContainer)) {}
    // Shows the record's wallet on the resource bars.
    void ShowWallet(const Player& player);

    GameResources mod;
    plat::Ref<IInventoryController> inventoryController;
    plat::Ref<IResourceContainer> resourceContainer;
};

class GainResourcesModification : public ResourcesModification {
  public:
    GainResourcesModification(int gold, int diamonds, plat::Ref<IResourceContainer> resourceContainer,
                              plat::Ref<IInventoryController> inventoryController, ResourceSource source)
        : ResourcesModification(gold, diamonds, std::move(resourceContainer), std::move(inventoryController)),
          source(source) {}
    bool Apply(Player& player) override;
    void Revert(Player& player) override;

  private:
    ResourceSource source;
};

class PayResourcesModification : public ResourcesModification {
  public:
    PayResourcesModification(int gold, int diamonds, plat::Ref<IResourceContainer> resourceContainer,
                             plat::Ref<IInventoryController> inventoryController, ResourceSink sink)
        : ResourcesModification(gold, diamonds, std::move(resourceContainer), std::move(inventoryController)),
          sink(sink) {}
    bool Apply(Player& player) override;
    void Revert(Player& player) override;

  private:
    ResourceSink sink;
    bool applied = false;
    bool consumed = false;
};

class PlayerXpModification : public IPlayerModification {
  public:
    // Without an experience display, the experience given works on the record instead.
    PlayerXpModification(const Player& player, plat::Ref<IXpContainer> xpContainer, int amount,
                         plat::Ref<IExperience> experience = nullptr);
    bool Apply(Player& player) override;
    void Revert(Player& player) override;
    const ExperienceLevelUpInfo& LevelUpInfo() const { return levelUpInfo; }

  private:
    int xp;
    int energy;
    plat::Ref<IXpContainer> xpContainer;
    int totalXp;
    int amount;
    ExperienceLevelUpInfo levelUpInfo;
    plat::Ref<IExperience> experience;
};

class NewDiceModification : public IPlayerModification {
  public:
    NewDiceModification(std::string diceName, int evolution, int startEvo)
        : diceName(std::move(diceName)), evolution(evolution), startEvo(startEvo) {}
    bool Apply(Player& player) override;
    void Revert(Player& player) override;

  private:
    std::string diceName;
    int evolution;
    int startEvo;
    int shards = 0;
};

class DiceShardsModification : public IPlayerModification {
  public:
    DiceShardsModification(std::string diceName, int amount, ResourceSource source)
        : diceName(std::move(diceName)), mod(amount), source(source) {}
    bool Apply(Player& player) override;
    void Revert(Player& player) override;

  private:
    std::string diceName;
    int mod;
    ResourceSource source;
};

class GachaRollModification : public IPlayerModification {
  public:
    explicit GachaRollModification(bool freeRoll) : freeRoll(freeRoll) {}
    bool Apply(Player& player) override;
    void Revert(Player& player) override;

  private:
    bool freeRoll;
};

class FreeWyrdlotModification : public IPlayerModification {
  public:
    explicit FreeWyrdlotModification(int amount) : mod(amount) {}
    bool Apply(Player& player) override;
    void Revert(Player& player) override;

  private:
    int mod;
};

// The month calendar's collection of a day: the days start again in a new month, and a day already collected
// changes nothing.
class CollectDailyRewardModification : public IPlayerModification {
  public:
    CollectDailyRewardModification(kestrel::util::DateTime collectTime, int day) : collectTime(collectTime), day(day) {}
    bool Apply(Player& player) override;
    void Revert(Player& player) override;

  private:
    kestrel::util::DateTime collectTime;
    int day;
    std::optional<DailyRewardCollected> saved;
};

// The progress calendar's collection: one more in the row, whatever the day.
class ProgressDailyRewardModification : public IPlayerModification {
  public:
    explicit ProgressDailyRewardModification(kestrel::util::DateTime collectTime) : collectTime(collectTime) {}
    bool Apply(Player& player) override;
    void Revert(Player& player) override;

  private:
    kestrel::util::DateTime collectTime;
    std::optional<DailyRewardCollected> saved;
};

class EnergyModification : public IPlayerModification {
  protected:
    EnergyModification(plat::Ref<IEnergyContainer> energyContainer, plat::Ref<IInventoryController> inventoryController,
                       int amount)
        : mod(amount),
          inventoryController(std::move(inventoryController)),
          energyContainer(std::move(energyContainer)) {}
    // Shows the record's energy on the energy display.
    void ShowEnergy(const Player& player);

    int mod;
    plat::Ref<IInventoryController> inventoryController;
    plat::Ref<IEnergyContainer> energyContainer;
};

// The controller's methods AddEnergy and ConsumeEnergy hide these class names inside it: name them ::Harrowdel::.
class AddEnergy : public EnergyModification {
  public:
    AddEnergy(plat::Ref<IEnergyContainer> energyContainer, plat::Ref<IInventoryController> inventoryController,
              int amount, ResourceSource source)
        : EnergyModification(std::move(energyContainer), std::move(inventoryController), amount), source(source) {}
    bool Apply(Player& player) override;
    void Revert(Player& player) override;

  private:
    ResourceSource source;
};

class ConsumeEnergy : public EnergyModification {
  public:
    ConsumeEnergy(plat::Ref<IEnergyContainer> energyContainer, plat::Ref<IInventoryController> inventoryController,
                  int amount, ResourceSink sink)
        : EnergyModification(std::move(energyContainer), std::move(inventoryController), amount), sink(sink) {}
    bool Apply(Player& player) override;
    void Revert(Player& player) override;

  private:
    ResourceSink sink;
};

class IPlayerModificationController {
  public:
    virtual ~IPlayerModificationController() = default;
    virtual void Add(int gold, int diamonds, ResourceSource source) = 0;
    // Whether it was paid; nothing changes when the wallet does not hold the amount.
    virtual bool Consume(int gold, int diamonds, ResourceSink sink) = 0;
    virtual ExperienceLevelUpInfo AddExperience(int xp) = 0;
    // The applied modification, for the caller to revert.
    virtual std::shared_ptr<IPlayerModification> AddDice(const std::string& diceName, int evolution, int startEvo) = 0;
    virtual void AddShards(const std::string& diceName, int shards, ResourceSource source) = 0;
    virtual void RollGacha(bool freeRoll) = 0;
    virtual void AddFreeHunts(int hunts) = 0;
    virtual void CollectDailyReward(kestrel::util::DateTime collectTime, int day) = 0;
    virtual void AddEnergy(int energy, ResourceSource source) = 0;
    virtual void ConsumeEnergy(int energy, ResourceSink sink) = 0;
    // Writes the record at once, retrying until it is written.
    virtual plat::Ref<plat::Promise<>> SaveNow() = 0;
};

class PlayerModificationController : public plat::Object, public IPlayerModificationController {
  public:
    using SyncablePlayer = kestrel::sync::ISyncable<Harrowdel::Player>;

    PlayerModificationController(plat::Ref<IInventoryController> inventory,
                                 plat::Provider<IResourceContainer> resourcesProvider,
                                 plat::Ref<plat::Promise<plat::Ref<SyncablePlayer>>> playerPromise);

    void Add(int gold, int diamonds, ResourceSource source) override;
    bool Consume(int gold, int diamonds, ResourceSink sink) override;
    ExperienceLevelUpInfo AddExperience(int xp) override;
    std::shared_ptr<IPlayerModification> AddDice(const std::string& diceName, int evolution, int startEvo) override;
    void AddShards(const std::string& diceName, int shards, ResourceSource source) override;
    void RollGacha(bool freeRoll) override;
    void AddFreeHunts(int hunts) override;
    void CollectDailyReward(kestrel::util::DateTime collectTime, int day) override;
    void AddEnergy(int energy, ResourceSource source) override;
    void ConsumeEnergy(int energy, ResourceSink sink) override;
    plat::Ref<plat::Promise<>> SaveNow() override;

    // The record of the synced player; it is replaced when the player is loaded again.
    Harrowdel::Player& Player() const;

  private:
    bool Apply(IPlayerModification& modification);
    plat::Ref<IResourceContainer> Resources() const;

    plat::Ref<IInventoryController> inventory;
    plat::Provider<IResourceContainer> resourcesProvider;
    plat::Ref<plat::Promise<plat::Ref<SyncablePlayer>>> playerPromise;
    plat::Ref<SyncablePlayer> player;

  public:
    // Serves AddExperience outside the meta scene, where no experience display is alive.
    plat::InjectOptional<IExperience> experience;
};

}  // namespace Harrowdel

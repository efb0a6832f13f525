// The chests of a finished titan battle: the dialog lays one chest per reward on the pedestals the titan's stars
// light, and the mediator pays every chest before any is shown, then hands the rewards out in random order as the
// chests are tapped open. Shards fly into the meter one chest after the other; the dialog closes by itself once
// every chest has shown its reward.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/data/available_dice.h"
#include "game/data/rewards.h"
#include "game/data/titans_feature.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/dialogs/direct_open_dialog.h"
#include "game/guilds/guild.h"
#include "game/localization/lang.h"
#include "game/player/player.h"
#include "game/player/sync/resource_container.h"
#include "game/player/syncable_interfaces.h"
#include "game/quests/quest_service.h"
#include "game/titans/titans_service.h"
#include "platform/inject/inject.h"

namespace plat {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace plat

namespace Harrowdel {

class RewardChest;
class ShardMeter;

class ITitanRewardDialog : public virtual IDirectOpenDialog<TitanBattleStatus> {};

class TitanRewardDialog : public DirectOpenDialog<TitanBattleStatus>, public ITitanRewardDialog {
  public:
    plat::InjectOptional<ILang> Lang;

    plat::Ref<plat::GameObject> victoryText;
    plat::Ref<plat::GameObject> defeatText;
    // The chests a lost and a won battle leave, copied into the slots.
    plat::Ref<RewardChest> defeatChest;
    plat::Ref<RewardChest> victoryChest;
    std::vector<plat::Ref<plat::Transform>> treasureSlots;
    std::vector<plat::Ref<plat::Image>> pedestals;
    std::string activePedestal;
    std::string inactivePedestal;
    float treasureAppearDuration = 0.3f;
    float treasureAppearDelay = 0.15f;
    plat::Ref<ShardMeter> shardMeter;
    plat::Ref<plat::Text> titanName;
    std::vector<plat::Ref<plat::GameObject>> titanStars;
    // Which slots hold the chests when there are one to five of them.
    std::vector<int> rewardPositions1;
    std::vector<int> rewardPositions2;
    std::vector<int> rewardPositions3;
    std::vector<int> rewardPositions4;
    std::vector<int> rewardPositions5;

    using ChestOpened = std::function<void(const plat::Ref<RewardChest>&)>;

    // Clears the slots and shows the titan: its stars, its name, the battle's outcome and the lit pedestals.
    void Init(int rank, bool victory, const std::string& name);
    // Lays count chests on their slots, each appearing after the one before; a tapped chest opens and reports.
    void AddChests(ChestOpened onChestOpened, int count);
    const std::vector<int>& GetRewardPositions(int count) const;
    const std::vector<plat::Ref<RewardChest>>& Chests() const { return chests_; }
    const TitanBattleStatus& BattleStatus() const { return battleStatus_; }

  protected:
    void DoDirectOpen(TitanBattleStatus status) override { battleStatus_ = std::move(status); }

  private:
    void AddChest(const ChestOpened& onChestOpened, int slot, int index);

    TitanBattleStatus battleStatus_;
    plat::Ref<RewardChest> chestTemplate_;
    std::vector<plat::Ref<RewardChest>> chests_;
};

class TitanRewardDialogMediator : public DialogMediator<TitanRewardDialog> {
  public:
    plat::Inject<plat::Promise<plat::Ref<ITitansFeature>>> TitansSettingsPromise;
    plat::Inject<plat::Promise<plat::Ref<IRewardSettings>>> RewardSettingsPromise;
    plat::InjectOptional<IResourceContainer> ResourceContainer;
    plat::InjectOptional<IAvailableDice> Dice;
    plat::Inject<ITitansService> TitansService;
    plat::Inject<kestrel::sync::ISyncable<Player>> PlayerRecord;
    plat::InjectOptional<IQuestService> QuestService;
    plat::InjectOptional<ILang> Lang;

    void OnRegister() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;

    const std::vector<TitanReward>& ChestRewards() const { return chestRewards_; }
    bool Collecting() const { return collectingInProgress_; }

  protected:
    void OnOpen() override;

  private:
    void SetRewards(const std::vector<TitanReward>& rewards);
    void OnCollected(const plat::Ref<RewardChest>& chest);
    void ChestAnimated();

    plat::Ref<ITitansFeature> titans_;
    plat::Ref<IRewardSettings> rewardSettings_;
    std::vector<TitanReward> chestRewards_;
    std::vector<TitanReward> shuffledRewards_;
    int collectedCount_ = 0;
    int collectedAnimatedCount_ = 0;
    ElementType rewardElement_ = ElementType::NoElement;
    plat::Ref<plat::Promise<>> shardQueue_;
    std::map<std::string, int> pendingShardsInQueue_;
    bool collectingInProgress_ = false;
};

class TitanRewardDialogProxy : public DialogProxyOf<TitanRewardDialog, TitanBattleStatus>, public ITitanRewardDialog {};

}  // namespace Harrowdel

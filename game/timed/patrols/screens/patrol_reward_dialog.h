// The patrol reward dialog: a claimed patrol's experience, and one closed chest per chest its dice earned. The chests
// open one by one, each showing its gold, diamonds or shards flying into the bars; then the experience flies into
// its bar and the dialog closes itself. The claim, every grant and the patrol quest's count are written together,
// as the dialog opens, so that a quit between two chests neither loses nor repeats a reward.
#pragma once

#include <string>
#include <vector>

#include "framework/engine/component.h"
#include "game/data/available_dice.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/dialogs/direct_open_dialog.h"
#include "game/player/experience.h"
#include "game/player/sync/resource_container.h"
#include "game/quests/quest_service.h"
#include "game/timed/patrols/patrol_service.h"
#include "platform/inject/inject.h"

namespace plat {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace plat

namespace Harrowdel {

class ILang;
class ShardMeter;

class IRewardChest {
  public:
    virtual ~IRewardChest() = default;
    // Shows a gold or diamond amount rising off the chest; gives the point the coins fly from.
    virtual glm::vec3 ShowAmount(int amount, bool gold) = 0;
    // Shows the die whose shards the chest held, its name and the count.
    virtual void ShowShardBonus(const std::string& portrait, const std::string& diceName, int shards) = 0;
};

// One chest on its pedestal; tapped, it opens and shows what it held.
class RewardChest : public kestrel::engine::EngineComponent, public IRewardChest {
  public:
    plat::Ref<plat::GameObject> pedestal;
    plat::Ref<plat::GameObject> chest;
    plat::Ref<plat::Button> button;
    plat::Ref<plat::Text> amountText;
    plat::Ref<plat::Image> rewardIcon;
    glm::vec4 goldColor{1.0f, 0.85f, 0.3f, 1.0f};
    glm::vec4 diamondColor{0.6f, 0.85f, 1.0f, 1.0f};
    float amountMovement = 60.0f;
    std::string goldSprite;
    std::string diamondSprite;
    plat::Ref<plat::GameObject> shardsContainer;
    plat::Ref<plat::Image> diceBadge;
    plat::Ref<plat::Text> diceName;
    plat::Ref<plat::Text> shardAmount;

    glm::vec3 ShowAmount(int amount, bool gold) override;
    void ShowShardBonus(const std::string& portrait, const std::string& name, int shards) override;
    // The lid thrown open: the chest squeezes and the pedestal sinks away; settles once it has.
    plat::Ref<plat::Promise<>> Open();
};

// Opened with the patrol slot whose finished patrol is claimed.
class IPatrolRewardDialog : public virtual IDirectOpenDialog<int> {};

class PatrolRewardDialog : public DirectOpenDialog<int>, public IPatrolRewardDialog {
  public:
    // The template copied for each chest, and the rows they stand in, top first.
    plat::Ref<RewardChest> treasureSlotPrefab;
    std::vector<plat::Ref<plat::Transform>> treasureRows;
    int treasuresPerRow = 3;
    float treasureAppearDuration = 0.3f;
    float treasureAppearDelay = 0.15f;
    // The experience earned: its holder, shown only for an amount above 0, and its figure.
    plat::Ref<plat::GameObject> xpSource;
    plat::Ref<plat::Text> xpAmount;
    plat::Ref<plat::Text> patrolName;
    // Fills up with a die's shards as its chest opens, one die after another, in the place of the hint to open the
    // chests.
    plat::Ref<ShardMeter> shardMeter;
    plat::Ref<plat::GameObject> hint;

    int Slot() const { return slot_; }
    const std::vector<plat::Ref<RewardChest>>& Treasures() const { return treasures_; }
    // Forgets the chests of an earlier opening.
    void ClearTreasures();
    // Lays out chest n in its row, appearing after its delay; onAppeared runs once it stands.
    plat::Ref<RewardChest> AddTreasure(int n, std::function<void(plat::Ref<RewardChest>)> onAppeared);
    void SetExperience(int amount);
    glm::vec3 XpOrigin() const;

  protected:
    void DoDirectOpen(int slot) override { slot_ = slot; }

  private:
    int slot_ = 0;
    std::vector<plat::Ref<RewardChest>> treasures_;
};

class PatrolRewardDialogMediator : public DialogMediator<PatrolRewardDialog> {
  public:
    plat::Inject<IPatrolService> Patrols;
    plat::Inject<IExperience> Experience;
    plat::InjectOptional<IQuestService> QuestService;
    plat::InjectOptional<IAvailableDice> Dice;
    plat::InjectOptional<IXpContainer> XpContainer;
    plat::InjectOptional<ISingleResource> GoldResource{ResourceType::Gold};
    plat::InjectOptional<ISingleResource> DiamondResource{ResourceType::Diamond};
    plat::InjectOptional<ResourcesChangedSignal> ResourcesChanged;
    plat::InjectOptional<ILang> Lang;

    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;
    bool Collecting() const { return collecting_; }
    const std::vector<PatrolChestReward>& Rewards() const { return rewards_; }

  protected:
    void OnOpen() override;

  private:
    void OpenChest(plat::Ref<RewardChest> chest, int n);
    void ChestDone();
    void CollectExperience();
    // The meter's fill for chest n, after every fill queued before it.
    plat::Ref<plat::Promise<>> QueueShards(int n);

    std::vector<PatrolChestReward> rewards_;
    // Whether the meter has been given each chest's shards; the last fill queued.
    std::vector<bool> shardsQueued_;
    plat::Ref<plat::Promise<>> shardQueue_;
    std::shared_ptr<XpModifier> xpHeld_;
    ExperienceLevelUpInfo xpLevelUp_;
    int xp_ = 0;
    int collectedCount_ = 0;
    bool xpCollected_ = false;
    bool collecting_ = false;
};

// The flat picture of a die: its own portrait, else its element's.
std::string PatrolDiePortrait(const IAvailableDice* dice, const std::string& name);

class PatrolRewardDialogProxy : public DialogProxyOf<PatrolRewardDialog, int>, public IPatrolRewardDialog {};

}  // namespace Harrowdel

// Pays a claimed quest row: the record takes every reward of the row's icons at once, in the same step as the
// claim, and the icons then fly into the map's bars one after another.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/data/feature_records.h"
#include "game/data/rewards.h"
#include "game/player/sync/resource_container.h"
#include "game/quests/screens/quest_row.h"
#include "game/timed/free_roll/free_hunt_reward.h"
#include "platform/core/object.h"
#include "platform/core/promise.h"

namespace Harrowdel {

class IPlayerModificationController;
class IResourceContainer;
class IShardMeter;

// One reward of a row as the record took it, for its animation.
struct PaidQuestReward {
    plat::Ref<QuestRewardComponent> icon;
    RewardType type = RewardType::None;
    int amount = 0;
    std::string diceName;
    std::shared_ptr<XpModifier> xpModifier;
    ExperienceLevelUpInfo levelUp;
};

class IQuestRewardCollector {
  public:
    virtual ~IQuestRewardCollector() = default;
    // Adds every reward of the row's icons to the record, in their order, and hands back what each added. A reward
    // without an icon is not paid.
    virtual std::vector<PaidQuestReward> Grant(QuestComponent& row) = 0;
    // Shows what Grant paid arriving, one reward after another; settles once the last has arrived.
    virtual plat::Ref<plat::Promise<>> Animate(std::vector<PaidQuestReward> paid, plat::Ref<IShardMeter> shardMeter,
                                               plat::Ref<IFreeHuntReward> freeHunt) = 0;
};

class QuestRewardCollector : public plat::Object, public IQuestRewardCollector {
  public:
    QuestRewardCollector(plat::Ref<IPlayerModificationController> playerController,
                         plat::Ref<IResourceContainer> resourceContainer);

    std::vector<PaidQuestReward> Grant(QuestComponent& row) override;
    plat::Ref<plat::Promise<>> Animate(std::vector<PaidQuestReward> paid, plat::Ref<IShardMeter> shardMeter,
                                       plat::Ref<IFreeHuntReward> freeHunt) override;

  private:
    plat::Ref<plat::Promise<>> AnimateOne(const PaidQuestReward& paid, IShardMeter* shardMeter,
                                          IFreeHuntReward* freeHunt);
    void AnimateFrom(std::shared_ptr<std::vector<PaidQuestReward>> rest, std::size_t next,
                     plat::Ref<IShardMeter> shardMeter, plat::Ref<IFreeHuntReward> freeHunt,
                     plat::Ref<plat::Promise<>> done);

    plat::Ref<IPlayerModificationController> playerController_;
    plat::Ref<IResourceContainer> resourceContainer_;
};

}  // namespace Harrowdel

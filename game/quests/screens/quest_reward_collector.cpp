/*
 * Pays the reward icons of a quest row into the player record and then plays each payment flying
 * into its bar. Grant does all the paying at once and returns a list of what it added; Animate
 * walks that list and only shows it, so a failed animation costs the player nothing. Grant has to
 * come first, because it reads the amounts from the icons and the animations count those same
 * numbers down.
 */
#include "game/quests/screens/quest_reward_collector.h"

#include <cmath>

#include "game/meta/dice/info/shard_meter.h"
#include "game/player/inventory.h"
#include "game/player/sync/player_modifications.h"
#include "game/quests/quest_model.h"
#include "platform/core/resolved_promise.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_kinds.h"

namespace Harrowdel {

QuestRewardCollector::QuestRewardCollector(plat::Ref<IPlayerModificationController> playerController,
                                           plat::Ref<IResourceContainer> resourceContainer)
    : playerController_(std::move(playerController)), resourceContainer_(std::move(resourceContainer)) {}

// Without a player controller nothing is paid and the list is empty. Icons that are missing or
// carry no reward are skipped and get no entry either.
std::vector<PaidQuestReward> QuestRewardCollector::Grant(QuestComponent& row) {
    std::vector<PaidQuestReward> paid;
    if (!playerController_) return paid;
    IPlayerModificationController& player = *playerController_;
    for (const plat::Ref<QuestRewardComponent>& icon : row.Rewards()) {
        if (!icon || !icon->Reward) continue;
        PaidQuestReward reward;
        reward.icon = icon;
        reward.type = icon->Reward->RewardType();
        // The amount paid is the number the icon shows at this moment, so the icon must hold its
        // full amount when the row is claimed.
        reward.amount = icon->Amount();
        switch (reward.type) {
            case RewardType::Energy:
                player.AddEnergy(reward.amount, ResourceSource::QUEST);
                break;
            case RewardType::Gold:
                player.Add(reward.amount, 0, ResourceSource::QUEST);
                break;
            case RewardType::Diamond:
                player.Add(0, reward.amount, ResourceSource::QUEST);
                break;
            case RewardType::Shard:
                reward.diceName = icon->Reward->DiceName().value_or(std::string());
                player.AddShards(reward.diceName, reward.amount, ResourceSource::QUEST);
                break;
            case RewardType::Wyrdlot:
                player.AddFreeHunts(reward.amount);
                break;
            case RewardType::Experience: {
                // Both the level-up and the held-back modifier travel in the paid entry, since the
                // bar needs them again when the experience is animated.
                reward.levelUp = player.AddExperience(reward.amount);
                // The record has it; the bar holds it back until the icon's experience flies in.
                if (resourceContainer_)
                    if (plat::Ref<IXpContainer> bar = resourceContainer_->XpContainer())
                        reward.xpModifier = bar->HoldBack(reward.amount);
                break;
            }
            // A story page is granted by the claim itself.
            case RewardType::StoryPage:
            case RewardType::None:
                break;
        }
        // Story pages and empty rewards are listed too, though nothing is added for them here;
        // their animation settles at once.
        paid.push_back(std::move(reward));
    }
    return paid;
}

// Picks the target bar by reward type and returns the promise of its animation. When the bar,
// meter or free-hunt view is missing, control falls out of the switch to a resolved promise, so
// the sequence moves on instead of waiting for an animation that never starts.
plat::Ref<plat::Promise<>> QuestRewardCollector::AnimateOne(const PaidQuestReward& paid, IShardMeter* shardMeter,
                                                            IFreeHuntReward* freeHunt) {
    QuestRewardComponent* icon = paid.icon ? paid.icon.Get() : nullptr;
    const glm::vec3 origin = icon ? icon->GameObject().Transform().Position() : glm::vec3(0.0f);
    // The icon's number counts down while its coins or diamonds fly.
    auto countDown = [icon](int amount) {
        if (!icon) return;
        plat::Ref<QuestRewardComponent> shown(icon);
        // Runs for half a second from the full amount to 0. Rounding down keeps whole numbers on
        // the icon: a value of 7.6 shows 7.
        plat::tween::Value(plat::Tweens(), icon, static_cast<float>(amount), 0.0f, 0.5f, [shown](float value) {
            if (shown) shown->SetAmount(static_cast<int>(std::floor(value)));
        });
    };
    IResourceContainer* bars = resourceContainer_ ? resourceContainer_.Get() : nullptr;
    switch (paid.type) {
        case RewardType::Energy:
            if (bars)
                if (plat::Ref<IEnergyContainer> energy = bars->EnergyContainer())
                    return energy->AddEnergy(paid.amount, origin, nullptr);
            break;
        case RewardType::Gold:
        case RewardType::Diamond:
            if (bars) {
                plat::Ref<ISingleResource> bar = paid.type == RewardType::Gold ? bars->Gold() : bars->Diamonds();
                if (bar) {
                    countDown(paid.amount);
                    return bar->AddFrom(paid.amount, origin);
                }
            }
            break;
        case RewardType::Shard:
            if (shardMeter) return shardMeter->Collect(paid.diceName, paid.amount, 0);
            break;
        case RewardType::Wyrdlot:
            if (icon) icon->SetAmount(0);
            if (freeHunt) return freeHunt->Collect(paid.amount);
            break;
        case RewardType::Experience:
            if (bars)
                // The bar counts the experience in from the icon and shows a level-up it brings.
                if (plat::Ref<IXpContainer> bar = bars->XpContainer())
                    return bar->CollectHeld(paid.xpModifier, origin, paid.levelUp);
            break;
        case RewardType::StoryPage:
        case RewardType::None:
            break;
    }
    return plat::ResolvedPromise();
}

// Plays one reward and calls itself for the next when that promise settles. With three rewards it
// runs for indices 0, 1 and 2, and the call with 3 resolves done. An empty list resolves done on
// the first call. The list is shared so that it outlives each call while an animation is running.
void QuestRewardCollector::AnimateFrom(std::shared_ptr<std::vector<PaidQuestReward>> rest, std::size_t next,
                                       plat::Ref<IShardMeter> shardMeter, plat::Ref<IFreeHuntReward> freeHunt,
                                       plat::Ref<plat::Promise<>> done) {
    if (next >= rest->size()) {
        if (done->IsPending()) done->Resolve();
        return;
    }
    plat::Ref<plat::Promise<>> shown =
        AnimateOne((*rest)[next], shardMeter ? shardMeter.Get() : nullptr, freeHunt ? freeHunt.Get() : nullptr);
    // The next reward starts once this one has arrived, however its animation ended.
    shown->Finally(this, [this, rest, next, shardMeter, freeHunt, done] {
        AnimateFrom(rest, next + 1, shardMeter, freeHunt, done);
    });
}

plat::Ref<plat::Promise<>> QuestRewardCollector::Animate(std::vector<PaidQuestReward> paid,
                                                         plat::Ref<IShardMeter> shardMeter,
                                                         plat::Ref<IFreeHuntReward> freeHunt) {
    auto done = plat::MakePromise<>();
    // The promise is handed on as well as returned: with nothing to animate it is already resolved
    // when the caller gets it.
    AnimateFrom(std::make_shared<std::vector<PaidQuestReward>>(std::move(paid)), 0, std::move(shardMeter),
                std::move(freeHunt), done);
    return done;
}

}  // namespace Harrowdel

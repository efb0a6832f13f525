/*
 * Pays out the chests of a finished titan battle and lets the player open them one by one. The
 * mediator works out titan, tier and outcome from the battle's status, then pays and saves the
 * rewards before the dialog opens, so tapping a chest only reveals what has already been given.
 * The view places the chests and reports each opened one back. The mediator counts the finished
 * reveals and closes the dialog after the last one.
 */
#include "game/titans/screens/titan_reward.h"

#include <algorithm>

#include "framework/util/collections.h"
#include "game/data/available_dice.h"
#include "game/data/rewards.h"
#include "game/localization/lang.h"
#include "game/meta/dice/info/shard_meter.h"
#include "game/player/player.h"
#include "game/player/sync/resource_container.h"
#include "game/player/syncable_interfaces.h"
#include "game/quests/quest_service.h"
#include "game/timed/patrols/screens/patrol_reward_dialog.h"
#include "game/titans/titan_chests.h"
#include "game/titans/titans_service.h"
#include "platform/core/reflect.h"
#include "platform/core/resolved_promise.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(TitanRewardDialog, Dialog, victoryText, defeatText, defeatChest, victoryChest, treasureSlots, pedestals,
              activePedestal, inactivePedestal, treasureAppearDuration, treasureAppearDelay, shardMeter, titanName,
              titanStars, rewardPositions1, rewardPositions2, rewardPositions3, rewardPositions4, rewardPositions5);
PLAT_REGISTER(TitanRewardDialogMediator, plat::Component);

namespace {

void SetSprite(const plat::Ref<plat::Image>& image, const std::string& name) {
    if (!image) return;
    plat::render::SpriteLibrary* sprites = plat::render::SpriteLibrary::Current();
    // An empty name or a missing library sets an empty sprite, so no picture from an earlier
    // opening remains.
    image->SetSprite(sprites && !name.empty() ? sprites->Find(name) : plat::render::SpriteRef());
}

kestrel::util::DateTime BattleTime(std::int64_t milliseconds) {
    return kestrel::util::TimeUtil::UnixTimestampToDateTime(milliseconds);
}

}  // namespace

// --- The dialog -------------------------------------------------------------------------------------------------

const std::vector<int>& TitanRewardDialog::GetRewardPositions(int count) const {
    // Counts outside 1 to 5 get this empty list, which lights no pedestal and places no chest. It
    // is static because the method returns a reference.
    static const std::vector<int> none;
    switch (count) {
        case 1:
            return rewardPositions1;
        case 2:
            return rewardPositions2;
        case 3:
            return rewardPositions3;
        case 4:
            return rewardPositions4;
        case 5:
            return rewardPositions5;
        default:
            return none;
    }
}

void TitanRewardDialog::Init(int rank, bool victory, const std::string& name) {
    // Chests of an earlier opening are removed first. The inner loop ends only because
    // DestroyImmediate lowers the child count at once; a deferred destroy would keep it running
    // forever.
    for (auto& slot : treasureSlots) {
        if (!slot) continue;
        while (slot->ChildCount() > 0) slot->Child(0).GameObject().DestroyImmediate();
    }
    chests_.clear();
    for (std::size_t i = 0; i < titanStars.size(); ++i)
        if (titanStars[i]) titanStars[i]->SetActive(static_cast<int>(i) < rank);
    if (titanName) titanName->SetText(Lang ? Lang->Get(name) : name);
    if (victoryText) victoryText->SetActive(victory);
    if (defeatText) defeatText->SetActive(!victory);
    // Pedestals are lit by the star rank, whereas AddChests picks its slots by the number of
    // rewards from the same tables. If the list for rank 3 held 0, 2 and 4, those three pedestals
    // would be lit.
    const std::vector<int>& lit = GetRewardPositions(rank);
    for (std::size_t i = 0; i < pedestals.size(); ++i)
        SetSprite(pedestals[i], std::ranges::count(lit, static_cast<int>(i)) ? activePedestal : inactivePedestal);
    // Both chest models are hidden below, as the chosen one is only cloned from. AddChest needs
    // this to be set, so Init has to run before AddChests.
    chestTemplate_ = victory ? victoryChest : defeatChest;
    if (victoryChest) victoryChest->GameObject().SetActive(false);
    if (defeatChest) defeatChest->GameObject().SetActive(false);
}

void TitanRewardDialog::AddChests(ChestOpened onChestOpened, int count) {
    const std::vector<int>& slots = GetRewardPositions(count);
    for (std::size_t i = 0; i < slots.size(); ++i) AddChest(onChestOpened, slots[i], static_cast<int>(i));
}

void TitanRewardDialog::AddChest(const ChestOpened& onChestOpened, int slot, int index) {
    // The slot comes from tables filled outside the code, so it is checked against the slots that
    // exist.
    if (!chestTemplate_ || slot < 0 || slot >= static_cast<int>(treasureSlots.size()) || !treasureSlots[slot]) return;
    plat::Ref<RewardChest> chest = chestTemplate_->GameObject().Clone<RewardChest>(
        {.parent = treasureSlots[slot].Get(), .name = "Chest" + std::to_string(index + 1)});
    chests_.push_back(chest);
    chest->GameObject().SetActive(true);
    chest->GameObject().Transform().SetLocalPosition(glm::vec3(0.0f));
    // The button stays locked until the chest has grown to full size; the tween's completion
    // unlocks it.
    if (chest->button) chest->button->SetInteractable(false);
    if (chest->amountText) chest->amountText->GameObject().SetActive(false);
    if (chest->shardsContainer) chest->shardsContainer->SetActive(false);
    if (chest->rewardIcon) chest->rewardIcon->GameObject().SetActive(false);
    if (chest->pedestal) chest->pedestal->Transform().SetLocalScale(glm::vec3(0.0f));
    plat::Transform& body = chest->GameObject().Transform();
    body.SetLocalScale(glm::vec3(0.0f));
    auto clickable = [this, chest, onChestOpened] {
        if (!chest->button) return;
        chest->button->SetInteractable(true);
        chest->button->onClick.RemoveAllListeners();
        chest->button->onClick.AddListener(this, [this, chest, onChestOpened] {
            // Locked and unhooked before the lid moves, so that one chest reports only one opening
            // however often it is tapped.
            chest->button->SetInteractable(false);
            chest->button->onClick.RemoveAllListeners();
            // The lid thrown open stands for the collect effect: the reward shows once the chest has opened.
            chest->Open()->Then(this, [chest, onChestOpened] {
                if (onChestOpened) onChestOpened(chest);
            });
        });
    };
    // The delay follows the chest's order, not its slot: at a delay of 0.2 the third chest, index
    // 2, starts after 0.4.
    plat::tween::Scale(plat::Tweens(), body, glm::vec3(1.0f), treasureAppearDuration)
        .SetEase(plat::Ease::OutBack)
        .SetDelay(treasureAppearDelay * static_cast<float>(index))
        .OnComplete(this, clickable);
}

// --- Its mediator -----------------------------------------------------------------------------------------------

void TitanRewardDialogMediator::OnRegister() {
    DialogMediator::OnRegister();
    // Both settings arrive through promises and may still be null when the dialog opens, which is
    // why their later uses check them.
    TitansSettingsPromise->Then(this, [this](const plat::Ref<ITitansFeature>& titans) { titans_ = titans; });
    RewardSettingsPromise->Then(this, [this](const plat::Ref<IRewardSettings>& rewards) { rewardSettings_ = rewards; });
}

plat::Ref<plat::Promise<>> TitanRewardDialogMediator::OnPreOpen(bool reshow) {
    // A reshow while the chests open pays nothing again.
    if (collectingInProgress_) return DialogMediator::OnPreOpen(reshow);
    // Starts as finished, so the first shard chest does not wait for anything.
    shardQueue_ = plat::ResolvedPromise();
    const TitanBattleStatus& status = view->BattleStatus();
    int period = 0;
    // The titan is looked up by the battle's creation time and not by the present, since another
    // titan may be current by the time the reward is collected. The period is an output the call
    // requires; it is not used further here.
    const ITitanData* titan = titans_ ? titans_->GetCurrentTitan(BattleTime(status.createdTime), period) : nullptr;
    const ITitanTier* tier = titans_ ? titans_->GetTier(status.clanScore) : nullptr;
    const std::string name = titan ? titan->TitanName() : std::string();
    rewardElement_ = titan ? titan->RewardElement() : ElementType::NoElement;
    // Without a tier the battle counts as one star, which then sets the rewards, the lit pedestals
    // and the quest.
    const int stars = tier ? tier->Stars() : 1;
    // Damage equal to the hit points is enough: 1000 of 1000 wins, 999 does not.
    const bool victory = status.dmg >= status.hp;
    std::vector<TitanReward> rewards;
    if (titans_) titans_->GetRewards(stars, rewardElement_ != ElementType::NoElement, victory, rewards);
    SetRewards(rewards);
    view->Init(stars, victory, name);
    if (QuestService) RaiseTitanTierQuest(*QuestService, victory, stars);
    return DialogMediator::OnPreOpen(reshow);
}

void TitanRewardDialogMediator::SetRewards(const std::vector<TitanReward>& rewards) {
    pendingShardsInQueue_.clear();
    const float multiplier = rewardSettings_ ? rewardSettings_->ShardToGoldMultiplier() : 1.0f;
    // The payout goes through the service here, before any chest is on screen. It returns the
    // rewards for the chests to show and the shard amounts the meter still has to count.
    TitanChestPayout payout = PayTitanChests(rewards, multiplier, [this](const TitanReward& reward) {
        return TitansService->GiveTitanChestReward(reward, rewardElement_);
    });
    chestRewards_ = std::move(payout.chests);
    pendingShardsInQueue_ = std::move(payout.pendingShards);
    // The battle is marked as rewarded after the payout and saved straight away, with the reveal
    // still to come.
    if (const auto& record = PlayerRecord->Data()) {
        MarkTitanRewarded(*record);
        PlayerRecord->Save(nullptr);
    }
    // Only the copy is shuffled, which makes the order of the reveals random; chestRewards_ keeps
    // the payout's order and supplies the number of chests.
    shuffledRewards_ = chestRewards_;
    kestrel::util::Collections::Shuffle(shuffledRewards_);
}

void TitanRewardDialogMediator::OnOpen() {
    DialogMediator::OnOpen();
    // The dialog closes itself once every chest has shown its reward.
    SetCanBackButtonClose(false);
    // A reopening in the middle of the reveal keeps the chests and counters it has; a reset would
    // lose the chests already opened.
    if (collectingInProgress_) return;
    collectedCount_ = 0;
    collectedAnimatedCount_ = 0;
    collectingInProgress_ = true;
    view->AddChests([this](const plat::Ref<RewardChest>& chest) { OnCollected(chest); },
                    static_cast<int>(chestRewards_.size()));
}

void TitanRewardDialogMediator::OnCollected(const plat::Ref<RewardChest>& chest) {
    // Reports that come after the view is gone, or beyond the number of rewards, are dropped
    // before the index is used.
    if (!view.IsReadable() || collectedCount_ >= static_cast<int>(shuffledRewards_.size())) return;
    // Rewards go by the order of opening and not by slot: whichever chest is tapped first shows
    // shuffledRewards_[0].
    const int n = collectedCount_++;
    const TitanReward reward = shuffledRewards_[static_cast<std::size_t>(n)];
    switch (reward.rewardType) {
        case RewardType::Gold:
        case RewardType::Diamond: {
            const bool gold = reward.rewardType == RewardType::Gold;
            // The point returned by the chest is where the resource bar's gain starts from.
            const glm::vec3 origin = chest->ShowAmount(reward.amount, gold);
            plat::Ref<ISingleResource> bar;
            if (ResourceContainer) bar = gold ? ResourceContainer->Gold() : ResourceContainer->Diamonds();
            // Without a bar a finished promise stands in, so the chest is still counted and the
            // dialog can close. Finally counts it even if the animation fails.
            plat::Ref<plat::Promise<>> shown = bar ? bar->AddFrom(reward.amount, origin) : plat::ResolvedPromise();
            // The chest's number in the capture keeps each chest its own listener on a shared promise.
            shown->Finally(this, [this, n] {
                static_cast<void>(n);
                ChestAnimated();
            });
            break;
        }
        case RewardType::Shard: {
            chest->ShowShardBonus(PatrolDiePortrait(Dice.Get().Peek(), reward.dice),
                                  Lang ? Lang->Get(reward.dice) : reward.dice, reward.amount);
            // Shards fly into the one meter strictly one chest after another.
            auto next = plat::MakePromise<>();
            // Each shard chest waits for the promise its predecessor left in shardQueue_ and
            // leaves its own there. The order of the taps is therefore the order at the meter.
            shardQueue_->Finally(this, [this, chest, reward, next, n] {
                static_cast<void>(n);
                // Holds what later chests will still add for the same die. If 15 are pending, a
                // chest of 10 passes 5 on to the meter and a following chest of 5 passes 0. A die
                // missing from the map starts at 0, and the clamp below keeps the negative result
                // from the meter.
                int& pending = pendingShardsInQueue_[reward.dice];
                pending -= reward.amount;
                plat::Ref<plat::Promise<>> collected =
                    view.IsReadable() && view->shardMeter
                        ? view->shardMeter->Collect(reward.dice, reward.amount, std::max(0, pending))
                        : plat::ResolvedPromise();
                // The next chest is released only after this one has been counted, and also when
                // the meter fails, so one failure does not hold up the queue.
                collected->Finally(this, [this, chest, next] {
                    if (chest && chest->shardsContainer) chest->shardsContainer->SetActive(false);
                    ChestAnimated();
                    next->Resolve();
                });
            });
            shardQueue_ = next;
            break;
        }
        default:
            break;
    }
}

void TitanRewardDialogMediator::ChestAnimated() {
    ++collectedAnimatedCount_;
    // Finished animations are counted, not taps, so the dialog stays open until the last reveal is
    // over.
    if (collectedAnimatedCount_ < static_cast<int>(chestRewards_.size())) return;
    // Cleared before closing, so that the next opening goes through the payout again and is not
    // taken for a reshow.
    collectingInProgress_ = false;
    // The view may have gone during the last animation, or a close may already be under way.
    if (view.IsReadable() && !IsClosing()) Close();
}

}  // namespace Harrowdel

/*
 * Pays out a finished patrol and shows the payout as chests that the player taps open one by one.
 * The mediator grants everything and marks the slot claimed before the dialog opens, so the chests
 * and flights afterwards are display only. On opening, the dialog clones one chest per reward, and
 * each tapped chest reports back through a promise once its reward has been shown. The last report
 * sends the experience off, and the dialog closes after that. A chest is known throughout by its
 * index in the reward list, and the flags for queued shards run parallel to that list.
 */
#include "game/timed/patrols/screens/patrol_reward_dialog.h"

#include <algorithm>
#include <cctype>

#include "framework/core/log.h"
#include "game/localization/lang.h"
#include "game/meta/dice/info/shard_meter.h"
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

PLAT_REGISTER(RewardChest, kestrel::engine::EngineComponent, pedestal, chest, button, amountText, rewardIcon, goldColor,
              diamondColor, amountMovement, goldSprite, diamondSprite, shardsContainer, diceBadge, diceName,
              shardAmount);
PLAT_REGISTER(PatrolRewardDialog, Dialog, treasureSlotPrefab, treasureRows, treasuresPerRow, treasureAppearDuration,
              treasureAppearDelay, xpSource, xpAmount, patrolName, shardMeter, hint);
PLAT_REGISTER(PatrolRewardDialogMediator, plat::Component);

namespace {

// An empty name or a missing sprite library clears the picture, so a reused image does not keep
// its old sprite.
void SetSprite(const plat::Ref<plat::Image>& image, const std::string& name) {
    if (!image) return;
    plat::render::SpriteLibrary* sprites = plat::render::SpriteLibrary::Current();
    image->SetSprite(sprites && !name.empty() ? sprites->Find(name) : plat::render::SpriteRef());
}

}  // namespace

// Looks up the die's own portrait by its lower-cased name, so "Ember" asks for
// "dice/portrait_ember". If the library has no such sprite, the portrait of the die's element is
// used, and without a dice list that of NoElement.
std::string PatrolDiePortrait(const IAvailableDice* dice, const std::string& name) {
    std::string own = "dice/portrait_";
    // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
    // char can hold for non-ASCII letters.
    for (char c : name) own += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (plat::render::SpriteLibrary* sprites = plat::render::SpriteLibrary::Current(); sprites && sprites->Has(own))
        return own;
    return ElementPortrait(dice ? dice->Element(name) : ElementType::NoElement);
}

// --- The chest --------------------------------------------------------------------------------------------------

glm::vec3 RewardChest::ShowAmount(int amount, bool gold) {
    SetSprite(rewardIcon, gold ? goldSprite : diamondSprite);
    if (rewardIcon) rewardIcon->GameObject().SetActive(true);
    if (!amountText) return GameObject().Transform().Position();
    plat::GameObject& label = amountText->GameObject();
    // Taken before the label starts to rise: this world position is returned as the point the
    // reward flies from.
    const glm::vec3 start = label.Transform().Position();
    glm::vec4 colour = gold ? goldColor : diamondColor;
    colour.w = 1.0f;
    amountText->SetColour(colour);
    amountText->SetText("+" + std::to_string(amount));
    label.SetActive(true);
    // The rise is relative to the label's own local place, whereas the returned start is in world
    // space.
    const glm::vec3 rest = label.Transform().LocalPosition();
    plat::tween::MoveLocalY(plat::Tweens(), label.Transform(), rest.y + amountMovement, 0.6f)
        .SetEase(plat::Ease::OutQuad);
    return start;
}

void RewardChest::ShowShardBonus(const std::string& portrait, const std::string& name, int shards) {
    if (shardsContainer) shardsContainer->SetActive(true);
    SetSprite(diceBadge, portrait);
    if (diceName) diceName->SetText(name);
    if (shardAmount) shardAmount->SetText("+" + std::to_string(shards));
}

// The promise also resolves when there is no chest picture or the owner is destroyed, so a caller
// waiting on it is not left hanging.
plat::Ref<plat::Promise<>> RewardChest::Open() {
    auto done = plat::MakePromise<>();
    if (!chest) {
        done->Resolve();
        return done;
    }
    plat::Transform& lid = chest->Transform();
    // Two ping-pong loops make one swell and return: 0.12 s up to 1.2 and 0.12 s back, so the
    // chest vanishes after about 0.24 s.
    plat::tween::Scale(plat::Tweens(), lid, glm::vec3(1.2f), 0.12f)
        .SetEase(plat::Ease::OutQuad)
        .SetLoops(2, plat::LoopType::PingPong)
        .OnComplete(this,
                    [this, done] {
                        if (chest) chest->SetActive(false);
                        if (pedestal)
                            plat::tween::Scale(plat::Tweens(), pedestal->Transform(), glm::vec3(0.0f), 0.2f)
                                .SetEase(plat::Ease::InQuad);
                        // Resolved while the pedestal is still shrinking, so the reward appears
                        // without waiting for those 0.2 s.
                        done->Resolve();
                    })
        .OnOwnerDestroyed(this, [done] { done->Resolve(); });
    return done;
}

// --- The dialog -------------------------------------------------------------------------------------------------

void PatrolRewardDialog::ClearTreasures() {
    for (auto& treasure : treasures_)
        if (treasure) treasure->GameObject().DestroyImmediate();
    treasures_.clear();
    // The template stays hidden; AddTreasure switches on each clone separately.
    if (treasureSlotPrefab) treasureSlotPrefab->GameObject().SetActive(false);
    if (shardMeter) shardMeter->GameObject().SetActive(false);
    if (hint) hint->SetActive(true);
}

// Chests fill the rows in order, and those beyond the last row pile into it. With 3 per row and 2
// rows, chest 4 goes to row 4 / 3 = 1, and chest 7 would go to row 2 but is held at row 1.
plat::Ref<RewardChest> PatrolRewardDialog::AddTreasure(int n, std::function<void(plat::Ref<RewardChest>)> onAppeared) {
    if (!treasureSlotPrefab || treasureRows.empty()) return {};
    // At least one per row, or the division below would be by zero.
    const int perRow = std::max(1, treasuresPerRow);
    const auto row = std::min(static_cast<std::size_t>(n / perRow), treasureRows.size() - 1);
    plat::Ref<RewardChest> treasure = treasureSlotPrefab->GameObject().Clone<RewardChest>(
        {.parent = treasureRows[row].Get(), .name = "Chest" + std::to_string(n + 1)});
    treasure->GameObject().SetActive(true);
    treasure->GameObject().Transform().SetLocalScale(glm::vec3(1.0f));
    // Not tappable until it has appeared; the mediator's callback turns the button on.
    if (treasure->button) treasure->button->SetInteractable(false);
    if (treasure->amountText) treasure->amountText->GameObject().SetActive(false);
    if (treasure->shardsContainer) treasure->shardsContainer->SetActive(false);
    if (treasure->rewardIcon) treasure->rewardIcon->GameObject().SetActive(false);
    treasures_.push_back(treasure);
    // With nothing to animate, the callback runs at once, before this method returns.
    if (!treasure->chest) {
        if (onAppeared) onAppeared(treasure);
        return treasure;
    }
    plat::Transform& body = treasure->chest->Transform();
    body.SetLocalScale(glm::vec3(0.0f));
    // The delay grows with the chest's number, so the chests pop up one after another: chest 0 at
    // once, chest 2 after two delays.
    plat::tween::Scale(plat::Tweens(), body, glm::vec3(1.0f), treasureAppearDuration)
        .SetEase(plat::Ease::OutBack)
        .SetDelay(treasureAppearDelay * static_cast<float>(n))
        .OnComplete(this, [treasure, onAppeared] {
            if (onAppeared) onAppeared(treasure);
        });
    return treasure;
}

void PatrolRewardDialog::SetExperience(int amount) {
    if (xpAmount) xpAmount->SetText("+" + std::to_string(amount));
    if (xpSource) xpSource->SetActive(amount > 0);
}

glm::vec3 PatrolRewardDialog::XpOrigin() const {
    return xpSource ? xpSource->Transform().Position() : GameObject().Transform().Position();
}

// --- Its mediator -----------------------------------------------------------------------------------------------

plat::Ref<plat::Promise<>> PatrolRewardDialogMediator::OnPreOpen(bool reshow) {
    auto base = DialogMediator::OnPreOpen(reshow);
    // A reshow while the chests open grants nothing again.
    if (reshow || collecting_) return base;
    const int slot = view->Slot();
    view->ClearTreasures();
    rewards_.clear();
    shardsQueued_.clear();
    // An already resolved tail lets the first shard fill start without waiting.
    shardQueue_ = plat::ResolvedPromise();
    collectedCount_ = 0;
    xpCollected_ = false;
    xp_ = 0;
    xpHeld_ = nullptr;
    IPatrolState& state = Patrols->GetState(slot);
    if (view->patrolName && Lang) view->patrolName->SetText(Lang->Get(state.Name()));
    if (!Patrols->IsClaimable(state)) {
        // Nothing to pay: the dialog shows no chests and closes once opened.
        kestrel::debug::Log::Warning("[PatrolReward] Slot " + std::to_string(slot) + " holds no finished patrol.");
        view->SetExperience(0);
        return base;
    }
    // Everything the patrol pays enters the record together with its claim, in the claim's own save: the chests
    // only show what they hold.
    const int chests = Patrols->GetRewardedChestCount(state);
    xp_ = Patrols->GetRewardedExperience(*Experience, state);
    // Both balances are read before any reward is given, so that they can be put back on the bars
    // below.
    const int goldBefore = GoldResource ? GoldResource->Amount() : 0;
    const int diamondsBefore = DiamondResource ? DiamondResource->Amount() : 0;
    // The hold is taken before the experience is added, and is handed back in CollectExperience
    // when the flight starts.
    if (XpContainer) xpHeld_ = XpContainer->HoldBack(xp_);
    xpLevelUp_ = Experience->AddExperience(xp_, false);
    for (int i = 0; i < chests; ++i) rewards_.push_back(Patrols->GiveChestReward());
    shardsQueued_.assign(rewards_.size(), false);
    if (QuestService) QuestService->Progress("pt");
    Patrols->MarkClaimed(slot);
    // The bars count the chests' gold and diamonds up as they fly in.
    if (GoldResource) GoldResource->SetAmount(goldBefore);
    if (DiamondResource) DiamondResource->SetAmount(diamondsBefore);
    view->SetExperience(xp_);
    return base;
}

void PatrolRewardDialogMediator::OnOpen() {
    DialogMediator::OnOpen();
    // The dialog closes itself once its rewards are shown; back does not skip them.
    SetCanBackButtonClose(false);
    if (collecting_) return;
    // Stays set until the experience has flown in; meanwhile OnPreOpen must not reset or grant
    // anything.
    collecting_ = true;
    if (rewards_.empty()) {
        // No chest to open: the experience flies in once the dialog stands, and the dialog closes after it.
        plat::Tweens()
            .DelayedCall(0.5f, this,
                         [this] {
                             if (!IsDestroyed() && view) CollectExperience();
                         })
            .SetRealTime();
        return;
    }
    for (std::size_t i = 0; i < rewards_.size(); ++i) {
        const int n = static_cast<int>(i);
        view->AddTreasure(n, [this, n](plat::Ref<RewardChest> chest) {
            if (!chest || !chest->button) return;
            chest->button->SetInteractable(true);
            chest->button->onClick.RemoveAllListeners();
            chest->button->onClick.AddListener(this, [this, chest, n] {
                if (chest->button) {
                    // Disabled and unhooked before the chest opens: a second tap would count the
                    // same chest twice and end the dialog with another still shut.
                    chest->button->SetInteractable(false);
                    chest->button->onClick.RemoveAllListeners();
                }
                OpenChest(chest, n);
            });
        });
    }
}

void PatrolRewardDialogMediator::OpenChest(plat::Ref<RewardChest> chest, int n) {
    chest->Open()->Then(this, [this, chest, n] {
        // The opening promise also resolves when the chest is destroyed, so the view may be gone
        // by now.
        if (!view.IsReadable() || n >= static_cast<int>(rewards_.size())) return;
        const PatrolChestReward& reward = rewards_[static_cast<std::size_t>(n)];
        plat::Ref<plat::Promise<>> shown;
        switch (reward.rewardType) {
            case RewardType::Gold:
            case RewardType::Diamond: {
                const bool gold = reward.rewardType == RewardType::Gold;
                const glm::vec3 origin = chest->ShowAmount(reward.amount, gold);
                plat::Ref<ISingleResource> bar = gold ? GoldResource.Get() : DiamondResource.Get();
                shown = bar ? bar->AddFrom(reward.amount, origin) : plat::ResolvedPromise();
                break;
            }
            case RewardType::Shard: {
                const std::string name = reward.dice.value_or("");
                chest->ShowShardBonus(PatrolDiePortrait(Dice.Get().Peek(), name), Lang ? Lang->Get(name) : name,
                                      reward.amount);
                shown = QueueShards(n);
                break;
            }
            default:
                // Nothing of another kind was granted; the chest still counts as opened.
                shown = plat::ResolvedPromise();
                break;
        }
        // Chests opened close together share the bar's one particle stream, and so one promise: the chest's number
        // in the capture keeps each its own listener, where identical listeners of one owner would merge into one.
        shown->Finally(this, [this, n] {
            static_cast<void>(n);
            ChestDone();
        });
    });
}

plat::Ref<plat::Promise<>> PatrolRewardDialogMediator::QueueShards(int n) {
    const auto index = static_cast<std::size_t>(n);
    const PatrolChestReward& reward = rewards_[index];
    // Without a meter or a die there is nothing to fill, and the chest counts as shown at once.
    if (!view->shardMeter || !reward.dice || index >= shardsQueued_.size()) return plat::ResolvedPromise();
    // Set before the sum below, so that this chest's own shards are not counted as pending.
    shardsQueued_[index] = true;
    // Every chest's shards are already in the die's record: the meter starts below them by the shards of this die
    // that chests not yet opened still hold, so that each fill takes up where the one before it ended.
    int pending = 0;
    // Example: three chests hold 5, 3 and 2 shards of one die whose record now stands at 20.
    // Opened in that order they have 5, 2 and 0 pending, so the fills run from 10 to 15, 15 to 18
    // and 18 to 20.
    for (std::size_t i = 0; i < rewards_.size(); ++i)
        if (!shardsQueued_[i] && rewards_[i].rewardType == RewardType::Shard && rewards_[i].dice == reward.dice)
            pending += rewards_[i].amount;
    auto filled = plat::MakePromise<>();
    plat::Ref<ShardMeter> meter = view->shardMeter;
    // Copied out of the reward list, because the fill may run much later, after the fills queued
    // ahead of it.
    const std::string die = *reward.dice;
    const int amount = reward.amount;
    shardQueue_->Finally(this, [this, meter, die, amount, pending, filled] {
        if (!view.IsReadable() || !meter) {
            // Resolved even without a view, so that the fills queued behind this one and the chest
            // count still move on.
            filled->Resolve();
            return;
        }
        if (view->hint) view->hint->SetActive(false);
        meter->Collect(die, amount, pending)->Finally(this, [filled] { filled->Resolve(); });
    });
    // The new tail is set only after hooking onto the old one; the other way round, the fill would
    // wait for itself.
    shardQueue_ = filled;
    return filled;
}

// Counts chests whose reward has finished showing, not taps: with three chests, the third to
// finish starts the experience, whatever the order they were opened in.
void PatrolRewardDialogMediator::ChestDone() {
    ++collectedCount_;
    if (collectedCount_ >= static_cast<int>(rewards_.size())) CollectExperience();
}

void PatrolRewardDialogMediator::CollectExperience() {
    // The experience is collected once per payout, whether the last chest or the delayed call for
    // an empty payout leads here.
    if (xpCollected_) return;
    xpCollected_ = true;
    if (ResourcesChanged) ResourcesChanged->Dispatch();
    // With no experience or no container the promise is already resolved, and the dialog goes
    // straight on to closing.
    plat::Ref<plat::Promise<>> flown = XpContainer && xp_ > 0
                                           ? XpContainer->CollectHeld(xpHeld_, view->XpOrigin(), xpLevelUp_)
                                           : plat::ResolvedPromise();
    flown->Finally(this, [this] {
        // Cleared before closing, so that the next opening is treated as a new payout.
        collecting_ = false;
        if (view.IsReadable() && !IsClosing()) Close();
    });
}

}  // namespace Harrowdel

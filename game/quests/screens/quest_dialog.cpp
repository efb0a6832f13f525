/*
 * Fills the quest dialog with one row per distinct title and handles presses on the rows. A press
 * runs the quest's shortcut or starts a claim, which goes through Claim, the reward animation and
 * AfterClaim. The flag claiming_ is set for that whole stretch and holds off further presses and
 * the back button, so each way out of a claim has to clear it. The layouts are switched off at the
 * start of a claim and come back on when the dialog has settled.
 */
#include "game/quests/screens/quest_dialog.h"

#include "game/quests/screens/quest_entries.h"

#include <algorithm>
#include <set>

#include "game/data/available_dice.h"
#include "game/dice/dice_badge.h"
#include "game/meta/dice/info/shard_meter.h"
#include "game/player/sync/player_modifications.h"
#include "game/quests/quest_model.h"
#include "game/quests/quest_service.h"
#include "game/timed/free_roll/free_hunt_reward.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout.h"

namespace Harrowdel {

PLAT_REGISTER(QuestDialog, Dialog, questContainer, contentSizeFitter, verticalLayoutGroup, shardMeter, freeHunt);

// Switched off during a claim, so that the layout does not move the rows while the rewards are
// animated. Either part may be unset.
void QuestDialog::SetLayoutsEnabled(bool enabled) {
    if (contentSizeFitter) contentSizeFitter->SetEnabled(enabled);
    if (verticalLayoutGroup) verticalLayoutGroup->SetEnabled(enabled);
}

// The returned function holds its own reference to the service. Without a service it gives the
// reward's plain amount.
QuestRewardAmountProvider QuestRewardAmounts(plat::Ref<IRewardService> rewards) {
    return [rewards](const IQuestReward& reward) {
        if (!rewards) return reward.Amount();
        return rewards->GetQuestAmount(reward.RewardType(), reward.Amount(), reward.ProgressMultiplier());
    };
}

// Shards alone get a picture of their own, chosen by the dice they belong to; the empty string for
// other rewards makes the container set none.
QuestRewardSpriteProvider QuestRewardSprites(plat::Ref<IAvailableDice> dice,
                                             plat::Ref<kestrel::io::IResourceManager> resources) {
    return [dice, resources](const IQuestReward& reward) -> std::string {
        if (reward.RewardType() != RewardType::Shard || !dice) return {};
        return GachaBadgeOf(*dice, resources ? resources.Get() : nullptr, reward.DiceName().value_or(std::string()));
    };
}

// Sets the container up ahead of the first Populate in OnPreOpen. Services that are not there are
// passed on as null, which the two providers allow for.
void QuestDialogMediator::OnRegister() {
    DialogMediator::OnRegister();
    QuestDialog& dialog = *view;
    if (!dialog.questContainer) return;
    plat::Ref<kestrel::io::IResourceManager> resources =
        Resources ? plat::Ref<kestrel::io::IResourceManager>(Resources.Get()) : nullptr;
    dialog.questContainer->Init(resources ? resources.Get() : nullptr, Lang ? Lang.Get() : nullptr,
                                QuestRewardAmounts(RewardService ? RewardService.Get() : nullptr),
                                QuestRewardSprites(AvailableDice ? AvailableDice.Get() : nullptr, resources));
}

plat::Ref<plat::Promise<>> QuestDialogMediator::OnPreOpen(bool reshow) {
    // The rows are built before the base class goes on with the opening. This runs for a reshow
    // too, so a dialog that returns shows the current entries.
    Populate();
    return DialogMediator::OnPreOpen(reshow);
}

void QuestDialogMediator::OnOpen() {
    DialogMediator::OnOpen();
    // A claim that outlives the open dialog ends in AfterClaim without freeing the view's canvas
    // group; the next opening frees it here.
    if (auto group = view->CanvasGroup()) group->SetInteractable(true);
}

void QuestDialogMediator::OnBackButtonPressed() {
    if (!claiming_) Close();
}

void QuestDialogMediator::Populate() {
    QuestDialog& dialog = *view;
    if (!dialog.questContainer || !QuestService) return;
    if (!firstTime_) dialog.questContainer->Clear();
    firstTime_ = false;
    std::vector<QuestEntry> entries = ActiveQuestEntries(*QuestService);
    // Two quests of one title would read as the same quest: the one that sorts first stands for both.
    std::set<std::string> titles;
    for (const QuestEntry& entry : entries) {
        // Entries titled A, B, A give two rows: the second A finds its title in the set and is
        // skipped.
        if (!titles.insert(entry.title).second) continue;
        dialog.questContainer->AddQuest(entry, entry.baseQuest->ComponentHandle(),
                                        QuestRowClick(this, &QuestDialogMediator::OnRowClicked));
    }
}

// Blocks and frees in pairs. The flag is what OnRowClicked and OnBackButtonPressed test; the
// canvas groups stop input to the dialog and to the canvas around it.
void QuestDialogMediator::BlockInput(bool block) {
    claiming_ = block;
    SetCanBackButtonClose(!block);
    if (view.IsReadable())
        if (auto group = view->CanvasGroup()) group->SetInteractable(!block);
    if (MetaCanvas) MetaCanvas->SetInteractable(!block);
}

void QuestDialogMediator::Refill(const plat::Ref<QuestComponent>& row) {
    if (row && view && view->questContainer && QuestService) RefillQuestRow(*QuestService, *view->questContainer, *row);
}

void QuestDialogMediator::OnRowClicked(const plat::Ref<QuestComponent>& row) {
    // RewardCollector is tested here, before anything is claimed, because Claim uses it without a
    // test once the claim is recorded.
    if (!row || !view || !view->questContainer || claiming_ || !row->Quest || !QuestService || !RewardCollector) return;
    // Not claimable: the shortcut, when the quest has one, and the row shows where it stands afterwards.
    if (FollowUnclaimableRow(QuestService.Get(), view->questContainer, row)) return;
    Claim(row);
}

void QuestDialogMediator::Claim(const plat::Ref<QuestComponent>& row) {
    // Input is blocked before the claim is made, so a second press cannot start another one.
    BlockInput(true);
    view->SetLayoutsEnabled(false);
    // The claim and the rewards enter the record together, and are saved before anything is shown: a game ended
    // during the animations has them both, or neither.
    if (!QuestService->Claim(row->Quest)) {
        // A refused claim changed nothing, so the dialog is freed at once and the row shows where
        // its quest stands.
        view->SetLayoutsEnabled(true);
        BlockInput(false);
        Refill(row);
        return;
    }
    std::vector<PaidQuestReward> paid = RewardCollector->Grant(*row);
    if (PlayerController) PlayerController->SaveNow();
    plat::Ref<IShardMeter> meter = view->shardMeter ? plat::Ref<IShardMeter>(view->shardMeter.Get()) : nullptr;
    plat::Ref<QuestComponent> claimed = row;
    plat::Ref<IFreeHuntReward> rolls = view->freeHunt ? plat::Ref<IFreeHuntReward>(view->freeHunt.Get()) : nullptr;
    // The rewards are already granted and saved; this shows them, and AfterClaim follows even when
    // the animation fails.
    RewardCollector->Animate(std::move(paid), meter, rolls)->Finally(this, [this, claimed] { AfterClaim(claimed); });
}

void QuestDialogMediator::AfterClaim(const plat::Ref<QuestComponent>& row) {
    // The dialog may have been closed while the rewards were in flight. No effect is played then,
    // but the flag and the surrounding canvas are still released, or the screen behind would stay
    // blocked.
    if (!view || !view->GameObject().ActiveInHierarchy() || !row || !view->questContainer) {
        claiming_ = false;
        if (MetaCanvas) MetaCanvas->SetInteractable(true);
        return;
    }
    QuestContainer& container = *view->questContainer;
    plat::Ref<QuestComponent> claimed = row;
    container.PlayRewardClaimedEffect(*row)->Finally(this, [this, claimed] {
        auto finish = [this] {
            if (!view) return;
            view->SetLayoutsEnabled(true);
            BlockInput(false);
        };
        // What follows depends on the base quest: a unique quest rebuilds the whole list, a
        // progress quest with a step left shows that step in the same row, and otherwise the row
        // is hidden.
        plat::Ref<IQuest> quest = claimed->Quest;
        plat::Ref<IQuest> base = quest ? QuestService->GetQuest(quest->QuestId(), false) : nullptr;
        if (plat::Cast<IUniqueQuest>(base)) {
            // Other unique quests may open with this one claimed.
            QuestService->Refresh();
            // Populate parks the claimed row and may hand it out again for another entry, so it is
            // not touched after this.
            Populate();
            finish();
        } else if (plat::Cast<IProgressQuest>(base) && QuestService->HasNextStep(base)) {
            Refill(claimed);
            view->questContainer->PlayNewQuestEffect(*claimed)->Finally(this, finish);
        } else {
            // Here the layouts come back before the row hides rather than after, so that they are
            // at work while it goes.
            view->SetLayoutsEnabled(true);
            claimed->Hide(0.15f)->Finally(this, finish);
        }
    });
}

}  // namespace Harrowdel

/*
 * Keeps the menu's single quest row in step with the quest service and carries out a claim made
 * from it. Once dice and quests are ready, StartWidget sets up the container, fills the row and
 * subscribes to the service; from then on UpdateQuest redraws the row after service events, the
 * dialog and claims. A click on a claimable row books and saves the claim, animates the rewards,
 * then lets AfterClaim bring in the next quest. claiming_ stays set through that whole chain and
 * keeps a second claim and the dialog out.
 */
#include "game/quests/screens/quests_menu_ui.h"

#include "game/data/available_dice.h"
#include "game/meta/dice/info/shard_meter.h"
#include "game/player/sync/player_modifications.h"
#include "game/quests/quest_model.h"
#include "game/quests/quest_service.h"
#include "game/quests/screens/quest_entries.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

PLAT_REGISTER(QuestsMenuUI, BlurAware, scrollTarget, questButton, contentButton, questContainer, unlockableFeature,
              hudNotification, shardMeter, freeHunt);

// Looks up row 0 at each call, since UpdateQuest may have replaced the row in between; callers
// must expect null.
plat::Ref<plat::Button> QuestsMenuUI::ClaimButton() const {
    plat::Ref<QuestComponent> row = questContainer ? questContainer->GetQuestComponent(0) : nullptr;
    return row ? row->ClaimButton() : nullptr;
}

void QuestsMenuUI::Clear() {
    if (questContainer) questContainer->Clear();
}

void QuestsMenuUIMediator::OnRegister() {
    ViewMediator::OnRegister();
    if (!QuestService || !RewardCollector) return;
    // Dice come first because StartWidget builds the reward sprites from them. Without a dice
    // service an already resolved promise stands in, so the wait for the quests runs the same way.
    plat::Ref<plat::Promise<>> diceReady = AvailableDice ? AvailableDice->Ready() : plat::ResolvedPromise();
    diceReady->Then(this, [this] { QuestService->Ready()->Then(this, [this] { StartWidget(); }); });
}

void QuestsMenuUIMediator::StartWidget() {
    // Both promises may settle long after registration, when the view can be gone.
    if (!view) return;
    QuestsMenuUI& widget = *view;
    if (widget.questContainer) {
        plat::Ref<kestrel::io::IResourceManager> resources =
            Resources ? plat::Ref<kestrel::io::IResourceManager>(Resources.Get()) : nullptr;
        widget.questContainer->Init(resources ? resources.Get() : nullptr, Lang ? Lang.Get() : nullptr,
                                    QuestRewardAmounts(RewardService ? RewardService.Get() : nullptr),
                                    QuestRewardSprites(AvailableDice ? AvailableDice.Get() : nullptr, resources));
    }
    if (widget.questButton) widget.questButton->onClick.AddListener(this, &QuestsMenuUIMediator::OpenDialog);
    if (widget.contentButton) widget.contentButton->onClick.AddListener(this, &QuestsMenuUIMediator::OpenDialog);
    // The row is filled before the events are subscribed. With no row yet, passing false still
    // ends in the branch that adds one.
    UpdateQuest(false);
    QuestService->NewClaimables().AddListener(this, &QuestsMenuUIMediator::UpdateQuestNoReset);
    QuestService->QuestsRefreshed().AddListener(this, &QuestsMenuUIMediator::UpdateQuestNoReset);
    subscribed_ = true;
}

void QuestsMenuUIMediator::OnDestroy() {
    // When the widget goes before the promises settle, nothing was subscribed and there is nothing
    // to remove.
    if (subscribed_ && QuestService) {
        QuestService->NewClaimables().RemoveListener(this, &QuestsMenuUIMediator::UpdateQuestNoReset);
        QuestService->QuestsRefreshed().RemoveListener(this, &QuestsMenuUIMediator::UpdateQuestNoReset);
        subscribed_ = false;
    }
    ViewMediator::OnDestroy();
}

// Without reset, a row that already shows the first quest is kept and only its progress changes:
// going from 3 to 4 of 10 updates the bar in place. If another quest now sorts first, or reset is
// true, the row is cleared and built anew. With no active quests it stays empty and the badge goes
// off.
void QuestsMenuUIMediator::UpdateQuest(bool reset) {
    if (!view || !view->questContainer || !QuestService) return;
    QuestsMenuUI& widget = *view;
    QuestContainer& container = *widget.questContainer;
    std::vector<QuestEntry> entries = ActiveQuestEntries(*QuestService);
    if (entries.empty()) {
        container.Clear();
    } else {
        const QuestEntry& first = entries.front();
        plat::Ref<QuestComponent> row = container.GetQuestComponent(0);
        if (!reset && row && row->Quest == first.subQuest) {
            container.UpdateProgress(first, *row);
        } else {
            container.Clear();
            container.AddQuest(first, first.baseQuest->MainMenuComponentHandle(),
                               QuestRowClick(this, &QuestsMenuUIMediator::OnRowClicked));
        }
    }
    // The row shows the first claimable quest; the badge tells of more (the service's claimable count, over the
    // quests the widget can show).
    if (widget.hudNotification) widget.hudNotification->Notify(ClaimableQuestCount(entries) > 1);
}

void QuestsMenuUIMediator::SetButtonsInteractable(bool interactable) {
    if (!view) return;
    if (view->questButton) view->questButton->SetInteractable(interactable);
    if (view->contentButton) view->contentButton->SetInteractable(interactable);
}

void QuestsMenuUIMediator::OpenDialog() {
    if (!QuestDialog || claiming_) return;
    SetButtonsInteractable(false);
    // Finally also runs when the dialog fails, so the buttons can't stay disabled. The row is
    // rebuilt because quests may have been claimed in the dialog.
    QuestDialog->DirectOpen()->Finally(this, [this] {
        SetButtonsInteractable(true);
        UpdateQuest(true);
    });
}

void QuestsMenuUIMediator::Refill(const plat::Ref<QuestComponent>& row) {
    if (row && view && view->questContainer && QuestService) RefillQuestRow(*QuestService, *view->questContainer, *row);
}

void QuestsMenuUIMediator::OnRowClicked(const plat::Ref<QuestComponent>& row) {
    if (!row || !view || !view->questContainer || claiming_ || !row->Quest || !QuestService || !RewardCollector) return;
    // Not claimable: the shortcut, when the quest has one, and the row shows where it stands afterwards.
    if (FollowUnclaimableRow(QuestService.Get(), view->questContainer, row)) return;
    plat::Ref<IQuest> quest = row->Quest;
    // Set before the claim and cleared on each way out: below when the claim is refused, otherwise
    // by AfterClaim.
    claiming_ = true;
    if (MetaCanvas) MetaCanvas->SetInteractable(false);
    // The claim and its rewards enter the record together and are saved at once, before the animations.
    if (!QuestService->Claim(quest)) {
        // A refused claim grants and saves nothing; the lock is undone and the row redrawn from
        // the service's current state.
        claiming_ = false;
        if (MetaCanvas) MetaCanvas->SetInteractable(true);
        UpdateQuest(true);
        return;
    }
    // Grant follows a successful claim and precedes SaveNow, so that one save holds both. What it
    // returns only feeds the animation.
    std::vector<PaidQuestReward> paid = RewardCollector->Grant(*row);
    if (PlayerController) PlayerController->SaveNow();
    plat::Ref<IShardMeter> meter = view->shardMeter ? plat::Ref<IShardMeter>(view->shardMeter.Get()) : nullptr;
    plat::Ref<QuestComponent> claimed = row;
    plat::Ref<IFreeHuntReward> rolls = view->freeHunt ? plat::Ref<IFreeHuntReward>(view->freeHunt.Get()) : nullptr;
    // The rewards are already recorded here, so even a failed animation goes on to AfterClaim,
    // which frees the menu.
    RewardCollector->Animate(std::move(paid), meter, rolls)->Finally(this, [this, claimed] { AfterClaim(claimed); });
}

// Runs the claimed effect, the refresh and the new row's entrance one after another. Each path has
// to end in release, or the canvas stays blocked and later clicks are ignored.
void QuestsMenuUIMediator::AfterClaim(const plat::Ref<QuestComponent>& row) {
    // Captured by value in the callbacks below, as this local is gone by the time they run.
    auto release = [this] {
        claiming_ = false;
        if (MetaCanvas) MetaCanvas->SetInteractable(true);
    };
    if (!view || !view->GameObject().ActiveInHierarchy() || !row || !view->questContainer) {
        release();
        return;
    }
    plat::Ref<QuestComponent> claimed = row;
    view->questContainer->PlayRewardClaimedEffect(*row)->Finally(this, [this, release] {
        if (!view || !view->questContainer) {
            release();
            return;
        }
        view->NotifyClaimed();
        // A next step or a newly opened quest shows at once.
        QuestService->Refresh();
        UpdateQuest(true);
        QuestContainer& container = *view->questContainer;
        plat::Ref<QuestComponent> next = container.GetQuestComponent(0);
        // UpdateQuest keeps its list to itself, so the entries are read again; the front one is
        // what row 0 now shows.
        std::vector<QuestEntry> entries = ActiveQuestEntries(*QuestService);
        if (!next || entries.empty()) {
            release();
            return;
        }
        QuestEntry entry = entries.front();
        // The bar is prepared before the entrance effect and moves only after it.
        container.PrepareAnimateProgress(entry, *next);
        container.PlayNewQuestEffect(*next)->Finally(this, [this, entry, next, release] {
            if (view && view->questContainer) view->questContainer->AnimateProgress(entry, *next);
            release();
        });
    });
}

}  // namespace Harrowdel

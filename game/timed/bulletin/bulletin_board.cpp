#include "game/timed/bulletin/bulletin_board.h"

#include <algorithm>

#include "framework/backend/network/retry_policy.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/ui/scroll_rect.h"

namespace Harrowdel {

PLAT_REGISTER(BulletinDialog, Dialog, vLGroup, scrollRect, announcementPrototypes, tournamentEntry, emptyPage);
PLAT_REGISTER(BulletinMenuUI, kestrel::engine::EngineComponent, button, hudNotification);

void BulletinDialog::RefreshLayout() {
    StartRoutine(Relayout());
}

plat::Routine BulletinDialog::Relayout() {
    // The rows' sizes settle over two frames; the list is then laid out at once and shown from its top.
    co_await plat::NextFrame();
    if (vLGroup) vLGroup->GameObject().SetActive(false);
    co_await plat::NextFrame();
    if (vLGroup) vLGroup->GameObject().SetActive(true);
    if (scrollRect) {
        scrollRect->StopMovement();
        scrollRect->SetVerticalNormalizedPosition(1.0f);
    }
}

void BulletinDialog::SortPosts(std::vector<const IBulletinEntry*> entries) {
    std::sort(entries.begin(), entries.end(),
              [](const IBulletinEntry* a, const IBulletinEntry* b) { return b->Date() < a->Date(); });
    for (const IBulletinEntry* entry : entries)
        if (plat::Ref<plat::Transform> row = entry->RowTransform()) row->SetAsLastSibling();
    // An empty board says so rather than showing a blank page.
    if (emptyPage) emptyPage->SetActive(entries.empty());
}

void BulletinDialog::HidePostPrototypes() {
    for (const auto& prototype : announcementPrototypes)
        if (prototype) prototype->SetActive(false);
    if (tournamentEntry) tournamentEntry->SetActive(false);
}

void BulletinDialogMediator::OnRegister() {
    DialogMediator::OnRegister();
    view->HidePostPrototypes();
    // TODO(tournaments): the friend tournament results' rows join the posts' here, each sorted in by its end.
    view->SortPosts(entries_);
}

plat::Ref<plat::Promise<>> BulletinDialogMediator::OnPreOpen(bool reshow) {
    if (SocialService) SocialService->RefreshBulletin();
    view->SortPosts(entries_);
    return DialogMediator::OnPreOpen(reshow);
}

void BulletinDialogProxy::RefreshLayout() {
    this->LoadDialog(false)->Then(this, [this] {
        if (auto dialog = this->Instance()) dialog->RefreshLayout();
    });
}

IUnlockableFeature* BulletinMenuUI::Unlockable() {
    return GameObject().GetComponentInChildren<UnlockableFeature>().Get();
}

void BulletinMenuUIMediator::OnRegister() {
    ViewMediator::OnRegister();
    if (View()->button) View()->button->onClick.AddListener(this, &BulletinMenuUIMediator::OnClick);
    if (SocialService) {
        SocialService->UnreadBulletinMessages().AddListener(this, &BulletinMenuUIMediator::OnUnreadChanged);
        listening_ = true;
    }
    // TODO(tournaments): the friend tournament results' changes refresh the mark as well.
    RefreshMark();
}

void BulletinMenuUIMediator::OnClick() {
    if (!BulletinDialog || !View()->button) return;
    View()->button->SetInteractable(false);
    BulletinDialog->DirectOpen()->Finally(this, [this] { OnClosed(); });
    BulletinDialog->RefreshLayout();
}

void BulletinMenuUIMediator::OnClosed() {
    if (!View()) return;
    if (View()->button) View()->button->SetInteractable(true);
    if (SocialService) SocialService->MarkBulletinMessagesRead();
    RefreshMark();
    const int total = UnreadTotal();
    // The first close only remembers; a later one keeps a fall of the unread count at once.
    if (lastTotal_ && total < *lastTotal_ && Player) Player->SaveNow(nullptr);
    lastTotal_ = total;
}

void BulletinMenuUIMediator::OnUnreadChanged(const int&) {
    RefreshMark();
}

int BulletinMenuUIMediator::UnreadTotal() const {
    // TODO(tournaments): plus the unread friend tournament results (CountUnreadTournamentResults).
    return SocialService && SocialService->UnreadBulletinMessages().HasDispatched()
               ? SocialService->UnreadBulletinMessages().Data()
               : 0;
}

void BulletinMenuUIMediator::RefreshMark() {
    if (View() && View()->hudNotification) View()->hudNotification->Notify(UnreadTotal() > 0);
}

void BulletinMenuUIMediator::OnDestroy() {
    if (SocialService && listening_)
        SocialService->UnreadBulletinMessages().RemoveListener(this, &BulletinMenuUIMediator::OnUnreadChanged);
    ViewMediator::OnDestroy();
}

}  // namespace Harrowdel

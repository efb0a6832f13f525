/*
 * Builds the bulletin board's rows from published friend leaderboards, orders them by date, and
 * drives the menu button that opens the board. The dialog's mediator keeps pairs of leaderboard
 * and row, has the view clone a row for a new leaderboard, and derives from those pairs the plain
 * pointer list that the view sorts. The menu's mediator listens to the same results and to the
 * count of unread posts, and turns their sum into one mark. Both mediators remember whether they
 * subscribed, so that teardown removes just what was added.
 */
#include "game/timed/bulletin/bulletin_board.h"

#include <algorithm>

#include <fmt/format.h>

#include "framework/backend/network/retry_policy.h"
#include "game/localization/lang.h"
#include "game/tournaments/widgets/tournament_widgets.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(BulletinDialog, Dialog, vLGroup, scrollRect, announcementPrototypes, tournamentEntry, emptyPage);
PLAT_REGISTER(BulletinMenuUI, kestrel::engine::EngineComponent, button, hudNotification);
PLAT_REGISTER(BulletinFriendTournamentPlayer, FriendListItem, rank, score);
PLAT_REGISTER(BulletinFriendTournament, kestrel::engine::EngineComponent, date, friendproto);

// The two-digit padding differs between branches, so 6 January 2027 gives "2027/01/06" for "ja",
// "06.01.2027" for "de", "6.1.2027" for "fi" and "6/01/2027" for "ms". An empty language, which
// the mediator passes when it has no language service, is written as English; an unlisted one
// falls through to "06/01/2027".
std::string BulletinFriendTournament::ShortDate(kestrel::util::DateTime date, std::string_view language) {
    const plat::DateTime::Civil day = date.ToCivil();
    if (language == "zh" || language == "zhTW") return fmt::format("{}/{}/{}", day.year, day.month, day.day);
    if (language == "ja") return fmt::format("{}/{:02}/{:02}", day.year, day.month, day.day);
    if (language == "ko") return fmt::format("{}. {}. {}.", day.year, day.month, day.day);
    if (language == "de" || language == "ru") return fmt::format("{:02}.{:02}.{}", day.day, day.month, day.year);
    if (language == "fi") return fmt::format("{}.{}.{}", day.day, day.month, day.year);
    if (language == "ms") return fmt::format("{}/{:02}/{}", day.day, day.month, day.year);
    if (language == "en" || language.empty()) return fmt::format("{}/{}/{}", day.month, day.day, day.year);
    return fmt::format("{:02}/{:02}/{}", day.day, day.month, day.year);
}

// Meant to run once on a fresh clone: lines are added to the prototype's parent and none from an
// earlier call are removed. Ranks are numbered from the order of the entries, so these must arrive
// best first.
void BulletinFriendTournament::Init(const IFriendsLeaderboardData& results, const std::string& language,
                                    std::function<void()> openProfile,
                                    std::function<void(const ProfileRef&)> openOtherProfile) {
    endTime_ = results.EndTime();
    if (date) date->SetText(ShortDate(endTime_, language));
    if (friendproto) {
        plat::Transform* parent = friendproto->GameObject().Transform().Parent();
        int rank = 1;
        for (const RankProfilePair& entry : results.Entries()) {
            auto line =
                friendproto->GameObject().Clone<BulletinFriendTournamentPlayer>(plat::CloneOptions{.parent = parent});
            // A line that could not be cloned uses up no rank, because the counter moves on at the
            // end of the loop body.
            if (!line) continue;
            line->GameObject().SetActive(true);
            const bool own = entry.localPlayer;
            line->Init(entry.profile, [own, openProfile, openOtherProfile](const ProfileRef& profile) {
                if (own) {
                    if (openProfile) openProfile();
                } else if (openOtherProfile) {
                    openOtherProfile(profile);
                }
            });
            if (line->rank) line->rank->SetText(std::to_string(rank) + ".");
            if (line->score) line->score->SetText(TournamentUtil::FormatScore(entry.rank ? entry.rank->Score() : 0));
            ++rank;
        }
        // Hidden after the loop, so the template itself never shows as a line; its clones were
        // switched on one by one above.
        friendproto->GameObject().SetActive(false);
    }
    GameObject().SetActive(true);
}

plat::Ref<plat::Transform> BulletinFriendTournament::RowTransform() const {
    return plat::Ref<plat::Transform>(&GameObject().Transform());
}

void BulletinDialog::RefreshLayout() {
    StartRoutine(Relayout());
}

plat::Routine BulletinDialog::Relayout() {
    // The rows' sizes settle over two frames; the list is then laid out at once and shown from its top.
    co_await plat::NextFrame();
    // The group stays off for one whole frame and is switched on in the next.
    if (vLGroup) vLGroup->GameObject().SetActive(false);
    co_await plat::NextFrame();
    if (vLGroup) vLGroup->GameObject().SetActive(true);
    if (scrollRect) {
        // Movement left over from an earlier scroll is stopped first, or it could carry the list
        // away from the top set on the next line.
        scrollRect->StopMovement();
        scrollRect->SetVerticalNormalizedPosition(1.0f);
    }
}

// The list is taken by value, so sorting leaves the caller's order alone. Moving the rows to the
// end one after another leaves them in sorted order, behind siblings such as the hidden
// prototypes. Rows with equal dates may come in either order, since std::sort is not stable.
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

// Returns null without a prototype or when cloning fails. The mediator then records no pair, so
// the same leaderboard is tried again at the next publication.
plat::Ref<BulletinFriendTournament> BulletinDialog::CreateFriendTournamentEntry(
    const IFriendsLeaderboardData& results, const std::string& language, std::function<void()> openProfile,
    std::function<void(const ProfileRef&)> openOtherProfile) {
    if (!tournamentEntry) return nullptr;
    auto row = tournamentEntry->Clone<BulletinFriendTournament>(
        plat::CloneOptions{.parent = tournamentEntry->Transform().Parent()});
    if (row) row->Init(results, language, std::move(openProfile), std::move(openOtherProfile));
    return row;
}

void BulletinDialogMediator::OnRegister() {
    DialogMediator::OnRegister();
    view->HidePostPrototypes();
    // With no results yet this sorts an empty list, which is what brings up the empty page.
    view->SortPosts(entries_);
    if (SocialService)
        SocialService->Ready()->Then(this, [this] { Listen(); });
    else
        Listen();
}

void BulletinDialogMediator::Listen() {
    // The wait for the social service may end after the view has gone, hence the check. The flag
    // prevents a second subscription and tells OnDestroy whether there is one to remove.
    if (!view || listening_ || !FriendTournamentResults) return;
    listening_ = true;
    FriendTournamentResults->AddListener(this, &BulletinDialogMediator::OnTournamentResults);
}

// Rows still published move from tournamentRows_ to kept, so what remains in tournamentRows_ after
// the loop is stale and is destroyed. With rows A and B and a publication of B and C, B's row is
// reused, C's is made and A's is destroyed.
void BulletinDialogMediator::OnTournamentResults(const FriendResultsList& results) {
    if (!view) return;
    std::vector<std::pair<FriendsLeaderboardPtr, plat::Ref<BulletinFriendTournament>>> kept;
    for (const FriendsLeaderboardPtr& leaderboard : results) {
        if (!leaderboard) continue;
        auto known = std::find_if(tournamentRows_.begin(), tournamentRows_.end(),
                                  [&](const auto& row) { return row.first == leaderboard; });
        if (known != tournamentRows_.end()) {
            kept.push_back(*known);
            tournamentRows_.erase(known);
            continue;
        }
        plat::Ref<BulletinFriendTournament> row = view->CreateFriendTournamentEntry(
            *leaderboard, Lang ? Lang->Language() : std::string(), [this] { OpenProfile(); },
            [this](const ProfileRef& profile) { OpenOtherProfile(profile); });
        if (row) kept.emplace_back(leaderboard, row);
    }
    for (auto& [leaderboard, row] : tournamentRows_)
        if (row) row->GameObject().Destroy();
    tournamentRows_ = std::move(kept);
    // These pointers own nothing and may still name rows destroyed just above, so the list is
    // rebuilt before the view sorts it.
    entries_.clear();
    for (const auto& [leaderboard, row] : tournamentRows_) entries_.push_back(row.Get());
    view->SortPosts(entries_);
}

void BulletinDialogMediator::OpenProfile() {
    if (PlayerProfileDialog) PlayerProfileDialog->DirectOpen();
}

void BulletinDialogMediator::OpenOtherProfile(const ProfileRef& profile) {
    if (!OtherPlayerProfileDialog) return;
    // The dialog is opened before it is given the profile; an empty profile reference still opens
    // it but sets nothing.
    OtherPlayerProfileDialog->DirectOpen();
    if (profile) OtherPlayerProfileDialog->SetProfile(profile);
}

void BulletinDialogMediator::OnDestroy() {
    if (listening_ && FriendTournamentResults)
        FriendTournamentResults->RemoveListener(this, &BulletinDialogMediator::OnTournamentResults);
    listening_ = false;
    DialogMediator::OnDestroy();
}

plat::Ref<plat::Promise<>> BulletinDialogMediator::OnPreOpen(bool reshow) {
    if (SocialService) SocialService->RefreshBulletin();
    // Sorts the rows held now; results published later are sorted by OnTournamentResults.
    view->SortPosts(entries_);
    return DialogMediator::OnPreOpen(reshow);
}

// The call is passed on after the dialog has loaded, and is dropped if there is no instance by
// then.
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
    if (FriendTournamentResults) {
        FriendTournamentResults->AddListener(this, &BulletinMenuUIMediator::OnTournamentResults);
        listeningToResults_ = true;
    }
    RefreshMark();
}

void BulletinMenuUIMediator::OnClick() {
    if (!BulletinDialog || !View()->button) return;
    // The button stays off until the open promise settles. Finally runs on success and failure
    // alike, so a failed opening also gives the button back.
    View()->button->SetInteractable(false);
    BulletinDialog->DirectOpen()->Finally(this, [this] { OnClosed(); });
    BulletinDialog->RefreshLayout();
}

void BulletinMenuUIMediator::OnClosed() {
    if (!View()) return;
    if (View()->button) View()->button->SetInteractable(true);
    // Posts are marked read before the mark and the total are worked out, so both reflect what is
    // left after the visit.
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

void BulletinMenuUIMediator::OnTournamentResults(const FriendResultsList&) {
    RefreshMark();
}

int BulletinMenuUIMediator::UnreadTotal() const {
    // The signal's value is read only once it has dispatched; until then, or without the service,
    // posts count as 0.
    const int posts = SocialService && SocialService->UnreadBulletinMessages().HasDispatched()
                          ? SocialService->UnreadBulletinMessages().Data()
                          : 0;
    return posts + (FriendTournamentResults ? FriendTournamentResults->CountUnreadTournamentResults() : 0);
}

void BulletinMenuUIMediator::RefreshMark() {
    if (View() && View()->hudNotification) View()->hudNotification->Notify(UnreadTotal() > 0);
}

void BulletinMenuUIMediator::OnDestroy() {
    if (SocialService && listening_)
        SocialService->UnreadBulletinMessages().RemoveListener(this, &BulletinMenuUIMediator::OnUnreadChanged);
    if (FriendTournamentResults && listeningToResults_)
        FriendTournamentResults->RemoveListener(this, &BulletinMenuUIMediator::OnTournamentResults);
    ViewMediator::OnDestroy();
}

}  // namespace Harrowdel

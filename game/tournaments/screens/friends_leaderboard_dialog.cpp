/*
 * Shows one table section of friends' scores, opened with a title and a friends leaderboard.
 * DoDirectOpen stores the data, the mediator has Section() build the rows before the dialog opens,
 * and closing clears them. Scrolling stays off while the table fills and is turned on once the
 * dialog is open.
 */
#include "game/tournaments/screens/friends_leaderboard_dialog.h"

#include "platform/core/reflect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_RECORD(FriendTier, ornament, background, listItem, button, nameColor, rankColor);
PLAT_REGISTER(FriendsLeaderboard, Dialog, dialogTitle, friendsTier, table, closeFriends);
PLAT_REGISTER(FriendsLeaderboardMediator, plat::Component);

const std::string& FriendTier::Name() {
    // The section's name as the game has always spelt it.
    static const std::string name = "Freindszzz";
    return name;
}

// Falls back to the base dialog's button when the template sets none of its own.
plat::Ref<plat::Button> FriendsLeaderboard::CloseDialogButton() {
    return closeFriends ? closeFriends : DirectOpenDialog::CloseDialogButton();
}

void FriendsLeaderboard::DoDirectOpen(std::string title, FriendsLeaderboardPtr friends) {
    friends_ = std::move(friends);
    if (dialogTitle) dialogTitle->SetText(std::move(title));
}

// Without a leaderboard the section is empty and the local player's index is -1.
LeaderboardSection FriendsLeaderboard::Section() const {
    std::vector<RankProfilePair> entries;
    int local = -1;
    if (friends_) {
        entries = friends_->Entries();
        local = friends_->LocalPlayerIndex();
    }
    // The count is taken before entries is moved, since the order in which arguments are evaluated
    // is not fixed.
    const int count = static_cast<int>(entries.size());
    return LeaderboardSection(friendsTier, Reward(GameResources(0, 0), 0, 0), -1, -1, count, std::move(entries), local);
}

plat::Ref<plat::Promise<>> FriendsLeaderboardMediator::OnPreOpen(bool reshow) {
    if (auto* table = view->Table()) {
        // Every showing builds the rows anew: one shown again after a profile would otherwise list each twice.
        table->Clear();
        table->SetScrollable(false);
        table->Populate({view->Section()});
    }
    return DialogMediator::OnPreOpen(reshow);
}

void FriendsLeaderboardMediator::OnOpen() {
    DialogMediator::OnOpen();
    if (auto* table = view->Table()) table->SetScrollable(true);
    if (auto close = view->CloseDialogButton()) {
        // Old listeners go first, so that reopening does not stack up several close handlers.
        close->onClick.RemoveAllListeners();
        close->onClick.AddListener(this, [this] { Close(); });
    }
}

void FriendsLeaderboardMediator::DoClose() {
    if (auto* table = view->Table()) table->Clear();
    DialogMediator::DoClose();
}

}  // namespace Harrowdel

// The bulletin board: the makers' posts and the player's friend tournament results, newest first, and the menu's
// board entry that opens it and marks what is unread. In this edition the post feed stays empty, so the board
// shows its empty page until tournament results arrive.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/engine/component.h"
#include "framework/engine/pointer_widgets.h"
#include "framework/engine/view_mediator.h"
#include "framework/util/time_values.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/meta/core/main_menu.h"
#include "game/player/player.h"
#include "game/player/sync/player_loader.h"
#include "game/social/profile/other_player_profile_dialog.h"
#include "game/social/profile/player_profile_dialog.h"
#include "game/social/social_service.h"
#include "game/tournaments/service/friends_leaderboard.h"

namespace plat {
class Transform;
class ScrollRect;
class Text;
}  // namespace plat

namespace Harrowdel {

class ILang;

// A row of the board: a post or a tournament's results.
class IBulletinEntry {
  public:
    virtual ~IBulletinEntry() = default;
    virtual kestrel::util::DateTime Date() const = 0;
    virtual plat::Ref<plat::Transform> RowTransform() const = 0;
};

// One player's line of a tournament's results: the profile's row with its rank and score.
class BulletinFriendTournamentPlayer : public FriendListItem {
  public:
    plat::Ref<plat::Text> rank;
    plat::Ref<plat::Text> score;
};

// A friend tournament's results: the day it ended over one line per player, best first. The player's own line opens
// the player's profile, a friend's line that friend's.
class BulletinFriendTournament : public kestrel::engine::EngineComponent, public IBulletinEntry {
  public:
    plat::Ref<plat::Text> date;
    plat::Ref<BulletinFriendTournamentPlayer> friendproto;

    // `language` chooses how the end date is written.
    void Init(const IFriendsLeaderboardData& results, const std::string& language, std::function<void()> openProfile,
              std::function<void(const ProfileRef&)> openOtherProfile);
    kestrel::util::DateTime Date() const override { return endTime_; }
    plat::Ref<plat::Transform> RowTransform() const override;

    // A date as the language's readers write it short: "1/6/2027", "06.01.2027", "2027/1/6".
    static std::string ShortDate(kestrel::util::DateTime date, std::string_view language);

  private:
    kestrel::util::DateTime endTime_{};
};

class IBulletinDialog : public virtual IDirectOpenDialog<> {
  public:
    // Lays the list out again once its rows have settled, scrolled to the top.
    virtual void RefreshLayout() = 0;
};

class BulletinDialog : public DirectOpenDialog<>, public IBulletinDialog {
  public:
    plat::Ref<plat::Transform> vLGroup;
    plat::Ref<plat::ScrollRect> scrollRect;
    // Post rows' prototypes by layout name, the first the default; the tournament row's.
    std::vector<plat::Ref<plat::GameObject>> announcementPrototypes;
    plat::Ref<plat::GameObject> tournamentEntry;
    // Shown while the board has no row.
    plat::Ref<plat::GameObject> emptyPage;

    void RefreshLayout() override;
    // Puts the rows, newest first, at the end of the list, and shows the empty page when there are none.
    void SortPosts(std::vector<const IBulletinEntry*> entries);
    void HidePostPrototypes();
    // A row for the results, copied from the tournament prototype and shown.
    plat::Ref<BulletinFriendTournament> CreateFriendTournamentEntry(
        const IFriendsLeaderboardData& results, const std::string& language, std::function<void()> openProfile,
        std::function<void(const ProfileRef&)> openOtherProfile);

  protected:
    void DoDirectOpen() override {}

  private:
    plat::Routine Relayout();
};

class BulletinDialogMediator : public DialogMediator<BulletinDialog> {
  public:
    plat::InjectOptional<ISocialService> SocialService;
    plat::InjectOptional<IFriendTournamentResults> FriendTournamentResults;
    plat::InjectOptional<IPlayerProfileDialog> PlayerProfileDialog;
    plat::InjectOptional<IOtherPlayerProfileDialog> OtherPlayerProfileDialog;
    plat::InjectOptional<ILang> Lang;

    void OnRegister() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;

  protected:
    void OnDestroy() override;

  private:
    void Listen();
    // Keeps a row for each published leaderboard, made once, and drops the rows of those no longer published.
    void OnTournamentResults(const FriendResultsList& results);
    void OpenProfile();
    void OpenOtherProfile(const ProfileRef& profile);

    // The rows shown: the tournament rows, since the post feed of this edition gives none.
    std::vector<const IBulletinEntry*> entries_;
    std::vector<std::pair<FriendsLeaderboardPtr, plat::Ref<BulletinFriendTournament>>> tournamentRows_;
    bool listening_ = false;
};

class BulletinDialogProxy : public DialogProxyOf<BulletinDialog>, public IBulletinDialog {
  public:
    void RefreshLayout() override;
};

// The menu's board entry.
class BulletinMenuUI : public kestrel::engine::EngineComponent, public IMainMenuElement {
  public:
    plat::Ref<Button2> button;
    plat::Ref<HudNotification> hudNotification;

    IUnlockableFeature* Unlockable() override;
};

class BulletinMenuUIMediator : public ViewMediator<BulletinMenuUI> {
  public:
    plat::InjectOptional<IBulletinDialog> BulletinDialog;
    plat::InjectOptional<ISocialService> SocialService;
    plat::InjectOptional<IFriendTournamentResults> FriendTournamentResults;
    plat::InjectOptional<kestrel::sync::ISyncable<Harrowdel::Player>> Player;

    void OnRegister() override;

  protected:
    void OnDestroy() override;

  private:
    void OnClick();
    void OnClosed();
    void OnUnreadChanged(const int& count);
    void OnTournamentResults(const FriendResultsList& results);
    int UnreadTotal() const;
    void RefreshMark();

    // The unread total at the last close; none before the first.
    std::optional<int> lastTotal_;
    bool listening_ = false;
    bool listeningToResults_ = false;
};

}  // namespace Harrowdel

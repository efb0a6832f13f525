// The bulletin board: the makers' posts and the player's friend tournament results, newest first, and the menu's
// board entry that opens it and marks what is unread. In this edition the post feed stays empty, so the board
// shows its empty page until tournament results arrive.
#pragma once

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
#include "game/social/social_service.h"

namespace plat {
class Transform;
class ScrollRect;
}  // namespace plat

namespace Harrowdel {

// A row of the board: a post or a tournament's results.
class IBulletinEntry {
  public:
    virtual ~IBulletinEntry() = default;
    virtual kestrel::util::DateTime Date() const = 0;
    virtual plat::Ref<plat::Transform> RowTransform() const = 0;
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

  protected:
    void DoDirectOpen() override {}

  private:
    plat::Routine Relayout();
};

class BulletinDialogMediator : public DialogMediator<BulletinDialog> {
  public:
    plat::InjectOptional<ISocialService> SocialService;
    // TODO(tournaments): IFriendTournamentResults, whose rows the board lists beside the posts.

    void OnRegister() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;

  private:
    // The rows shown; the post feed of this edition gives none.
    std::vector<const IBulletinEntry*> entries_;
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
    plat::InjectOptional<kestrel::sync::ISyncable<Harrowdel::Player>> Player;

    void OnRegister() override;

  protected:
    void OnDestroy() override;

  private:
    void OnClick();
    void OnClosed();
    void OnUnreadChanged(const int& count);
    int UnreadTotal() const;
    void RefreshMark();

    // The unread total at the last close; none before the first.
    std::optional<int> lastTotal_;
    bool listening_ = false;
};

}  // namespace Harrowdel

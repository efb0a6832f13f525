// The notice that greets a player after an update: the set of texts written for the running version and edition, its
// pages one after another, and its diamond gift, granted once.
#pragma once

#include <string>
#include <vector>

#include "game/data/game_settings.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/localization/lang_base.h"
#include "game/player/inventory.h"
#include "game/player/player.h"
#include "game/player/sync/resource_container.h"
#include "game/player/sync/syncable.h"

namespace Harrowdel {

struct VersionNotice {
    struct Page {
        std::string message;
        std::string button;
    };
    // The version the notice is for, as the player record remembers it.
    std::string version;
    std::string title;
    std::vector<Page> pages;
    int diamonds = 0;

    // The set that English, which holds every set whole, writes for the version: the edition's own set first, then
    // the plain set of the version, then the edition's and the plain default set. Texts come from the current
    // language, falling back as every lookup does; the amount is the English number. Empty pages when none fits.
    static VersionNotice For(kestrel::ILangBase& lang, const AppVersion& version);
    // Whether the player's record holds the notice of the version as waiting: an update brought it, and its last
    // button has not yet given its gift.
    static bool IsDue(const Player& player, const AppVersion& version);
};

class IVersionNoticeDialog : public virtual IDirectOpenDialog<VersionNotice> {};

class VersionNoticeDialog : public DirectOpenDialog<VersionNotice>, public IVersionNoticeDialog {
  public:
    plat::Ref<plat::Text> noticeTitle;
    plat::Ref<plat::Text> message;
    plat::Ref<plat::GameObject> diamonds;
    plat::Ref<plat::Text> diamondsAmount;

    const VersionNotice& Notice() const { return notice_; }
    int Page() const { return page_; }
    bool OnLastPage() const { return page_ + 1 >= static_cast<int>(notice_.pages.size()); }
    // Shows the page's message and button; the gift row shows on the last page only, above 0.
    void ShowPage(int page);

  protected:
    void DoDirectOpen(VersionNotice notice) override;
    void OnEnable() override;

  private:
    VersionNotice notice_;
    int page_ = 0;
};

class VersionNoticeDialogMediator : public DialogMediator<VersionNoticeDialog> {
  public:
    static constexpr const char* CloseAction = "SEEN";
    // Takes the gift and the mark; a scene without the record shows the pages only.
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> Player;
    plat::InjectOptional<IInventoryController> Inventory;
    // The bar the gift counts into as it lands; without one the dialog closes once the save is written.
    plat::InjectOptional<IResourceContainer> Resources;

    void OnRegister() override;
    int Grants() const { return grants_; }

  protected:
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;
    // The notice is read to its end: no way out but the last page's button.
    void OnBackButtonPressed() override {}

  private:
    void Next();
    int grants_ = 0;
};

class VersionNoticeDialogProxy : public DialogProxyOf<VersionNoticeDialog, VersionNotice>,
                                 public IVersionNoticeDialog {};

}  // namespace Harrowdel

// The titan battle report's dialog: its view, which fills the titan's figures and the contributors' rows, and its
// mediator, which names each contributor as the guild knows them.
#pragma once

#include <vector>

#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/dialogs/direct_open_dialog.h"
#include "game/social/social_profile.h"
#include "game/titans/titan_report_dialog.h"

namespace plat {
class Image;
class Text;
}  // namespace plat

namespace Harrowdel {

class IGuildService;
class ILang;
class ISocialService;
class TitanLeaderBoardItem;

class TitanReportDialog : public DirectOpenDialog<TitanReportData>, public ITitanReportDialog {
  public:
    plat::InjectOptional<ILang> Lang;

    plat::Ref<plat::Text> VictoryTitle;
    plat::Ref<plat::Text> DefeatTitle;
    plat::Ref<plat::Text> titanName;
    std::vector<plat::Ref<plat::GameObject>> stars;
    plat::Ref<plat::Image> healthBar;
    plat::Ref<plat::Text> healthText;
    plat::Ref<TitanLeaderBoardItem> contributorProto;

    const TitanReportData& Data() const { return data_; }
    // Fills the dialog from the stored report; a contributor found among the members shows the member's name.
    void Init(const std::vector<plat::Ref<ISocialProfile>>& members, const plat::Ref<ISocialProfile>& own);
    const std::vector<plat::Ref<TitanLeaderBoardItem>>& Rows() const { return rows_; }

  protected:
    void DoDirectOpen(TitanReportData data) override { data_ = std::move(data); }

  private:
    TitanReportData data_;
    std::vector<plat::Ref<TitanLeaderBoardItem>> rows_;
};

class TitanReportDialogMediator : public DialogMediator<TitanReportDialog> {
  public:
    plat::Inject<IGuildService> GuildService;
    plat::Inject<ISocialService> SocialService;

    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;

  protected:
    void OnBackButtonPressed() override { Close(); }
};

class TitanReportDialogProxy : public DialogProxyOf<TitanReportDialog, TitanReportData>, public ITitanReportDialog {};

}  // namespace Harrowdel

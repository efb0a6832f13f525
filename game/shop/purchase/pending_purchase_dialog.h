// The report of one purchase settled at start-up: delivered, waiting for another attempt, or given up, with what it
// held and, when it failed, the order's details for customer service.
#pragma once

#include <string>
#include <vector>

#include "framework/backend/platform/integration.h"
#include "framework/engine/toucher.h"
#include "game/data/available_dice.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/dialogs/direct_open_dialog.h"
#include "game/localization/lang.h"
#include "platform/core/color.h"
#include "platform/inject/inject.h"

namespace plat {
class Button;
class Image;
class Text;
}  // namespace plat

namespace Harrowdel {

enum class PendingPurchaseStatus { Resolved = 0, Pending = 1, Failed = 2 };

// What a purchase gives, as far as the dialog shows it.
struct PurchaseContents {
    int gold = 0;
    int diamonds = 0;
    int wyrdlots = 0;
    int evolution = 0;
    int shards = 0;
    std::string diceName;
    bool booster = false;
};

struct PendingPurchaseDialogArgs : PurchaseContents {
    // Counted from 1.
    int purchaseNumber = 1;
    int totalNumberOfPurchases = 1;
    PendingPurchaseStatus status = PendingPurchaseStatus::Failed;
    std::string name;
    std::string productId;
    std::string transactionId;
};

class IPendingPurchaseDialog : public virtual IDirectOpenDialog<PendingPurchaseDialogArgs> {};

// The texts of one edition.
struct PendingPurchaseKeys {
    std::string validDescKey;
    std::string retryDescKey;
    std::string failDescKey;
    std::string unknownDescKey;
    std::string supportKey;
    bool showContentsWhenFail = false;
};

class PendingPurchaseDialog : public DirectOpenDialog<PendingPurchaseDialogArgs>, public IPendingPurchaseDialog {
  public:
    plat::Ref<plat::Image> banner;
    plat::Color resolvedBannerColor;
    plat::Color pendingBannerColor;
    plat::Color failedBannerColor;
    // Two placeholders: the purchase number and the total.
    std::string titleKey;
    // Two placeholders: the product id and the transaction id.
    std::string iapDataKey;
    PendingPurchaseKeys global;
    PendingPurchaseKeys china;
    plat::Ref<plat::Button> supportButton;
    plat::Ref<plat::GameObject> supportButtonRoot;

    plat::Ref<plat::Text> titleLabel;
    plat::Ref<plat::Text> descriptionLabel;
    plat::Ref<plat::Text> productNameLabel;
    plat::Ref<plat::GameObject> purchaseDataRoot;
    plat::Ref<plat::Text> purchaseDataLabel;
    plat::Ref<plat::Button> copyButton;
    plat::Ref<plat::Text> supportLabel;
    plat::Ref<plat::GameObject> resourcesRoot;
    plat::Ref<plat::GameObject> goldRoot;
    plat::Ref<plat::Text> goldLabel;
    plat::Ref<plat::GameObject> diamondsRoot;
    plat::Ref<plat::Text> diamondsLabel;
    plat::Ref<plat::GameObject> wyrdlotsRoot;
    plat::Ref<plat::Text> wyrdlotsLabel;
    plat::Ref<plat::GameObject> diceRoot;
    plat::Ref<plat::Image> diceBadge;
    plat::Ref<plat::GameObject> evolutionRoot;
    std::vector<plat::Ref<plat::GameObject>> evolutionStars;
    plat::Ref<plat::GameObject> shardsRoot;
    plat::Ref<plat::Text> shardsLabel;
    plat::Ref<plat::Button> okButton;

    const PendingPurchaseDialogArgs& Args() const { return args_; }
    const PendingPurchaseKeys& Keys() const;
    // Whether the contents may show for these arguments.
    bool ShowsContents() const;

  protected:
    void DoDirectOpen(PendingPurchaseDialogArgs args) override;

  private:
    PendingPurchaseDialogArgs args_;
};

class PendingPurchaseDialogMediator : public DialogMediator<PendingPurchaseDialog> {
  public:
    plat::InjectOptional<IAvailableDice> AvailableDice;
    plat::InjectOptional<kestrel::io::IRootResourceManager> Resources;
    plat::InjectOptional<ILang> Lang;
    plat::InjectOptional<IHelpshiftController> Support;

    void OnRegister() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;

  protected:
    void OnBackButtonPressed() override { Close(std::string(DefaultCloseAction)); }

  private:
    void Copy();
    // Opens a support conversation that carries the order's product and transaction ids.
    void AskSupport();
};

class PendingPurchaseDialogProxy : public DialogProxyOf<PendingPurchaseDialog, PendingPurchaseDialogArgs>,
                                   public IPendingPurchaseDialog {};

// The stars of an evolution in a row of five: 1 the middle one, 2 the second and fourth, 3 the odd ones.
std::vector<bool> EvolutionStarsShown(int evolution);

}  // namespace Harrowdel

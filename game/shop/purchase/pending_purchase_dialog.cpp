/*
 * Fills and drives the dialog that reports one settled purchase. DoDirectOpen stores the
 * arguments, tints the banner and hides the optional parts; OnPreOpen then reads the arguments
 * back through Args() and switches on what applies, so the first must have run before the second.
 * The texts come from one of two key sets, chosen by GameSettings::IsChina. The buttons, wired in
 * OnRegister, close the dialog, copy the order's details or open a support conversation.
 */
#include "game/shop/purchase/pending_purchase_dialog.h"

#include <any>

#include "framework/core/log.h"
#include "game/data/game_settings.h"
#include "game/dice/dice_badge.h"
#include "platform/core/reflect.h"
#include "platform/render/sprite_library.h"
#include "platform/text/outside_text.h"
#include "platform/ui/graphic.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_RECORD(PendingPurchaseKeys, validDescKey, retryDescKey, failDescKey, unknownDescKey, supportKey,
            showContentsWhenFail);
PLAT_REGISTER(PendingPurchaseDialog, Dialog, banner, resolvedBannerColor, pendingBannerColor, failedBannerColor,
              titleKey, iapDataKey, global, china, supportButton, supportButtonRoot, titleLabel, descriptionLabel,
              productNameLabel, purchaseDataRoot, purchaseDataLabel, copyButton, supportLabel, resourcesRoot, goldRoot,
              goldLabel, diamondsRoot, diamondsLabel, wyrdlotsRoot, wyrdlotsLabel, diceRoot, diceBadge, evolutionRoot,
              evolutionStars, shardsRoot, shardsLabel, okButton);
PLAT_REGISTER(PendingPurchaseDialogMediator, plat::Component);

namespace {

// A widget reference may be unset, and the helpers then do nothing, so callers pass references
// without checking them.
void SetShown(const plat::Ref<plat::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
template <class C>
void SetShown(const plat::Ref<C>& component, bool shown) {
    if (component) component->GameObject().SetActive(shown);
}
void SetText(const plat::Ref<plat::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

}  // namespace

// Evolution 2 lights the second and fourth stars and leaves the middle one dark. Any value outside
// 1 to 3 gives five dark stars, so the result has five entries whatever the input.
std::vector<bool> EvolutionStarsShown(int evolution) {
    switch (evolution) {
        case 1:
            return {false, false, true, false, false};
        case 2:
            return {false, true, false, true, false};
        case 3:
            return {true, false, true, false, true};
        default:
            return std::vector<bool>(5, false);
    }
}

const PendingPurchaseKeys& PendingPurchaseDialog::Keys() const {
    return GameSettings::IsChina ? china : global;
}

// Resolved and pending purchases show their contents in both editions; a failed one does so only
// if the current key set allows it.
bool PendingPurchaseDialog::ShowsContents() const {
    return args_.status != PendingPurchaseStatus::Failed || Keys().showContentsWhenFail;
}

void PendingPurchaseDialog::DoDirectOpen(PendingPurchaseDialogArgs args) {
    args_ = std::move(args);
    if (banner) {
        // The colour is set on each opening, so a tint left by an earlier status does not persist.
        switch (args_.status) {
            case PendingPurchaseStatus::Failed:
                banner->SetColour(
                    glm::vec4(failedBannerColor.r, failedBannerColor.g, failedBannerColor.b, failedBannerColor.a));
                break;
            case PendingPurchaseStatus::Pending:
                banner->SetColour(
                    glm::vec4(pendingBannerColor.r, pendingBannerColor.g, pendingBannerColor.b, pendingBannerColor.a));
                break;
            case PendingPurchaseStatus::Resolved:
                banner->SetColour(glm::vec4(resolvedBannerColor.r, resolvedBannerColor.g, resolvedBannerColor.b,
                                            resolvedBannerColor.a));
                break;
        }
    }
    // OnPreOpen only switches these parts on and has no branch that hides them, so they must start
    // hidden here or an earlier purchase's rows would stay visible.
    SetShown(purchaseDataRoot, false);
    SetShown(supportLabel, false);
    SetShown(supportButtonRoot, false);
    SetShown(productNameLabel, false);
    for (const plat::Ref<plat::GameObject>& root :
         {resourcesRoot, goldRoot, diamondsRoot, wyrdlotsRoot, diceRoot, evolutionRoot, shardsRoot})
        SetShown(root, false);
}

void PendingPurchaseDialogMediator::OnRegister() {
    DialogMediator::OnRegister();
    if (view->okButton) view->okButton->onClick.AddListener(this, [this] { Close(std::string(DefaultCloseAction)); });
    if (view->copyButton) view->copyButton->onClick.AddListener(this, [this] { Copy(); });
    if (view->supportButton) view->supportButton->onClick.AddListener(this, [this] { AskSupport(); });
}

void PendingPurchaseDialogMediator::AskSupport() {
    // Customer service is reached from here only outside the channel edition, whose dialog hides the button.
    if (GameSettings::IsChina || !Support) return;
    const PendingPurchaseDialogArgs& args = view->Args();
    Support->UpdateMetaData({{"productId", std::any(args.productId)}, {"transactionId", std::any(args.transactionId)}});
    Support->ShowConversation();
}

plat::Ref<plat::Promise<>> PendingPurchaseDialogMediator::OnPreOpen(bool reshow) {
    PendingPurchaseDialog& dialog = *view;
    const PendingPurchaseDialogArgs& args = dialog.Args();
    const PendingPurchaseKeys& keys = dialog.Keys();
    // Without a language service the key itself becomes the text and the parameters are dropped;
    // an empty key gives an empty text.
    auto text = [this](const std::string& key, const kestrel::TextParams& params = {}) {
        return Lang && !key.empty() ? Lang->Get(key, params) : key;
    };

    // The total is raised to at least the purchase number: number 3 with a total of 1 reads as 3
    // of 3.
    SetText(dialog.titleLabel,
            text(dialog.titleKey, {args.purchaseNumber, std::max(args.totalNumberOfPurchases, args.purchaseNumber)}));
    std::string description;
    switch (args.status) {
        case PendingPurchaseStatus::Resolved:
            description = keys.validDescKey;
            break;
        case PendingPurchaseStatus::Pending:
            description = keys.retryDescKey;
            break;
        case PendingPurchaseStatus::Failed:
            description = keys.failDescKey;
            break;
    }
    // The unknown text replaces the one chosen by status when there is no name to show, or when a
    // failed purchase must keep its contents hidden. The product name then stays hidden too,
    // though a nameless purchase that is not failed can still list its contents below.
    if (args.name.empty() || (args.status == PendingPurchaseStatus::Failed && !keys.showContentsWhenFail)) {
        description = keys.unknownDescKey;
    } else {
        if (dialog.productNameLabel) plat::SetPlainText(*dialog.productNameLabel, args.name);
        SetShown(dialog.productNameLabel, true);
    }
    SetText(dialog.descriptionLabel, text(description));

    if (args.status == PendingPurchaseStatus::Failed) {
        // The order's ids are the store's: plain inside the localised line.
        auto outside = [](const std::string& value) { return plat::EscapeMarkup(plat::PlainOutsideText(value)); };
        SetText(dialog.purchaseDataLabel,
                text(dialog.iapDataKey, {outside(args.productId), outside(args.transactionId)}));
        SetShown(dialog.purchaseDataRoot, true);
        // The order's details appear for a failure in both editions, but the support line and
        // button only outside China.
        if (!GameSettings::IsChina) {
            SetText(dialog.supportLabel, text(keys.supportKey));
            SetShown(dialog.supportLabel, true);
            SetShown(dialog.supportButtonRoot, true);
        }
    }

    if (dialog.ShowsContents()) {
        if (args.gold > 0) {
            SetText(dialog.goldLabel, std::to_string(args.gold));
            SetShown(dialog.goldRoot, true);
            // Gold and diamonds share this parent, so either amount switches it on; wyrdlots below
            // have only their own root.
            SetShown(dialog.resourcesRoot, true);
        }
        if (args.diamonds > 0) {
            SetText(dialog.diamondsLabel, std::to_string(args.diamonds));
            SetShown(dialog.diamondsRoot, true);
            SetShown(dialog.resourcesRoot, true);
        }
        if (args.wyrdlots > 0) {
            SetText(dialog.wyrdlotsLabel, std::to_string(args.wyrdlots));
            SetShown(dialog.wyrdlotsRoot, true);
        }
        if (!args.diceName.empty() && AvailableDice) {
            std::string badge =
                GachaBadgeOf(*AvailableDice, Resources ? Resources.Get().Get() : nullptr, args.diceName);
            // With no badge name or no sprite library the image keeps the sprite it had.
            if (dialog.diceBadge && !badge.empty())
                if (plat::render::SpriteLibrary* sprites = plat::render::SpriteLibrary::Current())
                    dialog.diceBadge->SetSprite(sprites->Find(badge));
            // Evolution takes precedence over shards: evolution 2 with 10 shards shows the stars
            // and no shard count. With neither, the dice root stays hidden even though a dice name
            // was given.
            if (args.evolution >= 1) {
                std::vector<bool> shown = EvolutionStarsShown(args.evolution);
                // Bounded by both lists, so a dialog with fewer than five star objects is filled
                // from the left.
                for (std::size_t i = 0; i < dialog.evolutionStars.size() && i < shown.size(); ++i)
                    SetShown(dialog.evolutionStars[i], shown[i]);
                SetShown(dialog.evolutionRoot, true);
                SetShown(dialog.diceRoot, true);
            } else if (args.shards > 0) {
                SetText(dialog.shardsLabel, std::to_string(args.shards));
                SetShown(dialog.shardsRoot, true);
                SetShown(dialog.diceRoot, true);
            }
        }
    }
    // The base step runs last, once the widgets are filled, and its promise is what the caller
    // waits on.
    return DialogMediator::OnPreOpen(reshow);
}

void PendingPurchaseDialogMediator::Copy() {
    if (!view->purchaseDataLabel) return;
    // The clipboard receives the label's content as OnPreOpen set it, localised line included, not
    // the bare ids.
    QVNativeTools::CopyTextToClipboard(view->purchaseDataLabel->Content());
    // The copy is already done here, so an exception from the toast is logged and goes no further.
    try {
        ToastPlugin::ToastHelper::ShowToast(Lang ? Lang->Get("Copied") : "Copied", false);
    } catch (const std::exception& error) {
        kestrel::debug::Log::ErrorFormat("[PendingPurchaseDialog] The toast failed (error: {0})", error.what());
    }
}

}  // namespace Harrowdel

/*
 * Asks whether missing gold may be paid for with diamonds and reports the answer twice, as the
 * close action's string and as a flag on the dialog. The proxy keeps the shortfall until the
 * dialog is loaded, then hands it over and opens; the mediator's handlers end in Answer.
 */
#include "game/shop/missing_resources_dialog.h"

#include "platform/core/reflect.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(MissingResourcesDialog, DirectPurchaseDialog, amountLabel);
PLAT_REGISTER(MissingResourcesDialogMediator, plat::Component);

void MissingResourcesDialog::DoDirectOpen() {
    if (amountLabel) amountLabel->SetText(std::to_string(missing_.Gold()));
    // The answer of an earlier opening would otherwise still read as a yes.
    usedDiamonds_ = false;
}

const DiamondPack* MissingResourcesDialogMediator::DirectPurchasePack() const {
    // With a price of 80 and 30 diamonds owned, the pack must cover 50.
    return &HardCurrencyPriceSettings->FindSuitableDiamondPack(ActionDiamondPrice() - Inventory->GetDiamonds());
}

std::string MissingResourcesDialogMediator::ProductNameKey() const {
    const DiamondPack* pack = DirectPurchasePack();
    return pack ? pack->OfflineTitle() : std::string();
}

void MissingResourcesDialogMediator::OnRegister() {
    DirectPurchaseDialogMediator::OnRegister();
    if (auto bottom = view->BottomButton()) bottom->onClick.AddListener(this, [this] { Answer(false); });
}

void MissingResourcesDialogMediator::Action() {
    if (CanAfford()) Answer(true);
}

void MissingResourcesDialogMediator::OnBackButtonPressed() {
    auto bottom = view->BottomButton();
    // Back counts as a decline only while the bottom button itself could be pressed.
    if (bottom && bottom->GameObject().ActiveInHierarchy() && bottom->IsInteractable()) Answer(false);
}

void MissingResourcesDialogMediator::Answer(bool useDiamonds) {
    // The first answer stands; a press during closing cannot turn it round.
    if (IsClosing()) return;
    // Stored before the close, so that an opener reading UsedDiamonds on the close action finds
    // this answer.
    view->SetUsedDiamonds(useDiamonds);
    Close(std::string(useDiamonds ? IMissingResourcesDialog::UseDiamonds : IMissingResourcesDialog::Declined));
}

bool MissingResourcesDialogProxy::UsedDiamonds() const {
    plat::Ref<MissingResourcesDialog> dialog = Instance();
    return dialog && dialog->UsedDiamonds();
}

CloseActionPromise MissingResourcesDialogProxy::DirectOpen() {
    auto result = plat::MakePromise<std::string>();
    LoadDialog(false)->Then(this, [this, result] {
        // Must come before the opening, because DoDirectOpen writes the gold amount from it.
        Loaded().SetMissingResources(missing_);
        DialogProxyOf::DirectOpen()
            ->Then(this, [result](const std::string& action) { result->Resolve(action); })
            .Fail(this, [result](const plat::Error& error) { result->ReportFail(error); });
    });
    return result;
}

}  // namespace Harrowdel

#include "game/shop/direct_purchase_dialog.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(ShopConfirmation, kestrel::engine::EngineComponent, yes, no);
PLAT_REGISTER(DirectPurchaseDialog, Dialog, actionButton, actionPrice, notEnoughDiamonds, areYouSure);

void ShopConfirmation::Awake() {
    EngineComponent::Awake();
    if (yes)
        yes->onClick.AddListener(this, [this] {
            // One answer per showing, however fast the taps come.
            std::function<void()> action = std::move(onYes_);
            onYes_ = nullptr;
            SetHidden();
            if (action) action();
        });
    if (no) no->onClick.AddListener(this, [this] { SetHidden(); });
}

void ShopConfirmation::Show(std::function<void()> onYes) {
    onYes_ = std::move(onYes);
    GameObject().SetActive(true);
}

void ShopConfirmation::SetHidden() {
    onYes_ = nullptr;
    GameObject().SetActive(false);
}

void DirectPurchaseDialogMediatorCore::ShowPrice(DirectPurchaseDialog& dialog) {
    const bool affordable = CanAfford();
    if (dialog.actionPrice) dialog.actionPrice->SetText(std::to_string(ActionDiamondPrice()));
    if (dialog.actionButton) dialog.actionButton->SetInteractable(affordable);
    if (dialog.notEnoughDiamonds) dialog.notEnoughDiamonds->SetActive(!affordable);
}

}  // namespace Harrowdel

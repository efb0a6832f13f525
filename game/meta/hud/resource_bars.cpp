#include "game/meta/hud/resource_bars.h"

#include "game/meta/hud/energy_bar.h"
#include "platform/core/reflect.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

PLAT_REGISTER(ResourceContainerMediator, plat::Component);
PLAT_REGISTER(XpContainerMediator, plat::Component);

void ResourceContainerMediator::OnRegister() {
    ViewMediator::OnRegister();
    Refresh();
    if (ResourcesChanged) ResourcesChanged->AddListener(this, &ResourceContainerMediator::Refresh);
    if (View()->shopButton) {
        if (Shop) {
            View()->shopButton->onClick.AddListener(this, &ResourceContainerMediator::OnShopButton);
        } else {
            // A scene without the shop: the button takes no taps.
            View()->shopButton->SetInteractable(false);
        }
    }
    // Decided once: the next load of the scene after the shop's level lifts it. The energy bar's button, which
    // leads to the energy shop, stays shut with it.
    if (ShopLocked()) {
        View()->SetTutorialMode(true);
        if (!View()->EnergyContainer())
            if (auto energy = View()->GameObject().GetComponentInChildren<EnergyContainer>())
                energy->SetTutorialMode(true);
    }
}

bool ResourceContainerMediator::ShopLocked() const {
    if (!MetaSettings || !PlayerRecord || !PlayerRecord->Data()) return false;
    const ProgressRequirement& shop = MetaSettings->ShopLevel();
    // A negative level never opens the shop.
    return shop.level < 0 || PlayerRecord->Data()->progression.GetTotalProgress(shop.mode) < shop.level;
}

ShopTab ResourceContainerMediator::ShopButtonTab() const {
    const bool news = ShardShop && PlayerRecord && PlayerRecord->Data() && ShardShop->Ready()->IsResolved() &&
                      ShardShop->DoNotify(*PlayerRecord->Data());
    return news ? ShopTab::Shard : ShopTab::Diamond;
}

void ResourceContainerMediator::OnShopButton() {
    if (!Shop || !View() || !View()->Interactable()) return;
    // A second press while the shop is up opens nothing and counts nothing.
    if (DialogStack && DialogStack->IsOpen<IHardCurrencyShopDialog>()) return;
    if (Analytics) Analytics->MetaButtonPressed(MetaButtonType::DiamondShop);
    Shop->DirectOpen(ShopButtonTab());
}

void ResourceContainerMediator::OnDestroy() {
    if (ResourcesChanged) ResourcesChanged->RemoveListener(this, &ResourceContainerMediator::Refresh);
    ViewMediator::OnDestroy();
}

void ResourceContainerMediator::Refresh() {
    if (View() && PlayerRecord && PlayerRecord->Data()) View()->SetResources(PlayerRecord->Data()->resources);
}

void XpContainerMediator::AwakeAndRegistered() {
    // The meta bar only shows where the player stands: its button takes no press.
    if (View()->button) View()->button->SetInteractable(false);
    View()->SetVisibility(true, true);
    // Without a loaded record or the level table (a check of the content) the bar keeps its authored look.
    if (!PlayerRecord || !PlayerRecord->Data() || !LiveFeatures) return;
    LiveFeatures->Get<PlayerLevelsFeature>()->Then(this, [this](const plat::Ref<PlayerLevelsFeature>&) {
        if (plat::Ref<IExperience> experience = View()->Experience()) View()->SetXp(experience->TotalExperience());
    });
}

}  // namespace Harrowdel

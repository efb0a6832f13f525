#include "game/meta/hud/resource_bars.h"

#include "platform/core/reflect.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

PLAT_REGISTER(ResourceContainerMediator, plat::Component);
PLAT_REGISTER(XpContainerMediator, plat::Component);

void ResourceContainerMediator::OnRegister() {
    ViewMediator::OnRegister();
    Refresh();
    if (ResourcesChanged) ResourcesChanged->AddListener(this, &ResourceContainerMediator::Refresh);
    if (!View()->shopButton) return;
    if (Shop) {
        View()->shopButton->onClick.AddListener(this, &ResourceContainerMediator::OnShopButton);
    } else {
        // A scene without the shop: the button takes no taps.
        View()->shopButton->SetInteractable(false);
    }
}

ShopTab ResourceContainerMediator::ShopButtonTab() const {
    const bool news = ShardShop && PlayerRecord && PlayerRecord->Data() && ShardShop->Ready()->IsResolved() &&
                      ShardShop->DoNotify(*PlayerRecord->Data());
    return news ? ShopTab::Shard : ShopTab::Diamond;
}

void ResourceContainerMediator::OnShopButton() {
    if (Shop && View() && View()->Interactable()) Shop->DirectOpen(ShopButtonTab());
}

void ResourceContainerMediator::OnDestroy() {
    if (ResourcesChanged) ResourcesChanged->RemoveListener(this, &ResourceContainerMediator::Refresh);
    ViewMediator::OnDestroy();
}

void ResourceContainerMediator::Refresh() {
    if (View() && PlayerRecord && PlayerRecord->Data()) View()->SetResources(PlayerRecord->Data()->resources);
}

void XpContainerMediator::AwakeAndRegistered() {
    // TODO(player): a press opens the player's profile with the profile screens; until then it takes none.
    if (View()->button) View()->button->SetInteractable(false);
    View()->SetVisibility(true, true);
    // Without a loaded record (a check of the content) the bar keeps its authored look.
    if (!PlayerRecord || !PlayerRecord->Data()) return;
    if (plat::Ref<IExperience> experience = View()->Experience()) View()->SetXp(experience->TotalExperience());
}

}  // namespace Harrowdel

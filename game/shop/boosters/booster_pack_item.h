// A booster entry of the shop's special section: the timed booster with its days left while it runs, or the
// permanent booster, each with the store's price once the store knows the product.
#pragma once

#include "framework/backend/platform/store.h"
#include "framework/engine/component.h"
#include "game/localization/lang.h"
#include "game/shop/boosters/boosters.h"
#include "platform/inject/inject.h"

namespace plat {
class Button;
class Text;
}  // namespace plat

namespace Harrowdel {

class BoosterPackItem : public kestrel::engine::EngineComponent {
  public:
    plat::InjectOptional<IBoosterService> BoosterService;
    plat::InjectOptional<kestrel::payments::IStore> Store;
    plat::InjectOptional<ILang> Lang;

    plat::Ref<plat::Text> titleLabel;
    plat::Ref<plat::Text> descriptionLabel;
    plat::Ref<plat::GameObject> priceTagRoot;
    plat::Ref<plat::Text> priceLabel;
    // The form this entry sells.
    bool permanentBooster = false;

    // Fills the entry from the service and the store as they stand.
    void ForceRefresh() { Refresh(); }
    bool FullyInitialized() const { return fullyInitialized_; }
    // The days shown as left of a running timed booster: the time left in days rounded up, never above the
    // days one purchase gives.
    static int DaysLeft(kestrel::util::TimeSpan timeLeft, int duration);

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void Refresh();
    void OnServiceReady();
    void OnStoreReady();
    void SetPriceTagShown(bool shown);
    void SetInteractable(bool interactable);

    bool started_ = false;
    bool fullyInitialized_ = false;
    bool destroyed_ = false;
};

}  // namespace Harrowdel

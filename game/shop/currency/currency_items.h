// The shop's buttons that sell currency: a diamond pack for real money and a gold pack for diamonds. Both dim
// themselves while they cannot be bought, so the player sees at a glance what takes a tap.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "framework/backend/platform/store.h"
#include "framework/engine/component.h"
#include "game/data/resources.h"
#include "game/data/shop_catalogue.h"
#include "game/localization/lang.h"
#include "platform/inject/inject.h"

namespace plat {
class Button;
class Graphic;
class Text;
}  // namespace plat

namespace Harrowdel {

class BaseCurrencyItem : public kestrel::engine::EngineComponent {
  public:
    // A graphic or shadowed text below the item with the colour it had when first seen.
    struct Colorable {
        plat::Ref<plat::Graphic> graphic;
        glm::vec4 colour{1.0f};
        bool shadow = false;
    };

    // How far a disabled item's colours move towards opaque black.
    static constexpr float DimAmount = 0.35f;

    plat::Ref<plat::Button> button;

    plat::Ref<plat::Button> Button() const { return button; }
    // Enabled restores every first-seen colour, disabled dims each of them; a state the button has is left alone.
    void SetInteractable(bool interactable);
    bool Interactable() const;
    static glm::vec4 Dimmed(glm::vec4 colour);

  private:
    void FindColorables();

    std::vector<Colorable> colorables_;
    bool found_ = false;
};

class IHardCurrencyItem {
  public:
    virtual ~IHardCurrencyItem() = default;
    virtual void SetInteractable(bool interactable) = 0;
    // The world point the bought diamonds fly from.
    virtual glm::vec3 ItemParticles() const = 0;
    virtual const DiamondPack& CurrencyPack() const = 0;
};

// A diamond pack: the pack's title, its diamonds and the store's price text. It waits for the store and stays
// disabled, without a price, when the store does not know its product.
class HardCurrencyItem : public BaseCurrencyItem, public IHardCurrencyItem {
  public:
    plat::InjectOptional<ILang> Lang;
    plat::InjectOptional<kestrel::payments::IStore> Store;
    plat::InjectOptional<IHardCurrencyPriceSettings> Settings;

    plat::Ref<plat::Text> titleLabel;
    plat::Ref<plat::Text> priceLabel;
    plat::Ref<plat::Text> amountLabel;
    plat::Ref<plat::GameObject> particles;
    // The pack's place in the shop's pack list; below 0 the direct-purchase pack.
    int packIndex = 0;

    void SetInteractable(bool interactable) override { BaseCurrencyItem::SetInteractable(interactable); }
    glm::vec3 ItemParticles() const override;
    const DiamondPack& CurrencyPack() const override { return pack_; }
    // The store's product of the pack, or null.
    kestrel::payments::ProductPtr Product() const;
    // Fills the item once its services are there; later calls do nothing.
    void Initialize();

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    DiamondPack pack_;
    bool initialized_ = false;
    bool destroyed_ = false;
};

// A gold pack bought for diamonds; its price and gold are set in the layout.
class SoftCurrencyItem : public BaseCurrencyItem {
  public:
    int diamondPrice = 0;
    int goldAmount = 0;
    plat::Ref<plat::Text> titleLabel;
    plat::Ref<plat::Text> priceLabel;
    plat::Ref<plat::Text> amountLabel;
    plat::Ref<plat::GameObject> particles;

    GameResources Cost() const { return GameResources(0, diamondPrice); }
    GameResources Product() const { return GameResources(goldAmount, 0); }
    glm::vec3 ItemParticles() const;

  protected:
    void Start() override;
};

}  // namespace Harrowdel

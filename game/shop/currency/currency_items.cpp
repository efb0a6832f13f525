/*
 * Fills the shop's currency buttons and dims them with their disabled state. A gold pack writes
 * its layout's numbers at the start and is done. A diamond pack chooses its pack from the price
 * settings, shows the title and amount and disables itself until the store has a product for it.
 * The base class records the colours below the item before it first changes the state, so
 * disabling and enabling work from those records and not from what is on screen.
 */
#include "game/shop/currency/currency_items.h"

#include "game/data/game_settings.h"
#include "platform/core/reflect.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(BaseCurrencyItem, kestrel::engine::EngineComponent, button);
PLAT_REGISTER(HardCurrencyItem, BaseCurrencyItem, titleLabel, priceLabel, amountLabel, particles, packIndex);
PLAT_REGISTER(SoftCurrencyItem, BaseCurrencyItem, diamondPrice, goldAmount, titleLabel, priceLabel, amountLabel,
              particles);

namespace {
glm::vec3 WorldPoint(const plat::Ref<plat::GameObject>& point, const plat::GameObject& fallback) {
    return point ? point->Transform().Position() : fallback.Transform().Position();
}
}  // namespace

// Moves each channel, alpha included, 35% of the way to opaque black: white 1.0 becomes 0.65, and
// an alpha of 0.2 becomes 0.2 + 0.8 * 0.35 = 0.48.
glm::vec4 BaseCurrencyItem::Dimmed(glm::vec4 colour) {
    const glm::vec4 target(0.0f, 0.0f, 0.0f, 1.0f);
    return colour + (target - colour) * DimAmount;
}

void BaseCurrencyItem::FindColorables() {
    found_ = true;
    if (!button) button = GameObject().GetComponent<plat::Button>();
    for (const plat::Ref<plat::Graphic>& graphic : GameObject().GetComponentsInChildren<plat::Graphic>(true)) {
        colorables_.push_back({graphic, graphic->Colour(), false});
        // A text with a shadow gives two entries, one for its face and one for its shadow, so each
        // returns to its own colour.
        if (auto text = plat::Cast<plat::Text>(graphic); text && text->Shadow())
            colorables_.push_back({graphic, text->ShadowColour(), true});
    }
}

bool BaseCurrencyItem::Interactable() const {
    return button && button->Interactable();
}

void BaseCurrencyItem::SetInteractable(bool interactable) {
    if (!found_) FindColorables();
    if (!button || button->Interactable() == interactable) return;
    button->SetInteractable(interactable);
    for (const Colorable& entry : colorables_) {
        if (!entry.graphic) continue;
        // Worked out from the recorded colour, so repeated disabling does not darken the item
        // further.
        const glm::vec4 colour = interactable ? entry.colour : Dimmed(entry.colour);
        if (!entry.shadow) {
            entry.graphic->SetColour(colour);
        } else if (auto text = plat::Cast<plat::Text>(entry.graphic)) {
            text->SetShadowColour(colour);
        }
    }
}

void HardCurrencyItem::Start() {
    BaseCurrencyItem::Start();
    Initialize();
}

void HardCurrencyItem::OnDestroy() {
    destroyed_ = true;
    BaseCurrencyItem::OnDestroy();
}

glm::vec3 HardCurrencyItem::ItemParticles() const {
    return WorldPoint(particles, GameObject());
}

kestrel::payments::ProductPtr HardCurrencyItem::Product() const {
    if (!Store || !pack_.Product()) return nullptr;
    return Store->GetProductById(pack_.Product()->IngameId());
}

void HardCurrencyItem::Initialize() {
    // Without settings the flag stays unset, so a later call can still fill the item.
    if (initialized_ || !Settings) return;
    initialized_ = true;
    // Outside the China edition the direct-purchase pack is not shown, so a negative index hides
    // the item.
    if (!GameSettings::IsChina && packIndex < 0) {
        GameObject().SetActive(false);
        return;
    }
    if (packIndex < 0) {
        pack_ = Settings->DirectPurchasePack();
    } else {
        std::vector<DiamondPack> packs;
        Settings->GetShopPacks(packs);
        if (packIndex >= static_cast<int>(packs.size())) {
            // A layout with more places than the catalogue has packs shows only the packs there are.
            GameObject().SetActive(false);
            return;
        }
        pack_ = packs[static_cast<std::size_t>(packIndex)];
    }
    if (titleLabel && Lang) titleLabel->SetText(Lang->Get(pack_.OfflineTitle()));
    if (amountLabel) amountLabel->SetText(std::to_string(pack_.Diamonds()));
    if (priceLabel) priceLabel->SetText("");
    // Comes before the store check, so an item with no store ends up disabled too.
    SetInteractable(false);
    if (!Store) return;
    Store->WaitUntilReady()->Then(this, [this] {
        if (destroyed_) return;
        kestrel::payments::ProductPtr product = Product();
        if (!product) return;
        if (priceLabel) priceLabel->SetText(product->price);
        SetInteractable(true);
    });
}

glm::vec3 SoftCurrencyItem::ItemParticles() const {
    return WorldPoint(particles, GameObject());
}

void SoftCurrencyItem::Start() {
    BaseCurrencyItem::Start();
    if (priceLabel) priceLabel->SetText(std::to_string(diamondPrice));
    if (amountLabel) amountLabel->SetText(std::to_string(goldAmount));
}

}  // namespace Harrowdel

/*
 * Fills one shop row from an offer and its cost, and keeps its labels consistent with one another.
 * Populate stores the offer and the purchase check, sets the labels, and leaves the last word to
 * CheckStatus, which can turn the sold-out mark on. The mark's own active state is the record of
 * being sold out: SoldOut reads it back from the scene, so no separate flag has to be kept in
 * step.
 */
#include "game/meta/gacha/shard_shop_offer.h"

#include "platform/core/reflect.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(ShardShopOffer, kestrel::engine::EngineComponent, titleLabel, priceLabel, freeLabel, amountLabel,
              diceBadge, soldOut, nextOfferTitle, nextOfferTimer, shardMeter, priceRoot);

void ShardShopOffer::OnEnable() {
    EngineComponent::OnEnable();
    // The stored checker is asked again each time the row is enabled; before the first Populate it
    // is empty and the check does nothing.
    CheckStatus();
    button_ = GameObject().GetComponent<plat::Button>();
}

void ShardShopOffer::Populate(const std::string& displayName, const PlayerShardOffer& offer, const std::string& badge,
                              const GameResources& cost, IsPurchasable statusChecker) {
    offer_ = offer;
    cost_ = cost;
    statusChecker_ = std::move(statusChecker);
    diceName_ = offer.Dice.value_or("");
    shards_ = offer.Shards;
    if (nextOfferTitle) nextOfferTitle->SetActive(true);
    if (nextOfferTimer) nextOfferTimer->GameObject().SetActive(true);
    if (amountLabel) amountLabel->SetText(std::to_string(offer.Shards));
    if (priceLabel) priceLabel->SetText(std::to_string(cost.Diamonds()));
    // A cost of 0 with the offer already purchased is not free: the free label goes off and the
    // price group stays on at this point.
    const bool free = cost.Diamonds() <= 0 && !offer.Purchased;
    if (freeLabel) freeLabel->GameObject().SetActive(free);
    if (priceRoot) priceRoot->SetActive(!free);
    if (titleLabel) titleLabel->SetText(displayName);
    if (diceBadge && !badge.empty())
        if (plat::render::SpriteLibrary* sprites = plat::render::SpriteLibrary::Current())
            diceBadge->SetSprite(sprites->Find(badge));
    // Has to come last, because selling out overrides the free label and price set above.
    CheckStatus();
}

void ShardShopOffer::CheckStatus() {
    if (!SoldOut() && statusChecker_ && !statusChecker_(diceName_)) SetSoldOut(true);
}

bool ShardShopOffer::SoldOut() const {
    return soldOut && soldOut->GameObject().ActiveSelf();
}

void ShardShopOffer::SetSoldOut(bool value) {
    if (soldOut) soldOut->GameObject().SetActive(value);
    if (value && freeLabel) freeLabel->GameObject().SetActive(false);
    // A sold-out row shows no price either: there is nothing left to pay for.
    if (priceRoot) priceRoot->SetActive(!value && !(freeLabel && freeLabel->GameObject().ActiveSelf()));
}

void ShardShopOffer::SetDiceShards(int current, int max) {
    if (shardMeter) shardMeter->SetAmount(current, max);
}

float ShardShopOffer::Height() const {
    auto rect = GameObject().GetComponent<plat::RectTransform>();
    return rect ? rect->Rect().height : 0.0f;
}

}  // namespace Harrowdel

// One row of the shop's shard section: a die's badge and name, the shards on sale with their price (or the free
// label), the die's shard meter, the time to the next offers and the sold-out mark.
#pragma once

#include <functional>
#include <string>

#include "framework/engine/component.h"
#include "game/data/resources.h"
#include "game/meta/dice/info/shard_meter.h"
#include "game/player/player_records.h"

namespace plat {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace plat

namespace Harrowdel {

class ShardShopOffer : public kestrel::engine::EngineComponent {
  public:
    // Answers whether the die of that name can still take shards.
    using IsPurchasable = std::function<bool(const std::string& diceName)>;

    plat::Ref<plat::Text> titleLabel;
    plat::Ref<plat::Text> priceLabel;
    plat::Ref<plat::RectTransform> freeLabel;
    plat::Ref<plat::Text> amountLabel;
    plat::Ref<plat::Image> diceBadge;
    plat::Ref<plat::Image> soldOut;
    plat::Ref<plat::GameObject> nextOfferTitle;
    plat::Ref<plat::Text> nextOfferTimer;
    plat::Ref<ShardMeter> shardMeter;
    // The price's diamond icon, hidden with the price for a free offer.
    plat::Ref<plat::GameObject> priceRoot;

    // Fills the row; it shows sold out when the checker says the die can take no more shards.
    void Populate(const std::string& displayName, const PlayerShardOffer& offer, const std::string& badge,
                  const GameResources& cost, IsPurchasable statusChecker);
    bool SoldOut() const;
    // Sold out also hides the free label.
    void SetSoldOut(bool soldOut);
    void SetDiceShards(int current, int max);
    float Height() const;

    plat::Ref<plat::Button> Button() const { return button_; }
    int Shards() const { return shards_; }
    const GameResources& Cost() const { return cost_; }
    const std::string& DiceName() const { return diceName_; }
    const PlayerShardOffer& Offer() const { return offer_; }
    plat::Ref<plat::Text> Timer() const { return nextOfferTimer; }

  protected:
    void OnEnable() override;

  private:
    void CheckStatus();

    plat::Ref<plat::Button> button_;
    IsPurchasable statusChecker_;
    int shards_ = 0;
    GameResources cost_;
    std::string diceName_;
    PlayerShardOffer offer_;
};

}  // namespace Harrowdel

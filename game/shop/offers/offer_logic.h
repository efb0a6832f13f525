// The behaviour designers attach to groups and offers: a group logic says which of a group's offers (and which die)
// the player may be offered, an offer logic checks one offer, picks its die, corrects its contents for shards the
// die cannot use and grants it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/shop/offers/offer_records.h"

namespace Harrowdel::Offers {

class IGroupLogic {
  public:
    virtual ~IGroupLogic() = default;
    virtual bool IsSelectable(const OfferGroup& group) = 0;
    // Clears the list and fills it with the offers the player may get; the die they concern, empty for none.
    virtual void GetSelectableOffers(const OfferGroup& group, std::vector<std::shared_ptr<const Offer>>& result,
                                     std::string& dice) = 0;
};

class IOfferLogic {
  public:
    virtual ~IOfferLogic() = default;
    // The contents for the die, with shards the die cannot use paid as diamonds.
    virtual std::shared_ptr<const IOfferContents> GetFixedContents(const Offer& offer, const std::string& dice) = 0;
    virtual bool IsSelectable(const Offer& offer) = 0;
    // The die the offer concerns, empty for none.
    virtual std::string GetDice(const Offer& offer) = 0;
    virtual bool IsDiceStillValid(const Offer& offer, const std::string& dice, int index) = 0;
    virtual bool CanBeRemovedIfDiceIsNotValid() = 0;
    // Grants the offer's contents for the die; the action takes exactly that grant back.
    virtual std::function<void()> AddToInventory(const Offer& offer, const std::string& dice) = 0;
};

class IOfferLogicProvider {
  public:
    virtual ~IOfferLogicProvider() = default;
    virtual IGroupLogic& Get(const OfferGroup& group) = 0;
    virtual IOfferLogic& Get(const Offer& offer) = 0;
};

}  // namespace Harrowdel::Offers

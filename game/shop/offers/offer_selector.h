// Which offer the player gets next, from one of three sources: the first-time set, a fixed sequence for new
// players; the dated sets; and the weighted pool of every group. The selector only chooses; the offer service turns
// a result into a current offer, applies its cooldowns and saves.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/backend/identity/server_time.h"
#include "game/player/player.h"
#include "game/shop/offers/offer_cache.h"
#include "game/shop/offers/offer_logic.h"

namespace Harrowdel::Offers::OfferSelector {

struct Dependencies {
    const Player* playerData = nullptr;
    Player::OfferData* offerData = nullptr;
    const IOfferFeature* feature = nullptr;
    const OfferCache* cache = nullptr;
    IOfferLogicProvider* logicProvider = nullptr;
    const kestrel::network::IServerTime* serverTime = nullptr;
    // The only groups the pool may take; null for every group.
    const std::vector<std::string>* groupLimits = nullptr;
};

struct Result {
    // The dated set the offer came from; null for the other sources.
    std::shared_ptr<const OfferSet> set;
    std::shared_ptr<const OfferGroup> group;
    std::shared_ptr<const Offer> offer;
    // The die the offer concerns; empty for none.
    std::string dice;
    kestrel::util::TimeSpan duration{kestrel::util::kTicksPerDay};
    bool triggerCooldown = true;
};

// Takes the next entry of the first-time set; the entry counts as taken whether or not it gives an offer.
bool SelectFromFirstTimeSet(const Dependencies& dependencies, Result& result);
// Examines the first dated set from the index on that may give an offer today, leaving the index at it.
bool SelectFromTimedSet(const Dependencies& dependencies, int& timedSetIndex, Result& result);
bool SelectFromPool(const Dependencies& dependencies, Result& result);
// Whether the result may become a current offer.
bool Validate(const Dependencies& dependencies, const Result& result);

}  // namespace Harrowdel::Offers::OfferSelector

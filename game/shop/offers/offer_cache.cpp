/*
 * Builds a lookup over one offer configuration in the constructor and answers from it without
 * changing it later. Groups and offers share one set of ids and one weight table, while enabled
 * and disabled offers sit in separate lists, so a caller chooses whether to see the latter. A Try
 * method reports a miss with false and null results; looking up a single offer or group by id
 * through a Get method throws instead.
 */
#include "game/shop/offers/offer_cache.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

namespace Harrowdel::Offers {

OfferCache::OfferCache(const IOfferFeature& feature) {
    auto add = [this](const std::string& id, int weight) {
        // Must run before the id is added, or each id would be found as its own duplicate.
        if (IdExists(id)) throw std::runtime_error(fmt::format("[OfferCache] Id '{}' is used twice.", id));
        cachedIds.push_back(id);
        cachedWeights[id] = weight;
    };
    std::vector<std::shared_ptr<const OfferGroup>> groups;
    feature.GetGroups(groups);
    std::vector<std::shared_ptr<const Offer>> offers;
    for (const std::shared_ptr<const OfferGroup>& group : groups) {
        int weight = 0;
        // The returned bool decides, not the number, so a weight that is set to 0 stays 0 and does
        // not become the default.
        add(group->id, group->GetWeight(weight) ? weight : feature.DefaultGroupWeight());
        cachedGroups.push_back(group);
        // Disabled offers are included so that their ids are taken and they can still be looked
        // up. The call clears the previous group's offers and leaves out those without a product,
        // which is why iap is read unchecked below.
        group->GetOffers(offers, true);
        for (const std::shared_ptr<const Offer>& offer : offers) {
            if (!offer->iap->IngameId().starts_with("offer."))
                throw std::runtime_error(fmt::format("[OfferCache] The product '{}' of offer '{}' is not an offer's.",
                                                     offer->iap->IngameId(), offer->id));
            add(offer->id, offer->GetWeight(weight) ? weight : feature.DefaultOfferWeight());
            (offer->enabled ? cachedOffers : cachedDisabledOffers).push_back(offer);
            // The key is the offer's address, so a copy of an offer has no group here. The shared
            // pointers in the lists keep the address valid.
            offerToGroup[offer.get()] = group;
        }
    }
}

bool OfferCache::IdExists(const std::string& id) const {
    return std::ranges::find(cachedIds, id) != cachedIds.end();
}

void OfferCache::GetOffers(std::vector<std::shared_ptr<const Offer>>& result, bool includeDisabled) const {
    result.assign(cachedOffers.begin(), cachedOffers.end());
    if (includeDisabled) result.insert(result.end(), cachedDisabledOffers.begin(), cachedDisabledOffers.end());
}

template <class Match>
bool OfferCache::Find(Match match, bool includeDisabled, std::shared_ptr<const OfferGroup>& group,
                      std::shared_ptr<const Offer>& offer) const {
    // Emptied first, so that a miss leaves nothing from an earlier search in the caller's
    // variables.
    group.reset();
    offer.reset();
    auto search = [&](const std::vector<std::shared_ptr<const Offer>>& list) {
        auto found = std::ranges::find_if(list, [&](const auto& candidate) { return match(*candidate); });
        if (found == list.end()) return false;
        offer = *found;
        // Each listed offer was entered in this map by the constructor, so the lookup finds it.
        group = offerToGroup.at(found->get());
        return true;
    };
    // Enabled offers come first: when an enabled and a disabled offer share a product, the enabled
    // one is found even if it was authored later. Within a list the earliest match wins.
    return search(cachedOffers) || (includeDisabled && search(cachedDisabledOffers));
}

bool OfferCache::TryGetOffer(const std::string& id, bool includeDisabled, std::shared_ptr<const OfferGroup>& group,
                             std::shared_ptr<const Offer>& offer) const {
    return Find([&](const Offer& candidate) { return candidate.id == id; }, includeDisabled, group, offer);
}

bool OfferCache::TryGetOfferByIapid(const std::string& ingameId, bool includeDisabled,
                                    std::shared_ptr<const OfferGroup>& group,
                                    std::shared_ptr<const Offer>& offer) const {
    return Find([&](const Offer& candidate) { return candidate.iap->IngameId() == ingameId; }, includeDisabled, group,
                offer);
}

std::shared_ptr<const Offer> OfferCache::GetOffer(const std::string& id, bool includeDisabled) const {
    std::shared_ptr<const OfferGroup> group;
    return GetOffer(id, includeDisabled, group);
}

std::shared_ptr<const Offer> OfferCache::GetOffer(const std::string& id, bool includeDisabled,
                                                  std::shared_ptr<const OfferGroup>& group) const {
    std::shared_ptr<const Offer> offer;
    if (!TryGetOffer(id, includeDisabled, group, offer))
        throw std::runtime_error(fmt::format("[OfferCache] Offer '{}' not found.", id));
    return offer;
}

bool OfferCache::TryGetGroup(const std::string& id, std::shared_ptr<const OfferGroup>& group) const {
    auto found = std::ranges::find(cachedGroups, id, &OfferGroup::id);
    group = found == cachedGroups.end() ? nullptr : *found;
    return group != nullptr;
}

std::shared_ptr<const OfferGroup> OfferCache::GetGroup(const std::string& id) const {
    std::shared_ptr<const OfferGroup> group;
    if (!TryGetGroup(id, group)) throw std::runtime_error("[OfferCache] Group '" + id + "' not found.");
    return group;
}

std::shared_ptr<const OfferGroup> OfferCache::GetGroupForOffer(const Offer& offer) const {
    auto found = offerToGroup.find(&offer);
    // Null for an offer object that this cache did not index, even if its id is known here.
    return found == offerToGroup.end() ? nullptr : found->second;
}

int OfferCache::WeightOf(const std::string& id) const {
    auto found = cachedWeights.find(id);
    // An unknown id gives 0, which a caller cannot tell from a stored weight of 0.
    return found == cachedWeights.end() ? 0 : found->second;
}

}  // namespace Harrowdel::Offers

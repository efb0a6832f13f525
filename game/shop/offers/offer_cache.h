// The index over one offer configuration that selection and the offer service read: every group and offer by id,
// each offer's group, and the weights of both, with the feature's defaults filled in. It holds no other state.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/shop/offers/offer_feature.h"

namespace Harrowdel::Offers {

class OfferCache {
  public:
    // Fails on an id that two groups or offers share, and on an offer whose product's id does not begin "offer.".
    explicit OfferCache(const IOfferFeature& feature);

    // A group's or an offer's id, enabled or not.
    bool IdExists(const std::string& id) const;
    // The enabled offers, then the disabled ones when asked.
    void GetOffers(std::vector<std::shared_ptr<const Offer>>& result, bool includeDisabled) const;
    bool TryGetOffer(const std::string& id, bool includeDisabled, std::shared_ptr<const OfferGroup>& group,
                     std::shared_ptr<const Offer>& offer) const;
    // The same search by the product's in-game id.
    bool TryGetOfferByIapid(const std::string& ingameId, bool includeDisabled, std::shared_ptr<const OfferGroup>& group,
                            std::shared_ptr<const Offer>& offer) const;
    std::shared_ptr<const Offer> GetOffer(const std::string& id, bool includeDisabled) const;
    std::shared_ptr<const Offer> GetOffer(const std::string& id, bool includeDisabled,
                                          std::shared_ptr<const OfferGroup>& group) const;
    bool TryGetGroup(const std::string& id, std::shared_ptr<const OfferGroup>& group) const;
    std::shared_ptr<const OfferGroup> GetGroup(const std::string& id) const;
    std::shared_ptr<const OfferGroup> GetGroupForOffer(const Offer& offer) const;
    int GetWeight(const OfferGroup& group) const { return WeightOf(group.id); }
    int GetWeight(const Offer& offer) const { return WeightOf(offer.id); }

  private:
    template <class Match>
    bool Find(Match match, bool includeDisabled, std::shared_ptr<const OfferGroup>& group,
              std::shared_ptr<const Offer>& offer) const;
    int WeightOf(const std::string& id) const;

    std::vector<std::string> cachedIds;
    std::vector<std::shared_ptr<const OfferGroup>> cachedGroups;
    std::vector<std::shared_ptr<const Offer>> cachedOffers;
    std::vector<std::shared_ptr<const Offer>> cachedDisabledOffers;
    std::map<const Offer*, std::shared_ptr<const OfferGroup>> offerToGroup;
    std::map<std::string, int> cachedWeights;
};

}  // namespace Harrowdel::Offers

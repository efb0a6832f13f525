// The player's current offers: kept in the player record's offer data, refreshed when the meta scene starts
// (clean-up, then selection from the first-time set, the dated sets and the pool), handed to the screens as
// instances, and granted with an action that takes exactly the grant back.
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/backend/identity/server_time.h"
#include "game/player/player.h"
#include "game/shop/offers/offer_cache.h"
#include "game/shop/offers/offer_logic.h"
#include "game/shop/offers/offer_selector.h"
#include "platform/core/callback.h"

namespace Harrowdel::Offers {

using OfferEntry = Player::OfferData::OfferEntry;

// One current offer as the screens see it. It keeps its entry, and stays usable after the entry was dropped.
class OfferInstance : public plat::Object {
  public:
    OfferInstance(const kestrel::network::IServerTime& serverTime, const Player& player)
        : serverTime(serverTime), player(player) {}

    // Takes the entry's offer, disabled or not, and its group; fails as the cache does when the offer is gone.
    void Init(const std::shared_ptr<OfferEntry>& entry, const OfferCache& cache);
    bool MatchesData(const std::shared_ptr<OfferEntry>& entry) const { return data == entry; }
    void NotifyPossibleChange() { PossiblyChanged.Dispatch(); }

    const std::shared_ptr<const OfferGroup>& Group() const { return group; }
    const std::shared_ptr<const Offer>& Offer() const { return offer; }
    const std::string& Dice() const { return dice; }
    kestrel::util::DateTime LastPromotedAt() const { return data->lastPromotedAt; }
    // Not bought, not hidden, still current, not hidden by its setting, and with time left.
    bool CanBeShown() const;
    // Until the end of the offer's last day; zero once that is past.
    kestrel::util::TimeSpan TimeLeft() const;
    void SetAsPromoted() { data->lastPromotedAt = serverTime.CurrentTime(); }

    plat::Event<> PossiblyChanged;

  private:
    const kestrel::network::IServerTime& serverTime;
    const Player& player;
    std::shared_ptr<OfferEntry> data;
    std::shared_ptr<const OfferGroup> group;
    std::shared_ptr<const Offers::Offer> offer;
    std::string dice;
};

class OfferService {
  public:
    // The frame counter guards the clean-up, which runs at most once a frame; the save stores the player record
    // at once.
    OfferService(const kestrel::network::IServerTime& serverTime, IOfferLogicProvider& logicProvider,
                 std::function<int()> frameCounter, std::function<void()> saveNow);

    // The player record and the configuration have arrived: the cache is built and the offers refreshed once.
    void Start(Player& player, plat::Ref<IOfferFeature> feature);
    bool IsReady() const { return player != nullptr; }
    bool CanShowValueStickers() const;
    void Refresh();
    // Selects an offer of that one group now, even while the pool has its offer.
    bool ManualOfferTrigger(const std::string& groupId);
    // Every instance, shown or not, after the clean-up.
    void GetCurrentOffers(std::vector<plat::Ref<OfferInstance>>& result);
    bool TryGetCurrentOffer(const std::string& offerId, plat::Ref<OfferInstance>& instance);
    // Grants a bought offer; the action takes back exactly this grant.
    std::function<void()> AddOfferToInventory(const Offer& offer, const std::string& dice);

  private:
    void RequireReady() const;
    bool SelectOffer(OfferSource source, const std::vector<std::string>* groupLimits, bool ignoreExisting,
                     int& timedSetIndex);
    void AddToCurrentOffers(OfferSource source, const OfferSelector::Result& result);
    void PutOnCooldown(const std::string& id, kestrel::util::TimeSpan span);
    bool CleanUp();
    void RemoveEntry(std::size_t index);
    void MakeMissingInstances();
    void NotifyAll();

    const kestrel::network::IServerTime& serverTime;
    IOfferLogicProvider& logicProvider;
    std::function<int()> frameCounter;
    std::function<void()> saveNow;
    Player* player = nullptr;
    plat::Ref<IOfferFeature> feature;
    std::unique_ptr<OfferCache> cache;
    std::vector<plat::Ref<OfferInstance>> instances;
    int lastCleanUpFrame = std::numeric_limits<int>::min();
};

}  // namespace Harrowdel::Offers

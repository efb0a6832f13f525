// The player's current offers: kept in the player record's offer data, refreshed when the meta scene starts
// (clean-up, then selection from the first-time set, the dated sets and the pool), handed to the screens as
// instances, and granted with an action that takes exactly the grant back.
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <map>

#include "framework/backend/analytics/engine_analytics.h"
#include "framework/backend/analytics/game_events.h"
#include "framework/backend/identity/server_time.h"
#include "game/player/device_data.h"
#include "game/player/player.h"
#include "game/shop/offers/offer_cache.h"
#include "game/shop/offers/offer_logic.h"
#include "game/shop/offers/offer_selector.h"
#include "platform/core/callback.h"
#include "platform/core/promise.h"

namespace Harrowdel::Offers {

using OfferEntry = Player::OfferData::OfferEntry;

// One current offer as the screens see it.
class IOfferInstance : public IOfferFacts {
  public:
    // Raised when the offer may have changed (bought, hidden, expired, its die changed).
    plat::Event<> PossiblyChanged;

    virtual const std::shared_ptr<const OfferGroup>& Group() const = 0;
    virtual const std::shared_ptr<const Offers::Offer>& Offer() const = 0;
    virtual const std::string& Dice() const = 0;
    virtual kestrel::util::DateTime LastPromotedAt() const = 0;
    // Not bought, not hidden, still current, not hidden by its setting, and with time left.
    virtual bool CanBeShown() const = 0;
    // Until the end of the offer's last day; zero once that is past.
    virtual kestrel::util::TimeSpan TimeLeft() const = 0;
    virtual void SetAsPromoted() = 0;
};

// What the dialog stores on the device before paying for an offer, under its product's in-game id, so that a
// purchase settled at a later start grants the same offer and die.
struct OfferPurchaseAttempt {
    std::string offerId;
    std::string diceName;
};

// It keeps its entry, and stays usable after the entry was dropped.
class OfferInstance : public plat::Object, public IOfferInstance {
  public:
    OfferInstance(const kestrel::network::IServerTime& serverTime, const Player& player)
        : serverTime(serverTime), player(player) {}

    // Takes the entry's offer, disabled or not, and its group; fails as the cache does when the offer is gone.
    void Init(const std::shared_ptr<OfferEntry>& entry, const OfferCache& cache);
    bool MatchesData(const std::shared_ptr<OfferEntry>& entry) const { return data == entry; }
    void NotifyPossibleChange() { PossiblyChanged.Dispatch(); }

    const std::shared_ptr<const OfferGroup>& Group() const override { return group; }
    const std::shared_ptr<const Offers::Offer>& Offer() const override { return offer; }
    const std::string& Dice() const override { return dice; }
    kestrel::util::DateTime LastPromotedAt() const override { return data->lastPromotedAt; }
    bool CanBeShown() const override;
    kestrel::util::TimeSpan TimeLeft() const override;
    void SetAsPromoted() override { data->lastPromotedAt = serverTime.CurrentTime(); }
    void ClearPromotion() { data->lastPromotedAt = {}; }

    const std::string& GroupId() const override { return group->id; }
    const std::string& OfferId() const override { return offer->id; }
    const std::string& DiceName() const override { return dice; }

  private:
    const kestrel::network::IServerTime& serverTime;
    const Player& player;
    std::shared_ptr<OfferEntry> data;
    std::shared_ptr<const OfferGroup> group;
    std::shared_ptr<const Offers::Offer> offer;
    std::string dice;
};

using OfferInstances = std::vector<plat::Ref<IOfferInstance>>;
using OfferTemplates = std::map<std::string, OfferPrefabHandle>;

class IOfferService {
  public:
    virtual ~IOfferService() = default;
    virtual plat::Ref<plat::Promise<>> WaitUntilReady() const = 0;
    virtual bool IsReady() const = 0;
    virtual bool CanShowValueStickers() const = 0;
    virtual void Refresh() = 0;
    // Selects an offer of that one group now, even while the pool has its offer.
    virtual bool ManualOfferTrigger(const std::string& groupId) = 0;
    // Every instance, shown or not, after the clean-up.
    virtual void GetCurrentOffers(OfferInstances& result) = 0;
    virtual bool TryGetCurrentOffer(const std::string& offerId, plat::Ref<IOfferInstance>& instance) = 0;
    // Grants a bought offer; the action takes back exactly this grant.
    virtual std::function<void()> AddOfferToInventory(const Offers::Offer& offer, const std::string& dice) = 0;
    // The offer and die a product paid in an earlier run was for; false when they cannot be told.
    virtual bool TryResolvePendingPurchase(const std::string& ingameId, std::shared_ptr<const Offers::Offer>& offer,
                                           std::string& dice) = 0;
    // The dialog, shop list item and menu banner templates of each enabled offer, by offer id.
    virtual void GetAllDialogsAndListItems(OfferTemplates& dialogs, OfferTemplates& listItems,
                                           OfferTemplates& banners) const = 0;
    // The player record the offers are kept in.
    virtual Player* Record() const = 0;
    // The promotion stamps of a current entry: cleared so that the promotion's cooldown does not hold it back.
    virtual void ClearPromotion(const IOfferInstance& instance) = 0;
};

class OfferService : public plat::Object, public IOfferService {
  public:
    // The frame counter guards the clean-up, which runs at most once a frame; the save stores the player record
    // at once.
    OfferService(const kestrel::network::IServerTime& serverTime, IOfferLogicProvider& logicProvider,
                 std::function<int()> frameCounter, std::function<void()> saveNow);

    // What the service reports to and reads beside the record; each may be left empty.
    void SetReporting(plat::Ref<kestrel::analytics::IAnalytics> analytics,
                      plat::Ref<IRunewardEngineAnalytics> engineAnalytics, plat::Ref<ILocalDeviceData> deviceData);
    // Keeps the objects the references given at construction point into.
    void Hold(std::vector<plat::Ref<plat::Object>> held) { held_ = std::move(held); }

    // The player record and the configuration have arrived: the cache is built and the offers refreshed once.
    void Start(Player& player, plat::Ref<IOfferFeature> feature);
    // What the service waits for failed to arrive: it stays unready, and its readiness fails.
    void FailToStart(const plat::Error& error) {
        if (ready_->IsPending()) ready_->ReportFail(error);
    }
    plat::Ref<plat::Promise<>> WaitUntilReady() const override { return ready_; }
    bool IsReady() const override { return player != nullptr; }
    bool CanShowValueStickers() const override;
    void Refresh() override;
    bool ManualOfferTrigger(const std::string& groupId) override;
    void GetCurrentOffers(OfferInstances& result) override;
    bool TryGetCurrentOffer(const std::string& offerId, plat::Ref<IOfferInstance>& instance) override;
    std::function<void()> AddOfferToInventory(const Offer& offer, const std::string& dice) override;
    bool TryResolvePendingPurchase(const std::string& ingameId, std::shared_ptr<const Offer>& offer,
                                   std::string& dice) override;
    void GetAllDialogsAndListItems(OfferTemplates& dialogs, OfferTemplates& listItems,
                                   OfferTemplates& banners) const override;
    Player* Record() const override { return player; }
    void ClearPromotion(const IOfferInstance& instance) override;
    // Raises PossiblyChanged on every instance: the dice changed.
    void NotifyAll();

  private:
    void RequireReady() const;
    bool SelectOffer(OfferSource source, const std::vector<std::string>* groupLimits, bool ignoreExisting,
                     int& timedSetIndex);
    void AddToCurrentOffers(OfferSource source, const OfferSelector::Result& result);
    void PutOnCooldown(const std::string& id, kestrel::util::TimeSpan span);
    bool CleanUp();
    void RemoveEntry(std::size_t index);
    void MakeMissingInstances();

    const kestrel::network::IServerTime& serverTime;
    IOfferLogicProvider& logicProvider;
    std::function<int()> frameCounter;
    std::function<void()> saveNow;
    Player* player = nullptr;
    plat::Ref<IOfferFeature> feature;
    std::unique_ptr<OfferCache> cache;
    std::vector<plat::Ref<OfferInstance>> instances;
    plat::Ref<plat::Promise<>> ready_ = plat::MakePromise<>();
    plat::Ref<kestrel::analytics::IAnalytics> analytics_;
    plat::Ref<IRunewardEngineAnalytics> engineAnalytics_;
    plat::Ref<ILocalDeviceData> deviceData_;
    std::vector<plat::Ref<plat::Object>> held_;
    int lastCleanUpFrame = std::numeric_limits<int>::min();
};

}  // namespace Harrowdel::Offers

namespace Harrowdel {
using Offers::IOfferInstance;
using Offers::IOfferService;
}  // namespace Harrowdel

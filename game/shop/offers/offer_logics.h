// The logic assets that designers attach to groups and offers, and the provider that turns a named asset into one
// ready logic object. The base pair checks cooldowns, levels and progress, picks a die for a selector and grants the
// contents; the locked-dice, owned-dice, Panda and permanent-booster pairs narrow the choice to what fits the player.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/io/resource_manager.h"
#include "game/data/available_dice.h"
#include "game/player/inventory.h"
#include "game/player/player.h"
#include "game/player/sync/player_modifications.h"
#include "game/player/sync/syncable.h"
#include "game/shop/boosters/boosters.h"
#include "game/shop/offers/offer_feature.h"
#include "game/shop/offers/offer_logic.h"
#include "platform/inject/inject.h"

namespace Harrowdel::Offers {

// What every logic reads of the player and the game. Each logic is a clone of its asset, injected by the meta
// scene's context; the fields can also be set directly.
class OfferLogicServices {
  public:
    plat::InjectOptional<IOfferFeature> Feature;
    plat::InjectOptional<kestrel::sync::ISyncable<Harrowdel::Player>> Player;
    plat::InjectOptional<IAvailableDice> AvailableDice;
    plat::InjectOptional<IBoosterService> BoosterService;

  protected:
    virtual ~OfferLogicServices() = default;
    // The loaded record; throws while there is none.
    Harrowdel::Player& Record() const;
    // A die the player has unlocked (evolution above 0).
    std::shared_ptr<Dice> OwnedDice(const std::string& name) const;
    bool OnCooldown(const std::string& id) const;
};

class BaseGroupLogic : public GroupLogicAsset, public IGroupLogic, public OfferLogicServices {
  public:
    plat::InjectOptional<IOfferLogicProvider> LogicProvider;

    bool IsSelectable(const OfferGroup& group) override;
    void GetSelectableOffers(const OfferGroup& group, std::vector<std::shared_ptr<const Offer>>& result,
                             std::string& dice) override;
};

// One offer for a die the player does not own yet, whose start evolution is the offer's evolution.
class LockedDiceGroupLogic : public BaseGroupLogic {
  public:
    void GetSelectableOffers(const OfferGroup& group, std::vector<std::shared_ptr<const Offer>>& result,
                             std::string& dice) override;
};

// The smallest shard offer that brings an owned die to its next evolution, once the player's level allows it.
class OwnedDiceGroupLogic : public BaseGroupLogic {
  public:
    // The player level needed before shards toward evolution 2, 3, 4 or 5 are offered.
    int evo2 = 0;
    int evo3 = 0;
    int evo4 = 0;
    int evo5 = 0;

    void GetSelectableOffers(const OfferGroup& group, std::vector<std::shared_ptr<const Offer>>& result,
                             std::string& dice) override;
};

// The Panda: the die itself while the player lacks it, then the shards it still needs, each offer bought once.
class PandaGroupLogic : public OwnedDiceGroupLogic {
  public:
    static constexpr const char* PANDA = "Panda";

    void GetSelectableOffers(const OfferGroup& group, std::vector<std::shared_ptr<const Offer>>& result,
                             std::string& dice) override;
};

// The permanent booster while it can be bought: the offer with the highest map level the player has reached.
class PermanentBoosterGroupLogic : public BaseGroupLogic {
  public:
    bool IsSelectable(const OfferGroup& group) override;
    void GetSelectableOffers(const OfferGroup& group, std::vector<std::shared_ptr<const Offer>>& result,
                             std::string& dice) override;
};

class BaseOfferLogic : public OfferLogicAsset, public IOfferLogic, public OfferLogicServices {
  public:
    plat::InjectOptional<IInventoryController> Inventory;
    plat::InjectOptional<IPlayerModificationController> PlayerModController;

    std::shared_ptr<const IOfferContents> GetFixedContents(const Offer& offer, const std::string& dice) override;
    bool IsSelectable(const Offer& offer) override;
    // Throws when a selector finds no die; the callers log and skip the offer.
    std::string GetDice(const Offer& offer) override;
    bool IsDiceStillValid(const Offer& offer, const std::string& dice, int index) override;
    bool CanBeRemovedIfDiceIsNotValid() override { return false; }
    std::function<void()> AddToInventory(const Offer& offer, const std::string& dice) override;

  protected:
    bool RegionAndLevelHold(const Offer& offer) const;
};

class LockedDiceOfferLogic : public BaseOfferLogic {
  public:
    bool IsDiceStillValid(const Offer& offer, const std::string& dice, int index) override;
};

class OwnedDiceOfferLogic : public BaseOfferLogic {
  public:
    bool IsDiceStillValid(const Offer& offer, const std::string& dice, int index) override;
};

class PandaOfferLogic : public BaseOfferLogic {
  public:
    bool IsDiceStillValid(const Offer& offer, const std::string& dice, int index) override;
    bool CanBeRemovedIfDiceIsNotValid() override { return true; }
};

class PermanentBoosterOfferLogic : public BaseOfferLogic {
  public:
    bool IsSelectable(const Offer& offer) override;
};

// Makes one logic per named asset: the asset is loaded, cloned and injected on first use, and the clone serves every
// group or offer that names the same asset while the meta scene lives.
class OfferLogicProvider : public plat::Object, public IOfferLogicProvider {
  public:
    using Injector = std::function<void(plat::Object&)>;

    OfferLogicProvider(plat::Ref<kestrel::io::IResourceManager> resourceManager,
                       plat::Ref<plat::Promise<plat::Ref<IOfferFeature>>> feature, Injector injector);

    IGroupLogic& Get(const OfferGroup& group) override;
    IOfferLogic& Get(const Offer& offer) override;

  private:
    template <class L, class A>
    plat::Ref<L> Make(kestrel::io::ResourceHandle<A>& handle, std::map<std::string, plat::Ref<L>>& made);

    plat::Ref<kestrel::io::IResourceManager> resourceManager;
    Injector injector;
    std::map<std::string, plat::Ref<BaseGroupLogic>> groupLogics;
    std::map<std::string, plat::Ref<BaseOfferLogic>> offerLogics;
    plat::Ref<IOfferFeature> feature;
};

}  // namespace Harrowdel::Offers

/*
 * Decides which shop offers a player may see, which die an offer is for, and what buying it
 * grants. A group logic filters its group's offers, asking each offer's own logic through the
 * provider, and the narrower group logics reduce that list to at most one offer, paired with a die
 * where one is involved. An offer logic then tests the offer and its die against the player
 * record, and grants the contents with one combined undo. All of them read the same injected
 * services, so a logic must be injected before use; the provider does this once per asset path and
 * hands out the same object afterwards.
 */
#include "game/shop/offers/offer_logics.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "framework/core/log.h"
#include "framework/util/random.h"
#include "game/shop/offers/random_picker.h"
#include "platform/core/codec.h"
#include "platform/core/reflect.h"

namespace Harrowdel::Offers {

// The provider creates and copies logic assets through their registered runtime type, so each
// concrete logic is listed here with its base. The four evo settings are the only designer values
// these classes declare themselves; the other public fields are injected services.
PLAT_REGISTER(GroupLogicAsset, plat::Object);
PLAT_REGISTER(OfferLogicAsset, plat::Object);
PLAT_REGISTER(BaseGroupLogic, GroupLogicAsset);
PLAT_REGISTER(LockedDiceGroupLogic, BaseGroupLogic);
PLAT_REGISTER(OwnedDiceGroupLogic, BaseGroupLogic, evo2, evo3, evo4, evo5);
PLAT_REGISTER(PandaGroupLogic, OwnedDiceGroupLogic);
PLAT_REGISTER(PermanentBoosterGroupLogic, BaseGroupLogic);
PLAT_REGISTER(BaseOfferLogic, OfferLogicAsset);
PLAT_REGISTER(LockedDiceOfferLogic, BaseOfferLogic);
PLAT_REGISTER(OwnedDiceOfferLogic, BaseOfferLogic);
PLAT_REGISTER(PandaOfferLogic, BaseOfferLogic);
PLAT_REGISTER(PermanentBoosterOfferLogic, BaseOfferLogic);

namespace {

using kestrel::debug::Log;
using OfferList = std::vector<std::shared_ptr<const Offer>>;

int SettingOr(bool set, int value, int fallback) {
    return set ? value : fallback;
}

// Equal shards keep their authored order.
void SortByShards(OfferList& offers) {
    // An insertion sort that swaps only on strictly fewer shards, which is what keeps equal ones
    // in place: 50, 20a, 20b becomes 20a, 20b, 50.
    for (std::size_t i = 1; i < offers.size(); ++i)
        for (std::size_t j = i; j > 0 && offers[j]->contents.shards < offers[j - 1]->contents.shards; --j)
            std::swap(offers[j], offers[j - 1]);
}

// The first offer whose shards cover the need, of a list sorted by shards.
std::shared_ptr<const Offer> FirstCovering(const OfferList& offers, int need) {
    // The ascending order makes the first match also the smallest: with 10, 30 and 60 shards, a
    // need of 25 picks 30. A need of 61 gives null.
    auto found = std::ranges::find_if(offers, [need](const auto& offer) { return offer->contents.shards >= need; });
    return found == offers.end() ? nullptr : *found;
}

// Walks the die's evolutions above its own with its shards: the shards missing at the first one they do not
// reach, or 0 when they reach the highest.
int MissingShards(const IAvailableDice& catalogue, const Dice& die, const std::string& name) {
    // The die's shards are spent step by step. With 50 shards at evolution 2 and costs of 30 and
    // 40 for the next two, 20 remain after the first, so the result is 20. A cost equal to what
    // remains counts as reached.
    int remaining = die.Shards();
    for (int evolution = die.Evolution() + 1; evolution <= Dice::MaxEvolution; ++evolution) {
        int cost = catalogue.CostOfEvo(name, evolution);
        if (cost > remaining) return cost - remaining;
        remaining -= cost;
    }
    return 0;
}

}  // namespace

Harrowdel::Player& OfferLogicServices::Record() const {
    if (!Player || !Player->Data()) throw std::logic_error("[OfferLogic] The player record is not loaded.");
    return *Player->Data();
}

std::shared_ptr<Dice> OfferLogicServices::OwnedDice(const std::string& name) const {
    // Having a record is not ownership, because shards can be granted for a die that is still
    // locked; such a die sits at evolution 0 and yields null here.
    std::shared_ptr<Dice> die = Record().FindDice(name, true);
    return die && die->Evolution() > 0 ? die : nullptr;
}

bool OfferLogicServices::OnCooldown(const std::string& id) const {
    const auto& cooldowns = Record().offers.cooldowns;
    // Being listed is enough: no time is compared here, so an entry blocks its id for as long as
    // it stays in the list. Groups and offers are looked up in the same list.
    return std::ranges::any_of(cooldowns, [&](const auto& each) { return each.id && *each.id == id; });
}

// Group logics.

bool BaseGroupLogic::IsSelectable(const OfferGroup& group) {
    if (OnCooldown(group.id)) return false;
    // The getter sets the level to 0 when the group does not list one, so its return value can be
    // ignored.
    int level = 0;
    group.GetPlayerLevel(level);
    return Record().playerLevel >= level;
}

void BaseGroupLogic::GetSelectableOffers(const OfferGroup& group, OfferList& result, std::string& dice) {
    group.GetOffers(result, false);
    dice.clear();
    // Without a provider only the cooldowns filter. With one, each offer is judged by its own
    // logic, which may load that logic's asset on first use.
    std::erase_if(result, [this](const std::shared_ptr<const Offer>& offer) {
        return OnCooldown(offer->id) || (LogicProvider && !LogicProvider->Get(*offer).IsSelectable(*offer));
    });
}

// Draws offers by weight until one matches a locked die. The base call fills a local list, so the
// caller's result holds only the winner, or nothing.
void LockedDiceGroupLogic::GetSelectableOffers(const OfferGroup& group, OfferList& result, std::string& dice) {
    OfferList offers;
    BaseGroupLogic::GetSelectableOffers(group, offers, dice);
    result.clear();
    if (!AvailableDice) return;
    std::vector<std::string> locked;
    const std::string zadozeva = AvailableDice->ZadozevaDiceHandle().DiceName();
    for (const DiceHandle& handle : AvailableDice->DiceHandles()) {
        std::string name = handle.DiceName();
        // A die counts as locked when it has no record or its record is at evolution 0. The die
        // named by the catalogue's special handle is left out.
        if (name != zadozeva && !OwnedDice(name)) locked.push_back(name);
    }
    const int defaultWeight = Feature ? Feature->DefaultOfferWeight() : 1;
    std::function<int(const std::shared_ptr<const Offer>&)> offerWeight = [defaultWeight](const auto& offer) {
        int weight = 0;
        return SettingOr(offer->GetWeight(weight), weight, defaultWeight);
    };
    std::function<int(const std::string&)> diceWeight = [this](const std::string& name) {
        return Feature ? Feature->GetDiceWeight(name) : 1;
    };
    // Each round removes the drawn offer, so the loop ends. An offer of evolution 2 against dice
    // starting at 1, 2 and 2 draws between the last two. When no die fits, the locked list is
    // unchanged and the next offer is tried against the same dice.
    while (!offers.empty()) {
        int picked = RandomPicker::PickRandomIndex(offers, offerWeight);
        std::shared_ptr<const Offer> offer = offers[picked];
        offers.erase(offers.begin() + picked);
        std::vector<std::string> fitting;
        std::erase_if(locked, [&](const std::string& name) {
            bool fits = AvailableDice->StartEvolution(name) == offer->contents.evolution;
            if (fits) fitting.push_back(name);
            return fits;
        });
        if (fitting.empty()) continue;
        dice = fitting[RandomPicker::PickRandomIndex(fitting, diceWeight)];
        result.push_back(offer);
        return;
    }
    dice.clear();
}

// Picks the die first and the offer second, unlike the locked-dice logic: the die is drawn by
// weight, then the smallest offer covering its missing shards is taken.
void OwnedDiceGroupLogic::GetSelectableOffers(const OfferGroup& group, OfferList& result, std::string& dice) {
    OfferList offers;
    BaseGroupLogic::GetSelectableOffers(group, offers, dice);
    result.clear();
    dice.clear();
    if (!AvailableDice) return;
    // Indexed by the current evolution minus one: a die at evolution 1 is checked against evo2,
    // one at 4 against evo5. The four entries cover dice up to evolution 4, so raising the highest
    // evolution above 5 needs another entry.
    const int requirements[] = {evo2, evo3, evo4, evo5};
    const Harrowdel::Player& player = Record();
    std::vector<std::shared_ptr<Dice>> candidates;
    for (const std::shared_ptr<Dice>& die : player.dice) {
        if (!die || die->Evolution() < 1 || die->Evolution() >= Dice::MaxEvolution) continue;
        if (player.playerLevel >= requirements[die->Evolution() - 1]) candidates.push_back(die);
    }
    SortByShards(offers);
    std::function<int(const std::shared_ptr<Dice>&)> diceWeight = [this](const std::shared_ptr<Dice>& die) {
        return Feature ? Feature->GetDiceWeight(die->Type()) : 1;
    };
    // A drawn die is dropped when it needs nothing or when no offer is large enough. With offers
    // of 20 and 50 shards, a die missing 80 is passed over and another is drawn.
    while (!candidates.empty()) {
        int picked = RandomPicker::PickRandomIndex(candidates, diceWeight);
        std::shared_ptr<Dice> die = candidates[picked];
        candidates.erase(candidates.begin() + picked);
        int need = MissingShards(*AvailableDice, *die, die->Type());
        if (need <= 0) continue;
        if (std::shared_ptr<const Offer> offer = FirstCovering(offers, need)) {
            result.push_back(offer);
            dice = die->Type();
            return;
        }
    }
}

// Does not go through the base selection: disabled offers are included, and neither cooldowns nor
// the offers' own logics are consulted. The purchased list is what retires an offer here.
void PandaGroupLogic::GetSelectableOffers(const OfferGroup& group, OfferList& result, std::string& dice) {
    result.clear();
    dice.clear();
    OfferList offers;
    group.GetOffers(offers, true);
    const Harrowdel::Player& player = Record();
    std::shared_ptr<Dice> panda = OwnedDice(PANDA);
    std::erase_if(offers, [&](const std::shared_ptr<const Offer>& offer) {
        if (std::ranges::find(player.offers.purchased, offer->id) != player.offers.purchased.end()) return true;
        const OfferContents& contents = offer->contents;
        // An owner is left with offers of shards and no evolution, a player without the die with
        // offers of evolution and no shards. An offer carrying both suits neither.
        return panda ? !(contents.shards > 0 && contents.evolution <= 0)
                     : !(contents.evolution > 0 && contents.shards <= 0);
    });
    if (offers.empty()) return;
    std::shared_ptr<const Offer> chosen;
    if (panda) {
        SortByShards(offers);
        // A need of 0, from a missing catalogue or from shards that already reach the highest
        // evolution, leaves nothing chosen.
        int need = AvailableDice ? MissingShards(*AvailableDice, *panda, PANDA) : 0;
        if (need > 0) chosen = FirstCovering(offers, need);
    } else {
        // The empty list has already returned above. Weights play no part in this draw.
        chosen = offers[kestrel::util::GlobalRandom().Range(0, static_cast<int>(offers.size()))];
    }
    if (!chosen) return;
    result.push_back(chosen);
    dice = PANDA;
}

// Without a booster service the group is never selectable; the cooldown and level checks come
// last.
bool PermanentBoosterGroupLogic::IsSelectable(const OfferGroup& group) {
    return BoosterService && BoosterService->IsPurchasable() && BaseGroupLogic::IsSelectable(group);
}

void PermanentBoosterGroupLogic::GetSelectableOffers(const OfferGroup& group, OfferList& result, std::string& dice) {
    OfferList offers;
    BaseGroupLogic::GetSelectableOffers(group, offers, dice);
    result.clear();
    std::shared_ptr<const Offer> best;
    int bestLevel = 0;
    for (const std::shared_ptr<const Offer>& offer : offers) {
        int level = 0;
        offer->GetMapLevel(level);
        // The first offer is taken whatever its level, and later ones only when strictly higher,
        // so ties go to the earlier one: levels 0, 40, 40 pick the second offer. An unlisted level
        // counts as 0.
        if (!best || level > bestLevel) {
            best = offer;
            bestLevel = level;
        }
    }
    if (best) result.push_back(best);
}

// Offer logics.

std::shared_ptr<const IOfferContents> BaseOfferLogic::GetFixedContents(const Offer& offer, const std::string& dice) {
    // Works on a copy, because the offer's record is shared and must keep its authored amounts.
    auto contents = std::make_shared<OfferContents>(offer.contents);
    if (contents->shards <= 0 || dice.empty() || !AvailableDice) return contents;
    std::shared_ptr<Dice> die = OwnedDice(dice);
    if (!die) return contents;
    // For an owned die that can still use 70 shards, an offer of 100 becomes 70 shards and 30
    // extra diamonds. A die the player does not own has returned above with its shards untouched.
    int usable = AvailableDice->ShardsToMaxAll(dice, die->Level(), die->Evolution(), die->Shards());
    int overflow = std::max(contents->shards - usable, 0);
    if (overflow >= 1) {
        // Each shard the die cannot use is paid as a diamond.
        contents->shards -= overflow;
        contents->diamonds += overflow;
    }
    return contents;
}

bool BaseOfferLogic::RegionAndLevelHold(const Offer& offer) const {
    PlatformRegionVar region{PlatformRegionVar::Any};
    if (offer.GetRegion(region) && !region.MatchesCurrent()) return false;
    int level = 0;
    return !offer.GetPlayerLevel(level) || Record().playerLevel >= level;
}

// Every condition the offer lists must hold, and unlisted ones pass. The permanent-booster logic
// differs in needing just one of map level and spend.
bool BaseOfferLogic::IsSelectable(const Offer& offer) {
    if (!RegionAndLevelHold(offer)) return false;
    const Harrowdel::Player& player = Record();
    int mapLevel = 0;
    if (offer.GetMapLevel(mapLevel) && player.progression.GetTotalProgress(ProgressionMode::Normal) < mapLevel)
        return false;
    int spend = 0;
    return !offer.GetSpendAmount(spend) || player.spending.moneySpent >= spend;
}

// Turns the selector into a die name: empty for none, a weighted draw for the any, owned and
// locked selectors, and a literal name returned as it is without checking that it exists.
std::string BaseOfferLogic::GetDice(const Offer& offer) {
    const std::string& selector = offer.contents.dice;
    if (selector.empty() || selector == DICE_NONE) return {};
    std::vector<std::string> candidates;
    if (selector == DICE_ANY) {
        if (AvailableDice)
            for (const DiceHandle& handle : AvailableDice->DiceHandles()) candidates.push_back(handle.DiceName());
    } else if (selector == DICE_OWNED || selector == DICE_LOCKED) {
        const bool owned = selector == DICE_OWNED;
        // Owned and locked both draw from the player's records, so a catalogue die without a
        // record is not a candidate for either.
        for (const std::shared_ptr<Dice>& die : Record().dice)
            if (die && (die->Evolution() > 0) == owned) candidates.push_back(die->Type());
    } else {
        return selector;
    }
    // Also reached for the any selector when there is no catalogue. The check must precede the
    // draw, which needs at least one candidate.
    if (candidates.empty()) throw std::runtime_error(fmt::format("Unable to select dice for '{0}'.", offer.id));
    std::function<int(const std::string&)> weight = [this](const std::string& name) {
        return Feature ? Feature->GetDiceWeight(name) : 1;
    };
    return candidates[RandomPicker::PickRandomIndex(candidates, weight)];
}

// Keeps a die from appearing in two current offers. The index is the offer's own slot and is
// skipped: with A in slot 0 and B in slot 1, B is valid for slot 1 but not for slot 0.
bool BaseOfferLogic::IsDiceStillValid(const Offer&, const std::string& dice, int index) {
    if (dice.empty()) return true;
    const auto& current = Record().offers.currentOffers;
    for (std::size_t i = 0; i < current.size(); ++i)
        if (static_cast<int>(i) != index && current[i]->dice && *current[i]->dice == dice) return false;
    return true;
}

// Grants each part of the contents separately and collects the undo of each. It starts from the
// fixed contents, so shards the die cannot use are already diamonds when the resources are added.
std::function<void()> BaseOfferLogic::AddToInventory(const Offer& offer, const std::string& dice) {
    std::shared_ptr<const IOfferContents> contents = GetFixedContents(offer, dice);
    std::vector<UndoAction> undos;
    // Drops empty actions, so the combined undo can call every stored entry without testing it.
    auto keep = [&undos](UndoAction undo) {
        if (undo) undos.push_back(std::move(undo));
    };
    if (Inventory && (contents->Gold() > 0 || contents->Diamonds() > 0))
        keep(Inventory->Add(GameResources(contents->Gold(), contents->Diamonds()), ResourceSource::SPECIALOFFER));
    if (Inventory && contents->Wyrdlots() > 0) keep(Inventory->Add(contents->Wyrdlots(), ResourceSource::SPECIALOFFER));
    if (!dice.empty()) {
        // Read before anything is granted to the die, since the branches below depend on the state
        // before the purchase. With 20 shards and evolution 2, an owner gets the shards and a
        // player without the die gets the die.
        const bool owned = OwnedDice(dice) != nullptr;
        if (contents->Shards() > 0 && (owned || contents->Evolution() <= 0)) {
            // Shards for a die the player lacks make its record, so that what was paid for arrives.
            if (Inventory) keep(Inventory->AddShardsToDice(dice, contents->Shards(), ResourceSource::SPECIALOFFER));
        } else if (contents->Evolution() > 0 && !owned && PlayerModController) {
            int startEvo = AvailableDice ? AvailableDice->StartEvolution(dice) : 0;
            std::shared_ptr<IPlayerModification> added =
                PlayerModController->AddDice(dice, contents->Evolution(), startEvo);
            // The undo holds the record that was changed, so it reverts that one even if the
            // service later hands out another. The ownership check above has already thrown if no
            // record was loaded.
            std::shared_ptr<Harrowdel::Player> record = Player->Data();
            if (added) keep([added, record] { added->Revert(*record); });
        }
    }
    if (BoosterService && contents->PermanentBooster()) keep(BoosterService->ActivatePermanentBooster());
    // The list is captured by value because it outlives this call. It runs backwards so that later
    // grants are reverted before those they may build on, and it is not emptied, so a second call
    // would repeat every undo.
    return [undos] {
        for (auto undo = undos.rbegin(); undo != undos.rend(); ++undo) (*undo)();
    };
}

// The offer lapses once the player unlocks its die by any route; an offer without a die is not
// affected.
bool LockedDiceOfferLogic::IsDiceStillValid(const Offer& offer, const std::string& dice, int index) {
    return BaseOfferLogic::IsDiceStillValid(offer, dice, index) && (dice.empty() || !OwnedDice(dice));
}

bool OwnedDiceOfferLogic::IsDiceStillValid(const Offer& offer, const std::string& dice, int index) {
    if (!BaseOfferLogic::IsDiceStillValid(offer, dice, index)) return false;
    if (dice.empty()) return true;
    std::shared_ptr<Dice> die = OwnedDice(dice);
    // Owning the die is not enough: it must still have room for shards toward the highest
    // evolution. Without a catalogue the offer counts as invalid.
    return die && AvailableDice && AvailableDice->ShardsToMaxEvo(dice, die->Evolution(), die->Shards()) > 0;
}

// The slot index is ignored, so the check against other current offers does not run here. A shard
// offer holds while the die is owned and can still take shards, a die offer only until the die is
// owned.
bool PandaOfferLogic::IsDiceStillValid(const Offer& offer, const std::string& dice, int) {
    std::shared_ptr<Dice> die = OwnedDice(dice);
    if (offer.contents.shards >= 1)
        return die && AvailableDice && AvailableDice->ShardsToMaxEvo(dice, die->Evolution(), die->Shards()) > 0;
    return !die;
}

bool PermanentBoosterOfferLogic::IsSelectable(const Offer& offer) {
    if (!RegionAndLevelHold(offer)) return false;
    int mapLevel = 0;
    int spend = 0;
    // Both getters run first, because an offer that lists neither condition passes outright. With
    // map level 30 and spend 5 listed, a player at 10 who has spent 6 qualifies through the spend
    // alone.
    bool hasMapLevel = offer.GetMapLevel(mapLevel);
    bool hasSpend = offer.GetSpendAmount(spend);
    if (!hasMapLevel && !hasSpend) return true;
    const Harrowdel::Player& player = Record();
    return (hasMapLevel && player.progression.GetTotalProgress(ProgressionMode::Normal) >= mapLevel) ||
           (hasSpend && player.spending.moneySpent >= spend);
}

// The provider.

OfferLogicProvider::OfferLogicProvider(plat::Ref<kestrel::io::IResourceManager> resourceManager,
                                       plat::Ref<plat::Promise<plat::Ref<IOfferFeature>>> featurePromise,
                                       Injector injector)
    : resourceManager(std::move(resourceManager)), injector(std::move(injector)) {
    // The feature arrives when its promise resolves. Until then, a group or offer that names no
    // logic gets the base logic.
    if (featurePromise) featurePromise->Then(this, [this](const plat::Ref<IOfferFeature>& value) { feature = value; });
}

// Returns the cached logic for the handle's path, or builds one: load, copy, inject, store. Groups
// and offers pass separate maps, so the same path in both cannot collide.
template <class L, class A>
plat::Ref<L> OfferLogicProvider::Make(kestrel::io::ResourceHandle<A>& handle,
                                      std::map<std::string, plat::Ref<L>>& made) {
    const std::string key = handle.Path();
    if (auto found = made.find(key); found != made.end()) return found->second;
    if (!handle.Empty() && !handle.Loaded() && resourceManager) resourceManager->Load(handle);
    plat::Ref<A> asset = handle.Resource();
    plat::Scope::Use use(OwnerScope());
    plat::Ref<L> logic;
    if (asset) {
        // A copy of the asset, so that what the injection sets never reaches the shared asset.
        const plat::TypeInfo& type = plat::RequireType(typeid(*asset));
        plat::Ref<plat::Object> copy = type.Create();
        plat::CloneContext context;
        plat::CopyFields(type, static_cast<plat::Object*>(copy.Get()), static_cast<const plat::Object*>(asset.Get()),
                         context);
        // The cast gives null when the asset's type does not derive from the base logic asked for,
        // and the fallback below then applies as for a missing asset.
        logic = plat::Ref<L>(dynamic_cast<L*>(copy.Get()));
    }
    // The fallback is stored under the same key, so a failed asset is logged once and not tried
    // again. An empty path is a normal case and logs nothing.
    if (!logic) {
        if (!key.empty()) Log::Error("[OfferLogicProvider] No logic asset at '" + key + "'; the base logic serves.");
        logic = plat::New<L>();
    }
    // Injection follows the field copy, which could otherwise overwrite the services just set.
    if (injector) injector(*logic);
    made[key] = logic;
    return logic;
}

// The reference stays valid while the provider lives, since the map owns the logic and entries are
// not removed.
IGroupLogic& OfferLogicProvider::Get(const OfferGroup& group) {
    GroupLogicHandle handle;
    if (!group.GetLogic(handle) && feature) handle = feature->DefaultGroupLogic();
    return *Make(handle, groupLogics);
}

IOfferLogic& OfferLogicProvider::Get(const Offer& offer) {
    OfferLogicHandle handle;
    // The default applies only when the setting is not listed; a listed but empty handle goes
    // straight to the base logic.
    if (!offer.GetLogic(handle) && feature) handle = feature->DefaultOfferLogic();
    return *Make(handle, offerLogics);
}

}  // namespace Harrowdel::Offers

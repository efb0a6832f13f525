/*
 * Applies gains and payments directly to the loaded player record and describes payments to
 * analytics. InventoryController takes the record and the level table from two promises and
 * resolves its own once both are there; its methods use the record unchecked, so callers wait for
 * Ready first. Most additions return an undo action that reverses the amount added.
 * AnalyticsAwareInventoryController wraps Consume and passes successful payments to a dispatcher,
 * which splits them into diamond and gold events.
 */
#include "game/player/inventory.h"

#include <stdexcept>

#include <fmt/format.h>

#include "platform/core/codec.h"

namespace Harrowdel {

PLAT_ENUM(ResourceSource, SHOP, LEVELREWARD, LEVELREWARDBONUS, LOOT, INITIAL, FORTUNETELLER, TIMEMACHINE, WATCHTOPLAY,
          FILLENERGY, ENERGIZER, LIVEEVENTMESSAGE, FIRSTPURCHASE, TOURNAMENT, DAILYREWARD, INCREASEMAXENERGY, LEVELUP,
          DAILYLEVEL, SPECIALOFFER, GACHA, QUEST, SPECIALEVENT, GIFT, PATROL, BULLETIN, TITAN);
PLAT_ENUM(ResourceSink, LEVELUP, FILLENERGY, REVIVE, INCREASEMAXENERGY, GACHA, PLAYTOURNAMENT, PLAY, SHOP,
          PLAYDAILYLEVEL, CRAFT, SPECIALEVENT, SHARSHOP, RECURRINGEVENT, SIDEMISSION, PATROL, TITAN, GUILD);
PLAT_ENUM(ResourceSourceType, LOOT, LEVELREWARD, REWARD, PURCHASE);
PLAT_ENUM(ResourceSinkType, CONTINUITY, PLAY, META, INGAME);

// A source missing from the cases counts as REWARD, so a new paid source has to be listed here to
// be reported as a purchase.
ResourceSourceType ResourceSourceExtensions::ItemType(ResourceSource source) {
    switch (source) {
        case ResourceSource::SHOP:
        case ResourceSource::FILLENERGY:
        case ResourceSource::FIRSTPURCHASE:
        case ResourceSource::INCREASEMAXENERGY:
            return ResourceSourceType::PURCHASE;
        case ResourceSource::LEVELREWARD:
        case ResourceSource::LEVELREWARDBONUS:
        case ResourceSource::DAILYLEVEL:
        case ResourceSource::SPECIALEVENT:
            return ResourceSourceType::LEVELREWARD;
        case ResourceSource::LOOT:
            return ResourceSourceType::LOOT;
        default:
            return ResourceSourceType::REWARD;
    }
}

// Sinks without a case, such as REVIVE, SHOP or GUILD, fall to INGAME.
ResourceSinkType ResourceSinkExtensions::ItemType(ResourceSink sink) {
    switch (sink) {
        case ResourceSink::FILLENERGY:
        case ResourceSink::INCREASEMAXENERGY:
            return ResourceSinkType::CONTINUITY;
        case ResourceSink::PLAYTOURNAMENT:
        case ResourceSink::PLAY:
        case ResourceSink::PLAYDAILYLEVEL:
        case ResourceSink::SPECIALEVENT:
        case ResourceSink::RECURRINGEVENT:
            return ResourceSinkType::PLAY;
        case ResourceSink::LEVELUP:
        case ResourceSink::GACHA:
        case ResourceSink::CRAFT:
        case ResourceSink::SHARSHOP:
            return ResourceSinkType::META;
        default:
            return ResourceSinkType::INGAME;
    }
}

namespace {

// One part of a resource flow, as the analytics events carry it.
class ResourceFlowEvent : public kestrel::analytics::BaseResourceEvent {
  public:
    void Send(const std::string& currencyName, int amountSent, kestrel::analytics::ResourceFlowType flow,
              const std::string& itemTypeName, const std::string& item) {
        currency = currencyName;
        // A float holds whole numbers exactly up to 16,777,216; larger amounts may be rounded in
        // the event.
        amount = static_cast<float>(amountSent);
        flowType = flow;
        itemType = itemTypeName;
        itemId = item;
        // The same name fills both the item id and the source, for gains and payments alike.
        source = item;
        Dispatch();
    }
};

// These add nothing to the base; they are separate types so that Get can be asked for each one by
// type.
class DiamondSinkEvent : public ResourceFlowEvent {};
class GoldSinkEvent : public ResourceFlowEvent {};
class DiamondSourceEvent : public ResourceFlowEvent {};
class GoldSourceEvent : public ResourceFlowEvent {};

// Gets the name by writing the value through its codec into a scratch document. If the codec does
// not write a string, the enum's number is used instead, so the result is never empty for lack of
// a name.
template <class E>
std::string NameOf(E value) {
    plat::Doc doc;
    plat::WriteContext context;
    plat::Codec<E>::Write(doc, value, context);
    return doc.IsString() ? doc.AsString() : std::to_string(static_cast<int>(value));
}

}  // namespace

// A gain of 2500 gold and no diamonds sends the gold event alone.
void InventoryEventDispatcher::Added(const GameResources& amount, ResourceSource source) {
    using kestrel::analytics::ResourceFlowType;
    std::string type = NameOf(ResourceSourceExtensions::ItemType(source));
    if (amount.Diamonds() >= 1)
        analytics->Get<DiamondSourceEvent>()->Send("Diamond", amount.Diamonds(), ResourceFlowType::Source, type,
                                                   NameOf(source));
    if (amount.Gold() >= 1)
        analytics->Get<GoldSourceEvent>()->Send("Gold", amount.Gold(), ResourceFlowType::Source, type, NameOf(source));
}

void InventoryEventDispatcher::Consumed(const GameResources& amount, ResourceSink sink,
                                        const std::shared_ptr<Dice>& dice) {
    using kestrel::analytics::ResourceFlowType;
    std::string type = NameOf(ResourceSinkExtensions::ItemType(sink));
    // A level-up names the die that went up; every other sink goes by its own name.
    std::string item = sink == ResourceSink::LEVELUP && dice ? NameOf(sink) + "_" + dice->Type() : NameOf(sink);
    if (amount.Diamonds() >= 1)
        analytics->Get<DiamondSinkEvent>()->Send("Diamond", amount.Diamonds(), ResourceFlowType::Sink, type, item);
    if (amount.Gold() >= 1)
        analytics->Get<GoldSinkEvent>()->Send("Gold", amount.Gold(), ResourceFlowType::Sink, type, item);
}

InventoryController::InventoryController(PlayerPromise playerPromise, PlayerLevelsPromise levels,
                                         plat::Ref<kestrel::network::IServerTime> serverTime,
                                         std::shared_ptr<const IAvailableDice> availableDice)
    : serverTime(std::move(serverTime)), availableDice(std::move(availableDice)) {
    // The promises may resolve in either order, so both callbacks store their part and then call
    // CheckReady.
    playerPromise->Then(this, [this](const SyncedPlayer& record) {
        player = record->Data();
        CheckReady();
    });
    levels->Then(this, [this](const plat::Ref<PlayerLevelsFeature>& table) {
        playerLevelsFeature = table;
        CheckReady();
    });
}

void InventoryController::CheckReady() {
    // The IsResolved test keeps the promise from being resolved a second time.
    if (player && playerLevelsFeature && !ready->IsResolved()) ready->Resolve();
}

bool InventoryController::Has(const GameResources& amount) const {
    return player->resources.Has(amount);
}

// Routes by reward type to the overloads below and drops their undo actions, so a caller that may
// need to reverse the gain should call those directly. GameResources takes gold first, then
// diamonds. An unsupported type throws before anything has changed.
void InventoryController::Add(RewardType reward, int amount, ResourceSource source) {
    switch (reward) {
        case RewardType::Energy:
            AddEnergy(amount, source);
            return;
        case RewardType::Gold:
            Add(GameResources(amount, 0), source);
            return;
        case RewardType::Diamond:
            Add(GameResources(0, amount), source);
            return;
        case RewardType::Wyrdlot:
            Add(amount, source);
            return;
        default:
            throw std::logic_error(
                fmt::format("InventoryController.Add does not support reward type {0}", NameOf(reward)));
    }
}

// The undo subtracts the amount instead of restoring the old balance, so changes made in between
// survive: 100 gold plus 50, less 30 spent, comes back to 70. It holds the record itself and so
// may outlive the controller. Each call subtracts again, so it should run once at most.
UndoAction InventoryController::Add(const GameResources& amount, ResourceSource) {
    player->resources = player->resources + amount;
    std::shared_ptr<Player> record = player;
    GameResources added = amount;
    return [record, added] { record->resources = record->resources - added; };
}

UndoAction InventoryController::Add(int gachaRolls, ResourceSource) {
    player->freeGachaRolls += gachaRolls;
    std::shared_ptr<Player> record = player;
    return [record, gachaRolls] { record->freeGachaRolls -= gachaRolls; };
}

// A die the player lacks is first created and put into the record, even if no shards can then be
// added. Undo takes back the shards but leaves that die in place.
UndoAction InventoryController::AddShardsToDice(const std::string& diceName, int shards, ResourceSource) {
    std::shared_ptr<Dice> die = player->FindDice(diceName, false);
    if (!die) {
        die = std::make_shared<Dice>(diceName, 1, 0, -1);
        player->dice.push_back(die);
    }
    int usable = availableDice->ShardsToMaxAll(diceName, die->Level(), die->Evolution(), die->Shards());
    // Shards beyond what the die can still use are dropped without notice. If 50 are given and 30
    // are usable, 30 are added, and undo removes those 30, not 50.
    int added = std::min(shards, usable);
    die->SetShards(die->Shards() + added);
    return [die, added] { die->SetShards(die->Shards() - added); };
}

// The sink and the die have no effect here; they are parameters for the override that reports
// payments.
bool InventoryController::Consume(const GameResources& amount, ResourceSink, std::shared_ptr<Dice>) {
    if (!Has(amount)) return false;
    player->resources = player->resources - amount;
    return true;
}

void InventoryController::AddEnergy(int amount, ResourceSource) {
    player->energy += amount;
}

// With a maximum of 60, spending 5 from 60 restarts the clock and leaves 55; spending 5 more
// leaves the clock alone, so regeneration already under way is not lost. The test has to come
// before the subtraction, as it looks at the energy held before the payment. A zero amount never
// touches the clock.
bool InventoryController::ConsumeEnergy(int amount, ResourceSink) {
    if (player->energy < amount) return false;
    // Energy above the maximum (level-ups and rewards may give it) also starts the regeneration clock when it
    // is spent, so the clock never counts from a stale moment.
    if (amount > 0 && player->energy >= player->GetMaxEnergy(*playerLevelsFeature))
        player->lastEnergyUpdate = serverTime->CurrentMillis();
    player->energy -= amount;
    return true;
}

// Grants 2500 gold, 200 diamonds and 5 free rolls, and joins the two undo actions into one so that
// the offer is reversed as a whole.
UndoAction InventoryController::AddLegacyOffer() {
    UndoAction currency = Add(GameResources(2500, 200), ResourceSource::SPECIALOFFER);
    UndoAction rolls = Add(5, ResourceSource::SPECIALOFFER);
    return [currency, rolls] {
        currency();
        rolls();
    };
}

AnalyticsAwareInventoryController::AnalyticsAwareInventoryController(
    PlayerPromise player, PlayerLevelsPromise levels, plat::Ref<kestrel::network::IServerTime> serverTime,
    std::shared_ptr<const IAvailableDice> availableDice, plat::Ref<IInventoryEventDispatcher> dispatcher)
    : InventoryController(std::move(player), std::move(levels), std::move(serverTime), std::move(availableDice)),
      dispatcher(std::move(dispatcher)) {}

bool AnalyticsAwareInventoryController::Consume(const GameResources& amount, ResourceSink sink,
                                                std::shared_ptr<Dice> dice) {
    // The payment goes first, so a refused one is never reported. The die is copied into the call,
    // not moved, because the dispatcher still needs it for the item name of a level-up.
    bool consumed = InventoryController::Consume(amount, sink, dice);
    if (consumed) dispatcher->Consumed(amount, sink, dice);
    return consumed;
}

}  // namespace Harrowdel

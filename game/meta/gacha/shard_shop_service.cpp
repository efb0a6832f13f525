/*
 * Draws the day's shard offers into the player record, prices them in diamonds and sells them. The
 * constructor waits for the server time, the settings and the dice, and settles one ready promise
 * when they are in; Refresh, GetCounter and the banner getters use those objects unchecked, so
 * callers must wait for Ready first. Refresh asks Includes which dice can still take an offer,
 * picks one at random and stores it with its price from PriceOf. Purchase later charges that
 * stored price and adds the shards to the die's record.
 */
#include "game/meta/gacha/shard_shop_service.h"

#include <fmt/format.h>

#include <cmath>

#include "framework/core/log.h"
#include "framework/util/random.h"
#include "framework/util/time_values.h"

namespace Harrowdel {

using kestrel::debug::Log;

ShardShopService::ShardShopService(plat::Ref<kestrel::util::ICountdownService> countdowns,
                                   plat::Ref<plat::Promise<plat::Ref<ServerTime>>> serverTimePromise,
                                   plat::Ref<IAvailableDice> availableDice,
                                   plat::Ref<plat::Promise<plat::Ref<IShardShopFeature>>> settingsPromise,
                                   plat::Ref<IInventoryController> inventory)
    : countdowns(std::move(countdowns)), availableDice(std::move(availableDice)), inventory(std::move(inventory)) {
    // Shared through a pointer because each promise holds its own copy of the callback: all copies
    // must count the same number down from 3 to 0.
    auto pending = std::make_shared<int>(3);
    auto arrived = [this, pending] {
        if (--*pending == 0 && ready->IsPending()) ready->Resolve();
    };
    // The first failure settles the promise and later ones are ignored. A source that failed never
    // counts as arrived, so the count cannot reach 0 afterwards.
    auto failed = [this](const plat::Error& error) {
        if (ready->IsPending()) ready->ReportFail(error);
    };
    serverTimePromise->Then(this, [this, arrived](const plat::Ref<ServerTime>& value) {
        serverTime = value;
        arrived();
    });
    serverTimePromise->Fail(this, failed);
    settingsPromise->Then(this, [this, arrived](const plat::Ref<IShardShopFeature>& value) {
        settings = value;
        arrived();
    });
    settingsPromise->Fail(this, failed);
    // The parameter of the same name was moved from in the initializer list, so the member has to
    // be reached through this. Without dice the third wait counts as done.
    if (this->availableDice) {
        this->availableDice->Ready()->Then(this, arrived);
        this->availableDice->Ready()->Fail(this, failed);
    } else {
        arrived();
    }
}

plat::Ref<kestrel::util::ICounter> ShardShopService::GetCounter() {
    const DateTime now = serverTime->CurrentTime();
    // The integer division drops the time of day: 2.25 days becomes 2, plus 1 is midnight at day
    // 3, which leaves 0.75 of a day. Exactly at midnight a full day is left.
    const DateTime midnight{(now.ticks / DateTime::TicksPerDay + 1) * DateTime::TicksPerDay, now.kind};
    return countdowns->Countdown(TimeSpan{midnight.ticks - now.ticks}, false, "ShardShopRefresh", true);
}

GameResources ShardShopService::GetCost(const PlayerShardOffer& offer) const {
    return GameResources(0, offer.Cost);
}

bool ShardShopService::DoNotify(const Player& player) const {
    for (const PlayerShardOffer& offer : player.shardShop.Offers())
        if (!offer.Purchased && offer.Cost == 0) return true;
    return false;
}

int ShardShopService::PriceOf(float diamondsPerShard, const IShardOffer& offer) {
    if (offer.Free()) return 0;
    const float product = diamondsPerShard * static_cast<float>(offer.Shards());
    // Rounding up charges a started diamond in full: 0.25 a shard for 50 shards is 12.5, so 13. A
    // small positive product thus costs at least 1 and is not mistaken for a free offer, which is
    // recognised by a cost of 0.
    return static_cast<int>(std::ceil(product));
}

bool ShardShopService::Includes(const std::string& diceName, const Player& player, int offerShards) const {
    std::shared_ptr<Dice> record = player.FindDice(diceName, false);
    // A die without a record passes at once, whatever else is on offer for it.
    if (!record) return true;
    // The shard arithmetic answers 0 for a table already complete, so a finished die needs nothing.
    int need = availableDice->ShardsToMaxEvo(diceName, record->Evolution(), 0) +
               availableDice->ShardsToMaxLevel(diceName, record->Level(), 0) - record->Shards();
    // With 60 shards to the last evolution, 90 to the last level and 30 held, the need is 120; an
    // offer of 50 already listed leaves 70, so another 50 fits but 100 does not.
    if (need >= 1) {
        for (const PlayerShardOffer& offer : player.shardShop.Offers())
            if (offer.Dice && *offer.Dice == diceName) need -= offer.Shards;
    }
    return need >= offerShards;
}

bool ShardShopService::Refresh(Player& player, bool force) {
    const DateTime now = serverTime->CurrentTime();
    const DateTime last = player.shardShop.LastRefreshDate();
    const auto today = now.ToCivil();
    const auto lastDay = last.ToCivil();
    // Compares calendar days, not elapsed time: offers drawn at 23:59 are out of date two minutes
    // later.
    if (!force && today.year == lastDay.year && today.month == lastDay.month && today.day == lastDay.day) return false;
    std::vector<PlayerShardOffer>& offers = player.shardShop.Offers();
    // Cleared before the draw because Includes subtracts the listed offers. From here the list
    // holds this draw alone, so each pick reduces what later picks may offer for the same die.
    offers.clear();
    const std::string special = availableDice->ZadozevaDiceHandle().DiceName();
    for (const IShardOffer* configured : settings->Offers()) {
        const int shards = configured->Shards();
        std::vector<const DiceHandle*> eligible;
        availableDice->GetDice(eligible, [&](const DiceHandle& handle) {
            const std::string name = handle.DiceName();
            if (name == special) return false;
            if (shards == 50 && !player.FindDice(name, true)) return false;
            return Includes(name, player, shards);
        });
        bool specialIncluded = false;
        for (const DiceHandle* handle : eligible)
            if (handle->DiceName() == "Zadozeva") specialIncluded = true;
        Log::Debug(fmt::format("[Zadozeva] Included in ShardShopService eligibleDice: {}",
                               specialIncluded ? "True" : "False"));
        // An offer no die can take is dropped, so the list may be shorter than the configured one.
        if (eligible.empty()) continue;
        const int index = kestrel::util::GlobalRandom().Range(0, static_cast<int>(eligible.size()));
        // The price is fixed here, at the draw; a purchase reads it from the record and not from
        // the settings.
        offers.emplace_back(eligible[static_cast<std::size_t>(index)]->DiceName(), shards,
                            PriceOf(settings->DiamondsPerShard(), *configured));
    }
    // The moment the offers were drawn for: a second reading could already fall on the next day.
    player.shardShop.LastRefresh = kestrel::util::TimeUtil::DateTimeToUnixTimestamp(now);
    return true;
}

bool ShardShopService::Purchase(Player& player, PlayerShardOffer& offer) {
    const GameResources cost = GetCost(offer);
    // Checked before anything changes, so a refused purchase leaves the record as it was.
    if (player.resources.Diamonds() < cost.Diamonds() || player.resources.Gold() < cost.Gold()) return false;
    const std::string name = offer.Dice.value_or("");
    std::shared_ptr<Dice> record = player.FindDice(name, false);
    // A first purchase creates the die's record, so that the shards have somewhere to go.
    if (!record) {
        record = std::make_shared<Dice>(name, 1, 0, -1);
        player.dice.push_back(record);
    }
    // A free offer skips the inventory and goes straight to the shards.
    if (cost.Diamonds() >= 1) inventory->Consume(cost, ResourceSink::SHARSHOP, nullptr);
    record->SetShards(record->Shards() + offer.Shards);
    offer.Purchased = true;
    return true;
}

const kestrel::io::PrefabHandle<>& ShardShopService::ShopBannerPrefab() const {
    return settings->ShopBannerPrefab();
}

const kestrel::io::PrefabHandle<>& ShardShopService::FreeShardsBannerPrefab() const {
    return settings->FreeShardsBannerPrefab();
}

}  // namespace Harrowdel

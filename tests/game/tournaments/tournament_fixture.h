// A tournament configuration built in code: one definition of daily periods from a past Monday, weeks of seven, a
// rotation of tournaments with three tiers, and the service over a player record at a server time the test moves.
#pragma once

#include <gtest/gtest.h>

#include "game/player/inventory.h"
#include "game/player/sync/syncable.h"
#include "game/tournaments/service/tournament_service.h"
#include "tests/game/fixed_server_time.h"

namespace Harrowdel::testing {

// Supplies the clock arithmetic, the sample configuration and the wired service that tournament
// tests start from. MakeTournament builds one tournament, MakeFeature puts several into a daily
// definition, and TournamentFixture builds a service over the result. At moves the clock the
// service was given and Data reaches the player behind its record, so a test changes either and
// asks the service again. Another call to Build replaces the service and inventory but keeps the
// clock, record and blacklist.
inline constexpr std::int64_t kHour = std::int64_t{3600} * 10'000'000;
// Counted in ticks, 10,000,000 to the second: a day is 864,000,000,000, far beyond 32 bits, hence
// the 64-bit type from the first factor on.
inline constexpr std::int64_t kDay = 24 * kHour;
// Monday 2026-01-05 00:00 UTC.
inline plat::DateTime FirstMonday() {
    return plat::DateTime::FromCivil(2026, 1, 5);
}

// The maxima are shares of the board in thousandths: with 40 players, 50, 250 and 1000 end the
// tiers at positions 2, 10 and 40, so they must rise, and the last must be 1000 to cover everyone.
// Gold halves from tier to tier, 300, 150, 75, and the span's diamonds are a tenth of it, 30, 15,
// 7.
inline plat::Ref<Tournament> MakeTournament(int closingSeconds, std::vector<float> maxima = {50, 250, 1000}) {
    auto tournament = plat::New<Tournament>();
    std::vector<Tier> tiers;
    int gold = 300;
    for (float max : maxima) {
        Tier tier(0, max);
        tier.tier = "Tier " + std::to_string(tiers.size() + 1);
        tier.resourceReward.gold = gold;
        tier.spanResourceReward.diamonds = gold / 10;
        // Reads the size before this tier is added, giving 3, 2 and 1 rolls; a fourth tier would
        // get 0 and a fifth -1.
        tier.gachaRolls = 3 - static_cast<int>(tiers.size());
        gold /= 2;
        tiers.push_back(tier);
    }
    tournament->SetTiers(std::move(tiers));
    tournament->closingPeriod = OverridingInt(true, closingSeconds);
    tournament->forceMultipliers = {1.0f, 1.2f, 1.4f};
    return tournament;
}

inline plat::Ref<TournamentFeature> MakeFeature(int rotation = 3, int closingSeconds = 3600) {
    auto feature = plat::New<TournamentFeature>();
    feature->closingPeriod = 600;
    feature->maxPlayerResources = MaxResources{100000, 5000, 500, 20, 200};
    TournamentDef definition;
    definition.tournamentName = "Daily";
    definition.blacklistedName = "DailyRestricted";
    definition.tournamentSpanName = "Weekly";
    definition.blacklistedSpanName = "WeeklyRestricted";
    definition.tournamentTiming =
        EventTiming(FirstMonday(), kestrel::util::TimeSpan(kDay), 0, kestrel::util::TimeSpan(kDay));
    definition.span = 7;
    // A new object for each slot, so tests can tell by the pointer which rotation entry a period
    // picked.
    for (int i = 0; i < rotation; ++i) definition.tournaments.list.push_back(MakeTournament(closingSeconds));
    feature->tournaments.list.push_back(definition);
    return feature;
}

class TournamentFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // The record needs its player before Build resolves a promise with it.
        record->Initialize(std::make_shared<Player>());
        Build(MakeFeature());
    }
    void Build(plat::Ref<TournamentFeature> made) {
        feature = made;
        // The controllers are built on pending promises, and these are resolved once both exist.
        // The inventory is made first because the service takes it.
        auto playerPromise = plat::MakePromise<plat::Ref<kestrel::sync::ISyncable<Player>>>();
        auto timePromise = plat::MakePromise<plat::Ref<kestrel::network::IServerTime>>();
        auto featurePromise = plat::MakePromise<plat::Ref<ITournamentFeature>>();
        auto blacklistPromise = plat::MakePromise<plat::Ref<IBlacklistFeature>>();
        inventory = plat::New<InventoryController>(playerPromise, plat::MakePromise<plat::Ref<PlayerLevelsFeature>>(),
                                                   clock, nullptr);
        service = plat::New<TournamentService>(nullptr, playerPromise, timePromise, featurePromise, blacklistPromise,
                                               inventory);
        playerPromise->Resolve(record);
        timePromise->Resolve(clock);
        featurePromise->Resolve(feature);
        blacklistPromise->Resolve(blacklist);
    }
    // The server time `hours` into day `day` of the definition (day 0 is the first Monday).
    void At(int day, double hours = 0.0) {
        clock->now = plat::DateTime{FirstMonday().ticks + day * kDay + static_cast<std::int64_t>(hours * kHour),
                                    plat::DateTime::Kind::Utc};
    }
    Player& Data() { return *record->Data(); }

    plat::Ref<FixedServerTime> clock = plat::New<FixedServerTime>(FirstMonday());
    plat::Ref<kestrel::sync::Syncable<Player>> record = plat::New<kestrel::sync::Syncable<Player>>();
    plat::Ref<BlacklistFeature> blacklist = plat::New<BlacklistFeature>();
    plat::Ref<TournamentFeature> feature;
    plat::Ref<InventoryController> inventory;
    plat::Ref<TournamentService> service;
};

}  // namespace Harrowdel::testing

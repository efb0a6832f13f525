/*
 * Builds tournament instances for the current or a given period and answers questions about their
 * tiers, rewards and leaderboards. The constructor fills player_, serverTime_, feature_ and
 * blacklist_ as their promises deliver, so the queries belong after WaitUntilAvailable has
 * resolved. Tournament picks a definition through ActiveDefinition and GetTournament through
 * FindDefinition; both pass it to CreateInstance, which derives the daily and the weekly info from
 * a single clock reading. The reward checks then compare the player's stored progress with such an
 * instance. Tier lookups change the tier objects they return, which is why ToSections copies
 * ranges and tiers before it asks for rewards.
 */
#include "game/tournaments/service/tournament_service.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "framework/core/promise_util.h"

namespace Harrowdel {

using kestrel::util::DateTime;
using kestrel::util::TimeSpan;

namespace {

// A fixed look that is no tournament tier (the friends' section): every value read once, pictures included.
class TierSnapshot : public ITier {
  public:
    explicit TierSnapshot(const ITier& tier)
        : shortName_(tier.ShortName()),
          tierName_(tier.TierName()),
          maxPercentage_(tier.MaxPercentage()),
          resourceReward_(tier.ResourceReward()),
          spanResourceReward_(tier.SpanResourceReward()),
          gachaRoll_(tier.GachaRoll()),
          best_(tier.Best()),
          bestScore_(tier.BestScore()),
          worst_(tier.Worst()),
          worstScore_(tier.WorstScore()),
          ornament_(tier.Ornament()),
          background_(tier.Background()),
          listItem_(tier.ListItem()),
          romanNumeral_(tier.RomanNumeral()),
          button_(tier.Button()),
          nameColor_(tier.NameColor()),
          rankColor_(tier.RankColor()),
          tierIndex_(tier.TierIndex()) {}

    const std::string& ShortName() const override { return shortName_; }
    const std::string& TierName() const override { return tierName_; }
    float MaxPercentage() const override { return maxPercentage_; }
    const ::Harrowdel::ResourceReward& ResourceReward() const override { return resourceReward_; }
    const ::Harrowdel::ResourceReward& SpanResourceReward() const override { return spanResourceReward_; }
    int GachaRoll() const override { return gachaRoll_; }
    int Best() const override { return best_; }
    int BestScore() const override { return bestScore_; }
    int Worst() const override { return worst_; }
    int WorstScore() const override { return worstScore_; }
    std::string Ornament() const override { return ornament_; }
    std::string Background() const override { return background_; }
    std::string ListItem() const override { return listItem_; }
    std::string RomanNumeral() const override { return romanNumeral_; }
    std::string Button() const override { return button_; }
    plat::Color NameColor() const override { return nameColor_; }
    plat::Color RankColor() const override { return rankColor_; }
    int TierIndex() const override { return tierIndex_; }
    // Nothing is left to load: the picture strings were copied in the constructor.
    void LoadResources(kestrel::io::IResourceManager&) override {}
    // Both ends belong to the range, so best 4 and worst 10 accept 4 and 10 but not 3 or 11.
    bool IsWithin(int position) const override { return best_ <= position && position <= worst_; }

  private:
    std::string shortName_;
    std::string tierName_;
    float maxPercentage_;
    ::Harrowdel::ResourceReward resourceReward_;
    ::Harrowdel::ResourceReward spanResourceReward_;
    int gachaRoll_;
    int best_;
    int bestScore_;
    int worst_;
    int worstScore_;
    std::string ornament_;
    std::string background_;
    std::string listItem_;
    std::string romanNumeral_;
    std::string button_;
    plat::Color nameColor_;
    plat::Color rankColor_;
    int tierIndex_;
};

}  // namespace

// The id is formatted from the member name_, because the parameter has already been moved from;
// name_ therefore has to be declared before id_ in the class. Without a name the id starts with
// the dash, as in "-5" for period 5.
TournamentInstanceInfo::TournamentInstanceInfo(std::optional<std::string> name, int period, int currentPeriod,
                                               TournamentState state, TournamentState nextState, DateTime changesAt,
                                               DateTime ends, int size)
    : name_(std::move(name)),
      period_(period),
      currentPeriod_(currentPeriod),
      id_(fmt::format("{0}-{1}", name_.value_or(""), period)),
      size_(size),
      changesAt_(changesAt),
      ends_(ends),
      state_(state),
      nextState_(nextState) {}

LeaderboardSection::LeaderboardSection(const ITier& tier, Reward reward, int tierNumber, int bestPosition,
                                       int worstPosition, std::vector<RankProfilePair> entries, int localPlayerIndex)
    : reward_(std::move(reward)),
      tierNumber_(tierNumber),
      bestPosition_(bestPosition),
      worstPosition_(worstPosition),
      entries_(std::move(entries)),
      localPlayerIndex_(localPlayerIndex) {
    // A real Tier is copied whole, so the section's tier keeps its dynamic type. Other
    // implementations can't be copied through ITier and are read value by value instead. Either
    // way the section owns its tier, and a later lookup that rewrites the tournament's ranges
    // leaves it alone.
    if (auto* stored = dynamic_cast<const Tier*>(&tier)) {
        tier_ = std::make_shared<const Tier>(*stored);
    } else {
        tier_ = std::make_shared<const TierSnapshot>(tier);
    }
}

// Writes the scores straight into the Tier objects the tournament returned, not into copies. A
// range holding the scores 900, 700 and 800 ends with bestScore 900 and worstScore 700. A tier
// that is not a Tier has no fields to write here and is returned as it came.
std::vector<ITier*> GetTiersWithScores(ITournament& tournament, const ILeaderboardData& leaderboard) {
    std::vector<ITier*> tiers = tournament.GetTiersWithPositions(leaderboard.PlayerCount());
    for (ITier* tier : tiers) {
        auto* stored = dynamic_cast<Tier*>(tier);
        if (!stored) continue;
        stored->bestScore = 0;
        stored->worstScore = 0;
        // Marks whether a rank was already found. Without it the initial 0 would take part in
        // std::min, and worstScore would stay 0 for a range whose scores are all positive.
        bool any = false;
        for (const RankPtr& rank : leaderboard.Leaderboard()) {
            if (!tier->IsWithin(rank->Position())) continue;
            stored->bestScore = any ? std::max(stored->bestScore, rank->Score()) : rank->Score();
            stored->worstScore = any ? std::min(stored->worstScore, rank->Score()) : rank->Score();
            any = true;
        }
    }
    return tiers;
}

// Each promise gets two continuations: one stores the delivered value in its field, the other
// turns the typed promise into a plain one so that all four fit in one vector. started_ combines
// those, and Available and WaitUntilAvailable rest on it. The promise arguments are dereferenced
// at once and must not be null.
TournamentService::TournamentService(plat::Ref<kestrel::util::ICountdownService> countdown, PlayerPromise player,
                                     ServerTimePromise serverTime, FeaturePromise feature, BlacklistPromise blacklist,
                                     plat::Ref<IInventoryController> inventory)
    : countdown_(std::move(countdown)), inventory_(std::move(inventory)) {
    player->Then(this, [this](const plat::Ref<kestrel::sync::ISyncable<Player>>& value) { player_ = value; });
    serverTime->Then(this, [this](const plat::Ref<kestrel::network::IServerTime>& value) { serverTime_ = value; });
    feature->Then(this, [this](const plat::Ref<ITournamentFeature>& value) { feature_ = value; });
    blacklist->Then(this, [this](const plat::Ref<IBlacklistFeature>& value) { blacklist_ = value; });
    std::vector<plat::Ref<plat::Promise<>>> all{kestrel::promise::PromiseUtil::ThenF(player, [](const auto&) {}),
                                                kestrel::promise::PromiseUtil::ThenF(serverTime, [](const auto&) {}),
                                                kestrel::promise::PromiseUtil::ThenF(feature, [](const auto&) {}),
                                                kestrel::promise::PromiseUtil::ThenF(blacklist, [](const auto&) {})};
    started_ = kestrel::promise::PromiseUtil::All(all);
}

// Reads the server's clock rather than the device's, and throws instead of falling back to local
// time while the clock has not arrived.
DateTime TournamentService::Now() const {
    if (!serverTime_) throw std::logic_error("the tournament service has no server time yet");
    return serverTime_->CurrentTime();
}

// Returns the live player data, not a copy, and throws while either the syncable or its data is
// absent.
Player& TournamentService::Record() const {
    if (!player_ || !player_->Data()) throw std::logic_error("the tournament service has no player yet");
    return *player_->Data();
}

ITier* TournamentService::GetTier(ITournament& tournament, int rank, int numPlayers) {
    return tournament.GetTier(rank, numPlayers);
}

// The comparisons are strict: with a cap of 100, holding 100 is still allowed and 101 is too many.
// Shards are checked for each die on its own, not as a sum, and empty dice slots are skipped. One
// exceeded cap is enough. feature_ must have been delivered before the call.
bool TournamentService::HasTooManyResources() const {
    const MaxResources& caps = feature_->MaxPlayerResources();
    if (inventory_->GetDiamonds() > caps.Diamonds()) return true;
    if (inventory_->GetGold() > caps.Gold()) return true;
    if (inventory_->GetEnergy() > caps.Energy()) return true;
    const Player& player = Record();
    if (player.freeGachaRolls > caps.Wyrdlots()) return true;
    for (const auto& dice : player.dice)
        if (dice && dice->Shards() > caps.Shards()) return true;
    return false;
}

TournamentDef* TournamentService::ActiveDefinition() {
    const DateTime now = Now();
    for (TournamentDef* definition : feature_->Tournaments()) {
        if (definition->TournamentTiming().GetStatus(now) != EventStatus::Active) continue;
        const Player& player = Record();
        // The blacklist counts only once it has been delivered and the player has an id; until
        // then the resource caps alone decide.
        bool banned = blacklist_ && player.Id && blacklist_->IsBlacklisted(*player.Id);
        // The flag is written on every call, so it is also cleared when the reason has gone. It
        // has to be set before CreateInstance runs, since the definition's name depends on it.
        definition->SetBlacklisted(banned || HasTooManyResources());
        return definition;
    }
    return nullptr;
}

InstancePtr TournamentService::Tournament() {
    if (TournamentDef* active = ActiveDefinition()) return CreateInstance(*active, -1);
    const DateTime now = Now();
    TournamentDef* next = nullptr;
    // Starting from the largest span lets the first definition with a shorter wait win. The strict
    // comparison below keeps the earlier one in the list when two waits are equal, and an empty
    // list leaves next null.
    TimeSpan best = TimeSpan::max();
    for (TournamentDef* definition : feature_->Tournaments()) {
        TimeSpan toStart = definition->TournamentTiming().GetTimeToStart(now);
        if (toStart < best) {
            best = toStart;
            next = definition;
        }
    }
    return next ? CreateInstance(*next, -1) : nullptr;
}

// Returns null for an empty rotation. The single info covers period p itself, and the spanning
// info covers the block of periods that p falls into.
InstancePtr TournamentService::CreateInstance(TournamentDef& definition, int period) {
    const DateTime now = Now();
    const EventTiming& timing = definition.tournamentTiming;
    const int current = timing.GetCurrentPeriod(now);
    const int p = period < 0 ? current : period;
    std::vector<plat::Ref<::Harrowdel::Tournament>> rotation = definition.Tournaments();
    if (rotation.empty()) return nullptr;
    // Periods walk through the rotation in a circle: with three entries, period 7 takes index 1.
    // Periods below 1 take the first entry, which also keeps a negative number away from the
    // unsigned cast.
    plat::Ref<::Harrowdel::Tournament> tournament =
        rotation[p >= 1 ? static_cast<std::size_t>(p) % rotation.size() : 0];

    InstanceInfoPtr single;
    if (p == current) {
        const int closing = tournament->ClosingPeriod().GetValue(feature_->ClosingPeriod());
        const DateTime ends = kestrel::util::Add(now, timing.GetTimeToEnd(now));
        // The factor turns the closing length into ticks. It is widened to 64 bits first, because
        // a length of 300 already gives 3,000,000,000, more than a 32-bit int holds.
        const DateTime closingStart = kestrel::util::Add(ends, -TimeSpan(std::int64_t{closing} * 10'000'000));
        // The next change is the end while closing, and the start of closing before that. A
        // closing length greater than the time left puts closingStart in the past, so the instance
        // is Closing from the outset.
        if (now >= closingStart)
            single = std::make_shared<TournamentInstanceInfo>(definition.Name(), p, current, TournamentState::Closing,
                                                              TournamentState::Ended, ends, ends,
                                                              tournament->TournamentSize());
        else
            single = std::make_shared<TournamentInstanceInfo>(definition.Name(), p, current, TournamentState::Active,
                                                              TournamentState::Closing, closingStart, ends,
                                                              tournament->TournamentSize());
    } else {
        // Each period other than the current one, later ones included, is reported as Ended. Both
        // times are set to now, which leaves nothing to count down.
        single =
            std::make_shared<TournamentInstanceInfo>(definition.Name(), p, current, TournamentState::Ended,
                                                     TournamentState::Ended, now, now, tournament->TournamentSize());
    }

    // The span is the number of single periods in one block. With a span of 7, period 16 lies in
    // block 2 (16 / 7) at index 2 (16 % 7). A span of 0 would divide by zero, so it gives block 0
    // and uses the period itself as the index.
    const int span = definition.Span();
    const int weekly = span == 0 ? 0 : p / span;
    const int currentWeekly = span == 0 ? 0 : current / span;
    DateTime weeklyEnd = now;
    if (weekly == currentWeekly) weeklyEnd = kestrel::util::Add(now, EventTiming(timing, span).GetTimeToEnd(now));
    // The states here do not vary with time; whether a block is over is told by its number against
    // currentWeekly, as SpanningRewardAvailable does.
    auto spanning = std::make_shared<TournamentInstanceInfo>(definition.SpanName(), weekly, currentWeekly,
                                                             TournamentState::Ended, TournamentState::Ended, weeklyEnd,
                                                             weeklyEnd, tournament->SpanningTournamentSize());
    const int spanningIndex = span == 0 ? p : p % span;
    return std::make_shared<TournamentInstance>(tournament, feature_, definition, single, spanning, spanningIndex);
}

// Matches against the name as it is now, which follows the flag last set by ActiveDefinition; the
// flag is not refreshed here.
TournamentDef* TournamentService::FindDefinition(const std::optional<std::string>& name) const {
    if (!name) return nullptr;
    for (TournamentDef* definition : feature_->Tournaments())
        if (definition->Name() == *name) return definition;
    return nullptr;
}

InstancePtr TournamentService::GetTournament(const std::optional<std::string>& name, int period) {
    TournamentDef* definition = FindDefinition(name);
    return definition ? CreateInstance(*definition, period) : nullptr;
}

// A daily reward pays the tier's own resources without gacha rolls, a weekly one the span
// resources plus the tier's rolls. A position without a tier gives an empty reward.
Reward TournamentService::GetReward(ITournament& tournament, int position, int numPlayers, bool single) {
    ITier* tier = tournament.GetTier(position, numPlayers);
    if (!tier) return Reward();
    const ResourceReward& resources = single ? tier->ResourceReward() : tier->SpanResourceReward();
    return Reward(resources.AsResources(), 0, single ? 0 : tier->GachaRoll());
}

std::vector<LeaderboardSection> TournamentService::ToSections(const ILeaderboardData& leaderboard,
                                                              ITournament& tournament, bool single) {
    std::vector<LeaderboardSection> sections;
    std::vector<ITier*> tiers = tournament.GetTiersWithPositions(leaderboard.PlayerCount());
    const RankPtr& own = leaderboard.PlayerRank();
    const int playerCount = own ? own->PlayerCount() : 0;
    // The rewards look the tiers up again, which rewrites their ranges: take every range first.
    std::vector<std::pair<int, int>> ranges;
    for (ITier* tier : tiers) ranges.emplace_back(tier->Best(), tier->Worst());
    // The tiers are copied before the first GetReward call too, so that each section shows its
    // tier as this lookup left it.
    std::vector<std::optional<Tier>> copies;
    for (ITier* tier : tiers) {
        auto* stored = dynamic_cast<Tier*>(tier);
        copies.push_back(stored ? std::optional<Tier>(*stored) : std::nullopt);
    }
    for (std::size_t number = 0; number < tiers.size(); ++number) {
        const auto [best, worst] = ranges[number];
        std::vector<RankProfilePair> entries;
        // Needs entries ordered by ascending position, because the loop stops at the first one
        // past the range. For a range of 4 to 10, positions 1 to 3 are skipped and 11 ends the
        // loop. Entries without a rank are passed over.
        for (const RankProfilePair& entry : leaderboard.Entries()) {
            if (!entry.rank) continue;
            const int position = entry.rank->Position();
            if (position < best) continue;
            if (position > worst) break;
            entries.push_back(entry);
        }
        // The index counts within this section's entries, not the whole leaderboard, and stays -1
        // in sections that don't hold the player. It must be found before the entries are moved
        // into the section.
        int local = -1;
        if (own)
            for (std::size_t i = 0; i < entries.size(); ++i)
                if (entries[i].rank->Position() == own->Position()) {
                    local = static_cast<int>(i);
                    break;
                }
        // The tier's best position stands for the whole tier, as all its positions share one
        // reward.
        Reward reward = GetReward(tournament, best, playerCount, single);
        if (copies[number]) {
            copies[number]->best = best;
            copies[number]->worst = worst;
            sections.emplace_back(*copies[number], reward, static_cast<int>(number), best, worst, std::move(entries),
                                  local);
        } else {
            sections.emplace_back(*tiers[number], reward, static_cast<int>(number), best, worst, std::move(entries),
                                  local);
        }
    }
    return sections;
}

plat::Ref<kestrel::util::ICounter> TournamentService::GetTournamentChange(const TournamentInstanceInfo& info) {
    const TimeSpan duration = kestrel::util::Between(Now(), info.ChangesAt());
    return countdown_->Countdown(duration, false, fmt::format("{0}-{1}", info.Name().value_or(""), info.Period()),
                                 false);
}

TournamentDay TournamentService::GetDayConfig(const ITournamentInstance& instance) {
    return instance.Tournament()->GetDayConfig(instance.SpanningIndex());
}

// Created on the first request for a period and kept as long as the service, so later callers with
// the same number share one positioner and its state.
plat::Ref<IDicePositioner> TournamentService::GetDicePositioner(int period) {
    auto found = dicePositioners_.find(period);
    if (found == dicePositioners_.end())
        found = dicePositioners_.emplace(period, plat::New<TournamentDicePositioner>(period)).first;
    return found->second;
}

// A reward waits only for a scored tournament of an earlier period: progress from period 11
// qualifies when the current one is 12, progress from 12 does not. Progress that belongs to the
// given instance itself is ruled out first.
bool TournamentService::SingleRewardAvailable(const ITournamentInstance& instance) {
    const TournamentProgress& progress = Record().tournamentProgress;
    if (!progress.TournamentId) return false;
    if (instance.Single()->Matches(progress.TournamentName, progress.Period)) return false;
    if (progress.BestScore() <= 0) return false;
    return progress.Period < instance.Single()->CurrentPeriod();
}

// The same test in block numbers: the stored block must lie before the instance's current block
// and have a score above 0.
bool TournamentService::SpanningRewardAvailable(const ITournamentInstance& instance) {
    const SpanningTournamentProgress& progress = Record().spanningTournament;
    if (!progress.Id) return false;
    if (instance.Spanning()->Matches(progress.Name, progress.Period) || progress.Score <= 0) return false;
    return progress.Period < instance.Spanning()->CurrentPeriod();
}

// A daily reward goes before a weekly one when both wait. Its name and period come from the
// spanning record, not from tournamentProgress. The result can be null with single set to true,
// when no definition bears the stored name any more, so test the pointer first.
InstancePtr TournamentService::GetRewardTournament(const ITournamentInstance& instance, bool& single) {
    const SpanningTournamentProgress& spanning = Record().spanningTournament;
    if (SingleRewardAvailable(instance)) {
        single = true;
        return GetTournament(spanning.SingleName, spanning.SinglePeriod);
    }
    single = false;
    if (SpanningRewardAvailable(instance)) {
        // The weekly period counts weekly blocks: the block's first daily period finds the rotation entry whose
        // tiers the weekly reward pays.
        TournamentDef* definition = FindDefinition(spanning.SingleName);
        if (!definition) return nullptr;
        const int span = definition->Span();
        // With a span of 7, block 2 becomes period 14, and CreateInstance maps 14 back to block 2.
        return CreateInstance(*definition, span > 0 ? spanning.Period * span : spanning.Period);
    }
    return nullptr;
}

// Walks from the worst listed rank upwards, so the list must be ordered best first. An equal score
// stops the walk and does not count as beaten. A score above all of the positions 3, 2 and 1 moves
// to 2, then 1, and is then held at 1. On a tie with the player's own score the leaderboard's own
// object is returned, not a new one.
PositionPtr TournamentService::EstimatePosition(int score, const ILeaderboardData& leaderboard) {
    const RankPtr& own = leaderboard.PlayerRank();
    if (own && score == own->Score()) return own;
    auto estimate = std::make_shared<LeaderboardPosition>(score, leaderboard.PlayerCount() + 1);
    const std::vector<RankPtr>& ranks = leaderboard.Leaderboard();
    for (auto it = ranks.rbegin(); it != ranks.rend(); ++it) {
        if ((*it)->Score() >= score) break;
        estimate->SetPosition(std::max((*it)->Position() - 1, 1));
    }
    return estimate;
}

// Up to twice the padding is gathered on each side, so that a short side can be made up from the
// other. With padding 2, five ranks above and one below, four above are kept, one of them is
// trimmed, and the result is three above, the rank and one below. Equal scores count as below.
std::vector<RankPtr> TournamentService::GetRanksAround(int padding, const RankPtr& rank,
                                                       const std::vector<RankPtr>& ranks) {
    std::vector<RankPtr> above;
    std::vector<RankPtr> below;
    const std::size_t limit = static_cast<std::size_t>(std::max(0, 2 * padding));
    for (const RankPtr& entry : ranks) {
        if (entry->Score() > rank->Score()) {
            above.push_back(entry);
            // Drops the best entry, so the ones nearest to the rank remain.
            if (above.size() > limit) above.erase(above.begin());
        } else {
            below.push_back(entry);
            if (below.size() > limit) {
                below.pop_back();
                break;
            }
        }
    }
    const std::size_t pad = static_cast<std::size_t>(std::max(0, padding));
    if (above.size() > pad) above.erase(above.begin(), above.begin() + std::min(pad, below.size()));
    // Runs after the upper side is trimmed and uses its new length; swapping the two steps would
    // change the window.
    if (below.size() > pad) below.erase(below.end() - std::min(pad, above.size()), below.end());
    std::vector<RankPtr> result = above;
    result.push_back(rank);
    result.insert(result.end(), below.begin(), below.end());
    return result;
}

// The share of ranks strictly ahead of the score, rounded up. With eight ranks and the first score
// not above it at index 3, 37.5 becomes 38. The top place gives 1 instead of 0, and a score below
// all ranks, or an empty list, gives 100. The ranks must be ordered best first.
int TournamentService::GetPercentage(int score, const std::vector<RankPtr>& ranks) {
    for (std::size_t j = 0; j < ranks.size(); ++j) {
        if (ranks[j]->Score() > score) continue;
        int percent = static_cast<int>(std::ceil(static_cast<float>(j) / static_cast<float>(ranks.size()) * 100.0f));
        return percent == 0 ? 1 : percent;
    }
    return 100;
}

}  // namespace Harrowdel

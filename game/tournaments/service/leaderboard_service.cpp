/*
 * Turns calls about a tournament bucket into game server requests and hands each reply back
 * through a promise of its own. Join yields the bucket id that the other requests take.
 * Leaderboards go through a cache keyed by that id: a miss sends a request, then asks the social
 * service for the profiles of the listed players, and resolves once InitProfiles has paired ranks
 * with profiles. A failure in either step fails the promise that the caller holds.
 */
#include "game/tournaments/service/leaderboard_service.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "framework/util/random.h"

namespace Harrowdel {

namespace {
// A score the server refuses outright (a bad body, an ended bucket, a score its saved run does not back) is not
// sent again.
network::RetryPolicyPtr AlwaysUnlessRefused() {
    // Built on the first call and shared by later ones. The number of tries has no limit, so a
    // score outlasts a long loss of connection; only the three listed status codes end the
    // retries.
    static const network::RetryPolicyPtr policy = std::make_shared<network::RetryPolicy>(
        "AlwaysUnlessRefused", 7, network::RetryPolicy::Inf, 1, false, std::vector<int>{400, 404, 409});
    return policy;
}
}  // namespace

LeaderboardService::LeaderboardService(plat::Ref<IGameServer> gameServer, plat::Ref<ISocialService> socialService,
                                       plat::Ref<kestrel::network::IServerTime> serverTime,
                                       plat::Ref<IStatCounter> statCounter, PlayerLevelsPromise playerLevels)
    : gameServer_(std::move(gameServer)),
      socialService_(std::move(socialService)),
      serverTime_(std::move(serverTime)),
      statCounter_(std::move(statCounter)) {
    // The cache's clock holds its own reference to the server time instead of capturing this, so
    // it doesn't depend on the service object.
    plat::Ref<kestrel::network::IServerTime> clock = serverTime_;
    cache_ = plat::New<kestrel::promise::PromiseCache<LeaderboardPtr>>([clock] { return clock->CurrentTime(); });
    // The promise may be none, and playerLevels_ stays unset until it resolves.
    if (playerLevels)
        playerLevels->Then(this, [this](const plat::Ref<IPlayerLevelsFeature>& value) { playerLevels_ = value; });
}

network::RetryPolicyPtr LeaderboardService::ThreeTimesSilently() {
    static const network::RetryPolicyPtr policy =
        std::make_shared<network::RetryPolicy>("ThreeSilently", 7, 3, 0, true, std::vector<int>{});
    return policy;
}

// Tiers with maxima 0.5 and 2.5 give "0.5,2.5"; a tournament without tiers gives an empty text.
std::string LeaderboardService::Percentiles(ITournament& tournament) {
    std::string text;
    for (ITier* tier : tournament.Tiers()) {
        if (!text.empty()) text += ",";
        // fmt writes the shortest text that reads back to the same float, whatever the locale.
        text += fmt::format("{}", tier->MaxPercentage());
    }
    return text;
}

RankPromise LeaderboardService::GetPlayerRank(const std::string& bucketId) {
    auto result = plat::MakePromise<RankPtr>();
    auto request = gameServer_->Get<Rank>(*this, network::RetryPolicy::AlwaysIfExists(), bucketId, "score");
    request->Then(this, [result](const Rank& rank) { result->Resolve(RankPtr(std::make_shared<Rank>(rank))); });
    request->Fail(this, [result](const plat::Error& error) { result->ReportFail(error); });
    return result;
}

// The ranks in the reply are dropped and cache_ is left alone, so a cached leaderboard keeps its
// earlier standings until it is fetched again.
plat::Ref<plat::Promise<>> LeaderboardService::SaveScore(const std::string& bucketId, int score) {
    auto result = plat::MakePromise<>();
    auto request =
        gameServer_->Post<std::vector<Rank>>(*this, ScorePayload{score}, AlwaysUnlessRefused(), bucketId, "score");
    request->Then(this, [result](const std::vector<Rank>&) { result->Resolve(); });
    request->Fail(this, [result](const plat::Error& error) { result->ReportFail(error); });
    return result;
}

LeaderboardPromise LeaderboardService::Cached(const std::string& bucketId, ITournament& tournament,
                                              std::int64_t maxAgeMs) {
    // Limits are kept in milliseconds while the cache counts age in ticks, hence the conversion.
    // No usable entry means a new fetch.
    if (LeaderboardPromise cached = cache_->Get(bucketId, maxAgeMs * kestrel::util::kTicksPerMillisecond))
        return cached;
    return FetchLeaderboard(bucketId, tournament);
}

LeaderboardPromise LeaderboardService::GetLeaderboard(const std::string& bucketId, ITournament& tournament) {
    return Cached(bucketId, tournament, kDefaultRefreshMs);
}

// Reads the same cache entry as GetLeaderboard with a stricter age limit. An entry 60 seconds old
// is still returned there but fetched again here, and the new one then serves both.
LeaderboardPromise LeaderboardService::GetRefreshedLeaderboard(const std::string& bucketId, ITournament& tournament) {
    return Cached(bucketId, tournament, kQuickRefreshMs);
}

LeaderboardPromise LeaderboardService::GetCachedLeaderboard(const std::string& bucketId, ITournament&) {
    // Goes to the cache directly because the largest value is already in ticks; passing it through
    // Cached would overflow in the multiplication. The result can be none, so callers must check
    // it.
    return cache_->Get(bucketId, std::numeric_limits<std::int64_t>::max());
}

LeaderboardPromise LeaderboardService::FetchLeaderboard(const std::string& bucketId, ITournament& tournament) {
    auto result = plat::MakePromise<LeaderboardPtr>();
    // Stored before the request is sent, so a second call for the bucket while the first is under
    // way gets the same promise instead of sending another request.
    cache_->Set(bucketId, result);
    auto request =
        gameServer_->Get<LeaderboardReply>(*this, ThreeTimesSilently(), bucketId, NamedParameter("amount", kAmount),
                                           NamedParameter("percentiles", Percentiles(tournament)));
    request->Then(this, [this, result](const LeaderboardReply& reply) {
        auto data = std::make_shared<LeaderboardData>(reply);
        std::vector<std::string> ids;
        ids.reserve(data->Leaderboard().size());
        for (const RankPtr& rank : data->Leaderboard()) ids.push_back(rank->PlayerId());
        auto profiles = socialService_->GetProfiles(ids, AvatarLoadingMode::LoadOnBackground);
        // The captured data keeps the leaderboard alive until the profiles arrive. Resolving only
        // after InitProfiles means callers never receive it with its entries still empty.
        profiles->Then(this, [this, result, data](const std::vector<ProfileRef>& found) {
            InitProfiles(*data, found);
            result->Resolve(LeaderboardPtr(data));
        });
        profiles->Fail(this, [result](const plat::Error& error) { result->ReportFail(error); });
    });
    request->Fail(this, [result](const plat::Error& error) { result->ReportFail(error); });
    return result;
}

// Rebuilds the entries from scratch, one per listed rank in the same order, so a repeated call
// replaces them instead of adding duplicates. Profiles are matched by player id, so their order
// doesn't matter and some may be missing.
void LeaderboardService::InitProfiles(ILeaderboardData& data, const std::vector<ProfileRef>& profiles) {
    std::vector<RankProfilePair>& entries = data.MutableEntries();
    entries.clear();
    const std::vector<RankPtr>& ranks = data.Leaderboard();
    const RankPtr& own = data.PlayerRank();
    const std::string ownId = own ? own->PlayerId() : std::string();
    const std::string ownFacebook = own ? own->FacebookId() : std::string();
    int maxPos = 0;
    for (const RankPtr& rank : ranks) maxPos = std::max(maxPos, rank->Position());
    const int maxPower = statCounter_ ? statCounter_->GetMaxTotalPowerScore() : 0;
    const int levels = playerLevels_ ? playerLevels_->LevelCount() : 0;
    kestrel::util::RandomSource& random = kestrel::util::GlobalRandom();
    for (const RankPtr& rank : ranks) {
        ProfileRef profile;
        if (!rank->PlayerId().empty()) {
            for (const ProfileRef& candidate : profiles)
                if (candidate && candidate->PlayerId() == rank->PlayerId()) {
                    profile = candidate;
                    break;
                }
            if (!profile) {
                // A board of one listed position puts every player at the top.
                float weight =
                    maxPos > 0 ? 1.0f - static_cast<float>(rank->Position()) / static_cast<float>(maxPos) : 1.0f;
                weight = std::clamp(weight, 0.0f, 1.0f);
                const float levelSpread = weight * static_cast<float>(levels - 14);
                const int level = static_cast<int>(11.0f + levelSpread + random.Range(-2.0f, 2.0f));
                const float share = weight * 0.34f + 0.01f;
                const float varied = share * random.Range(0.9f, 1.1f);
                const int power = static_cast<int>(varied * static_cast<float>(maxPower));
                profile = socialService_->GenerateFakeProfile(rank->PlayerId(), level, power);
            }
        }
        // Either id is enough to mark the player. The checks for empty text matter: without them,
        // a missing own rank or Facebook id would match each listed rank that lacks one too.
        const bool local = (!ownId.empty() && ownId == rank->PlayerId()) ||
                           (!ownFacebook.empty() && ownFacebook == rank->FacebookId());
        entries.emplace_back(rank, profile, local);
    }
}

// Only the info shapes the request, so the same call joins a daily or a weekly tournament,
// depending on which info is passed.
JoinPromise LeaderboardService::Join(const ITournamentInstance&, const TournamentInstanceInfo& info) {
    JoinTournament body{info.Id(), kestrel::util::TimeUtil::DateTimeToUnixTimestampSeconds(info.Ends()), info.Size()};
    auto result = plat::MakePromise<std::string>();
    auto request = gameServer_->Post<JoinResponse>(*this, body, ThreeTimesSilently());
    request->Then(this, [result](const JoinResponse& reply) { result->Resolve(reply.tournamentId); });
    request->Fail(this, [result](const plat::Error& error) { result->ReportFail(error); });
    return result;
}

// The reply is copied into a shared object because the handler only gets a reference to it.
ResultPromise LeaderboardService::GetResult(const std::string& bucketId) {
    auto result = plat::MakePromise<std::shared_ptr<ResultResponse>>();
    auto request = gameServer_->Get<ResultResponse>(*this, ThreeTimesSilently(), bucketId, "result");
    request->Then(this,
                  [result](const ResultResponse& reply) { result->Resolve(std::make_shared<ResultResponse>(reply)); });
    request->Fail(this, [result](const plat::Error& error) { result->ReportFail(error); });
    return result;
}

}  // namespace Harrowdel

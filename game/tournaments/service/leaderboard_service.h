// The tournament part of the game server's protocol: joining a daily or weekly bucket, saving a score, reading the
// bucket's leaderboard around the player (cached per bucket) and the player's final result. Every listed player gets
// a profile: the social service's, or a plausible generated one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/backend/identity/server_time.h"
#include "framework/backend/network/game_server.h"
#include "framework/core/promise_wait.h"
#include "game/data/board_records.h"
#include "game/data/feature_records.h"
#include "game/social/social_service.h"
#include "game/tournaments/service/tournament_instance.h"

namespace Harrowdel {

using LeaderboardPromise = plat::Ref<plat::Promise<LeaderboardPtr>>;
using RankPromise = plat::Ref<plat::Promise<RankPtr>>;
using ResultPromise = plat::Ref<plat::Promise<std::shared_ptr<ResultResponse>>>;
using JoinPromise = plat::Ref<plat::Promise<std::string>>;

class ILeaderboardService : public IEndpoint {
  public:
    virtual RankPromise GetPlayerRank(const std::string& bucketId) = 0;
    // Resolves once the server has taken the score.
    virtual plat::Ref<plat::Promise<>> SaveScore(const std::string& bucketId, int score) = 0;
    // Cached for 15 minutes.
    virtual LeaderboardPromise GetLeaderboard(const std::string& bucketId, ITournament& tournament) = 0;
    // The cached promise of any age that has not failed, or none; never fetches.
    virtual LeaderboardPromise GetCachedLeaderboard(const std::string& bucketId, ITournament& tournament) = 0;
    // Cached for 10 seconds.
    virtual LeaderboardPromise GetRefreshedLeaderboard(const std::string& bucketId, ITournament& tournament) = 0;
    // The bucket id of the tournament that the info describes.
    virtual JoinPromise Join(const ITournamentInstance& instance, const TournamentInstanceInfo& info) = 0;
    virtual ResultPromise GetResult(const std::string& bucketId) = 0;
};

class LeaderboardService : public plat::Object, public ILeaderboardService {
  public:
    using PlayerLevelsPromise = plat::Ref<plat::Promise<plat::Ref<IPlayerLevelsFeature>>>;

    static constexpr std::int64_t kDefaultRefreshMs = 15 * 60 * 1000;
    static constexpr std::int64_t kQuickRefreshMs = 10 * 1000;
    static constexpr int kAmount = 7;

    LeaderboardService(plat::Ref<IGameServer> gameServer, plat::Ref<ISocialService> socialService,
                       plat::Ref<kestrel::network::IServerTime> serverTime, plat::Ref<IStatCounter> statCounter,
                       PlayerLevelsPromise playerLevels);

    std::string Resource() const override { return "tournament"; }
    std::string Version() const override { return "v1"; }
    RankPromise GetPlayerRank(const std::string& bucketId) override;
    plat::Ref<plat::Promise<>> SaveScore(const std::string& bucketId, int score) override;
    LeaderboardPromise GetLeaderboard(const std::string& bucketId, ITournament& tournament) override;
    LeaderboardPromise GetCachedLeaderboard(const std::string& bucketId, ITournament& tournament) override;
    LeaderboardPromise GetRefreshedLeaderboard(const std::string& bucketId, ITournament& tournament) override;
    JoinPromise Join(const ITournamentInstance& instance, const TournamentInstanceInfo& info) override;
    ResultPromise GetResult(const std::string& bucketId) override;

    // 7 s a try, three tries without a pause, failures kept from the player.
    static network::RetryPolicyPtr ThreeTimesSilently();
    // The tiers' maxima in percent, shortest float text, joined by ",".
    static std::string Percentiles(ITournament& tournament);
    // Attaches a profile to every listed rank and marks the player's own entry.
    void InitProfiles(ILeaderboardData& data, const std::vector<ProfileRef>& profiles);

  private:
    LeaderboardPromise Cached(const std::string& bucketId, ITournament& tournament, std::int64_t maxAgeMs);
    LeaderboardPromise FetchLeaderboard(const std::string& bucketId, ITournament& tournament);

    plat::Ref<IGameServer> gameServer_;
    plat::Ref<ISocialService> socialService_;
    plat::Ref<kestrel::network::IServerTime> serverTime_;
    plat::Ref<IStatCounter> statCounter_;
    plat::Ref<IPlayerLevelsFeature> playerLevels_;
    plat::Ref<kestrel::promise::PromiseCache<LeaderboardPtr>> cache_;
};

}  // namespace Harrowdel

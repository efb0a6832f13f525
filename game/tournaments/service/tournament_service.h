// The tournament service: which daily tournament runs now and which weekly one it belongs to, worked out afresh
// from the server's time at every call; the rewards of their tiers, the rewards left from past tournaments, the
// tiered sections of a leaderboard, position estimates and one dice team per weekday.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/backend/identity/server_time.h"
#include "framework/util/countdown.h"
#include "game/data/blacklist_feature.h"
#include "game/player/inventory.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "game/tournaments/service/tournament_instance.h"
#include "platform/core/promise.h"

namespace Harrowdel {

// The tiers with their ranges for the leaderboard's player count, each with the highest and lowest score of the
// listed ranks within its range (both 0 for a range without one).
std::vector<ITier*> GetTiersWithScores(ITournament& tournament, const ILeaderboardData& leaderboard);

class ITournamentService {
  public:
    virtual ~ITournamentService() = default;
    virtual ITier* GetTier(ITournament& tournament, int rank, int numPlayers) = 0;
    // The active definition's instance for the current period; without one, the next definition to start.
    virtual InstancePtr Tournament() = 0;
    virtual bool Available() const = 0;
    virtual plat::Ref<plat::Promise<>> WaitUntilAvailable() = 0;
    virtual plat::Ref<ITournamentFeature> TournamentFeature() const = 0;
    // The first definition whose current name (the blacklisted one while flagged) is the name; none without one.
    virtual InstancePtr GetTournament(const std::optional<std::string>& name, int period) = 0;
    virtual Reward GetReward(ITournament& tournament, int position, int numPlayers, bool single) = 0;
    virtual std::vector<LeaderboardSection> ToSections(const ILeaderboardData& leaderboard, ITournament& tournament,
                                                       bool single) = 0;
    // The shared countdown to the info's next change, named "{name}-{period}".
    virtual plat::Ref<kestrel::util::ICounter> GetTournamentChange(const TournamentInstanceInfo& info) = 0;
    virtual TournamentDay GetDayConfig(const ITournamentInstance& instance) = 0;
    virtual plat::Ref<IDicePositioner> GetDicePositioner(int period) = 0;
    virtual bool SingleRewardAvailable(const ITournamentInstance& instance) = 0;
    virtual bool SpanningRewardAvailable(const ITournamentInstance& instance) = 0;
    // The past instance whose reward waits, and whether it is a daily one; none when no reward waits.
    virtual InstancePtr GetRewardTournament(const ITournamentInstance& instance, bool& single) = 0;
    // The position a score would take: the player's own rank for an equal score, else one above the best listed
    // rank it beats, never better than 1, and the player count + 1 when it beats none.
    virtual PositionPtr EstimatePosition(int score, const ILeaderboardData& leaderboard) = 0;
};

class TournamentService : public plat::Object, public ITournamentService {
  public:
    using PlayerPromise = plat::Ref<plat::Promise<plat::Ref<kestrel::sync::ISyncable<Player>>>>;
    using ServerTimePromise = plat::Ref<plat::Promise<plat::Ref<kestrel::network::IServerTime>>>;
    using FeaturePromise = plat::Ref<plat::Promise<plat::Ref<ITournamentFeature>>>;
    using BlacklistPromise = plat::Ref<plat::Promise<plat::Ref<IBlacklistFeature>>>;

    TournamentService(plat::Ref<kestrel::util::ICountdownService> countdown, PlayerPromise player,
                      ServerTimePromise serverTime, FeaturePromise feature, BlacklistPromise blacklist,
                      plat::Ref<IInventoryController> inventory);

    ITier* GetTier(ITournament& tournament, int rank, int numPlayers) override;
    InstancePtr Tournament() override;
    bool Available() const override { return started_->IsResolved(); }
    plat::Ref<plat::Promise<>> WaitUntilAvailable() override { return started_; }
    plat::Ref<ITournamentFeature> TournamentFeature() const override { return feature_; }
    InstancePtr GetTournament(const std::optional<std::string>& name, int period) override;
    Reward GetReward(ITournament& tournament, int position, int numPlayers, bool single) override;
    std::vector<LeaderboardSection> ToSections(const ILeaderboardData& leaderboard, ITournament& tournament,
                                               bool single) override;
    plat::Ref<kestrel::util::ICounter> GetTournamentChange(const TournamentInstanceInfo& info) override;
    TournamentDay GetDayConfig(const ITournamentInstance& instance) override;
    plat::Ref<IDicePositioner> GetDicePositioner(int period) override;
    bool SingleRewardAvailable(const ITournamentInstance& instance) override;
    bool SpanningRewardAvailable(const ITournamentInstance& instance) override;
    InstancePtr GetRewardTournament(const ITournamentInstance& instance, bool& single) override;
    PositionPtr EstimatePosition(int score, const ILeaderboardData& leaderboard) override;

    // The instance of a definition for a period; a negative period is the current one.
    InstancePtr CreateInstance(TournamentDef& definition, int period);
    bool HasTooManyResources() const;

    // A window of ranks around a rank, over ranks ordered best first.
    static std::vector<RankPtr> GetRanksAround(int padding, const RankPtr& rank, const std::vector<RankPtr>& ranks);
    static int GetPercentage(int score, const std::vector<RankPtr>& ranks);

  private:
    kestrel::util::DateTime Now() const;
    Player& Record() const;
    // The first definition running now, its blacklist flag set anew; none when none runs.
    TournamentDef* ActiveDefinition();
    // The first definition whose current name is the name.
    TournamentDef* FindDefinition(const std::optional<std::string>& name) const;

    plat::Ref<kestrel::util::ICountdownService> countdown_;
    plat::Ref<IInventoryController> inventory_;
    plat::Ref<kestrel::sync::ISyncable<Player>> player_;
    plat::Ref<kestrel::network::IServerTime> serverTime_;
    plat::Ref<ITournamentFeature> feature_;
    plat::Ref<IBlacklistFeature> blacklist_;
    plat::Ref<plat::Promise<>> started_;
    std::map<int, plat::Ref<IDicePositioner>> dicePositioners_;
};

}  // namespace Harrowdel

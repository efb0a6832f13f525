// The stand-ins bound when the game runs without its backend: no tournament is ever available, and every other
// question is refused, as not supported or not implemented.
#pragma once

#include <stdexcept>
#include <string>

#include "framework/core/promise_util.h"
#include "game/tournaments/service/leaderboard_service.h"
#include "game/tournaments/service/tournament_service.h"

namespace Harrowdel {

// Throws from each call, even Resource and Version. The exception leaves the call itself, so no
// promise is returned and a Fail handler would not see it.
class OfflineLeaderboardService : public plat::Object, public ILeaderboardService {
  public:
    std::string Resource() const override { throw NotImplemented(); }
    std::string Version() const override { throw NotImplemented(); }
    RankPromise GetPlayerRank(const std::string&) override { throw NotImplemented(); }
    plat::Ref<plat::Promise<>> SaveScore(const std::string&, int) override { throw NotImplemented(); }
    LeaderboardPromise GetLeaderboard(const std::string&, ITournament&) override { throw NotImplemented(); }
    LeaderboardPromise GetCachedLeaderboard(const std::string&, ITournament&) override { throw NotImplemented(); }
    LeaderboardPromise GetRefreshedLeaderboard(const std::string&, ITournament&) override { throw NotImplemented(); }
    JoinPromise Join(const ITournamentInstance&, const TournamentInstanceInfo&) override { throw NotImplemented(); }
    ResultPromise GetResult(const std::string&) override { throw NotImplemented(); }

  private:
    // Returns the exception instead of throwing it, so the throw stays visible in each method and
    // those with a return type need no dummy value.
    static std::logic_error NotImplemented() { return std::logic_error("not implemented offline"); }
};

// Answers the availability questions normally and throws for the rest, so callers need to ask
// Available or wait on WaitUntilAvailable before using anything else.
class OfflineTournamentService : public plat::Object, public ITournamentService {
  public:
    ITier* GetTier(ITournament&, int, int) override { throw NotSupported(); }
    InstancePtr Tournament() override { throw NotSupported(); }
    bool Available() const override { return false; }
    // Hands back a failed promise instead of throwing, so code that waits for tournaments takes
    // its normal failure path and is not left pending.
    plat::Ref<plat::Promise<>> WaitUntilAvailable() override {
        return kestrel::promise::PromiseUtil::Failure<>("tournaments are not supported offline");
    }
    plat::Ref<ITournamentFeature> TournamentFeature() const override { throw NotSupported(); }
    InstancePtr GetTournament(const std::optional<std::string>&, int) override { throw NotImplemented(); }
    Reward GetReward(ITournament&, int, int, bool) override { throw NotSupported(); }
    std::vector<LeaderboardSection> ToSections(const ILeaderboardData&, ITournament&, bool) override {
        throw NotSupported();
    }
    // Throws instead of returning an empty counter, so nothing can subscribe to changes here.
    plat::Ref<kestrel::util::ICounter> GetTournamentChange(const TournamentInstanceInfo&) override {
        throw NotImplemented();
    }
    TournamentDay GetDayConfig(const ITournamentInstance&) override { throw NotImplemented(); }
    plat::Ref<IDicePositioner> GetDicePositioner(int) override { throw NotSupported(); }
    // Both reward checks say no instead of throwing, so they can be asked without a guard. Code
    // that looks for a reward only after a yes never gets to GetRewardTournament, which throws and
    // leaves its bool argument unset.
    bool SingleRewardAvailable(const ITournamentInstance&) override { return false; }
    bool SpanningRewardAvailable(const ITournamentInstance&) override { return false; }
    InstancePtr GetRewardTournament(const ITournamentInstance&, bool&) override { throw NotImplemented(); }
    PositionPtr EstimatePosition(int, const ILeaderboardData&) override { throw NotImplemented(); }

  private:
    // Both helpers make a std::logic_error, so a handler catches them alike and only the message
    // tells them apart.
    static std::logic_error NotSupported() { return std::logic_error("not supported offline"); }
    static std::logic_error NotImplemented() { return std::logic_error("not implemented offline"); }
};

}  // namespace Harrowdel

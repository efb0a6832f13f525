// Tournaments against friends, built on the device from the friends' public profiles, which keep their recent
// tournament scores: the friends leaderboard of one tournament and period, and the friends leaderboards of the
// weekly tournaments that have ended, newest first, for the bulletin board.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/backend/identity/server_time.h"
#include "framework/core/data_provider.h"
#include "game/data/tournament_feature.h"
#include "game/social/social_service.h"
#include "game/tournaments/service/tournament_instance.h"

namespace Harrowdel {

class IFriendsLeaderboardData {
  public:
    virtual ~IFriendsLeaderboardData() = default;
    virtual const std::vector<RankProfilePair>& Entries() const = 0;
    virtual const std::string& Tournament() const = 0;
    virtual int Period() const = 0;
    virtual kestrel::util::DateTime EndTime() const = 0;
    // Only valid while LocalPlayerIndex is 0 or more.
    virtual const RankProfilePair& LocalPlayer() const = 0;
    // Highest score first; positions follow the order.
    virtual void Sort() = 0;
    virtual int LocalPlayerIndex() const = 0;
};

using FriendsLeaderboardPtr = std::shared_ptr<IFriendsLeaderboardData>;

class FriendsLeaderboardData : public IFriendsLeaderboardData {
  public:
    FriendsLeaderboardData(std::string tournament, int period, kestrel::util::DateTime endTime)
        : tournament_(std::move(tournament)), period_(period), endTime_(endTime) {}
    // Shares the rank and profile objects of the other's entries.
    explicit FriendsLeaderboardData(const IFriendsLeaderboardData& other);

    const std::vector<RankProfilePair>& Entries() const override { return entries_; }
    const std::string& Tournament() const override { return tournament_; }
    int Period() const override { return period_; }
    kestrel::util::DateTime EndTime() const override { return endTime_; }
    const RankProfilePair& LocalPlayer() const override {
        return entries_.at(static_cast<std::size_t>(localPlayerIndex_));
    }
    void Sort() override;
    int LocalPlayerIndex() const override { return localPlayerIndex_; }

    void AddEntry(RankProfilePair pair);
    void RemoveLocalPlayer();
    // Same tournament name and period.
    static bool SameTournament(const IFriendsLeaderboardData& a, const IFriendsLeaderboardData& b);

  private:
    std::string tournament_;
    int period_;
    kestrel::util::DateTime endTime_;
    std::vector<RankProfilePair> entries_;
    int localPlayerIndex_ = -1;
};

class IFriendsLeaderboardService {
  public:
    virtual ~IFriendsLeaderboardService() = default;
    // The player at the score among the friends who scored in the tournament of the info; the global leaderboard
    // of the same bucket, which may be none, lends its scores.
    virtual plat::Ref<plat::Promise<FriendsLeaderboardPtr>> GetLeaderboard(const TournamentInstanceInfo& info,
                                                                           int score, const LeaderboardPtr& global) = 0;
    // A copy with the player's entry at the new score; the leaderboard must hold the player's entry.
    virtual FriendsLeaderboardPtr CreateLeaderboard(const IFriendsLeaderboardData& leaderboard, int playerScore) = 0;
};

class FriendsLeaderboardService : public plat::Object, public IFriendsLeaderboardService {
  public:
    explicit FriendsLeaderboardService(plat::Ref<ISocialService> socialService)
        : socialService_(std::move(socialService)) {}

    plat::Ref<plat::Promise<FriendsLeaderboardPtr>> GetLeaderboard(const TournamentInstanceInfo& info, int score,
                                                                   const LeaderboardPtr& global) override;
    FriendsLeaderboardPtr CreateLeaderboard(const IFriendsLeaderboardData& leaderboard, int playerScore) override;

  private:
    plat::Ref<ISocialService> socialService_;
};

using FriendResultsList = std::vector<FriendsLeaderboardPtr>;

class IFriendTournamentResults : public virtual kestrel::util::IDataProvider<FriendResultsList> {
  public:
    // The published leaderboards that ended after the player last read the bulletin board.
    virtual int CountUnreadTournamentResults() const = 0;
    virtual int Count() const = 0;
};

// The friends leaderboards of ended weekly tournaments in which a friend scored, latest end first, at most five.
class FriendTournamentResults : public kestrel::util::DataProvider<FriendResultsList>, public IFriendTournamentResults {
  public:
    static constexpr int MaxCount = 5;
    using FeaturePromise = plat::Ref<plat::Promise<plat::Ref<ITournamentFeature>>>;

    FriendTournamentResults(plat::Ref<ISocialService> socialService, FeaturePromise feature,
                            plat::Ref<kestrel::network::IServerTime> serverTime);
    // Starts listening to the player's profile and the friends list.
    void PostConstruct();

    int CountUnreadTournamentResults() const override;
    int Count() const override { return static_cast<int>(Data().size()); }

  private:
    void OnProfile(const ProfileRef& profile);
    void OnFriends(const kestrel::util::ItemList<ProfileRef>& friends);
    void Refresh();
    static void AddEntry(FriendsLeaderboardData& leaderboard, const ProfileRef& profile, int score, bool own);

    plat::Ref<ISocialService> socialService_;
    FeaturePromise feature_;
    plat::Ref<kestrel::network::IServerTime> serverTime_;
    FriendResultsList allLeaderboards_;
    ProfileRef playerProfile_;
    std::vector<ProfileRef> friends_;
    bool hasFriends_ = false;
};

}  // namespace Harrowdel

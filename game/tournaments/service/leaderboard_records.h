// What the game server says about a tournament bucket: the listed ranks, the player's own rank and final result,
// and the requests that join a bucket and save a score. Ranks are shared: a leaderboard and its copies hold the same
// rank objects, so a position written into one shows in all of them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/social/social_profile.h"
#include "platform/core/object.h"

namespace Harrowdel {

class ILeaderboardPosition {
  public:
    virtual ~ILeaderboardPosition() = default;
    virtual int Score() const = 0;
    virtual void SetScore(int score) = 0;
    virtual int Position() const = 0;
    virtual void SetPosition(int position) = 0;
};

class IRank : public ILeaderboardPosition {
  public:
    virtual const std::string& PlayerId() const = 0;
    virtual const std::string& FacebookId() const = 0;
    virtual int PlayerCount() const = 0;
    // By score, lowest first.
    bool operator<(const IRank& other) const { return Score() < other.Score(); }
};

// One listed player, in the wire form {playerId, fbId, score, rank, players}.
struct Rank : IRank {
    std::string playerId;
    std::string fbId;
    int score = 0;
    int rank = 0;
    int players = 0;

    Rank() = default;
    Rank(std::string playerId, int score, int position) : playerId(std::move(playerId)), score(score), rank(position) {}

    const std::string& PlayerId() const override { return playerId; }
    const std::string& FacebookId() const override { return fbId; }
    int Score() const override { return score; }
    void SetScore(int value) override { score = value; }
    int Position() const override { return rank; }
    void SetPosition(int value) override { rank = value; }
    int PlayerCount() const override { return players; }
    void SetPlayerCount(int value) { players = value; }
};

using RankPtr = std::shared_ptr<IRank>;

// A listed player with the profile shown for them; the profile is none for a rank without a player id.
struct RankProfilePair {
    RankPtr rank;
    plat::Ref<ISocialProfile> profile;
    bool localPlayer = false;

    RankProfilePair() = default;
    RankProfilePair(RankPtr rank, plat::Ref<ISocialProfile> profile, bool localPlayer)
        : rank(std::move(rank)), profile(std::move(profile)), localPlayer(localPlayer) {}
};

// The wire form of a leaderboard reply: {leaderboard: [Rank], rank: Rank}.
struct LeaderboardReply {
    std::vector<Rank> leaderboard;
    std::optional<Rank> rank;
};

class ILeaderboardData {
  public:
    virtual ~ILeaderboardData() = default;
    // The listed players, best first.
    virtual const std::vector<RankPtr>& Leaderboard() const = 0;
    // The player's own rank; none when the server sent none.
    virtual const RankPtr& PlayerRank() const = 0;
    virtual const std::vector<RankProfilePair>& Entries() const = 0;
    virtual std::vector<RankProfilePair>& MutableEntries() = 0;
    // The player rank's player count, 0 without one.
    virtual int PlayerCount() const = 0;
    // The rank of the first entry whose Facebook id is socialId; none without a match.
    virtual RankPtr Find(const std::string& socialId) const = 0;
    // The score of the rank just above the player's; the largest int when the player leads or none qualifies.
    virtual int ScoreToBeat() const = 0;
};

using LeaderboardPtr = std::shared_ptr<ILeaderboardData>;

class LeaderboardData : public ILeaderboardData {
  public:
    LeaderboardData() = default;
    explicit LeaderboardData(const LeaderboardReply& reply);
    LeaderboardData(std::vector<RankPtr> leaderboard, RankPtr playerRank)
        : leaderboard_(std::move(leaderboard)), playerRank_(std::move(playerRank)) {}

    const std::vector<RankPtr>& Leaderboard() const override { return leaderboard_; }
    const RankPtr& PlayerRank() const override { return playerRank_; }
    const std::vector<RankProfilePair>& Entries() const override { return entries_; }
    std::vector<RankProfilePair>& MutableEntries() override { return entries_; }
    int PlayerCount() const override { return playerRank_ ? playerRank_->PlayerCount() : 0; }
    RankPtr Find(const std::string& socialId) const override;
    int ScoreToBeat() const override;

  private:
    std::vector<RankPtr> leaderboard_;
    RankPtr playerRank_;
    std::vector<RankProfilePair> entries_;
};

// The player's final result in a bucket: {players, rank, score}.
struct ResultResponse : ILeaderboardPosition {
    int players = 0;
    int rank = 0;
    int score = 0;

    int Score() const override { return score; }
    void SetScore(int value) override { score = value; }
    int Position() const override { return rank; }
    void SetPosition(int value) override { rank = value; }
    int Players() const { return players; }
};

struct LeaderboardPosition : ILeaderboardPosition {
    int score = 0;
    int position = 0;

    LeaderboardPosition(int score, int position) : score(score), position(position) {}
    int Score() const override { return score; }
    void SetScore(int value) override { score = value; }
    int Position() const override { return position; }
    void SetPosition(int value) override { position = value; }
};

using PositionPtr = std::shared_ptr<ILeaderboardPosition>;

// The body of a join: the client's id of the tournament ("{name}-{period}"), its end in Unix seconds, the bucket size.
struct JoinTournament {
    std::string clientId;
    std::int64_t endTime = 0;
    int size = 0;
};

struct JoinResponse {
    std::string tournamentId;
};

struct ScorePayload {
    int score = 0;
};

}  // namespace Harrowdel

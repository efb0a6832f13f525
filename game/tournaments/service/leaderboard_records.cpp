/*
 * Copies a decoded server reply into shared rank objects and answers lookups over them. The
 * constructor leaves the entries empty, so Find has nothing to match until entries are added
 * through MutableEntries.
 */
#include "game/tournaments/service/leaderboard_records.h"

#include <limits>

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_RECORD(Rank, playerId, fbId, score, rank, players);
PLAT_RECORD(LeaderboardReply, leaderboard, rank);
PLAT_RECORD(ResultResponse, players, rank, score);
PLAT_RECORD(JoinTournament, clientId, endTime, size);
PLAT_RECORD(JoinResponse, tournamentId);
PLAT_RECORD(ScorePayload, score);

LeaderboardData::LeaderboardData(const LeaderboardReply& reply) {
    leaderboard_.reserve(reply.leaderboard.size());
    for (const Rank& rank : reply.leaderboard) leaderboard_.push_back(std::make_shared<Rank>(rank));
    if (reply.rank) playerRank_ = std::make_shared<Rank>(*reply.rank);
}

RankPtr LeaderboardData::Find(const std::string& socialId) const {
    for (const RankProfilePair& entry : entries_)
        if (entry.rank && entry.rank->FacebookId() == socialId) return entry.rank;
    return nullptr;
}

int LeaderboardData::ScoreToBeat() const {
    constexpr int kNone = std::numeric_limits<int>::max();
    if (!playerRank_) return kNone;
    for (std::size_t i = 0; i < leaderboard_.size(); ++i) {
        // Skips ranks strictly above the player, so a tie ends the search. With listed scores 90,
        // 70, 50 and a player at 70, it stops at index 1 and returns 90. This relies on the list
        // being best first.
        if (leaderboard_[i]->Score() > playerRank_->Score()) continue;
        return i == 0 ? kNone : leaderboard_[i - 1]->Score();
    }
    return kNone;
}

}  // namespace Harrowdel

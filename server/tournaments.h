// The stand-in's tournament buckets: players join a bucket of a daily or weekly tournament by the game's id for it,
// beside seeded rivals whose scores rise as the tournament runs, and post scores that must match the run the
// player's saved record holds and that its evidence can yield. The server keeps the whole state in its database
// after each change (Save, Load).
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace server {

// What one level of a run can score at most, for the check of a posted score against its evidence. The defaults
// are well above the game's own rules.
struct TournamentLimits {
    int maxKillScore = 1000;
    int maxRecipeScore = 2000;
    int maxComboScore = 2000;
    int maxMultiplier = 10;
    // The unscathed, health and level-clear bonuses of one level together.
    int maxLevelBonus = 10000;
    // The largest difficulty score multiplier, and the progress multiplier's step per level.
    double maxScoreMultiplier = 4.0;
    double maxProgressStep = 1.0;
    int maxEventsPerLevel = 2000;
    int maxLevels = 20;
    // Seeded rivals per bucket, at most the bucket's size less one.
    int rivalsPerBucket = 39;
};

class TournamentBuckets {
  public:
    struct Rank {
        std::string playerId;
        std::string fbId;
        int score = 0;
        int rank = 0;
        int players = 0;
    };
    struct Result {
        int players = 0;
        int rank = 0;
        int score = 0;
    };
    enum class Outcome { Ok, NotFound, Ended, Refused };

    explicit TournamentBuckets(TournamentLimits limits = {}) : limits_(limits) {}

    // The bucket of the player's tournament of that id: the one joined before, else one with room. Gives the
    // bucket id; an end in the past or a size below 1 is refused (nothing then).
    std::optional<std::string> Join(const std::string& player, const std::string& clientId, std::int64_t endSeconds,
                                    int size, std::int64_t nowMs);
    // The listed ranks, best first: the top, `amount` around the player and both sides of each tier border, with
    // the player's own rank.
    Outcome Leaderboard(const std::string& player, const std::string& bucket, int amount,
                        const std::vector<double>& percentiles, std::int64_t nowMs, std::vector<Rank>& listed,
                        Rank& own);
    Outcome PlayerRank(const std::string& player, const std::string& bucket, std::int64_t nowMs, Rank& own);
    Outcome PlayerResult(const std::string& player, const std::string& bucket, std::int64_t nowMs, Result& result);
    // The score, once `record` (the player's saved record, JSON) holds this bucket's run with that best score and
    // its evidence can yield it. `reason` says why not. An equal score again changes nothing and is taken.
    Outcome PostScore(const std::string& player, const std::string& bucket, int score, const std::string& record,
                      std::int64_t nowMs, std::string& reason);
    // Keeps the evidence of the daily run that a saved record holds: a run lost is reset before the record is saved
    // again, and its score is then checked against what was seen of it.
    void NoteRecord(const std::string& player, const std::string& record);
    // What has come in, for tests: "join {clientId}" for each join, "read {bucket} amount={n}" for each
    // leaderboard read and "score {bucket} {score}" for each better score counted, in order.
    std::vector<std::string> Seen() const;
    // The buckets, their members and what is kept of runs, as JSON, and back: so that a restarted server goes on
    // with the tournaments it had.
    std::string Save() const;
    void Load(const std::string& text);

  private:
    struct Member {
        std::string playerId;
        int score = 0;
        int order = 0;
        // Rivals: where their score heads and when they start.
        bool rival = false;
        int target = 0;
        double start = 0.0;
    };
    struct Bucket {
        std::string id;
        std::string clientId;
        std::int64_t createdMs = 0;
        std::int64_t endMs = 0;
        int size = 0;
        // Set once a daily run's score counts in it.
        bool daily = false;
        std::vector<Member> members;
    };

    Bucket* Find(const std::string& bucket);
    Member* MemberOf(Bucket& bucket, const std::string& player);
    // Ranks every member at that time, best first.
    std::vector<Rank> Standings(const Bucket& bucket, std::int64_t nowMs) const;
    static int RivalScore(const Bucket& bucket, const Member& rival, std::int64_t nowMs);
    // With `lastOpen` the last level's events are not known (the run was lost and reset since): it counts as a
    // level of the most events.
    bool EvidenceAddsUp(const std::vector<std::string>& evidences, bool lastOpen, int score, std::string& reason) const;
    // The sum of the player's daily scores in buckets that end within the week up to `endMs`.
    int DailyScoresBefore(const std::string& player, std::int64_t endMs, const std::string& except) const;

    TournamentLimits limits_;
    mutable std::mutex mutex_;
    std::vector<std::string> seen_;
    std::map<std::string, Bucket> buckets_;
    // (player, client id) -> bucket id, so that a join repeated by a retry lands in the same bucket.
    std::map<std::pair<std::string, std::string>, std::string> joined_;
    // client id -> the buckets made for it, the newest last.
    std::map<std::string, std::vector<std::string>> byClientId_;
    // (player, bucket id) -> the evidence of the run last seen in a saved record.
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> seenEvidence_;
    int nextBucket_ = 1;
};

}  // namespace server

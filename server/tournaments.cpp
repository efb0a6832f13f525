/*
 * Groups the players of a tournament into buckets filled up with generated rivals, ranks them, and
 * accepts a posted score only when the player's saved record bears it out. Join makes or finds a
 * bucket, and the ranking and scoring calls then look up both the bucket and the player's
 * membership in it. NoteRecord keeps the last run evidence found in a record, which PostScore
 * falls back on once the run has been reset, so it must see records while the run is still in
 * them. Rival scores are never stored as they grow but worked out from the time passed in. One
 * mutex guards the shared state; the private helpers that take no lock count on their caller
 * holding it. Save and Load carry the state over as JSON text.
 */
#include "server/tournaments.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

namespace server {

namespace {

constexpr std::int64_t kWeekMs = std::int64_t{7} * 24 * 60 * 60 * 1000;

// A fixed hash, so that a bucket's rivals are the same on every run.
std::uint64_t Fnv1a(const std::string& text) {
    // Unsigned arithmetic wraps on overflow, which the hash relies on. Both constants feed the
    // bucket ids and the rivals' seeds, so changing either gives new buckets other rivals.
    std::uint64_t hash = 1469598103934665603ull;
    // Read as unsigned char, so that bytes above 127 give the same hash whether or not plain char
    // is signed.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// A small seeded generator (splitmix64).
struct Seeded {
    std::uint64_t state;
    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53: the result is
    // at least 0 and always below 1.
    double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }
};

// Keeps empty parts, so that the count of parts can be checked: "a//" gives "a", "" and "". An
// empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char divider) {
    std::vector<std::string> parts;
    std::string part;
    std::stringstream stream(text);
    while (std::getline(stream, part, divider)) parts.push_back(part);
    // getline reports no part after a closing divider, so that last empty one is added by hand.
    if (!text.empty() && text.back() == divider) parts.emplace_back();
    if (text.empty()) parts.emplace_back();
    return parts;
}

// The whole text must be a number. Nine characters at most keep the value within a 32-bit long, so
// strtol cannot overflow. A sign or leading blanks pass, which is why callers check the range
// themselves.
bool ReadInt(const std::string& text, long& value) {
    if (text.empty() || text.size() > 9) return false;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return end == text.c_str() + text.size();
}

// The pointer leads into `object` and is good only as long as that lives. Anything but an object
// gives null, including the discarded value of a failed parse, so broken JSON reads like a record
// without the field.
const nlohmann::json* Field(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Takes the null that Field gives for a missing key, and turns that or a value of another type
// into 0.
int IntOf(const nlohmann::json* value) {
    return value && value->is_number_integer() ? value->get<int>() : 0;
}

std::string TextOf(const nlohmann::json* value) {
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

// An entry that is not a string becomes an empty one instead of being skipped: the levels keep
// their positions, and EvidenceAddsUp then refuses the empty entry as malformed.
std::vector<std::string> EvidenceOf(const nlohmann::json& progress) {
    std::vector<std::string> evidences;
    if (const nlohmann::json* scores = Field(progress, "scores"); scores && scores->is_array())
        for (const auto& entry : *scores) evidences.push_back(entry.is_string() ? entry.get<std::string>() : "");
    return evidences;
}

}  // namespace

// Joining again gives the bucket of the first join, even after its end, because the known pair is
// looked up before the time and size are checked. Nothing comes back when a first join names a
// size below 1 or an end that has passed.
std::optional<std::string> TournamentBuckets::Join(const std::string& player, const std::string& clientId,
                                                   std::int64_t endSeconds, int size, std::int64_t nowMs) {
    std::lock_guard lock(mutex_);
    seen_.push_back("join " + clientId);
    if (auto known = joined_.find({player, clientId}); known != joined_.end()) return known->second;
    const std::int64_t endMs = endSeconds * 1000;
    if (size < 1 || endMs <= nowMs) return std::nullopt;
    Bucket* open = nullptr;
    // A bucket with a free place is used before a new one is made; if several have room, the last
    // in the list wins.
    for (const std::string& id : byClientId_[clientId]) {
        Bucket& bucket = buckets_.at(id);
        if (static_cast<int>(bucket.members.size()) < bucket.size) open = &bucket;
    }
    if (!open) {
        Bucket bucket;
        // The counter makes the id unique, and Save keeps it so that numbering goes on after a
        // restart. The hash part is the same for all buckets of one clientId.
        bucket.id = "t" + std::to_string(nextBucket_++) + "-" + std::to_string(Fnv1a(clientId) % 100000);
        bucket.clientId = clientId;
        bucket.createdMs = nowMs;
        bucket.endMs = endMs;
        bucket.size = size;
        // Seeded from clientId alone, so each bucket made for it draws the same rivals. The draws
        // below run in a fixed order (name, target, start); moving or adding one changes the
        // rivals that follow.
        Seeded random{Fnv1a(clientId)};
        // At most size - 1, which leaves a place for the player who is joining: with size 10 and a
        // limit of 20 there are 9 rivals.
        const int rivals = std::max(0, std::min(size - 1, limits_.rivalsPerBucket));
        for (int i = 0; i < rivals; ++i) {
            Member rival;
            rival.playerId = "rival-" + std::to_string(random.Next() % 1000000000);
            rival.rival = true;
            rival.order = i;
            // Most rivals score in the thousands, a few far more.
            const double unit = random.Unit();
            // The cube pushes most targets down: a draw of 0.5 gives 5500, one of 0.9 about 29660.
            // The division and multiplication by 10 round down to a multiple of ten.
            rival.target = static_cast<int>(500 + 40000 * unit * unit * unit) / 10 * 10;
            // Below 0.5, so RivalScore never divides by zero when it takes 1 - start.
            rival.start = random.Unit() * 0.5;
            bucket.members.push_back(rival);
        }
        std::string id = bucket.id;
        byClientId_[clientId].push_back(id);
        open = &buckets_.emplace(id, std::move(bucket)).first->second;
    }
    Member member;
    member.playerId = player;
    // Counts on from the members already there, so the order is unique within the bucket.
    // Standings breaks ties by it, which puts rivals and earlier joiners first.
    member.order = static_cast<int>(open->members.size());
    open->members.push_back(member);
    joined_[{player, clientId}] = open->id;
    return open->id;
}

TournamentBuckets::Bucket* TournamentBuckets::Find(const std::string& bucket) {
    auto found = buckets_.find(bucket);
    return found == buckets_.end() ? nullptr : &found->second;
}

// Rivals are passed over, so a player cannot act for a rival by bearing its name.
TournamentBuckets::Member* TournamentBuckets::MemberOf(Bucket& bucket, const std::string& player) {
    for (Member& member : bucket.members)
        if (!member.rival && member.playerId == player) return &member;
    return nullptr;
}

int TournamentBuckets::RivalScore(const Bucket& bucket, const Member& rival, std::int64_t nowMs) {
    // At least 1 ms, so that a bucket without any length does not divide by zero.
    const double span = static_cast<double>(std::max<std::int64_t>(1, bucket.endMs - bucket.createdMs));
    const double elapsed = std::clamp(static_cast<double>(nowMs - bucket.createdMs) / span, 0.0, 1.0);
    // Each rival starts at a time of its own, already a third of the way, and reaches its target at the end.
    if (elapsed < rival.start) return 0;
    // Example: with start 0.2, target 10000 and 0.6 of the time gone, the share is 1/3 + 2/3 * 0.4
    // / 0.8, about 0.667, and the score is 6660 after rounding down to tens.
    const double share = 1.0 / 3.0 + 2.0 / 3.0 * (elapsed - rival.start) / (1.0 - rival.start);
    return static_cast<int>(rival.target * share) / 10 * 10;
}

std::vector<TournamentBuckets::Rank> TournamentBuckets::Standings(const Bucket& bucket, std::int64_t nowMs) const {
    struct Entry {
        const Member* member;
        int score;
    };
    std::vector<Entry> entries;
    for (const Member& member : bucket.members)
        entries.push_back({&member, member.rival ? RivalScore(bucket, member, nowMs) : member.score});
    // The unique order settles equal scores, so the result is the same on each call although
    // std::sort is not stable. Tied members still get different ranks.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.score != b.score) return a.score > b.score;
        return a.member->order < b.member->order;
    });
    std::vector<Rank> ranks;
    const int players = static_cast<int>(entries.size());
    for (int i = 0; i < players; ++i)
        ranks.push_back({entries[i].member->playerId, "", entries[i].score, i + 1, players});
    return ranks;
}

TournamentBuckets::Outcome TournamentBuckets::Leaderboard(const std::string& player, const std::string& bucketId,
                                                          int amount, const std::vector<double>& percentiles,
                                                          std::int64_t nowMs, std::vector<Rank>& listed, Rank& own) {
    std::lock_guard lock(mutex_);
    seen_.push_back("read " + bucketId + " amount=" + std::to_string(amount));
    Bucket* bucket = Find(bucketId);
    if (!bucket || !MemberOf(*bucket, player)) return Outcome::NotFound;
    if (nowMs >= bucket->endMs) return Outcome::Ended;
    std::vector<Rank> ranks = Standings(*bucket, nowMs);
    const int players = static_cast<int>(ranks.size());
    // The search needs no bound: MemberOf has found the player, and Standings lists each member.
    int at = 0;
    while (ranks[at].playerId != player) ++at;
    own = ranks[at];
    // Positions from 0, starting with the leader and the player. The set drops repeats and keeps
    // them in rank order.
    std::set<int> chosen{0, at};
    // `amount` rows around the player, moved inwards at either end of the board.
    const int window = std::clamp(amount, 1, players);
    // With 10 members, the player at index 8 and a window of 5, 8 - 2 = 6 is pulled back to 5, so
    // rows 5 to 9 are listed and the window stays full.
    int first = std::clamp(at - window / 2, 0, players - window);
    for (int i = first; i < first + window; ++i) chosen.insert(i);
    for (double percent : percentiles) {
        // Lists the ranks on both sides of a percentile border: 25 percent of 10 members is 2.5,
        // so ranks 2 and 3. Ranks off the board are skipped, such as 0 at 0 percent or 11 at 100
        // percent.
        const int border = static_cast<int>(std::floor(percent / 100.0 * players));
        for (int position : {border, border + 1})
            if (position >= 1 && position <= players) chosen.insert(position - 1);
    }
    listed.clear();
    for (int index : chosen) listed.push_back(ranks[index]);
    return Outcome::Ok;
}

TournamentBuckets::Outcome TournamentBuckets::PlayerRank(const std::string& player, const std::string& bucketId,
                                                         std::int64_t nowMs, Rank& own) {
    std::lock_guard lock(mutex_);
    Bucket* bucket = Find(bucketId);
    if (!bucket || !MemberOf(*bucket, player)) return Outcome::NotFound;
    // Still answers after the end, where Leaderboard gives Ended: the time is held at endMs, which
    // leaves the rivals at their final scores.
    for (const Rank& rank : Standings(*bucket, std::min(nowMs, bucket->endMs)))
        if (rank.playerId == player) own = rank;
    return Outcome::Ok;
}

TournamentBuckets::Outcome TournamentBuckets::PlayerResult(const std::string& player, const std::string& bucketId,
                                                           std::int64_t nowMs, Result& result) {
    Rank own;
    // PlayerRank takes the lock and fills a local copy, so none is needed here. `result` is left
    // alone unless the outcome is Ok.
    Outcome outcome = PlayerRank(player, bucketId, nowMs, own);
    if (outcome == Outcome::Ok) result = {own.players, own.rank, own.score};
    return outcome;
}

// Works out an upper bound for the score from the events of each level, not the score itself.
// `reason` is set only on refusal. `lastOpen` says that the last level may have gone on after its
// evidence was saved.
bool TournamentBuckets::EvidenceAddsUp(const std::vector<std::string>& evidences, bool lastOpen, int score,
                                       std::string& reason) const {
    if (static_cast<int>(evidences.size()) > limits_.maxLevels) {
        reason = "more levels than a run has";
        return false;
    }
    double bound = 0.0;
    for (std::size_t level = 0; level < evidences.size(); ++level) {
        // Nine parts: version, level number, restarts, starting multiplier, events, health,
        // maximum health and two t/f flags, the second telling whether the level was cleared.
        // Version and restarts only have to be numbers.
        const std::vector<std::string> parts = Split(evidences[level], '/');
        long version = 0, number = 0, restarts = 0, start = 0, health = 0, maxHealth = 0;
        if (parts.size() != 9 || !ReadInt(parts[0], version) || !ReadInt(parts[1], number) ||
            !ReadInt(parts[2], restarts) || !ReadInt(parts[3], start) || !ReadInt(parts[5], health) ||
            !ReadInt(parts[6], maxHealth) || (parts[7] != "t" && parts[7] != "f") ||
            (parts[8] != "t" && parts[8] != "f")) {
            reason = "a level's evidence is malformed";
            return false;
        }
        const bool last = level + 1 == evidences.size();
        const bool cleared = parts[8] == "t";
        // Levels count from 1 without gaps, and only the last may be uncleared, since a run goes
        // on only from a cleared level.
        if (number != static_cast<long>(level) + 1 || (!last && !cleared) || health < 0 || maxHealth < 0 ||
            health > maxHealth || start < 1 || start > limits_.maxMultiplier) {
            reason = "the levels of the run do not follow one another";
            return false;
        }
        long kills = 0, recipes = 0, combos = 0, events = 0;
        bool damaged = false;
        // The first letter of an event gives its kind, and any letter not listed counts as a kill.
        // M adds nothing to the bound but does count towards the limit on events.
        for (const std::string& event : Split(parts[4], ';')) {
            if (event.empty()) continue;
            ++events;
            switch (event[0]) {
                case 'R':
                    ++recipes;
                    break;
                case 'C':
                    ++combos;
                    break;
                case 'D':
                    damaged = true;
                    break;
                case 'M':
                    break;
                default:
                    ++kills;
                    break;
            }
        }
        // A t in the first flag claims a cleared level without damage, so a D event or an
        // uncleared level contradicts it.
        if (events > limits_.maxEventsPerLevel || (parts[7] == "t" && (damaged || !cleared))) {
            reason = "a level's events do not fit its outcome";
            return false;
        }
        // The kills made after the evidence was saved are unknown, so the level is given as many
        // as its event limit allows.
        if (last && lastOpen) kills = limits_.maxEventsPerLevel;
        // Each kill is taken at the highest score and multiplier. With limits of 20 per kill,
        // multiplier 5, 50 per recipe, 30 per combo and bonus 100, a level of 10 kills, 2 recipes
        // and 1 combo gives 1000 + 100 + 30 + 100 = 1230.
        const double base = static_cast<double>(kills) * limits_.maxKillScore * limits_.maxMultiplier +
                            static_cast<double>(recipes) * limits_.maxRecipeScore +
                            static_cast<double>(combos) * limits_.maxComboScore + limits_.maxLevelBonus;
        // The level factor never falls below 1: with a step of 0.5, levels 1 and 2 count once and
        // level 3 counts 1.5 times. Rounding up keeps the bound from refusing a score over a
        // fraction.
        bound += std::ceil(base * limits_.maxScoreMultiplier *
                           std::max(1.0, limits_.maxProgressStep * static_cast<double>(number)));
    }
    if (score > bound) {
        reason = "the score is more than the run's evidence can yield";
        return false;
    }
    return true;
}

int TournamentBuckets::DailyScoresBefore(const std::string& player, std::int64_t endMs,
                                         const std::string& except) const {
    int sum = 0;
    for (const auto& [id, bucket] : buckets_) {
        // Counts daily buckets that end within the week up to and including `endMs`: for an end on
        // day 14, those ending after day 7 and no later than day 14. `except` leaves out the
        // bucket being scored.
        if (id == except || !bucket.daily || bucket.endMs > endMs || bucket.endMs <= endMs - kWeekMs) continue;
        for (const Member& member : bucket.members)
            if (!member.rival && member.playerId == player) sum += member.score;
    }
    return sum;
}

std::string TournamentBuckets::Save() const {
    std::lock_guard lock(mutex_);
    nlohmann::json state{{"next", nextBucket_},
                         {"buckets", nlohmann::json::array()},
                         {"joined", nlohmann::json::array()},
                         {"evidence", nlohmann::json::array()}};
    for (const auto& [id, bucket] : buckets_) {
        nlohmann::json members = nlohmann::json::array();
        // Members are saved as plain arrays, and Load reads them by position: a change of order
        // here must be made there too.
        for (const Member& member : bucket.members)
            members.push_back({member.playerId, member.score, member.order, member.rival, member.target, member.start});
        state["buckets"].push_back({{"id", id},
                                    {"clientId", bucket.clientId},
                                    {"created", bucket.createdMs},
                                    {"end", bucket.endMs},
                                    {"size", bucket.size},
                                    {"daily", bucket.daily},
                                    {"members", members}});
    }
    for (const auto& [key, id] : joined_) state["joined"].push_back({key.first, key.second, id});
    for (const auto& [key, evidences] : seenEvidence_) state["evidence"].push_back({key.first, key.second, evidences});
    return state.dump();
}

void TournamentBuckets::Load(const std::string& text) {
    // Parsing without exceptions gives a discarded value for broken text; that is not an object,
    // so the state stays as it was.
    nlohmann::json state = nlohmann::json::parse(text, nullptr, false);
    if (!state.is_object()) return;
    std::lock_guard lock(mutex_);
    nextBucket_ = state.value("next", 1);
    for (const auto& saved : state.value("buckets", nlohmann::json::array())) {
        Bucket bucket;
        bucket.id = saved.at("id").get<std::string>();
        bucket.clientId = saved.at("clientId").get<std::string>();
        bucket.createdMs = saved.at("created").get<std::int64_t>();
        bucket.endMs = saved.at("end").get<std::int64_t>();
        bucket.size = saved.at("size").get<int>();
        bucket.daily = saved.at("daily").get<bool>();
        for (const auto& member : saved.at("members"))
            bucket.members.push_back({member.at(0).get<std::string>(), member.at(1).get<int>(), member.at(2).get<int>(),
                                      member.at(3).get<bool>(), member.at(4).get<int>(), member.at(5).get<double>()});
        // Save does not write this index; it is built again from the buckets.
        byClientId_[bucket.clientId].push_back(bucket.id);
        // Copied first, so that the key does not depend on a bucket that is being moved from.
        std::string id = bucket.id;
        buckets_.emplace(id, std::move(bucket));
    }
    for (const auto& entry : state.value("joined", nlohmann::json::array()))
        joined_[{entry.at(0).get<std::string>(), entry.at(1).get<std::string>()}] = entry.at(2).get<std::string>();
    for (const auto& entry : state.value("evidence", nlohmann::json::array()))
        seenEvidence_[{entry.at(0).get<std::string>(), entry.at(1).get<std::string>()}] =
            entry.at(2).get<std::vector<std::string>>();
}

// Gives a copy made under the lock, so the caller can read it while other calls add to the log.
// Save leaves this log out.
std::vector<std::string> TournamentBuckets::Seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

void TournamentBuckets::NoteRecord(const std::string& player, const std::string& record) {
    nlohmann::json parsed = nlohmann::json::parse(record, nullptr, false);
    const nlohmann::json* progress = Field(parsed, "tournamentProgress");
    if (!progress) return;
    const std::string bucket = TextOf(Field(*progress, "tournamentId"));
    std::vector<std::string> evidences = EvidenceOf(*progress);
    // A record whose run has been reset carries no scores and must not replace the evidence kept
    // from before, which PostScore may still need.
    if (bucket.empty() || evidences.empty()) return;
    std::lock_guard lock(mutex_);
    seenEvidence_[{player, bucket}] = std::move(evidences);
}

// `record` must be the player's saved record, since the score is checked against what it holds. It
// counts as a daily run or a weekly total depending on which of its two entries names this bucket.
// `reason` is filled only for Refused.
TournamentBuckets::Outcome TournamentBuckets::PostScore(const std::string& player, const std::string& bucketId,
                                                        int score, const std::string& record, std::int64_t nowMs,
                                                        std::string& reason) {
    nlohmann::json parsed = nlohmann::json::parse(record, nullptr, false);
    std::lock_guard lock(mutex_);
    Bucket* bucket = Find(bucketId);
    Member* member = bucket ? MemberOf(*bucket, player) : nullptr;
    if (!member) return Outcome::NotFound;
    if (nowMs >= bucket->endMs) return Outcome::Ended;
    if (score < 0) {
        reason = "a score is never below 0";
        return Outcome::Refused;
    }
    if (score < member->score) {
        reason = "a better score of this run is already counted";
        return Outcome::Refused;
    }
    const nlohmann::json* daily = Field(parsed, "tournamentProgress");
    const nlohmann::json* weekly = Field(parsed, "spanningTournament");
    if (daily && TextOf(Field(*daily, "tournamentId")) == bucketId) {
        const int best = std::max(IntOf(Field(*daily, "highscore")), IntOf(Field(*daily, "currentScore")));
        if (score != best) {
            reason = "the score is not the best of the run that the saved record holds";
            return Outcome::Refused;
        }
        // The same score sent again is accepted without looking at the evidence, so a client that
        // missed the answer can repeat its post.
        if (score == member->score) return Outcome::Ok;
        std::vector<std::string> evidences = EvidenceOf(*daily);
        bool lastOpen = false;
        if (evidences.empty()) {
            // The run was lost and reset: the evidence seen before stands for it.
            auto seen = seenEvidence_.find({player, bucketId});
            if (seen == seenEvidence_.end()) {
                reason = "no evidence of the run was ever saved";
                return Outcome::Refused;
            }
            evidences = seen->second;
            lastOpen = true;
        }
        if (!EvidenceAddsUp(evidences, lastOpen, score, reason)) return Outcome::Refused;
        // From here on the bucket's scores count in DailyScoresBefore, which limits the weekly
        // score. Only an accepted daily score that changes the member's score sets this.
        bucket->daily = true;
        member->score = score;
        seen_.push_back("score " + bucketId + " " + std::to_string(score));
        return Outcome::Ok;
    }
    if (weekly && TextOf(Field(*weekly, "id")) == bucketId) {
        if (score != IntOf(Field(*weekly, "s"))) {
            reason = "the score is not the weekly score that the saved record holds";
            return Outcome::Refused;
        }
        if (score == member->score) return Outcome::Ok;
        // A weekly score can be no more than the sum of the daily scores already accepted here, so
        // those must be posted first.
        if (score > DailyScoresBefore(player, bucket->endMs, bucketId)) {
            reason = "the weekly score is more than the week's daily scores";
            return Outcome::Refused;
        }
        member->score = score;
        seen_.push_back("score " + bucketId + " " + std::to_string(score));
        return Outcome::Ok;
    }
    reason = "the saved record holds no run of this tournament";
    return Outcome::Refused;
}

}  // namespace server

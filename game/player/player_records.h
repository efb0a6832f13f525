// The records stored inside the player record: daily-level attempts, named counters, quest state, statistics per
// level type, calendar rewards, read messages and the shard shop; and the shareable progress record.
#pragma once

#include "platform/core/codec.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/util/time_values.h"
#include "game/data/board_records.h"
#include "game/data/game_settings.h"
#include "game/data/progression.h"
#include "platform/core/ordered_map.h"

namespace Harrowdel {

using kestrel::util::DateTime;

class DailyLevelAttempt {
  public:
    int Level() const { return levelIndex_; }
    void SetLevel(int level) { levelIndex_ = level; }
    int Difficulty() const { return difficulty_; }
    void SetDifficulty(int difficulty) { difficulty_ = difficulty; }
    // The weekday number of the daily-level service.
    int Day() const { return day_; }
    void SetDay(int day) { day_ = day; }
    // Difficulties won that day.
    int Progress() const { return progress_; }
    void SetProgress(int progress) { progress_ = progress; }

  private:
    int levelIndex_ = -1;
    int difficulty_ = -1;
    int day_ = 0;
    int progress_ = 0;
};

class PlayerDailyLevel {
  public:
    DateTime Started() const { return started_; }
    void SetStarted(DateTime time) { started_ = time; }
    DateTime Completed() const { return completed_; }
    void SetCompleted(DateTime time) { completed_ = time; }
    const std::vector<DailyLevelAttempt>& Levels() const { return levels_; }
    void SetLevels(std::vector<DailyLevelAttempt> levels) { levels_ = std::move(levels); }

    // The day's entry, appended when the day has none. The seven weekdays' entries keep their places.
    DailyLevelAttempt& GetLevel(int day);
    void Start(int dayOfWeek, DateTime playTime, int level, int difficulty);
    // Counts a win when the played difficulty is the next one; the completion time is set either way.
    void Progress(int dayOfWeek, DateTime playTime);

  private:
    DateTime started_;
    DateTime completed_;
    std::vector<DailyLevelAttempt> levels_;
};

// A named count. Not to be confused with the framework's counter widgets.
struct Counter {
    std::optional<std::string> Id;
    int Count = 0;
};

// Carried in the record as stored; nothing reads or changes it.
struct PlayerCounter {
    std::vector<Counter> Monsters;
    std::vector<Counter> Items;
    std::vector<Counter> Rolls;
};

class PlayerQuests {
  public:
    bool NewQuests = false;
    // Unix milliseconds of the last daily refresh.
    plat::WideInt Refreshed = 0;
    std::vector<std::string> Claimed;
    std::vector<std::string> DailyClaimed;
    plat::OrderedMap<std::string, int> Progress;

    DateTime RefreshedDate() const;
    // The quest id is the stored id, or its part before a "/".
    static bool Match(const std::string& storedId, const std::string& questId);
    // Calls back with the first progress entry, in insertion order, that matches the quest id.
    void FindQuestProgress(const std::string& questId,
                           const std::function<void(const std::string& key, int value)>& found) const;
    int GetProgress(const std::string& questId) const;
    std::string GetFullQuestId(const std::string& questId) const;
    bool HasProgress(const std::string& questId) const;
    void Reset(const std::string& questId);
    // The number after the full id's last "/"; 0 when it is not a number.
    int GetRewardGroupIndex(const std::string& questId) const;
    bool HasClaimedDaily(const std::string& questId) const;
};

class PlayerStatistics {
  public:
    plat::OrderedMap<std::string, int> Locking;
    plat::OrderedMap<std::string, int> Rolls;
    plat::OrderedMap<std::string, int> Skills;
    plat::OrderedMap<std::string, int> Monsters;
    plat::OrderedMap<std::string, int> Items;

    // Each added count grows the target's count of that key.
    static void Add(plat::OrderedMap<std::string, int>& target, const plat::OrderedMap<std::string, int>& added);
    static void Add(plat::OrderedMap<std::string, int>& target, const std::vector<std::pair<FaceType, int>>& added);
};

class DailyRewardCollected {
  public:
    // Unix milliseconds of the last collection.
    plat::WideInt Collected = 0;
    int CollectedCount = 0;
    std::vector<int> Days;
    std::vector<std::string> Dice;

    DailyRewardCollected() = default;
    explicit DailyRewardCollected(std::vector<int> days) : Days(std::move(days)) {}
    // Only the days are carried over.
    static DailyRewardCollected CopyDays(const DailyRewardCollected& other) { return DailyRewardCollected(other.Days); }
    DateTime CollectedDate() const;
};

struct PlayerMessage {
    std::optional<std::string> MessageId;
    int Index = 0;
    std::optional<std::string> Action;

    PlayerMessage() = default;
    PlayerMessage(std::string messageId, int index, std::string action)
        : MessageId(std::move(messageId)), Index(index), Action(std::move(action)) {}
};

struct PlayerShardOffer {
    std::optional<std::string> Dice;
    int Shards = 0;
    bool Purchased = false;
    int Cost = 0;

    PlayerShardOffer() = default;
    PlayerShardOffer(std::string dice, int shards, int cost) : Dice(std::move(dice)), Shards(shards), Cost(cost) {}
};

class ShardPurchases {
  public:
    // Unix milliseconds of the last shop refresh.
    plat::WideInt LastRefresh = 0;

    const std::vector<PlayerShardOffer>& Offers() const { return offers_; }
    std::vector<PlayerShardOffer>& Offers() { return offers_; }
    // A stored null reads as an empty list.
    void SetOffers(std::optional<std::vector<PlayerShardOffer>> offers) {
        offers_ = offers ? std::move(*offers) : std::vector<PlayerShardOffer>{};
    }
    std::optional<std::vector<PlayerShardOffer>> StoredOffers() const { return offers_; }
    DateTime LastRefreshDate() const;

  private:
    std::vector<PlayerShardOffer> offers_;
};

// A best score in one tournament period, stored under short keys.
struct TournamentScore {
    std::optional<std::string> tournament;
    int score = 0;
    int period = 0;
};

// The small progress record that can be shared per social service; not part of the player record.
class PlayerProgress {
  public:
    std::string TournamentId;
    int TournamentScore = 0;
    std::string PreviousTournamentId;
    int PreviousTournamentScore = 0;
    std::vector<Harrowdel::TournamentScore> scores;
    int regularProgress = 0;
    int hardProgress = 0;
    std::optional<AppVersion> clientVersion;

    const std::optional<AppVersion>& ClientVersion() const { return clientVersion; }
    // One less while no client has set a progress.
    int GetProgress(ProgressionMode mode) const;
    void SetProgress(int value, ProgressionMode mode);
    const Harrowdel::TournamentScore* GetTournamentScore(const std::string& tournament, int period) const;
    void GetScores(const std::string& tournament, std::vector<Harrowdel::TournamentScore>& result) const;
    void AddTournamentScore(const std::string& tournament, int period, int score, int maxSize);
    // Drops the tournament's lowest periods until it has at most maxSize scores.
    void Trim(const std::string& tournament, int maxSize);
};

// Unix milliseconds as a UTC date.
DateTime FromUnixMilliseconds(std::int64_t milliseconds);

}  // namespace Harrowdel

namespace plat {

// A version is written as its dotted text.
template <>
struct Codec<Harrowdel::AppVersion> {
    static std::string Name() { return "a version"; }
    static void Read(const Doc& doc, Harrowdel::AppVersion& value, ReadContext& context);
    static void Write(Doc& doc, const Harrowdel::AppVersion& value, WriteContext&) { doc = Doc(value.ToString()); }
    static void Copy(Harrowdel::AppVersion& to, const Harrowdel::AppVersion& from, CloneContext&) { to = from; }
};

}  // namespace plat

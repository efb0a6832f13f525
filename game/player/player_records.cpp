/*
 * Binds the members of each record type to the keys it is stored under, then gives the records
 * their rules for lookup and change. The bindings run once while the program's statics are
 * initialized; after that the methods work on plain members, with no locking. Quest methods
 * resolve a short id to the full stored one through a single search, and tournament scores are
 * capped per tournament after each addition. Times are kept as Unix milliseconds and turned into
 * dates on request.
 */
#include "game/player/player_records.h"

#include <algorithm>
#include <charconv>

#include "game/timed/daily_level_markers.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

namespace {
// Nothing reads the flag; it exists so that its initializer runs the registrations. The quoted
// texts are the stored keys, so a member can be renamed freely while its text has to stay for
// existing records to be read.
[[maybe_unused]] const bool registered = [] {
    {
        using T = DailyLevelAttempt;
        plat::TypeInfo& info = plat::detail::RegisterType<T, void>(plat::TypeName<T>());
        // Bound through getter and setter because the fields are private; the records with public
        // members are bound by field.
        info.AddProperty<T>("level", &T::Level, &T::SetLevel);
        info.AddProperty<T>("difficulty", &T::Difficulty, &T::SetDifficulty);
        info.AddProperty<T>("day", &T::Day, &T::SetDay);
        info.AddProperty<T>("progress", &T::Progress, &T::SetProgress);
    }
    {
        using T = PlayerDailyLevel;
        plat::TypeInfo& info = plat::detail::RegisterType<T, void>(plat::TypeName<T>());
        info.AddProperty<T>("started", &T::Started, &T::SetStarted);
        info.AddProperty<T>("completed", &T::Completed, &T::SetCompleted);
        // The list of weekday attempts is stored as "progress", the same key that holds a plain
        // number inside each attempt.
        info.AddProperty<T>("progress", &T::Levels, &T::SetLevels);
    }
    {
        using T = Counter;
        plat::TypeInfo& info = plat::detail::RegisterType<T, void>(plat::TypeName<T>());
        info.AddField<T>("id", &T::Id);
        info.AddField<T>("count", &T::Count);
    }
    {
        using T = PlayerCounter;
        plat::TypeInfo& info = plat::detail::RegisterType<T, void>(plat::TypeName<T>());
        info.AddField<T>("monsters", &T::Monsters);
        info.AddField<T>("items", &T::Items);
        info.AddField<T>("rolls", &T::Rolls);
    }
    {
        using T = PlayerQuests;
        plat::TypeInfo& info = plat::detail::RegisterType<T, void>(plat::TypeName<T>());
        info.AddField<T>("n", &T::NewQuests);
        info.AddField<T>("r", &T::Refreshed);
        info.AddField<T>("c", &T::Claimed);
        info.AddField<T>("dc", &T::DailyClaimed);
        info.AddField<T>("p", &T::Progress);
    }
    {
        using T = PlayerStatistics;
        plat::TypeInfo& info = plat::detail::RegisterType<T, void>(plat::TypeName<T>());
        // Short keys have meaning only within their own type: "r" is the rolls here, but a refresh
        // time in the quests and in the shard shop.
        info.AddField<T>("l", &T::Locking);
        info.AddField<T>("r", &T::Rolls);
        info.AddField<T>("s", &T::Skills);
        info.AddField<T>("m", &T::Monsters);
        info.AddField<T>("i", &T::Items);
    }
    {
        using T = DailyRewardCollected;
        plat::TypeInfo& info = plat::detail::RegisterType<T, void>(plat::TypeName<T>());
        info.AddField<T>("collected", &T::Collected);
        info.AddField<T>("collectedCount", &T::CollectedCount);
        info.AddField<T>("days", &T::Days);
        info.AddField<T>("dice", &T::Dice);
    }
    {
        using T = PlayerMessage;
        plat::TypeInfo& info = plat::detail::RegisterType<T, void>(plat::TypeName<T>());
        info.AddField<T>("messageId", &T::MessageId);
        info.AddField<T>("index", &T::Index);
        info.AddField<T>("action", &T::Action);
    }
    {
        using T = PlayerShardOffer;
        plat::TypeInfo& info = plat::detail::RegisterType<T, void>(plat::TypeName<T>());
        info.AddField<T>("d", &T::Dice);
        info.AddField<T>("s", &T::Shards);
        info.AddField<T>("p", &T::Purchased);
        info.AddField<T>("c", &T::Cost);
    }
    {
        using T = ShardPurchases;
        plat::TypeInfo& info = plat::detail::RegisterType<T, void>(plat::TypeName<T>());
        info.AddField<T>("r", &T::LastRefresh);
        // Getter and setter both deal in an optional list, which lets a stored null reach
        // SetOffers and become an empty list.
        info.AddProperty<T>("o", &T::StoredOffers, &T::SetOffers);
    }
    {
        using T = TournamentScore;
        plat::TypeInfo& info = plat::detail::RegisterType<T, void>(plat::TypeName<T>());
        info.AddField<T>("t", &T::tournament);
        info.AddField<T>("s", &T::score);
        info.AddField<T>("p", &T::period);
    }
    {
        using T = PlayerProgress;
        plat::TypeInfo& info = plat::detail::RegisterType<T, void>(plat::TypeName<T>());
        info.AddField<T>("TournamentId", &T::TournamentId);
        info.AddField<T>("TournamentScore", &T::TournamentScore);
        info.AddField<T>("PreviousTournamentId", &T::PreviousTournamentId);
        info.AddField<T>("PreviousTournamentScore", &T::PreviousTournamentScore);
        info.AddField<T>("tournament", &T::scores);
        info.AddField<T>("Progress", &T::regularProgress);
        info.AddField<T>("hardProgress", &T::hardProgress);
        info.AddField<T>("clientVersion", &T::clientVersion);
    }
    return true;
}();
}  // namespace

DateTime FromUnixMilliseconds(std::int64_t milliseconds) {
    // A tick is 100 nanoseconds, so a millisecond is 10,000 of them: 1,500 ms lands 15,000,000
    // ticks after the epoch. A stored 0 gives the epoch itself, not an empty date.
    return DateTime{kestrel::util::kUnixEpochTicks + milliseconds * 10'000, kestrel::util::DateTimeKind::Utc};
}

DailyLevelAttempt& PlayerDailyLevel::GetLevel(int day) {
    // Room for every weekday before the first record is handed out, so that adding a weekday later moves none of
    // the records that callers hold.
    if (levels_.capacity() < 7) levels_.reserve(7);
    for (auto& entry : levels_)
        if (entry.Day() == day) return entry;
    // A new entry starts with level and difficulty -1 and progress 0, so it counts as not started
    // until Start fills it in.
    DailyLevelAttempt& added = levels_.emplace_back();
    added.SetDay(day);
    return added;
}

// Leaves the day's progress as it was, so replaying a weekday keeps the difficulties already won.
void PlayerDailyLevel::Start(int dayOfWeek, DateTime playTime, int level, int difficulty) {
    DailyLevelAttempt& entry = GetLevel(dayOfWeek);
    started_ = playTime;
    entry.SetLevel(level);
    entry.SetDifficulty(difficulty);
}

void PlayerDailyLevel::Progress(int dayOfWeek, DateTime playTime) {
    DailyLevelAttempt& entry = GetLevel(dayOfWeek);
    // Progress is also the index of the next difficulty to win. With progress 1, a win on
    // difficulty 1 raises it to 2; winning difficulty 0 or 1 afterwards changes nothing. An entry
    // never started has difficulty -1 and cannot match.
    if (entry.Difficulty() == entry.Progress()) entry.SetProgress(entry.Progress() + 1);
    completed_ = playTime;
}

DateTime PlayerQuests::RefreshedDate() const {
    return FromUnixMilliseconds(Refreshed);
}

bool PlayerQuests::Match(const std::string& storedId, const std::string& questId) {
    // When the stored id is the shorter one, the comparison already fails here, so the index in
    // the next line stays within the text. "kill/3" matches "kill", while "killer" does not.
    if (storedId.empty() || questId.empty() || storedId.compare(0, questId.size(), questId) != 0) return false;
    return storedId.size() == questId.size() || storedId[questId.size()] == '/';
}

void PlayerQuests::FindQuestProgress(const std::string& questId,
                                     const std::function<void(const std::string& key, int value)>& found) const {
    // The marker is shared static state, written even by these const methods. Its value tells the
    // last step reached: 2 and 6 come from GetProgress, 3 to 5 from this search.
    DailyLevelEnderMarkers::QuestContextA = 3;
    for (auto& [key, value] : Progress) {
        DailyLevelEnderMarkers::QuestContextA = 4;
        if (!Match(key, questId)) continue;
        DailyLevelEnderMarkers::QuestContextA = 5;
        found(key, value);
        // Stops at the first match, so the callback runs at most once. Without a match it does not
        // run, and callers keep the default they set beforehand.
        return;
    }
}

int PlayerQuests::GetProgress(const std::string& questId) const {
    DailyLevelEnderMarkers::QuestContextA = 2;
    int progress = 0;
    FindQuestProgress(questId, [&](const std::string&, int value) {
        DailyLevelEnderMarkers::QuestContextA = 6;
        progress = value;
    });
    return progress;
}

std::string PlayerQuests::GetFullQuestId(const std::string& questId) const {
    // The given id is the answer when no progress entry matches, so the result is empty only for
    // an empty id.
    std::string full = questId;
    FindQuestProgress(questId, [&](const std::string& key, int) { full = key; });
    return full;
}

bool PlayerQuests::HasProgress(const std::string& questId) const {
    std::string full = GetFullQuestId(questId);
    return !full.empty() && Progress.contains(full);
}

void PlayerQuests::Reset(const std::string& questId) {
    // Resolved before the erase, since the full id is found through the very progress entry that
    // is about to go. Claimed is left alone.
    std::string full = GetFullQuestId(questId);
    if (full.empty()) return;
    Progress.erase(full);
    DailyClaimed.erase(std::remove(DailyClaimed.begin(), DailyClaimed.end(), full), DailyClaimed.end());
}

int PlayerQuests::GetRewardGroupIndex(const std::string& questId) const {
    std::string full = GetFullQuestId(questId);
    std::string last = full.substr(full.rfind('/') == std::string::npos ? 0 : full.rfind('/') + 1);
    int index = 0;
    auto [end, error] = std::from_chars(last.data(), last.data() + last.size(), index);
    // The whole last part must be a number that fits an int: "kill/12" gives 12, while "kill",
    // "kill/" and "kill/3x" give 0.
    if (last.empty() || error != std::errc() || end != last.data() + last.size()) return 0;
    return index;
}

bool PlayerQuests::HasClaimedDaily(const std::string& questId) const {
    // Matches by prefix, so a claim stored as "kill/2" answers for "kill" as well.
    return std::any_of(DailyClaimed.begin(), DailyClaimed.end(),
                       [&](const std::string& id) { return Match(id, questId); });
}

void PlayerStatistics::Add(plat::OrderedMap<std::string, int>& target,
                           const plat::OrderedMap<std::string, int>& added) {
    for (auto& [key, count] : added) target[key] += count;
}

void PlayerStatistics::Add(plat::OrderedMap<std::string, int>& target,
                           const std::vector<std::pair<FaceType, int>>& added) {
    // Indexed by the face's numeric value, so the order here is the mapping and the names become
    // stored keys. A value past the end is counted under its digits, 8 as "8".
    static const char* const names[] = {"Sword", "Shield", "Star", "Lightning", "Empty", "Random", "Loot", "Spiral"};
    for (auto& [face, count] : added) {
        auto index = static_cast<std::size_t>(face);
        target[index < std::size(names) ? names[index] : std::to_string(index)] += count;
    }
}

DateTime DailyRewardCollected::CollectedDate() const {
    return FromUnixMilliseconds(Collected);
}

DateTime ShardPurchases::LastRefreshDate() const {
    return FromUnixMilliseconds(LastRefresh);
}

int PlayerProgress::GetProgress(ProgressionMode mode) const {
    int progress = mode == ProgressionMode::Hard ? hardProgress : regularProgress;
    // A stored 5 without a version reads as 4; once SetProgress has stamped the version, it reads
    // as 5.
    return clientVersion ? progress : progress - 1;
}

void PlayerProgress::SetProgress(int value, ProgressionMode mode) {
    (mode == ProgressionMode::Hard ? hardProgress : regularProgress) = value;
    clientVersion = GameSettings::Version();
}

// The type is written with its namespace because the class has an int member of the same name. The
// pointer leads into the list, so adding or trimming scores can invalidate it.
const Harrowdel::TournamentScore* PlayerProgress::GetTournamentScore(const std::string& tournament, int period) const {
    for (auto& entry : scores)
        if (entry.tournament == tournament && entry.period == period) return &entry;
    return nullptr;
}

void PlayerProgress::GetScores(const std::string& tournament, std::vector<Harrowdel::TournamentScore>& result) const {
    result.clear();
    std::vector<std::pair<int, std::size_t>> periods;
    for (std::size_t i = 0; i < scores.size(); ++i)
        if (scores[i].tournament == tournament) periods.emplace_back(scores[i].period, i);
    // Sorts pairs of period and list position, giving copies in ascending period order while the
    // stored list keeps its own.
    std::sort(periods.begin(), periods.end());
    for (auto& [period, index] : periods) result.push_back(scores[index]);
}

void PlayerProgress::AddTournamentScore(const std::string& tournament, int period, int score, int maxSize) {
    bool found = false;
    for (auto& entry : scores)
        if (entry.tournament == tournament && entry.period == period) {
            entry.score = std::max(entry.score, score);
            found = true;
            break;
        }
    // The braces follow the struct's member order, score before period, the reverse of this
    // method's parameters.
    if (!found) scores.push_back(Harrowdel::TournamentScore{tournament, score, period});
    // The new score can be the one dropped: with periods 4, 5, 6 and maxSize 3, adding 7 removes
    // 4, but adding 2 removes 2 again.
    Trim(tournament, maxSize);
}

void PlayerProgress::Trim(const std::string& tournament, int maxSize) {
    // Each pass drops one entry and then scans afresh, because erasing invalidates the iterators.
    // Other tournaments' scores are neither counted nor removed.
    while (true) {
        auto lowest = scores.end();
        int count = 0;
        for (auto it = scores.begin(); it != scores.end(); ++it) {
            if (it->tournament != tournament) continue;
            ++count;
            if (lowest == scores.end() || it->period < lowest->period) lowest = it;
        }
        if (count <= maxSize) return;
        scores.erase(lowest);
    }
}

}  // namespace Harrowdel

namespace plat {

void Codec<Harrowdel::AppVersion>::Read(const Doc& doc, Harrowdel::AppVersion& value, ReadContext& context) {
    if (KeepOnNull(doc, context)) return;
    try {
        // A failed parse throws before the assignment, so the old value survives; the error is
        // rethrown with the place in the document.
        value = Harrowdel::AppVersion::Parse(doc.AsString());
    } catch (const std::invalid_argument&) {
        throw DocError(doc.Place(), fmt::format("\"{}\" is not a version", doc.AsString()));
    }
}

}  // namespace plat

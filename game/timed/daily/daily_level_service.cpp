/*
 * Works out from the server time and the player's record which weekday's ladder is open, which
 * level it is played on and when each entry next changes. Promises fill the player, feature and
 * server time pointers, and callers wait for the readiness before they ask for anything. GetLevel
 * and GetNextSlot give the level and slot to play, and Start writes the choice into the record;
 * until then, another GetLevel may draw a different level. Availability and countdowns rest on the
 * last completion plus the refresh time.
 */
#include "game/timed/daily/daily_level_service.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

#include "framework/util/random.h"
#include "game/level/monsters/loot.h"

namespace Harrowdel {

namespace {

constexpr std::int64_t kTicksPerDay = DateTime::TicksPerDay;

bool ValidDay(DayOfWeek day) {
    int value = static_cast<int>(day);
    return value >= 0 && value <= 6;
}

// Drops the time of day: 09:00 and 23:00 of one date give the same number, while the same weekday
// a week later gives one 7 higher.
std::int64_t DateOf(DateTime time) {
    return time.ticks / kTicksPerDay;
}

// Adds a span to a date without running past the last representable instant.
DateTime AddClamped(DateTime time, TimeSpan span) {
    std::int64_t ticks = span.count();
    if (ticks > 0 && time.ticks > DateTime::MaxTicks - ticks) return DateTime{DateTime::MaxTicks, time.kind};
    return DateTime{time.ticks + ticks, time.kind};
}

int CeilToInt(float value) {
    return static_cast<int>(std::ceil(value));
}

}  // namespace

DayOfWeek GetNext(DayOfWeek day) {
    if (!ValidDay(day)) return DayOfWeek::Monday;
    return static_cast<DayOfWeek>((static_cast<int>(day) + 1) % 7);
}

DayOfWeek GetPrevious(DayOfWeek day) {
    if (!ValidDay(day)) return DayOfWeek::Monday;
    return static_cast<DayOfWeek>((static_cast<int>(day) + 6) % 7);
}

const char* DayName(DayOfWeek day) {
    static const char* const names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    return ValidDay(day) ? names[static_cast<int>(day)] : "Monday";
}

// Each pointer stays null until its promise resolves, and the methods below need them set.
DailyLevelStatus::DailyLevelStatus(plat::Ref<SyncablePlayerPromise> playerPromise,
                                   plat::Ref<DailyLevelFeaturePromise> featurePromise,
                                   plat::Ref<ServerTimePromise> serverTimePromise) {
    playerPromise->Then(this, [this](const plat::Ref<kestrel::sync::ISyncable<Player>>& value) { player = value; });
    featurePromise->Then(this, [this](const plat::Ref<IDailyLevelFeature>& value) { feature = value; });
    serverTimePromise->Then(this,
                            [this](const plat::Ref<kestrel::network::IServerTime>& value) { serverTime = value; });
}

DateTime DailyLevelStatus::Now() const {
    return serverTime->CurrentTime();
}

PlayerDailyLevel& DailyLevelStatus::Record() {
    return player->Data()->dailyLevel;
}

IDailyLevel* DailyLevelStatus::Today() {
    return feature->GetLevel(kestrel::util::WeekDay(Now()));
}

DailyLevelAttempt& DailyLevelStatus::GetAttempt() {
    return Record().GetLevel(static_cast<int>(kestrel::util::WeekDay(Now())));
}

DailyLevelAttempt& DailyLevelStatus::GetAttempt(const IDailyLevel& level) {
    return Record().GetLevel(static_cast<int>(level.GetDayOfWeek()));
}

// With a refresh time of 4 hours, a win at 10:00 gives OnCooldown up to and including 14:00 and
// Yes just after it, as the comparison is strict.
DailyLevelPlayable DailyLevelStatus::Playable() {
    const DateTime now = Now();
    const DateTime completed = Record().Completed();
    // Only the weekdays are compared: a win on this weekday of an earlier week has long rested.
    if (completed.DayOfWeek() != now.DayOfWeek()) return DailyLevelPlayable::NotPlayedToday;
    return AddClamped(completed, feature->RefreshTime()) < now ? DailyLevelPlayable::Yes
                                                               : DailyLevelPlayable::OnCooldown;
}

// After a win today the level counts as available only if its rest also ends today: with 4 hours,
// a win at 10:00 gives true, and one at 21:00, resting until 01:00, gives false.
bool DailyLevelStatus::TodayAvailable() {
    const DateTime completed = Record().Completed();
    if (DateOf(completed) != DateOf(Now())) return true;
    return DateOf(AddClamped(completed, feature->RefreshTime())) == DateOf(completed);
}

int DailyLevelStatus::GetProgress(const IDailyLevel& level) {
    return GetAttempt(level).Progress();
}

DailyLevelService::DailyLevelService(plat::Ref<kestrel::util::ICountdownService> countdowns,
                                     plat::Ref<ICompletedLevelPicker> picker, plat::Ref<IAvailableDice> availableDice,
                                     plat::Ref<SyncablePlayerPromise> playerPromise,
                                     plat::Ref<DailyLevelFeaturePromise> featurePromise,
                                     plat::Ref<ServerTimePromise> serverTimePromise)
    : DailyLevelStatus(playerPromise, featurePromise, serverTimePromise),
      countdowns(std::move(countdowns)),
      picker(std::move(picker)),
      availableDice(std::move(availableDice)) {
    // Every source settles the readiness once it has settled, well or not: callers read what arrived.
    auto pending = std::make_shared<int>(4);
    auto settled = [this, pending] {
        if (--*pending == 0 && ready->IsPending()) ready->Resolve();
    };
    auto settle = [this, settled](auto& promise) {
        promise->Then(this, [settled](const auto&...) { settled(); });
        promise->Fail(this, [settled](const plat::Error&) { settled(); });
    };
    settle(featurePromise);
    settle(serverTimePromise);
    settle(playerPromise);
    // The constructor parameter of this name was moved from above, so the member has to be reached
    // through this.
    auto pickerReady = this->picker->Ready();
    pickerReady->Then(this, [settled] { settled(); });
    pickerReady->Fail(this, [settled](const plat::Error&) { settled(); });
}

// Besides ordering the entries, this writes their playable state into the feature's own objects,
// which the list only points to.
const std::vector<IDailyLevel*>& DailyLevelService::SortedLevels() {
    IDailyLevel* today = Today();
    const int todayDay = static_cast<int>(today->GetDayOfWeek());
    // Once today's level is won and rests past midnight, the list opens with tomorrow and today
    // falls to its end.
    const int first = TodayAvailable() ? todayDay : static_cast<int>(GetNext(today->GetDayOfWeek()));
    sorted.clear();
    for (IDailyLevel* level : feature->All()) sorted.push_back(level);
    for (IDailyLevel* level : sorted) level->SetPlayable(DailyLevelPlayable::No);
    today->SetPlayable(Playable());
    // Days after the first shown entry, 0 to 6. With Wednesday (3) first, Thursday gives 1 and
    // Tuesday gives -1 + 7 = 6; the added 7 is needed because % keeps the sign.
    auto key = [first](const IDailyLevel* level) {
        return ((static_cast<int>(level->GetDayOfWeek()) - first) % 7 + 7) % 7;
    };
    std::sort(sorted.begin(), sorted.end(),
              [&key](const IDailyLevel* a, const IDailyLevel* b) { return key(a) < key(b); });
    return sorted;
}

plat::Ref<LevelMeta> DailyLevelService::GetLevel() {
    PlayerDailyLevel& record = Record();
    const DailyLevelAttempt& attempt = GetAttempt();
    if (DateOf(record.Started()) == DateOf(Now())) return picker->GetLevelMeta(attempt.Level());
    // A local list, since the picker trims it in place and the record has to keep its numbers.
    std::vector<int> previous;
    for (const DailyLevelAttempt& entry : record.Levels())
        if (entry.Level() != -1) previous.push_back(entry.Level());
    return picker->GetLevelMeta(feature->LevelPool(), previous);
}

const DailyLevelSlot& DailyLevelService::GetNextSlot() {
    return Today()->GetSlot(GetAttempt().Progress());
}

// Spans one range over the resource loot entries instead of adding them up. With a MaxAmount of
// 10, a range of 0.5 to 1.5 and a gold multiplier of 2, lo is 5 and hi is 15, which gives 30 to
// 90.
void DailyLevelService::GetGoldReward(const IDailyLevelSlot& slot, const IDailyLevel& level, int& min, int& max) {
    min = INT_MAX;
    max = INT_MIN;
    auto config = level.Config();
    plat::Ref<OccupantLoot> loot = config ? config->GoldLoot() : plat::Ref<OccupantLoot>();
    if (!loot) return;
    for (const HasLoot& entry : loot->Loots()) {
        if (!entry.loot || !dynamic_cast<const IResourceLoot*>(entry.loot.Get())) continue;
        const kestrel::util::Range& range = entry.loot->AmountMultiplier();
        const float amount = static_cast<float>(entry.MaxAmount());
        const int lo = std::max(CeilToInt(range.min * amount), 1);
        const int hi = std::max(CeilToInt(range.max * amount), 1);
        min = std::min(min, CeilToInt(slot.GoldMultiplier() * static_cast<float>(lo) * 3.0f));
        max = std::max(max, CeilToInt(slot.GoldMultiplier() * static_cast<float>(hi) * 3.0f));
    }
}

plat::Ref<kestrel::util::ICounter> DailyLevelService::RegisterCounter(const IDailyLevel& level) {
    const DateTime now = Now();
    // The last instant of yesterday.
    DateTime dayEnd{DateOf(now) * kTicksPerDay - 1, now.kind};
    IDailyLevel* today = Today();
    DateTime target;
    if (level.GetDayOfWeek() == today->GetDayOfWeek()) {
        // A resting level changes when its rest ends, even if that is after midnight; otherwise
        // today's entry changes at today's last tick.
        DailyLevelPlayable state = Playable();
        target = state == DailyLevelPlayable::OnCooldown ? AddClamped(Record().Completed(), feature->RefreshTime())
                                                         : AddClamped(dayEnd, TimeSpan(kTicksPerDay));
    } else {
        DayOfWeek day = today->GetDayOfWeek();
        // Each pass moves the end one day on: from Monday to Wednesday it takes two passes and
        // stops at Tuesday's last tick, just before Wednesday opens. The bound of 7 ends the walk
        // for a weekday GetNext cannot reach.
        for (int step = 0; step < 7 && day != level.GetDayOfWeek(); ++step) {
            day = GetNext(day);
            dayEnd = AddClamped(dayEnd, TimeSpan(kTicksPerDay));
        }
        target = dayEnd;
    }
    return countdowns->Countdown(kestrel::util::ClampToZero(TimeSpan(target.ticks - now.ticks)), false,
                                 std::string("DailyLevelChange") + DayName(level.GetDayOfWeek()), false);
}

// Weekday and start time come from one reading of the clock, so midnight cannot fall between them.
void DailyLevelService::Start(int level, int difficulty) {
    const DateTime now = Now();
    Record().Start(now.DayOfWeek(), now, level, difficulty);
}

// Draws at random among the dice of today's element, without the reserved one and without owned
// dice that need no more shards; null when none is left.
const DiceHandle* DailyLevelService::GetRewardDice() {
    IDailyLevel* today = Today();
    if (!today || today->Shards() == ElementType::NoElement || !availableDice) return nullptr;
    auto byElement = availableDice->DiceByElement();
    std::vector<const DiceHandle*> dice = byElement[today->Shards()];
    const std::string& reserved = availableDice->ZadozevaDiceHandle().DiceName();
    std::erase_if(dice, [&reserved](const DiceHandle* handle) { return !handle || handle->DiceName() == reserved; });
    const Player& record = *player->Data();
    // Walks from the end, so an erase shifts only entries already looked at. A die that FindDice
    // does not return stays in the draw.
    for (auto it = dice.end(); it != dice.begin();) {
        --it;
        std::shared_ptr<Harrowdel::Dice> owned = record.FindDice((*it)->DiceName(), true);
        if (owned &&
            availableDice->ShardsToMaxAll(owned->Type(), owned->Level(), owned->Evolution(), owned->Shards()) < 1)
            it = dice.erase(it);
    }
    if (dice.empty()) return nullptr;
    return dice[static_cast<std::size_t>(kestrel::util::GlobalRandom().Range(0, static_cast<int>(dice.size())))];
}

}  // namespace Harrowdel

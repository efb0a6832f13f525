/*
 * Works out which calendar slot can be taken now, pays its reward and writes the collection into
 * the player's record. The methods use the feature, the server clock and the player without null
 * checks, so call them only after Ready() has resolved. Collect and CollectXp share one path:
 * CanCollect, a grant through modifications_, then SaveStep, which records through the virtual
 * ModifyCollected and saves. The base class reads a slot as a day of the month;
 * ProgressCalendarService derives slot and calendar from CollectedCount and the last collection's
 * date.
 */
#include "game/timed/calendar/calendar_service.h"

#include <stdexcept>

#include "framework/backend/network/retry_policy.h"

namespace Harrowdel {

namespace {
bool SameDay(kestrel::util::DateTime a, kestrel::util::DateTime b) {
    auto ca = a.ToCivil();
    auto cb = b.ToCivil();
    return ca.year == cb.year && ca.month == cb.month && ca.day == cb.day;
}
}  // namespace

CalendarService::CalendarService(plat::Ref<plat::Promise<plat::Ref<ICalendarFeature>>> feature,
                                 plat::Ref<plat::Promise<plat::Ref<kestrel::network::IServerTime>>> serverTime,
                                 plat::Ref<plat::Promise<plat::Ref<SyncablePlayer>>> player,
                                 plat::Ref<IRewardService> rewards, plat::Ref<IBoosterService> booster,
                                 plat::Ref<IPlayerModificationController> modifications,
                                 plat::Ref<kestrel::util::ICountdownService> countdowns)
    : rewards_(std::move(rewards)),
      booster_(std::move(booster)),
      modifications_(std::move(modifications)),
      countdowns_(std::move(countdowns)),
      ready_(plat::MakePromise<>()) {
    // One count for each source: feature, clock, player, reward service and booster service. They
    // may arrive in any order, and the fifth resolves ready_. The count is shared because the
    // listeners outlive the constructor.
    auto pending = std::make_shared<int>(5);
    auto arrived = [this, pending] {
        if (--*pending == 0) ready_->Resolve();
    };
    auto failed = [this](const plat::Error& error) { ready_->ReportFail(error); };
    feature->Then(this, [this, arrived](const plat::Ref<ICalendarFeature>& value) {
        feature_ = value;
        arrived();
    });
    feature->Fail(this, failed);
    serverTime->Then(this, [this, arrived](const plat::Ref<kestrel::network::IServerTime>& value) {
        serverTime_ = value;
        arrived();
    });
    serverTime->Fail(this, failed);
    player->Then(this, [this, arrived](const plat::Ref<SyncablePlayer>& value) {
        player_ = value;
        arrived();
    });
    player->Fail(this, failed);
    rewards_->Ready()->Then(this, arrived);
    rewards_->Ready()->Fail(this, failed);
    booster_->Ready()->Then(this, arrived);
    booster_->Ready()->Fail(this, failed);
}

kestrel::util::DateTime CalendarService::Now() const {
    return serverTime_->CurrentTime();
}

Player& CalendarService::Record() const {
    return *player_->Data();
}

plat::Ref<ICalendar> CalendarService::CurrentCalendar() {
    return feature_->DefaultCalendar();
}

plat::Ref<kestrel::util::ICounter> CalendarService::GetTimeToNextReward() {
    // Read once, so that the date and the time left come from the same instant. At 22:30 the date
    // plus one day is the midnight 90 minutes away.
    const kestrel::util::DateTime now = Now();
    const kestrel::util::DateTime midnight{kestrel::util::DateOf(now).ticks + plat::DateTime::TicksPerDay, now.kind};
    return countdowns_->Countdown(kestrel::util::Between(now, midnight), false, "CalendarRefresh", false);
}

int CalendarService::GetAmount(RewardType type, int baseAmount) const {
    // Gold passes false as the last argument, all other types true. The booster doubles what this
    // call returns, not the base: 60 returned for a base of 50 becomes 120.
    int amount = rewards_->GetAmount(type, baseAmount, type != RewardType::Gold);
    return booster_->IsActive() ? amount * 2 : amount;
}

std::vector<DailyReward> CalendarService::GetRewards() {
    plat::Ref<ICalendar> calendar = feature_->DefaultCalendar();
    std::vector<IDailyReward*> own;
    if (calendar) calendar->GetRewards(own);
    std::vector<DailyReward> result;
    for (IDailyReward* reward : own)
        if (auto* plain = dynamic_cast<DailyReward*>(reward)) result.push_back(*plain);
    return result;
}

std::vector<DailyReward> CalendarService::GetRewards(ICalendar& calendar, int rewardCount) {
    std::vector<IDailyReward*> own;
    calendar.GetRewards(own);
    const std::vector<std::string>& paid = Record().dailyReward.Dice;
    std::size_t shardsSeen = 0;
    // The reward objects are the calendar's own and may keep a die name from an earlier call, so
    // each is cleared first. The names are then dealt out in order: the second shard reward gets
    // paid[1]. This must precede the copying below, which carries the names into the slots.
    for (IDailyReward* reward : own) {
        reward->SetCollectedDiceName({});
        if (reward->Type() != RewardType::Shard) continue;
        if (shardsSeen < paid.size()) reward->SetCollectedDiceName(paid[shardsSeen]);
        ++shardsSeen;
    }
    std::vector<DailyReward> result;
    for (IDailyReward* reward : own) {
        if (static_cast<int>(result.size()) >= rewardCount) break;
        if (auto* plain = dynamic_cast<DailyReward*>(reward)) result.push_back(*plain);
    }
    const int size = static_cast<int>(result.size());
    // Repeats the list until the count is reached. With 7 rewards and 16 slots, index 9 repeats
    // index 2 with one loop addition and index 15 repeats index 1 with two. An empty list stays
    // empty, as the remainder would divide by zero.
    for (int at = size; size > 0 && at < rewardCount; ++at) {
        const DailyReward& source = result[at % size];
        // Copied before push_back, which may move the vector's storage and leave source dangling.
        DailyReward copy = DailyReward::CopyOf(source);
        copy.amount = source.Amount() + (at / size) * source.LoopAddition();
        result.push_back(std::move(copy));
    }
    std::vector<IDailyReward*> special;
    calendar.GetSpecialRewards(special);
    // Placed last, so that a special reward replaces its slot, listed or repeated, and is not
    // repeated itself. Day 1 is index 0; a day beyond the slots is skipped.
    for (IDailyReward* reward : special) {
        const int day = reward->Day();
        if (day < 1 || day > static_cast<int>(result.size())) continue;
        if (auto* plain = dynamic_cast<DailyReward*>(reward)) result[day - 1] = *plain;
    }
    return result;
}

bool CalendarService::HasCollected(int day) const {
    const kestrel::util::DateTime now = Now();
    auto today = now.ToCivil();
    if (day < 1) day = today.day;
    const DailyRewardCollected& record = Record().dailyReward;
    auto collected = record.CollectedDate().ToCivil();
    // Days holds bare day numbers, valid only for the month of the last collection: a 5 recorded
    // in March does not count on 5 April.
    if (collected.month != today.month || collected.year != today.year) return false;
    return std::find(record.Days.begin(), record.Days.end(), day) != record.Days.end();
}

bool CalendarService::HasPassed(int day) const {
    return day < Now().ToCivil().day;
}

// A missed day of the month cannot be collected later.
bool CalendarService::CanCollect(int day) const {
    return day == Now().ToCivil().day && !HasCollected(day);
}

bool CalendarService::CanCollect() const {
    return !HasCollected(Now().ToCivil().day);
}

plat::Ref<plat::Promise<>> CalendarService::Collect(int day, const IDailyReward& reward,
                                                    const std::optional<std::string>& diceName, int* rewardedAmount) {
    // Checked before any grant. SaveStep changes the record in memory at once, so a second call on
    // the same day is refused even while the first save is running.
    if (!CanCollect(day)) {
        auto refused = plat::MakePromise<>();
        refused->ReportFail(
            plat::Error(std::logic_error("calendar slot " + std::to_string(day) + " is not collectable")));
        return refused;
    }
    const int amount = GetAmount(reward.Type(), reward.Amount());
    if (rewardedAmount) *rewardedAmount = amount;
    switch (reward.Type()) {
        case RewardType::Energy:
            modifications_->AddEnergy(amount, ResourceSource::DAILYREWARD);
            break;
        case RewardType::Gold:
            modifications_->Add(amount, 0, ResourceSource::DAILYREWARD);
            break;
        case RewardType::Diamond:
            modifications_->Add(0, amount, ResourceSource::DAILYREWARD);
            break;
        case RewardType::Shard:
            if (diceName && !diceName->empty())
                modifications_->AddShards(*diceName, amount, ResourceSource::DAILYREWARD);
            break;
        case RewardType::Wyrdlot:
            modifications_->AddFreeHunts(amount);
            break;
        default:
            break;
    }
    // The grant and the collection's record are one change of the record in memory: whichever save comes next
    // carries both, and a game killed before it has neither.
    auto saved = SaveStep(day);
    // Raised once the record has changed, so a listener that asks CanCollect finds the slot taken,
    // though the save may still be running.
    collected_.Dispatch();
    return saved;
}

plat::Ref<plat::Promise<ExperienceLevelUpInfo>> CalendarService::CollectXp(int day) {
    auto result = plat::MakePromise<ExperienceLevelUpInfo>();
    std::vector<DailyReward> slots = GetRewards();
    if (!CanCollect(day) || day < 1 || day > static_cast<int>(slots.size())) {
        result->ReportFail(
            plat::Error(std::logic_error("calendar slot " + std::to_string(day) + " is not collectable")));
        return result;
    }
    const DailyReward& slot = slots[day - 1];
    ExperienceLevelUpInfo info = modifications_->AddExperience(GetAmount(RewardType::Experience, slot.Amount()));
    auto saved = SaveStep(day);
    // The level-up info is known already but is handed over only when the save succeeds.
    saved->Then(this, [result, info] { result->Resolve(info); });
    saved->Fail(this, [result](const plat::Error& error) { result->ReportFail(error); });
    return result;
}

std::optional<std::string> CalendarService::GetRewardDice(const IDiceHandle* handle) const {
    return rewards_->GetRewardDice(handle, false);
}

void CalendarService::ModifyCollected(kestrel::util::DateTime collectTime, int day) {
    CollectDailyRewardModification modification(collectTime, day);
    modification.Apply(Record());
}

plat::Ref<plat::Promise<>> CalendarService::SaveStep(int day) {
    // Recorded before SaveNow, so that this save carries the collection along with the grant just
    // made.
    ModifyCollected(Now(), day);
    auto result = plat::MakePromise<>();
    // The save's listeners hold the result, so that it lives as long as the save can settle it.
    auto save = player_->SaveNow(kestrel::network::RetryPolicy::Always());
    save->Then(this, [result] { result->Resolve(); });
    save->Fail(this, [result](const plat::Error& error) { result->ReportFail(error); });
    return result;
}

// --- The progress calendar -----------------------------------------------------------------------------------------

int ProgressCalendarService::Size() const {
    // At least 1, since the slot arithmetic divides by it.
    return std::max(1, feature_->CalendarSize());
}

bool ProgressCalendarService::CollectedToday() const {
    const DailyRewardCollected& record = Record().dailyReward;
    return record.CollectedCount > 0 && SameDay(Now(), record.CollectedDate());
}

bool ProgressCalendarService::Full() const {
    // True from a calendar's last collection until midnight. A count of 0 leaves no remainder
    // either, but CollectedToday is false for it.
    return Record().dailyReward.CollectedCount % Size() == 0 && CollectedToday();
}

int ProgressCalendarService::CalendarsCompleted() const {
    return Record().dailyReward.CollectedCount / Size();
}

// Slots count from 1. With 7 slots and a count of 9, this is slot 3 before today's collection (9 +
// 1 - 7) and slot 2 after it (9 + 0 - 7). Full comes first because a count of 7 collected today
// would give slot 0.
int ProgressCalendarService::CurrentSlot() const {
    if (Full()) return Size();
    const int count = Record().dailyReward.CollectedCount;
    return count + (CollectedToday() ? 0 : 1) - (count / Size()) * Size();
}

int ProgressCalendarService::CurrentCalendarIndex() const {
    // Keeps a finished calendar current for the rest of its last day: with 7 slots and a count of
    // 7, the index is 0 today and 1 tomorrow.
    return CalendarsCompleted() - (Full() ? 1 : 0);
}

plat::Ref<ICalendar> ProgressCalendarService::CurrentCalendar() {
    DailyRewardCollected& record = Record().dailyReward;
    // A new calendar starts without the dice that the last one's shard slots paid.
    if (record.CollectedCount % Size() == 0 && !CollectedToday()) record.Dice.clear();
    return feature_->GetCalendar(CurrentCalendarIndex());
}

std::vector<DailyReward> ProgressCalendarService::GetRewards() {
    // Fetched first, since this call may clear the dice names that the slot building reads.
    plat::Ref<ICalendar> calendar = CurrentCalendar();
    if (!calendar) return {};
    return CalendarService::GetRewards(*calendar, Size());
}

bool ProgressCalendarService::HasCollected(int day) const {
    return Full() || day < CurrentSlot();
}

bool ProgressCalendarService::HasPassed(int day) const {
    const int slot = CurrentSlot();
    return day < slot || (day == slot && CollectedToday());
}

// A missed day costs no slot: the count stands still, so the same slot waits for the next
// collection.
bool ProgressCalendarService::CanCollect(int day) const {
    return day == CurrentSlot() && !CollectedToday();
}

// The day is not needed, as progress is a count and CanCollect has already tied the day to
// CurrentSlot.
void ProgressCalendarService::ModifyCollected(kestrel::util::DateTime collectTime, int) {
    ProgressDailyRewardModification modification(collectTime);
    modification.Apply(Record());
}

}  // namespace Harrowdel

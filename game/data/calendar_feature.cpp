/*
 * Registers the reward calendar's records for reflection and implements copying rewards, listing
 * them and choosing a calendar. CalendarFeature picks a Calendar by the number of completed ones,
 * and the calendar hands out pointers to the rewards it owns, so changes made through them reach
 * the calendar itself.
 */
#include "game/data/calendar_feature.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_RECORD(DailyReward, rewardType, amount, dice, loopAddition);
// The fields it takes from the plain reward, named as there.
[[maybe_unused]] static const bool specialDailyRewardRegistered = [] {
    using T = SpecialDailyReward;
    // Registered by hand because a pointer to an inherited field has the base's type,
    // DailyReward::*, and must be cast to a member pointer of T.
    plat::TypeInfo& info = plat::detail::RegisterType<T, void>(plat::TypeName<T>());
    info.AddField<T>("rewardType", static_cast<RewardType T::*>(&T::rewardType));
    info.AddField<T>("amount", static_cast<int T::*>(&T::amount));
    info.AddField<T>("dice", static_cast<DiceHandle T::*>(&T::dice));
    info.AddField<T>("loopAddition", static_cast<int T::*>(&T::loopAddition));
    info.AddField<T>("day", &T::day);
    return true;
}();
PLAT_REGISTER(Calendar, plat::Object, goldPerShard, rewards, specialRewards);
PLAT_REGISTER(CalendarFeature, RunewardLiveFeature, calendarSize, defaultCalendar, calendars);

DailyReward DailyReward::CopyOf(const IDailyReward& other) {
    DailyReward copy;
    copy.rewardType = other.Type();
    // Amount() is already raised to at least 1, so a source amount of 0 is copied as 1.
    copy.amount = other.Amount();
    // A null die or another kind of handle leaves diceCopy unset, and Dice() then returns the
    // copy's own default handle.
    if (const auto* handle = dynamic_cast<const DiceHandle*>(other.Dice())) copy.diceCopy = *handle;
    return copy;
}

DailyReward DailyReward::ReplaceTypeAndAmount(const IDailyReward& source, RewardType type, int amount) {
    DailyReward reward = CopyOf(source);
    // Written to the field directly, so an amount of 0 is stored as 0, though Amount() reads it as
    // 1.
    reward.rewardType = type;
    reward.amount = amount;
    reward.loopAddition = source.LoopAddition();
    return reward;
}

std::optional<std::string> DailyReward::DiceName() const {
    const IDiceHandle* handle = Dice();
    if (!handle || handle->Empty()) return std::nullopt;
    return handle->DiceName();
}

void Calendar::GetRewards(std::vector<IDailyReward*>& result) {
    result.clear();
    // The pointers lead into the vector and become invalid if it reallocates.
    for (DailyReward& reward : rewards) result.push_back(&reward);
}

void Calendar::GetSpecialRewards(std::vector<IDailyReward*>& result) {
    result.clear();
    for (SpecialDailyReward& reward : specialRewards) result.push_back(&reward);
}

plat::Ref<ICalendar> CalendarFeature::GetCalendar(int completedCalendars) const {
    if (!calendars.empty()) {
        const int count = static_cast<int>(calendars.size());
        // The second modulo keeps negative counts in range: with 3 calendars, -1 gives (-1 + 3) %
        // 3 = 2, and 7 gives 1.
        const int index = ((completedCalendars % count) + count) % count;
        if (calendars[index]) return calendars[index];
    }
    return defaultCalendar;
}

}  // namespace Harrowdel

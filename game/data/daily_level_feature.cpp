/*
 * Registers the daily level records for reflection and gives access to the seven weekday entries,
 * their slots and their gold loot. DailyLevelFeature owns the entries as members and hands out
 * pointers to them, so state set through one, such as Playable, is seen by every later caller.
 * Load passes the resource manager through each day to its configuration, and GoldLoot returns
 * null until that has loaded the loot.
 */
#include "game/data/daily_level_feature.h"

#include <stdexcept>

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_ENUM(DailyLevelPlayable, No, NotPlayedToday, OnCooldown, Yes);
PLAT_ENUM(DailyLevelReward, Shards, Gold, Diamonds);
PLAT_RECORD(DailyLevelSlot, energyCost, rewardType, minReward, maxReward, goldMultiplier, forceMultiplier,
            teamRelativeForce);
PLAT_REGISTER(DailyLevelConfiguration, plat::Object, defaultGoldLoot, dailyLevelSlots);
// The weekday and the playable state aren't registered; they are set at run time.
PLAT_RECORD(DailyLevel, fortunesFavors, shards, config);
PLAT_REGISTER(DailyLevelFeature, RunewardLiveFeature, levelPool, monday, tuesday, wednesday, thursday, friday, saturday,
              sunday, refreshTime);

namespace {
// Slots() returns a reference, so the empty list must outlive the call.
const std::vector<DailyLevelSlot> kNoSlots;
}

void DailyLevelConfiguration::Load(kestrel::io::IResourceManager& resources) {
    if (!defaultGoldLoot.Empty()) loaded_ = resources.Load(defaultGoldLoot);
}

plat::Ref<OccupantLoot> DailyLevelConfiguration::GoldLoot() const {
    // The handle decides, not loaded_: once the handle no longer counts as loaded, the answer is
    // null even if loaded_ is still set.
    return defaultGoldLoot.Loaded() ? loaded_ : plat::Ref<OccupantLoot>();
}

const std::vector<DailyLevelSlot>& DailyLevel::Slots() const {
    return config ? config->Slots() : kNoSlots;
}

const DailyLevelSlot& DailyLevel::GetSlot(int progress) const {
    auto& slots = Slots();
    // With 3 slots, 0 to 2 are valid. Without a configuration the list is empty and every index
    // throws.
    if (progress < 0 || progress >= static_cast<int>(slots.size()))
        throw std::out_of_range("no daily level slot " + std::to_string(progress));
    return slots[static_cast<std::size_t>(progress)];
}

void DailyLevelFeature::Load(kestrel::io::IResourceManager& resources) {
    for (DailyLevel* day : {&monday, &tuesday, &wednesday, &thursday, &friday, &saturday, &sunday})
        day->Load(resources);
}

// Stamps the weekday on the entry on the way out; until then an entry reads as Sunday, its
// default.
IDailyLevel* DailyLevelFeature::GetLevel(DayOfWeek day) {
    switch (day) {
        case DayOfWeek::Sunday:
            return &sunday.SetDayOfWeek(day);
        case DayOfWeek::Monday:
            return &monday.SetDayOfWeek(day);
        case DayOfWeek::Tuesday:
            return &tuesday.SetDayOfWeek(day);
        case DayOfWeek::Wednesday:
            return &wednesday.SetDayOfWeek(day);
        case DayOfWeek::Thursday:
            return &thursday.SetDayOfWeek(day);
        case DayOfWeek::Friday:
            return &friday.SetDayOfWeek(day);
        case DayOfWeek::Saturday:
            return &saturday.SetDayOfWeek(day);
    }
    return nullptr;
}

const std::vector<IDailyLevel*>& DailyLevelFeature::All() {
    if (!all_) {
        all_.emplace();
        // Going through GetLevel also stamps every entry's day. The list holds pointers to the
        // members, so it needs no rebuilding when an entry changes.
        for (int day : {1, 2, 3, 4, 5, 6, 0}) all_->push_back(GetLevel(static_cast<DayOfWeek>(day)));
    }
    return *all_;
}

}  // namespace Harrowdel

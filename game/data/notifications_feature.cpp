/*
 * Registers the notification settings for reflection and hands out their texts and retention
 * entries. Next() moves the index that Body() or Action() passes by reference, so each text list
 * keeps its own cycle.
 */
#include "game/data/notifications_feature.h"

#include <stdexcept>

#include "framework/util/random.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_RECORD(NotificationDef, body, action);
PLAT_ENUM(NotificationStartTime, PlayerCreation, Now);
PLAT_REGISTER(AutoNotificationDef, NotificationDef, startTime, afterDays);
PLAT_REGISTER(NotificationsFeature, RunewardLiveFeature, requiredLevel, sleepTimeStart, sleepTimeEnd, energyFull,
              dailyReward, dailyRewardRemainder, dailyRewardQuickRemainder, patrol, newTitan, titanEnergyRegen,
              dailyRewardRemainderTime, dailyRewardQuickRemainderDelay, retention);

const std::string& NotificationDef::Next(const std::vector<std::string>& texts, int& index) {
    if (texts.empty()) throw std::out_of_range("a notification without text variants");
    int count = static_cast<int>(texts.size());
    // With three texts and a random start of 1, later calls give 2, 0, 1. The throw above keeps %
    // from meeting a zero count.
    index = index == -1 ? kestrel::util::GlobalRandom().Range(0, count) : (index + 1) % count;
    return texts[static_cast<std::size_t>(index)];
}

std::vector<AutoNotificationDef*> NotificationsFeature::Retention() {
    std::vector<AutoNotificationDef*> list;
    // The pointers lead into the vector, so growing retention can leave them dangling.
    for (auto& entry : retention) list.push_back(&entry);
    return list;
}

}  // namespace Harrowdel

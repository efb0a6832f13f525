/*
 * Answers whether an analytics platform receives an event, and registers the record's fields for
 * reflection.
 */
#include "game/data/analytics_flags_feature.h"

#include <algorithm>

#include "platform/core/reflect.h"

namespace kestrel::analytics {

PLAT_RECORD(AnalyticsFlagsFeature::Entry, platform, events);
PLAT_REGISTER(AnalyticsFlagsFeature, livefeature::LiveFeature, entries, facebookAnalytics, vellumAnalytics,
              appsFlyerAnalytics, deltaDNAAnalytics);

bool AnalyticsFlagsFeature::IsEnabled(const std::string& platform, const std::string& eventId) const {
    // Both names must match exactly, including case. Several entries for one platform add up, and
    // a platform without an entry receives nothing.
    return std::any_of(entries.begin(), entries.end(), [&](const Entry& entry) {
        return entry.platform == platform &&
               std::find(entry.events.begin(), entry.events.end(), eventId) != entry.events.end();
    });
}

}  // namespace kestrel::analytics

// The analytics flags record: which event ids each analytics platform receives, as delivered in a bundle.
#pragma once

#include <string>
#include <vector>

#include "framework/backend/analytics/analytics.h"
#include "game/data/live_feature.h"

namespace kestrel::analytics {

class AnalyticsFlagsFeature : public livefeature::LiveFeature, public IAnalyticsFlags {
  public:
    struct Entry {
        std::string platform;
        std::vector<std::string> events;
    };

    // True when the platform's entry lists the event id.
    bool IsEnabled(const std::string& platform, const std::string& eventId) const override;

    std::vector<Entry> entries;
    // Per-platform lists carried by the record; the test above reads only the entries.
    std::vector<std::string> facebookAnalytics;
    std::vector<std::string> vellumAnalytics;
    std::vector<std::string> appsFlyerAnalytics;
    std::vector<std::string> deltaDNAAnalytics;
};

}  // namespace kestrel::analytics

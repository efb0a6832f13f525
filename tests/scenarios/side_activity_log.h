// The started events of side levels (adventures, daily levels, events, titans) as the game's analytics sends them.
#pragma once

#include <string>
#include <vector>

#include "framework/backend/analytics/analytics.h"
#include "platform/core/object.h"

namespace Harrowdel {

// Collects the playmode, progress type and progress of each SideMissionStarted event, so a test
// can compare what was reported with the level it started. Listen subscribes to the analytics and
// appends to sent in order of arrival, so it has to be called before the level is launched.
struct SideActivityLog : plat::Object {
    struct Sent {
        std::string playmode, progressType;
        int progress = -1;
    };
    std::vector<Sent> sent;
    void Listen(kestrel::analytics::IAnalytics& analytics) {
        analytics.OnEvent().AddListener(this, [this](const plat::Ref<kestrel::analytics::IEvent>& event) {
            auto* base = dynamic_cast<kestrel::analytics::BaseEvent*>(event.Get());
            if (!base || event->Id() != "SideMissionStarted") return;
            Sent entry;
            // A parameter that is absent or holds another type leaves its default, so a missing
            // progress reads as -1 and not as a real 0.
            if (auto* mode = base->Get("playmode"))
                if (auto* kind = std::get_if<kestrel::analytics::EnumValue>(mode)) entry.playmode = kind->name;
            if (auto* type = base->Get("progressType"))
                if (auto* text = std::get_if<std::string>(type)) entry.progressType = *text;
            if (auto* progress = base->Get("progress"))
                if (auto* count = std::get_if<std::int32_t>(progress)) entry.progress = *count;
            sent.push_back(entry);
        });
    }
};

}  // namespace Harrowdel

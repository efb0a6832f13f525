#include "game/data/live_feature.h"

#include "game/data/game_settings.h"
#include "game/data/runeward_live_feature.h"
#include "platform/core/reflect.h"

namespace kestrel::livefeature {

PLAT_REGISTER(LiveFeature, plat::Object, serverOnlyIOS, serverOnlyAndroid);
PLAT_REGISTER(LiveFeatureList, plat::Object, features);

plat::Ref<LiveFeature> LiveFeatureList::Get(const std::string& key) const {
    for (auto& feature : features)
        if (feature && feature->Info().key == key) return feature;
    return {};
}

}  // namespace kestrel::livefeature

namespace Harrowdel {

PLAT_RECORD(LiveLang, translations);
PLAT_REGISTER(RunewardLiveFeature, kestrel::livefeature::LiveFeature, translations);

bool RunewardLiveFeature::ServerOnly() const {
    if (GameSettings::IsChina || GameSettings::IsHuawei) return false;
    return LiveFeature::ServerOnly();
}

}  // namespace Harrowdel

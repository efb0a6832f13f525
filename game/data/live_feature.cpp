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

PLAT_RECORD(LangText, lang, translation);
PLAT_RECORD(TextKey, key, texts);
PLAT_RECORD(LiveLang, texts);
PLAT_REGISTER(RunewardLiveFeature, kestrel::livefeature::LiveFeature, translations);

const LiveTranslations& LiveLang::Translations() const {
    if (!translations_) {
        translations_.emplace();
        for (auto& text : texts)
            for (auto& entry : text.texts) (*translations_)[entry.lang][text.key] = entry.translation;
    }
    return *translations_;
}

bool RunewardLiveFeature::ServerOnly() const {
    if (GameSettings::IsChina || GameSettings::IsHuawei) return false;
    return LiveFeature::ServerOnly();
}

}  // namespace Harrowdel

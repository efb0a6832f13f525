/*
 * Registers the live-feature record classes for reflection, finds records by key and turns a
 * record's texts into a table by language. The table is built on first request, so the texts must
 * be complete by then. The codec for the text list rejects a repeated key, which the table would
 * otherwise settle silently in favour of the later entry.
 */
#include "game/data/live_feature.h"

#include <map>

#include "game/data/game_settings.h"
#include "game/data/runeward_live_feature.h"
#include "platform/core/reflect.h"

namespace kestrel::livefeature {

PLAT_REGISTER(LiveFeature, plat::Object, serverOnlyIOS, serverOnlyAndroid);
PLAT_REGISTER(LiveFeatureList, plat::Object, features);

plat::Ref<LiveFeature> LiveFeatureList::Get(const std::string& key) const {
    // A slot in the list may be empty, so it is tested before its key is read.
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
    // Built once and kept; later changes to texts do not reach it. A text "play" with the
    // translation "Play" for "en" ends up as table["en"]["play"] = "Play".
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

namespace plat {

void Codec<std::vector<Harrowdel::TextKey>>::Read(const Doc& doc, std::vector<Harrowdel::TextKey>& value,
                                                  ReadContext& context) {
    value.clear();
    if (doc.IsNull()) return;
    std::map<std::string, SourcePlace> seen;
    for (const Doc& item : doc.AsList()) {
        Harrowdel::TextKey& text = value.emplace_back();
        Codec<Harrowdel::TextKey>::Read(item, text, context);
        // Errors point at the key itself where there is one, otherwise at the whole item.
        const Doc* key = item.IsMap() ? item.Find("key") : nullptr;
        const SourcePlace place = key ? key->Place() : item.Place();
        auto [first, fresh] = seen.emplace(text.key, place);
        if (!fresh)
            throw DocError(
                place, fmt::format("the text \"{}\" is written twice: first at line {}", text.key, first->second.line));
    }
}

void Codec<std::vector<Harrowdel::TextKey>>::Write(Doc& doc, const std::vector<Harrowdel::TextKey>& value,
                                                   WriteContext& context) {
    doc = Doc::MakeList();
    for (const Harrowdel::TextKey& text : value) {
        Doc written;
        Codec<Harrowdel::TextKey>::Write(written, text, context);
        doc.Push(std::move(written));
    }
}

void Codec<std::vector<Harrowdel::TextKey>>::Copy(std::vector<Harrowdel::TextKey>& to,
                                                  const std::vector<Harrowdel::TextKey>& from, CloneContext& context) {
    to.resize(from.size());
    for (std::size_t i = 0; i < from.size(); ++i) Codec<Harrowdel::TextKey>::Copy(to[i], from[i], context);
}

}  // namespace plat

// A settings record's own texts: new keys that only its feature uses and replacements for built-in texts, merged
// over the text tables when the record arrives.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/localization/live_translations.h"
#include "platform/core/codec.h"

namespace Harrowdel {

// One translation of one live text.
struct LangText {
    std::string lang;
    std::string translation;
};

// One live text with its translations, in authored order.
struct TextKey {
    std::string key;
    std::vector<LangText> texts;
};

struct LiveLang : ILiveLang {
    // Built on the first read, later entries replacing earlier ones; later changes to `texts` are not seen.
    const LiveTranslations& Translations() const override;

    std::vector<TextKey> texts;

  private:
    mutable std::optional<LiveTranslations> translations_;
};

}  // namespace Harrowdel

namespace plat {

// The live texts are a list in which each key stands once: a key written again is an error at its place, where it
// would otherwise replace the first without a word.
template <>
struct Codec<std::vector<Harrowdel::TextKey>> {
    static std::string Name() { return "a list of texts, each key once"; }
    static void Read(const Doc& doc, std::vector<Harrowdel::TextKey>& value, ReadContext& context);
    static void Write(Doc& doc, const std::vector<Harrowdel::TextKey>& value, WriteContext& context);
    static void Copy(std::vector<Harrowdel::TextKey>& to, const std::vector<Harrowdel::TextKey>& from,
                     CloneContext& context);
};

}  // namespace plat

// A settings record's own texts: new keys that only its feature uses and replacements for built-in texts, merged
// over the text tables when the record arrives.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/localization/live_translations.h"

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

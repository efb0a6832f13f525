// A settings record's own texts: new keys that only its feature uses and replacements for built-in texts, merged
// over the text tables when the record arrives.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Harrowdel {

using LiveTranslations = std::map<std::string, std::map<std::string, std::string>>;

class ILiveLang {
  public:
    virtual ~ILiveLang() = default;
    // Language code to text key to text.
    virtual const LiveTranslations& Translations() const = 0;
};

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

// The fourteen language codes of the game, in the order their tables are built. A code may have no table yet; its
// texts then show in the default language.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace Harrowdel {

inline const std::vector<std::string>& LanguageCodes() {
    static const std::vector<std::string> codes{"en", "de", "fr", "it", "es", "pt",   "ptBR",
                                                "fi", "ko", "ru", "ja", "zh", "zhTW", "ms"};
    return codes;
}

inline bool IsLanguageCode(std::string_view code) {
    const auto& codes = LanguageCodes();
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace Harrowdel

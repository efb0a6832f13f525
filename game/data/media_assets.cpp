/*
 * Lists the picture records' fields for reflection, and finds a language's picture by a linear
 * search.
 */
#include "game/data/media_assets.h"

#include <algorithm>
#include <cctype>

#include "platform/core/reflect.h"

namespace kestrel::io {

PLAT_RECORD(SpriteAsset, image);

}  // namespace kestrel::io

namespace Harrowdel {

PLAT_RECORD(LanguageSpritePair, language, sprite);

const LanguageSpritePair* FindLanguagePair(const std::vector<LanguageSpritePair>& pairs, const std::string& language) {
    auto same = [&language](const std::string& code) {
        // The four-iterator form also compares lengths, so "en" matches "EN" but not "en-US";
        // unsigned char keeps tolower defined for bytes above 127.
        return std::equal(code.begin(), code.end(), language.begin(), language.end(),
                          [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
    };
    for (const LanguageSpritePair& pair : pairs)
        if (same(pair.language)) return &pair;
    return nullptr;
}

}  // namespace Harrowdel

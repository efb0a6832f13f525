/*
 * Masks forbidden words in player-typed names and tells whether a player id is on the banned list.
 * Censor looks for the longest listed word twice, in the name as typed and in a copy without
 * whitespace, and Mask stars it out in the text it was chosen from. Matching runs on case-folded
 * code points, while word lengths and asterisks count UTF-16 units.
 */
#include "game/data/blacklist_feature.h"

#include <algorithm>
#include <optional>

#include "framework/util/text.h"
#include "game/data/game_settings.h"
#include "platform/core/reflect.h"
#include "platform/text/unicode.h"

namespace Harrowdel {

PLAT_REGISTER(BlacklistFeature, RunewardLiveFeature, blacklistedNamesGlobal, blacklistedNamesChina, blacklistedPlayers);

namespace {

// A text as code points, with a case-folded copy of the same length for matching.
struct Folded {
    // Position i is the same character in both strings, so a hit in folded can be cut out of
    // original; an edit must change both alike.
    std::u32string original;
    std::u32string folded;

    explicit Folded(std::string_view utf8) {
        // There is no increment because DecodeUtf8 moves the position past what it read.
        for (std::size_t at = 0; at < utf8.size();) {
            char32_t c = plat::DecodeUtf8(utf8, at);
            original.push_back(c);
            folded.push_back(kestrel::util::FoldCase(c));
        }
    }
    std::size_t Find(const Folded& word, std::size_t from) const { return folded.find(word.folded, from); }
    std::string Utf8() const {
        std::string text;
        for (char32_t c : original) plat::AppendUtf8(text, c);
        return text;
    }
};

// The longest listed word found in the text, the earliest among equally long ones.
std::optional<std::string> LongestMatch(const Folded& text, const std::vector<std::string>& words) {
    std::optional<std::string> best;
    std::size_t bestLength = 0;
    for (auto& word : words) {
        if (text.Find(Folded(word), 0) == std::u32string::npos) continue;
        std::size_t length = plat::Utf16Length(word);
        if (!best || length > bestLength) {
            best = word;
            bestLength = length;
        }
    }
    return best;
}

// Every occurrence of the word becomes asterisks; the search goes on after each replacement, so a word that is
// itself made of asterisks ends.
std::string Mask(Folded text, const std::string& word) {
    Folded folded(word);
    // An empty word is found at every position and yields no stars, so the loop below would never
    // advance.
    if (folded.folded.empty()) return text.Utf8();
    // The count can differ from the code points replaced: a single character outside the basic
    // plane takes two units and becomes two asterisks.
    std::u32string stars(plat::Utf16Length(word), U'*');
    for (std::size_t at = text.Find(folded, 0); at != std::u32string::npos; at = text.Find(folded, at)) {
        text.original.replace(at, folded.folded.size(), stars);
        text.folded.replace(at, folded.folded.size(), stars);
        at += stars.size();
    }
    return text.Utf8();
}

}  // namespace

std::string BlacklistFeature::CensorBlacklistedWords(const std::string& name) const {
    return Censor(name, GameSettings::IsChina ? blacklistedNamesChina : blacklistedNamesGlobal);
}

std::string BlacklistFeature::Censor(const std::string& name, const std::vector<std::string>& words) {
    if (name.empty()) return name;
    std::string squeezed = RemoveWhitespace(name);
    Folded typed(name);
    auto m1 = LongestMatch(typed, words);
    if (squeezed != name) {
        Folded joined(squeezed);
        if (auto m2 = LongestMatch(joined, words)) {
            // On a tie the typed text wins, which keeps its spaces: with "bad" and "badge" listed,
            // "badge bad" becomes "***** bad". "b a d" matches only when joined and comes back as
            // "***", without its spaces.
            if (m1 && plat::Utf16Length(*m1) >= plat::Utf16Length(*m2)) return Mask(typed, *m1);
            return Mask(joined, *m2);
        }
    }
    return m1 ? Mask(typed, *m1) : name;
}

bool BlacklistFeature::IsBlacklisted(const std::string& playerId) const {
    // Ids are compared exactly, case included, and an empty id is not banned even if the list
    // holds an empty entry.
    return !playerId.empty() &&
           std::find(blacklistedPlayers.begin(), blacklistedPlayers.end(), playerId) != blacklistedPlayers.end();
}

}  // namespace Harrowdel

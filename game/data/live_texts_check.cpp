/*
 * Goes through the text records of the given bundles and reports each translation that is missing,
 * empty or at odds with the English text in its placeholders and tags. CheckLiveTexts walks
 * bundle, record, key and language, Translation finds one language's text, and Marks reduces a
 * text to the parts that must agree. Entries of the wrong shape are passed over without a problem,
 * and nothing is changed in the documents.
 */
#include "game/data/live_texts_check.h"

#include <algorithm>
#include <map>
#include <regex>

#include <fmt/format.h>

#include "platform/doc/asset_database.h"

namespace Harrowdel {

const std::vector<std::string>& WholeLiveLanguages() {
    static const std::vector<std::string> languages{"de", "fr",   "es", "it", "pt", "ptBR",
                                                    "ru", "zhTW", "ja", "ko", "fi", "ms"};
    return languages;
}

namespace {

// The parts of a text that code or the display reads: `${name}` and `{0}` placeholders, the colour and bold tags
// and the face tokens such as [l], sorted,
// since a language may put them in another order.
std::vector<std::string> Marks(const std::string& text) {
    // Static, so the pattern is compiled once and not for each text.
    static const std::regex mark(
        R"(\$\{[A-Za-z0-9_]+\}|\{[0-9]+\}|<color=#[0-9A-Fa-f]{6}>|</color>|</?b>|\[[lsadp]\])");
    std::vector<std::string> marks;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), mark); it != std::sregex_iterator(); ++it)
        marks.push_back(it->str());
    // "${name} has {0}" and "{0} for ${name}" both give "${name}", "{0}" and so agree. Repeats are
    // kept, so a text with "{0}" twice differs from one that has it once.
    std::sort(marks.begin(), marks.end());
    return marks;
}

// The first usable entry for the language wins. An entry whose translation is not a string is
// skipped, so it counts as missing. The pointer leads into the document and is valid only as long
// as that is.
const std::string* Translation(const plat::Doc& texts, const std::string& language) {
    for (const plat::Doc& entry : texts.AsList()) {
        const plat::Doc* lang = entry.IsMap() ? entry.Find("lang") : nullptr;
        const plat::Doc* translation = entry.IsMap() ? entry.Find("translation") : nullptr;
        if (lang && lang->IsString() && lang->AsString() == language && translation && translation->IsString())
            return &translation->AsString();
    }
    return nullptr;
}

}  // namespace

std::vector<BundleProblem> CheckLiveTexts(const std::vector<std::string>& keys,
                                          const std::function<plat::AssetDatabase*(const std::string&)>& bundle,
                                          const std::vector<std::string>& whole) {
    std::vector<BundleProblem> problems;
    for (const std::string& bundleKey : keys) {
        plat::AssetDatabase* folder = bundle(bundleKey);
        // A key for which the callback has no folder is skipped without a problem.
        if (!folder) continue;
        for (const std::string& path : folder->Paths()) {
            if (folder->TypeNameOf(path) != "LangFeature") continue;
            const plat::Doc* translations = folder->Document(path).Find("translations");
            const plat::Doc* list = translations && translations->IsMap() ? translations->Find("texts") : nullptr;
            if (!list || !list->IsList()) continue;  // told where the record's fields are checked
            for (const plat::Doc& item : list->AsList()) {
                const plat::Doc* key = item.IsMap() ? item.Find("key") : nullptr;
                const plat::Doc* texts = item.IsMap() ? item.Find("texts") : nullptr;
                if (!key || !key->IsString() || !texts || !texts->IsList()) continue;
                // Null without an English text; the languages are then checked only for missing
                // and empty texts.
                const std::string* english = Translation(*texts, "en");
                for (const std::string& language : whole) {
                    const std::string* text = Translation(*texts, language);
                    // Holds the first fault that applies, so a key gives at most one problem per
                    // language; an empty text is not also reported for its placeholders.
                    std::string fault;
                    if (!text)
                        fault = "has no text in";
                    else if (text->empty())
                        fault = "is empty in";
                    else if (english && Marks(*text) != Marks(*english))
                        fault = "has other placeholders or tags than English in";
                    if (fault.empty()) continue;
                    problems.push_back(
                        {bundleKey, plat::DocError(key->Place(), fmt::format("the text \"{}\" {} \"{}\"",
                                                                             key->AsString(), fault, language))});
                }
            }
        }
    }
    return problems;
}

}  // namespace Harrowdel

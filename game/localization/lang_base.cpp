/*
 * Finds the text for a key and prepares it for display. Get passes through GetInContext to Lookup,
 * which picks the translation, fills the placeholders and then converts line breaks and French
 * spacing. The tables and the current language code are shared state: tables have to be added
 * before SetLanguage can select their code. HasKey, GetOrEmpty and the two-argument Get with an
 * output string consult the tables without the default-language fallback for a missing key.
 */
#include "game/localization/lang_base.h"

#include <algorithm>
#include <cmath>

#include "game/localization/live_translations.h"

namespace kestrel {

namespace {

constexpr std::string_view kMissing = "### '{0}' ###";

std::string WithoutSpaces(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key)
        if (c != ' ') out += c;
    return out;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // cannot loop forever.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

bool IsWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The "${name}" placeholders of a text, in text order.
std::vector<std::string> FindPlaceholders(const std::string& text) {
    std::vector<std::string> out;
    // The shortest placeholder, such as "${a}", has four characters, which is why three more must
    // follow i.
    for (std::size_t i = 0; i + 3 < text.size(); ++i) {
        if (text[i] != '$' || text[i + 1] != '{') continue;
        std::size_t k = i + 2;
        while (k < text.size() && IsWordChar(text[k])) ++k;
        // An empty name or a missing closing brace is no placeholder and stays in the text as it
        // is.
        if (k > i + 2 && k < text.size() && text[k] == '}') {
            out.push_back(text.substr(i, k + 1 - i));
            i = k;
        }
    }
    return out;
}

// A parameter's text as a pattern replacement: "$$" is one dollar, "$0" and "$&" stand for the placeholder.
std::string ExpandReplacement(const std::string& value, const std::string& placeholder) {
    if (value.find('$') == std::string::npos) return value;
    std::string out;
    // "$$5" becomes "$5", while a dollar before any other character, or at the end, is kept as it
    // stands.
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '$' && i + 1 < value.size()) {
            char next = value[i + 1];
            if (next == '$') {
                out += '$';
                ++i;
                continue;
            }
            if (next == '0' || next == '&') {
                out += placeholder;
                ++i;
                continue;
            }
        }
        out += value[i];
    }
    return out;
}

std::string TwoDigits(long long value) {
    return fmt::format("{:02}", value);
}

}  // namespace

// Formatting the float as a float gives 0.1 for 0.1f; widened to double first, it would read
// 0.10000000149011612.
TextParam::TextParam(float value) : text_(fmt::format("{}", value)) {}
TextParam::TextParam(double value) : text_(fmt::format("{}", value)) {}

LangBase::LangBase(bool revertToDefault, SystemLanguage defaultSystemLang)
    : revertToDefault_(revertToDefault), defaultSystemLang_(defaultSystemLang) {
    sb_.reserve(256);
}

const std::vector<std::pair<SystemLanguage, std::string>>& LangBase::SystemLanguageMapping() {
    static const std::vector<std::pair<SystemLanguage, std::string>> mapping{
        {SystemLanguage::English, "en"},
        {SystemLanguage::German, "de"},
        {SystemLanguage::Italian, "it"},
        {SystemLanguage::Russian, "ru"},
        {SystemLanguage::Spanish, "es"},
        {SystemLanguage::Portuguese, "pt"},
        {SystemLanguage::Finnish, "fi"},
        {SystemLanguage::French, "fr"},
        {SystemLanguage::Korean, "ko"},
        {SystemLanguage::Japanese, "ja"},
        {SystemLanguage::ChineseSimplified, "zh"},
        {SystemLanguage::ChineseTraditional, "zhTW"},
    };
    return mapping;
}

std::string LangBase::MissingText(std::string_view key) {
    std::string out(kMissing);
    ReplaceAll(out, "{0}", key);
    return out;
}

std::string LangBase::DefaultLanguage() const {
    for (auto& [system, code] : SystemLanguageMapping())
        if (system == defaultSystemLang_) return code;
    return "en";
}

std::string LangBase::GetLanguage(SystemLanguage language) const {
    // A device language without an entry, such as plain Chinese, ends up with the default
    // language.
    for (auto& [system, code] : SystemLanguageMapping())
        if (system == language) return code;
    return DefaultLanguage();
}

std::string LangBase::Language() const {
    return texts_.contains(language_) ? language_ : DefaultLanguage();
}

// Without a supported set, having a table is enough. The default language is taken without being
// checked against the set.
void LangBase::SetLanguage(std::string_view code) {
    bool supported = texts_.contains(code) && (!supportedLanguages_ || supportedLanguages_->contains(code));
    language_ = supported ? std::string(code) : DefaultLanguage();
    isFrench_ = language_ == "fr";
}

bool LangBase::HasLanguage(std::string_view code) const {
    return texts_.contains(code);
}

const TextTable* LangBase::TableOf(std::string_view code) const {
    auto it = texts_.find(code);
    return it == texts_.end() ? nullptr : &it->second;
}

// Returns an empty table when there is none, so callers can search without a null check. Before
// any SetLanguage call the default language's table is used.
const TextTable& LangBase::CurrentTable() const {
    static const TextTable empty;
    const TextTable* table = TableOf(language_.empty() ? DefaultLanguage() : language_);
    return table ? *table : empty;
}

bool LangBase::HasKey(std::string_view key) const {
    return CurrentTable().contains(WithoutSpaces(key));
}

// Tries the current language, then the default language if fallback is on, and last gives the
// marker. An empty translation counts as missing at both stages.
std::string LangBase::Lookup(std::string_view rawKey, const TextParams& parameters) {
    std::string key = WithoutSpaces(rawKey);
    const std::string* translation = nullptr;
    if (const TextTable* own = TableOf(language_)) {
        auto it = own->find(key);
        if (it != own->end() && !it->second.empty()) translation = &it->second;
    }
    std::string fallback = DefaultLanguage();
    if (!translation && revertToDefault_ && language_ != fallback)
        if (const TextTable* table = TableOf(fallback)) {
            auto it = table->find(key);
            if (it != table->end() && !it->second.empty()) translation = &it->second;
        }
    if (!translation) return MissingText(key);

    // Works on a copy, since the replacements below must not alter the stored table.
    std::string text = *translation;
    if (!parameters.empty()) {
        // Placeholders are listed from the stored translation, so a "${...}" inside a parameter's
        // value does not shift the pairing. A repeated name takes a slot each time: in "${n} of
        // ${n}" the first parameter fills both places and the second has no effect. Placeholders
        // beyond the last parameter stay visible.
        auto found = FindPlaceholders(*translation);
        for (std::size_t j = 0; j < found.size() && j < parameters.size(); ++j)
            ReplaceAll(text, found[j], ExpandReplacement(parameters[j].Text(), found[j]));
    }
    // Turns a backslash followed by n, as written in the tables, into a real line break. As this
    // runs after the parameters are filled in, it applies to their text too.
    ReplaceAll(text, "\\n", "\n");
    // The no-break space keeps the mark on the same line as the word before it.
    if (isFrench_) {
        ReplaceAll(text, " !", "\u00A0!");
        ReplaceAll(text, " ?", "\u00A0?");
    }
    return text;
}

// The context is ignored here. Get is routed through this virtual method with the key as its own
// context, so an override also changes what Get returns.
std::string LangBase::GetInContext(std::string_view, std::string_view key, const TextParams& parameters) {
    return Lookup(key, parameters);
}

std::string LangBase::Get(std::string_view key, const TextParams& parameters) {
    return GetInContext(key, key, parameters);
}

std::string LangBase::GetOrEmpty(std::string_view key, const TextParams& parameters) {
    const TextTable* table = TableOf(Language());
    // The key is tested with its spaces, unlike in Lookup, so a spaced key fails here even when
    // the table holds its spaceless form.
    if (!table || !table->contains(key)) return {};
    return Get(key, parameters);
}

bool LangBase::Get(std::string_view key, std::string& localization) const {
    const TextTable& table = CurrentTable();
    auto it = table.find(key);
    // On a miss the caller's string is left untouched.
    if (it == table.end()) return false;
    localization = it->second;
    return true;
}

std::string LangBase::GetFromLanguage(std::string_view code, std::string_view key, const TextParams& parameters) {
    std::string remembered = language_;
    // Lookup reads language_, so it is switched for the call and put back afterwards. An unknown
    // code leaves it alone, and the text then comes from the current language.
    if (texts_.contains(code)) language_ = std::string(code);
    std::string text = Lookup(key, parameters);
    language_ = remembered;
    return text;
}

std::string LangBase::FormKey(std::string_view partA, std::string_view partB) {
    // The buffer is reused to save allocations; the caller gets a copy, so a later call cannot
    // change a key already formed.
    sb_.clear();
    sb_.append(partA).append(partB);
    return sb_;
}

std::string LangBase::FormKey(std::string_view partA, std::string_view partB, std::string_view partC) {
    sb_.clear();
    sb_.append(partA).append(partB).append(partC);
    return sb_;
}

void LangBase::Register(const Harrowdel::ILiveLang& live) {
    for (auto& [code, table] : live.Translations()) {
        auto it = texts_.find(code);
        if (it == texts_.end()) continue;
        // For a key registered twice the later text wins, and keys the record does not mention
        // keep theirs.
        for (auto& [key, text] : table) it->second.insert_or_assign(key, text);
    }
}

int LangBase::GetAmountOfSupportedLanguages() const {
    // The "sq" table is left out of the count, though Languages still lists it.
    return static_cast<int>(texts_.size()) - (texts_.contains("sq") ? 1 : 0);
}

std::vector<std::string> LangBase::Languages() const {
    std::vector<std::string> codes;
    for (auto& [code, table] : texts_) codes.push_back(code);
    return codes;
}

void LangBase::SetSupportedLanguages(const std::vector<std::string>& codes) {
    // Replaces any earlier set and takes effect at the next SetLanguage; the current language is
    // not checked again. An empty list makes every later choice fall to the default.
    supportedLanguages_.emplace(codes.begin(), codes.end());
}

std::string LangBase::Format(float seconds, std::string_view pattern) {
    // Rounding to milliseconds comes first, so 59.9996 seconds reads as a full minute.
    long long ms = std::llround(static_cast<double>(seconds) * 1000.0);
    long long dayMs = 24LL * 3600 * 1000;
    // The remainder of a negative number is negative, hence the added day: -1 second reads
    // 23:59:59. A duration of 24 hours or more wraps round.
    ms = ((ms % dayMs) + dayMs) % dayMs;
    long long hours = ms / 3600000, minutes = ms / 60000 % 60, secs = ms / 1000 % 60;
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        // A run of the same letter is one field: 75.4 seconds gives "1:15" for "m:ss" and "01:15"
        // for "mm:ss". Runs longer than two still print two digits, and other characters are
        // copied.
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        switch (c) {
            case 'H':
                out += run >= 2 ? TwoDigits(hours) : std::to_string(hours);
                break;
            // The 12-hour clock: the first hour of the day reads 12.
            case 'h': {
                long long twelve = hours % 12 == 0 ? 12 : hours % 12;
                out += run >= 2 ? TwoDigits(twelve) : std::to_string(twelve);
                break;
            }
            case 'm':
                out += run >= 2 ? TwoDigits(minutes) : std::to_string(minutes);
                break;
            case 's':
                out += run >= 2 ? TwoDigits(secs) : std::to_string(secs);
                break;
            default:
                out.append(run, c);
                break;
        }
        i += run;
    }
    return out;
}

std::string LangBase::Replace(std::string text, const std::vector<std::pair<std::string, std::string>>& parameters) {
    // Later pairs also see text inserted by earlier ones: a to b followed by b to c turns "a" into
    // "c".
    for (auto& [placeholder, value] : parameters) ReplaceAll(text, placeholder, value);
    return text;
}

}  // namespace kestrel

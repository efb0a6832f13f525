// The text lookup: every language's table by code and key, the current and the default language, positional
// "${name}" placeholders, the default-language fallback and the marker shown for a key nobody translated.
#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/object.h"

namespace Harrowdel {
class ILiveLang;
}

namespace kestrel {

// The device languages as the engine names them; only some have a text table.
enum class SystemLanguage {
    Unknown,
    English,
    German,
    Italian,
    Russian,
    Spanish,
    Portuguese,
    Finnish,
    French,
    Korean,
    Japanese,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Malay,
    Dutch,
    Swedish,
    Polish,
    Turkish,
};

// One value given to a lookup: anything with a text form.
class TextParam {
  public:
    TextParam(int value) : text_(std::to_string(value)) {}
    TextParam(long value) : text_(std::to_string(value)) {}
    TextParam(long long value) : text_(std::to_string(value)) {}
    TextParam(unsigned value) : text_(std::to_string(value)) {}
    TextParam(float value);
    TextParam(double value);
    TextParam(std::string value) : text_(std::move(value)) {}
    TextParam(std::string_view value) : text_(value) {}
    TextParam(const char* value) : text_(value ? value : "") {}
    const std::string& Text() const { return text_; }

  private:
    std::string text_;
};

using TextParams = std::vector<TextParam>;
using TextTable = std::map<std::string, std::string, std::less<>>;

// The text lookup every scene, view and dialog is given. Keys lose their spaces before a lookup.
class ILangBase {
  public:
    virtual ~ILangBase() = default;

    // The code of a device language; one without a table gives the default language's code.
    virtual std::string GetLanguage(SystemLanguage language) const = 0;
    virtual std::string Language() const = 0;
    // A code without a table (or outside the supported set) selects the default language.
    virtual void SetLanguage(std::string_view code) = 0;
    virtual bool HasLanguage(std::string_view code) const = 0;
    // Whether the current table holds the key (spaces removed); an empty text counts.
    virtual bool HasKey(std::string_view key) const = 0;
    // The lookup done in another language's table; the current language is kept.
    virtual std::string GetFromLanguage(std::string_view code, std::string_view key,
                                        const TextParams& parameters = {}) = 0;
    virtual std::string GetInContext(std::string_view context, std::string_view key,
                                     const TextParams& parameters = {}) = 0;
    // The text of a key in the current language, its placeholders filled in text order by the parameters.
    virtual std::string Get(std::string_view key, const TextParams& parameters = {}) = 0;
    // The text when the current table holds the key exactly as given, otherwise empty.
    virtual std::string GetOrEmpty(std::string_view key, const TextParams& parameters = {}) = 0;
    // The raw text of the key as given, from the current table only; false when it has none.
    virtual bool Get(std::string_view key, std::string& localization) const = 0;
    virtual std::string FormKey(std::string_view partA, std::string_view partB) = 0;
    virtual std::string FormKey(std::string_view partA, std::string_view partB, std::string_view partC) = 0;
    // Merges a settings record's own texts over the tables that exist; adds no language.
    virtual void Register(const Harrowdel::ILiveLang& live) = 0;
    virtual const std::set<std::string>& UsedKeys() const = 0;
    virtual int GetAmountOfSupportedLanguages() const = 0;
};

// The lookup's state and rules; the game's text class fills the tables and sets the language.
class LangBase : public plat::Object, public virtual ILangBase {
  public:
    LangBase(bool revertToDefault, SystemLanguage defaultSystemLang);

    std::string GetLanguage(SystemLanguage language) const override;
    std::string Language() const override;
    void SetLanguage(std::string_view code) override;
    bool HasLanguage(std::string_view code) const override;
    bool HasKey(std::string_view key) const override;
    std::string GetFromLanguage(std::string_view code, std::string_view key,
                                const TextParams& parameters = {}) override;
    std::string GetInContext(std::string_view context, std::string_view key,
                             const TextParams& parameters = {}) override;
    std::string Get(std::string_view key, const TextParams& parameters = {}) override;
    std::string GetOrEmpty(std::string_view key, const TextParams& parameters = {}) override;
    bool Get(std::string_view key, std::string& localization) const override;
    std::string FormKey(std::string_view partA, std::string_view partB) override;
    std::string FormKey(std::string_view partA, std::string_view partB, std::string_view partC) override;
    void Register(const Harrowdel::ILiveLang& live) override;
    const std::set<std::string>& UsedKeys() const override { return usedKeys_; }
    int GetAmountOfSupportedLanguages() const override;

    // The codes that have a table.
    std::vector<std::string> Languages() const;
    std::string DefaultLanguage() const;
    void SetSupportedLanguages(const std::vector<std::string>& codes);

    // The code of each device language that has one; the others have none.
    static const std::vector<std::pair<SystemLanguage, std::string>>& SystemLanguageMapping();
    // The marker shown for a key without a translation.
    static std::string MissingText(std::string_view key);

  protected:
    // A duration as a time of day on the calendar's first day, in a date-time pattern such as "mm:ss".
    static std::string Format(float seconds, std::string_view pattern);
    // Every exact occurrence of each key (in the order given) replaced by its value.
    static std::string Replace(std::string text, const std::vector<std::pair<std::string, std::string>>& parameters);

    // Adds a table; a code added twice replaces the earlier table.
    void AddTable(std::string code, TextTable table) { texts_[std::move(code)] = std::move(table); }
    const TextTable* TableOf(std::string_view code) const;

  private:
    std::string Lookup(std::string_view key, const TextParams& parameters);
    const TextTable& CurrentTable() const;

    std::map<std::string, TextTable, std::less<>> texts_;
    std::set<std::string> usedKeys_;
    bool revertToDefault_;
    SystemLanguage defaultSystemLang_;
    std::optional<std::set<std::string, std::less<>>> supportedLanguages_;
    std::string language_;
    std::string sb_;
    bool isFrench_ = false;
};

}  // namespace kestrel

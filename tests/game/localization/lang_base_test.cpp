// The lookup rules on small tables of their own: fallback, the missing-key marker, positional placeholders, line
// breaks, French spacing, other-language lookups, live texts and duration patterns.
#include <gtest/gtest.h>

#include "game/data/live_lang.h"
#include "game/localization/lang_base.h"
#include "platform/core/object.h"

namespace {

using kestrel::LangBase;
using kestrel::SystemLanguage;
using kestrel::TextParams;

// Each table has gaps on purpose, so a lookup can hit a present, an empty or an absent text. The
// using declarations open the inherited helpers to the tests.
class TableLang : public LangBase {
  public:
    explicit TableLang(bool revert = true) : LangBase(revert, SystemLanguage::ChineseSimplified) {
        AddTable("en", {{"LanguageName", "English"},
                        {"LevelGeneric", "Level ${level}"},
                        {"OnlyEnglish", "Only here"},
                        {"EmptyInEnglish", ""},
                        {"Of", "${a} of ${b}"},
                        {"Three", "${a} ${b} ${c}"},
                        {"Twice", "${n} and ${n}"},
                        {"Break", "one\\ntwo"},
                        {"Pattern", "mm:ss"}});
        AddTable("zh", {{"LanguageName", "汉语"}, {"EmptyInEnglish", "中文"}, {"OnlyChinese", "只有中文"}});
        AddTable("de", {{"LanguageName", "Deutsch"}, {"Of", "${b} von ${a}"}});
        AddTable("fr", {{"LanguageName", "Français"}, {"Bravo", "Bravo ! Vraiment  ?"}});
        // Selecting the language comes after the tables are added, since a code without a table is
        // replaced by the default.
        SetLanguage(DefaultLanguage());
    }
    using LangBase::Format;
    using LangBase::Replace;
};

TEST(LangBase, FallsBackToTheDefaultLanguageAndMarksWhatNobodyTranslated) {
    auto lang = plat::New<TableLang>();
    EXPECT_EQ(lang->Language(), "zh");
    lang->SetLanguage("en");
    // An empty text counts as untranslated here, so the lookup goes on to the default language
    // just as it does for an absent key.
    EXPECT_EQ(lang->Get("EmptyInEnglish"), "中文");
    EXPECT_EQ(lang->Get("OnlyChinese"), "只有中文");
    EXPECT_EQ(lang->Get("Nowhere"), "### 'Nowhere' ###");
    EXPECT_EQ(lang->Get(""), "### '' ###");
    // This form looks in the current language only and gives an empty string instead of a fallback
    // or a marker.
    EXPECT_EQ(lang->GetOrEmpty("OnlyChinese"), "");
    EXPECT_EQ(lang->GetOrEmpty("OnlyEnglish"), "Only here");

    // With fallback switched off, a key that only the default language has gets the marker.
    auto strict = plat::New<TableLang>(false);
    strict->SetLanguage("en");
    EXPECT_EQ(strict->Get("OnlyChinese"), "### 'OnlyChinese' ###");
}

TEST(LangBase, LookupsDropSpacesButTheRawFormDoesNot) {
    auto lang = plat::New<TableLang>();
    lang->SetLanguage("en");
    EXPECT_EQ(lang->Get(" Level Generic ", {7}), "Level 7");
    EXPECT_TRUE(lang->HasKey("Level Generic"));
    std::string raw;
    // The two-argument form takes the key exactly as given, reports whether it is there and hands
    // back the text with its placeholders unfilled.
    EXPECT_FALSE(lang->Get(" LevelGeneric", raw));
    EXPECT_TRUE(lang->Get("LevelGeneric", raw));
    EXPECT_EQ(raw, "Level ${level}");
    EXPECT_TRUE(lang->Get("EmptyInEnglish", raw));  // an empty text is present
}

TEST(LangBase, PositionalParametersFillPlaceholdersInTextOrder) {
    struct Case {
        std::string language, key;
        TextParams parameters;
        std::string expected;
    };
    // Parameters go to distinct placeholders in the order the text first shows them: German opens
    // with ${b}, so 3 lands there. A repeated name reuses its value, and a placeholder without a
    // parameter stays as written.
    std::vector<Case> cases{
        {"en", "Of", {3, 7}, "3 of 7"},
        {"de", "Of", {3, 7}, "3 von 7"},  // position, not name
        {"en", "Three", {1, 2}, "1 2 ${c}"},
        {"en", "Twice", {5}, "5 and 5"},
        {"en", "Of", {"$$x", "$0"}, "$x of ${b}"},  // replacement forms: $$ is one dollar, $0 the placeholder
        {"en", "Break", {}, "one\ntwo"},
    };
    auto lang = plat::New<TableLang>();
    for (auto& c : cases) {
        lang->SetLanguage(c.language);
        EXPECT_EQ(lang->Get(c.key, c.parameters), c.expected) << c.language << " " << c.key;
    }
}

TEST(LangBase, FrenchGetsNoBreakSpacesBeforeMarksAndOtherLanguagesAreLookedUpInPlace) {
    auto lang = plat::New<TableLang>();
    lang->SetLanguage("fr");
    // Only the space directly before the mark changes; of the two before the question mark, the
    // first stays ordinary.
    EXPECT_EQ(lang->Get("Bravo"), "Bravo\u00A0! Vraiment \u00A0?");
    EXPECT_EQ(lang->GetFromLanguage("de", "LanguageName"), "Deutsch");
    EXPECT_EQ(lang->Language(), "fr");
    // An unknown language here falls back to the current one, French, whereas SetLanguage with the
    // same code goes to the default.
    EXPECT_EQ(lang->GetFromLanguage("xx", "LanguageName"), "Français");
    lang->SetLanguage("xx");
    EXPECT_EQ(lang->Language(), "zh");
    // German still has its table but is no longer supported, so selecting it gives the default,
    // even though the list does not name Chinese either.
    lang->SetSupportedLanguages({"en"});
    lang->SetLanguage("de");
    EXPECT_EQ(lang->Language(), "zh");
}

TEST(LangBase, LiveTextsMergeIntoExistingTablesOnly) {
    auto lang = plat::New<TableLang>();
    Harrowdel::LiveLang live;
    live.texts = {{"BashSkill", {{"en", "Bash"}, {"en", "Bash!"}, {"xx", "?"}}},
                  {"LanguageName", {{"en", ""}}},
                  {"BashSkill", {{"zh", "猛击"}}}};
    // Of two texts for the same key and language, the later one wins.
    EXPECT_EQ(live.Translations().at("en").at("BashSkill"), "Bash!");
    EXPECT_FALSE(live.Translations().contains("zh") && live.Translations().at("zh").size() != 1);
    lang->Register(live);
    lang->SetLanguage("en");
    EXPECT_EQ(lang->Get("BashSkill"), "Bash!");
    EXPECT_EQ(lang->Get("LanguageName"), "汉语");  // emptied by the live text: falls back
    EXPECT_FALSE(lang->HasLanguage("xx"));
    // The count stays at en, zh, de and fr: a live text for a language without a table does not
    // create one.
    EXPECT_EQ(lang->GetAmountOfSupportedLanguages(), 4);
}

TEST(LangBase, DurationsFormatAsATimeOfDayAndReplaceGoesInOrder) {
    // 65.4 seconds are 1 minute and 5 seconds; the fraction is dropped.
    EXPECT_EQ(TableLang::Format(65.4f, "mm:ss"), "01:05");
    EXPECT_EQ(TableLang::Format(1800.0f, "HH:mm:ss"), "00:30:00");
    EXPECT_EQ(TableLang::Format(1800.0f, "hh:mm:ss"), "12:30:00");  // "hh" is the 12-hour clock
    EXPECT_EQ(TableLang::Format(13 * 3600.0f + 5.0f, "hh:mm:ss"), "01:00:05");
    // 90000 seconds are one day of 86400 plus 3600, which leaves one o'clock.
    EXPECT_EQ(TableLang::Format(90000.0f, "HH:mm"), "01:00");  // a day or more keeps its time of day
    // The first pair turns the text into "A ${order} ${order}", and the second then fills both. In
    // the opposite order the inserted placeholder would survive, giving "A ${order} 7".
    EXPECT_EQ(TableLang::Replace("${product} ${order}", {{"${product}", "A ${order}"}, {"${order}", "7"}}), "A 7 7");
    auto lang = plat::New<TableLang>();
    EXPECT_EQ(lang->FormKey("Occupant", "Orc", "Flavor"), "OccupantOrcFlavor");
    EXPECT_EQ(lang->GetLanguage(SystemLanguage::ChineseTraditional), "zhTW");
    EXPECT_EQ(lang->GetLanguage(SystemLanguage::Chinese), "zh");  // no mapping: the default
}

}  // namespace

// The generated text class over the shipped tables: default language, typed accessors and the components that
// show texts.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "framework/util/countdown.h"
#include "game/localization/asian_line_spacing.h"
#include "game/localization/icon_tokens.h"
#include "game/localization/lang.h"
#include "game/localization/lang_unit_texts.h"
#include "game/localization/text_localizer.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/engine.h"
#include "platform/ui/ui_text.h"
#include "tests/support/build_data.h"

namespace {

using Harrowdel::HighlightLocalizer;
using Harrowdel::Lang;
using Harrowdel::TextLocalizer;

TEST(Lang, StartsInTheDefaultLanguageAndFillsNamedPlaceholders) {
    auto chinese = plat::New<Lang>(true, kestrel::SystemLanguage::ChineseSimplified);
    EXPECT_EQ(chinese->Language(), "zh");
    EXPECT_EQ(chinese->LanguageName(), "汉语");
    auto english = plat::New<Lang>();
    EXPECT_EQ(english->Language(), "en");
    EXPECT_EQ(english->LanguageName(), "English");
    EXPECT_EQ(Lang::LanguageNameKey, std::string("LanguageName"));
    EXPECT_EQ(Lang::CatalogueKeys().front(), "LanguageName");
    EXPECT_EQ(Lang::BuiltInLanguages().front(), "en");

    std::string power = english->TeamPower(1200);
    EXPECT_NE(power.find("1200"), std::string::npos);
    EXPECT_NE(power.find("[p]"), std::string::npos);  // the token is the display's business
    EXPECT_EQ(power.find("${"), std::string::npos);
    chinese->SetLanguage("en");
    EXPECT_EQ(chinese->GetFromLanguage("zh", "LanguageName"), "汉语");
    EXPECT_EQ(chinese->Language(), "en");
    EXPECT_EQ(english->FormatMinutePrecision(125.0f), "02:05");
}

// The texts whose exact form the game's behaviour and the display rely on, as the shipped tables hold them, with
// Chinese as the default that other languages fall back to.
TEST(Lang, QuotedTextsAndTheirFallbacks) {
    struct Case {
        const char* language;
        const char* key;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"zh", "UseLevelGeneric", "false"},
        {"en", "UseLevelGeneric", "false"},
        {"zh", "CounterUnitHour", "小时"},
        {"zh", "BoosterCalendarDouble", "2倍"},
        {"en", "TimeSpanHM", "{0}h {1}m"},
        {"en", "NewVersionDiamonds_2_5_1", "30"},
        {"en", "NewVersionDiamonds_4_1_0", "0"},
        // Empty in English and absent in Chinese: nobody translates it.
        {"en", "PlayerInactivityMonth", kestrel::LangBase::MissingText("PlayerInactivityMonth")},
        {"de", "LanguageName", "Deutsch"},
        {"de", "CounterUnitHour", "St."},
        {"de", "Health", "GES"},
        // Empty in German: the China edition's text shows in Chinese.
        {"de", "ChinaSupportTitle", "联系客服"},
        // French writes an ordinary space before "!" and "?"; the lookup makes it a no-break space, and leaves the
        // spaces before ":" and inside guillemets as written.
        {"fr", "LevelComplete", "Niveau réussi\u00A0!"},
        {"fr", "AreYouSure", "Tu es sûr\u00A0?"},
        {"fr", "SideMissionUnlockCondition", "Termine la quête « ${quest} » pour débloquer"},
        {"fr", "OfferMinusPercentage", "-${percentage} %"},
        {"zhTW", "LanguageName", "繁體中文"},
        {"zhTW", "TimeSpanHM", "{0} 時 {1} 分"},
        {"zhTW", "BoosterCalendarDouble", "2 倍"},
        {"ru", "LanguageName", "Русский"},
        {"ru", "TimeSpanHM", "{0}ч. {1}м."},
        {"ru", "CounterUnitHour", "ч"},
        {"ru", "DownloadUnitKB", "Кб"},
        {"ru", "Defence", "ЗАЩ"},
        {"ru", "FAQTitle", "ЧАВО"},
        {"ru", "PlayerInactivityWeeks", "${amount} н."},
        {"ru", "ChinaSupportTitle", "联系客服"},
        {"ko", "LanguageName", "한국어"},
        {"ko", "CounterUnitHour", "시간"},
        {"ko", "PlayerInactivityMonths", "${amount}개월"},
        {"ko", "BoosterCalendarDouble", "2배"},
        {"ko", "NetworkErrorRetrying", "연결이 끊겼습니다. 다시 연결하는 중..."},
        // The credits' headings stay in English but for the few that Korean names.
        {"ko", "LeadProgrammer", "Lead Programmer"},
        {"ko", "LevelDesigner", "레벨 디자이너"},
        {"ko", "ChinaSupportTitle", "联系客服"},
        {"ja", "LanguageName", "日本語"},
        {"ja", "TimeSpanMS", "{0}分{1}秒"},
        {"ja", "CounterUnitHour", "時間"},
        {"ja", "PlayerInactivityMonths", "${amount}ヶ月"},
        {"ja", "BoosterCalendarDouble", "2倍"},
        {"ja", "ChinaSupportTitle", "联系客服"},
        // Kept in English: the China edition's purchase help and the credits' role titles.
        {"ja", "PendingPurchaseSupportChina",
         "If you were charged, please contact customer service in the game or "
         "through our official account with the details below."},
        {"ja", "LeadProgrammer", "Lead Programmer"},
        {"fi", "LanguageName", "Suomi"},
        {"fi", "CounterUnitDay", "pv"},
        {"fi", "DownloadUnitMB", "Mt"},
        {"fi", "Attack", "HYÖ"},
        {"fi", "PlayerInactivityDays", "${amount} p"},
        {"fi", "ChinaSupportTitle", "联系客服"},
        // Malay names itself in English and keeps a few English labels.
        {"ms", "LanguageName", "Malay"},
        {"ms", "TimeSpanHM", "{0}j {1}m"},
        {"ms", "CounterUnitHour", "j"},
        {"ms", "Defence", "PTHN"},
        {"ms", "Health", "HP"},
        {"ms", "PlayerInactivityMonths", "${amount} b"},
        {"ms", "ChinaSupportTitle", "联系客服"},
    };
    auto lang = plat::New<Lang>(true, kestrel::SystemLanguage::ChineseSimplified);
    for (const Case& c : cases) {
        lang->SetLanguage(c.language);
        EXPECT_EQ(lang->Get(c.key), c.expected) << c.language << " " << c.key;
    }
    lang->SetLanguage("fr");
    EXPECT_EQ(lang->EnemiesLeft(2), "Ennemis restants : 2");
    lang->SetLanguage("it");  // Italian names the resource first
    EXPECT_EQ(lang->ResourceCount("Oro", 5), "Oro: 5");
    EXPECT_EQ(lang->Get("BoosterCalendarDouble"), "x2");
    lang->SetLanguage("es");  // Spanish joins them with "de"
    EXPECT_EQ(lang->ResourceCount("oro", 5), "5 de oro");
    lang->SetLanguage("pt");  // Portuguese: the count first, and a plain minus before an offer's cut
    EXPECT_EQ(lang->ResourceCount("ouro", 5), "5 ouro");
    EXPECT_EQ(lang->OfferMinusPercentage(30), "-30%");
    EXPECT_EQ(lang->LevelShort(3), "NVL 3");
    lang->SetLanguage("ptBR");  // Brazil names health in its own short form
    EXPECT_EQ(lang->Get("Health"), "FV");
    EXPECT_EQ(lang->OfferMinusPercentage(30), "-30%");
    lang->SetLanguage("ru");  // Russian quotes in guillemets
    EXPECT_EQ(lang->LevelShort(3), "Ур. 3");
    EXPECT_EQ(lang->SideMissionUnlockCondition("Начало пути"), "Выполни задание «Начало пути», чтобы открыть");
    lang->SetLanguage("ko");  // Korean joins the hours and the minutes of a duration with no space
    EXPECT_EQ(fmt::format(fmt::runtime(lang->Get("TimeSpanHM")), 2, 5), "2시간5분");
    // and puts a particle right after a closing colour tag, and the die before the count
    EXPECT_EQ(lang->Get("GachaFavourFire"), "오늘 워드롯은 <color=#B1411B>불</color>을 좋아해요!");
    EXPECT_EQ(lang->PlayLevelsWithDiceQuest(3, "판다"), "팀에 판다 넣고 레벨 3개 클리어");
    lang->SetLanguage("ja");  // Japanese names the die before the count, and binds a count to its counter word
    EXPECT_EQ(lang->PlayLevelsWithDiceQuest(3, "パンダ"), "パンダをチームに入れてレベルを3\u00A0回クリア");
    EXPECT_EQ(lang->SideMissionUnlockCondition("旅のはじまり"), "クエスト「旅のはじまり」を達成すると解放");
    lang->SetLanguage("fi");  // Finnish quotes with the same mark on both sides
    EXPECT_EQ(lang->LevelShort(3), "Tas. 3");
    EXPECT_EQ(lang->SideMissionUnlockCondition("Tie alkaa"), "Avaa suorittamalla tehtävä ”Tie alkaa”");
    lang->SetLanguage("ms");
    EXPECT_EQ(lang->LevelShort(3), "THP 3");
    EXPECT_EQ(lang->ResourceCount("emas", 5), "5 emas");
    lang->SetLanguage("zhTW");
    EXPECT_EQ(lang->LevelShort(3), "等級 3");
    lang->SetLanguage("zh");
    EXPECT_EQ(lang->LevelShort(3), "等级3");
    EXPECT_EQ(lang->FormatHourPrecision(1800.0f), "12:30:00");  // "hh" is the 12-hour clock
}

// The notifications record names its texts by key; a key missing from a table would reach the player's lock screen
// as the key itself.
TEST(Lang, EveryNotificationTextIsWrittenInBothLanguages) {
    const char* root = std::getenv("HARROWDEL_ROOT");
    std::ifstream file(std::filesystem::path(root ? root : ".") /
                       "content/LiveFeatures/notifications/notifications.yaml");
    ASSERT_TRUE(file) << "the notifications record is not found";
    std::stringstream text;
    text << file.rdbuf();
    const std::string record = text.str();
    std::set<std::string> keys;
    const std::regex quoted("\"(Notification_[A-Za-z0-9_]+)\"");
    for (auto it = std::sregex_iterator(record.begin(), record.end(), quoted); it != std::sregex_iterator(); ++it)
        keys.insert((*it)[1].str());
    ASSERT_GT(keys.size(), 10u);
    auto lang = plat::New<Lang>();
    for (const std::string& key : keys) {
        std::string english;
        std::string chinese;
        lang->SetLanguage("en");
        EXPECT_TRUE(lang->Get(key, english) && !english.empty()) << key;
        lang->SetLanguage("zh");
        EXPECT_TRUE(lang->Get(key, chinese) && !chinese.empty() && chinese != english) << key;
    }
}

TEST(Lang, EveryTableNamesTheLanguageInItself) {
    auto lang = plat::New<Lang>();
    for (auto& code : Lang::BuiltInLanguages()) {
        std::string own;
        lang->SetLanguage(code);
        ASSERT_TRUE(lang->Get("LanguageName", own)) << code;
        EXPECT_FALSE(own.empty()) << code;
    }
}

TEST(Localizers, CaseModesTokensAndHighlightColours) {
    using Mode = TextLocalizer::Mode;
    EXPECT_EQ(TextLocalizer::Transform("straße", Mode::AllUpper), "STRASSE");
    EXPECT_EQ(TextLocalizer::Transform("ÉTÉ", Mode::AllLower), "été");
    EXPECT_EQ(TextLocalizer::Transform("élan vital", Mode::FirstUpper), "Élan vital");
    EXPECT_EQ(TextLocalizer::Transform("", Mode::FirstUpper), "");
    EXPECT_EQ(TextLocalizer::Transform("汉语", Mode::AllUpper), "汉语");
    EXPECT_EQ(HighlightLocalizer::HexOf({1.0f, 0.5f, 0.0f, 0.3f}), "#FF8000");
    EXPECT_EQ(HighlightLocalizer::HexOf({2.0f, -1.0f, 0.89f, 1.0f}), "#FF00E3");
    EXPECT_EQ(Harrowdel::ExpandIconTokens("Team [p] 5 [x] [l]"),
              "Team <sprite name=ui/icon_power> 5 [x] <sprite name=dice/face_lightning>");
    using Entry = Harrowdel::ImageLocalizer::Entry;
    EXPECT_EQ(Harrowdel::ImageLocalizer::SpriteFor({{"en", "a"}, {"zh", "b"}, {"zh", "c"}}, "zh"), "b");
    EXPECT_EQ(Harrowdel::ImageLocalizer::SpriteFor(std::vector<Entry>{{"en", "a"}}, "zh"), "");
}

// A token that names no baked picture would show as a blank gap in every text that uses it.
TEST(Localizers, EveryIconTokenNamesABakedSprite) {
    std::filesystem::path data = plat::testing::BuildDataDir();
    if (!std::filesystem::exists(data / "art")) GTEST_SKIP() << "content is not built";
    plat::render::SpriteLibrary sprites(data, false);
    for (std::string_view token : {"[l]", "[s]", "[a]", "[d]", "[p]"}) {
        std::string_view sprite = Harrowdel::IconTokenSprite(token);
        ASSERT_FALSE(sprite.empty()) << token;
        EXPECT_TRUE(sprites.Has(sprite)) << token << " names " << sprite;
    }
}

TEST(Localizers, ShowTheKeyOfTheObjectOnceGivenALookup) {
    double now = 0;
    plat::Engine engine(plat::EngineOptions{[&] { return now; }});
    plat::Ref<Lang> lang = plat::New<Lang>();
    auto object = plat::GameObject::CreateUi("LanguagesTitle");
    auto text = object->AddComponent<plat::Text>();
    text->SetText("designer text");
    auto localizer = object->AddComponent<TextLocalizer>();
    localizer->Localize();
    EXPECT_EQ(text->Content(), "designer text");  // no lookup yet
    EXPECT_FALSE(localizer->Localized());

    localizer->Lang.Set(plat::Ref<Harrowdel::ILang>(lang));
    localizer->mode = TextLocalizer::Mode::AllUpper;
    localizer->PostConstruct();
    EXPECT_EQ(text->Content(), "LANGUAGE");
    localizer->SetKey("Ok");
    EXPECT_EQ(text->Content(), "OK");
    localizer->SetKey("");
    EXPECT_EQ(localizer->Key(), "LanguagesTitle");
    localizer->mode = TextLocalizer::Mode::AsIs;
    localizer->SetKey("NoSuchKey");
    EXPECT_EQ(text->Content(), "### 'NoSuchKey' ###");

    auto bold = plat::GameObject::CreateUi("Bold");
    auto boldText = bold->AddComponent<plat::Text>();
    boldText->SetText("a <b>b</b>");
    auto highlight = bold->AddComponent<HighlightLocalizer>();
    highlight->color = {1.0f, 0.5f, 0.0f, 1.0f};
    highlight->Localize();  // without a lookup, the label's own text is highlighted
    EXPECT_EQ(boldText->Content(), "a <color=#FF8000>b</color>");
    highlight->hex = "#E3AD00";
    highlight->Lang.Set(plat::Ref<Harrowdel::ILang>(lang));
    highlight->SetKey("TeamPower");
    EXPECT_EQ(highlight->hex, "#E3AD00");
}

TEST(Localizers, AsianLineSpacingOnlyInKoreanJapaneseAndChinese) {
    double now = 0;
    plat::Engine engine(plat::EngineOptions{[&] { return now; }});
    struct Case {
        const char* language;
        float expected;
    };
    for (Case c : {Case{"zh", 1.4f}, Case{"en", 1.0f}, Case{nullptr, 1.0f}}) {
        auto object = plat::GameObject::CreateUi("Story");
        auto text = object->AddComponent<plat::Text>();
        text->SetLineSpacing(1.0f);
        auto spacing = object->AddComponent<Harrowdel::AsianLineSpacing>();
        spacing->lineSpacing = 1.4f;
        if (c.language) {
            plat::Ref<Lang> lang = plat::New<Lang>();
            lang->SetLanguage(c.language);
            spacing->Lang.Set(plat::Ref<Harrowdel::ILang>(lang));
        }
        spacing->PostConstruct();
        EXPECT_EQ(text->LineSpacing(), c.expected) << (c.language ? c.language : "no lookup");
    }
}

// Durations name their units in the player's language, and follow a change of language.
TEST(Lang, CounterUnitsComeFromTheCurrentLanguage) {
    using namespace std::chrono_literals;
    auto lang = plat::New<Lang>(true, kestrel::SystemLanguage::ChineseSimplified);
    Harrowdel::LangUnitTexts units(*lang);
    auto span = std::chrono::duration_cast<kestrel::util::TimeSpan>(26h + 5min);
    EXPECT_EQ(Harrowdel::CounterFormatterUtil::GetTimeString(span, nullptr, units), "1天 2小时");
    lang->SetLanguage("en");
    EXPECT_EQ(Harrowdel::CounterFormatterUtil::GetTimeString(span, nullptr, units), "1d 2h");
}

// A countdown names its units in the player's language too, in the same steps as the fixed durations.
TEST(Lang, CountdownsNameTheirUnitsInTheCurrentLanguage) {
    auto lang = plat::New<Lang>(true, kestrel::SystemLanguage::ChineseSimplified);
    auto units = std::make_shared<Harrowdel::LangCounterValueExtractor>(plat::Ref<kestrel::ILangBase>(lang));
    struct Case {
        const char* language;
        double ms;
        const char* shown;
    };
    for (const Case& c :
         {Case{"zh", 45'000.0, "45秒"}, Case{"zh", 20.5 * 3'600'000.0, "20小时 30分"},
          Case{"zh", 9 * 86'400'000.0 + 3 * 3'600'000.0, "9天 3小时"}, Case{"en", 20.5 * 3'600'000.0, "20h 30min"},
          Case{"ko", (2 * 60 + 5) * 60'000.0, "2시간 5분"}, Case{"ja", 75'000.0, "1分 15秒"}}) {
        lang->SetLanguage(c.language);
        auto counter = plat::New<kestrel::util::Counter>(c.ms, false, "", false, units);
        struct Listener : plat::Object {
            std::string text;
            void OnText(const std::string& shown) { text = shown; }
        };
        auto listener = plat::New<Listener>();
        counter->OnRemainingTimeChanged(listener.Get(), &Listener::OnText);
        EXPECT_EQ(listener->text, c.shown) << c.language << " " << c.ms;
    }
}

}  // namespace

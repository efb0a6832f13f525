// The checks of the text-table generator on small samples: each refused text is reported at its own line.
#include <gtest/gtest.h>

#include "text_checks.h"
#include "text_codegen.h"
#include "text_file.h"

namespace {

using namespace texttables;

// The file name matters as much as the bytes: the parser takes the language code from it, so
// "en.txt" gives the code "en".
TextFile Parse(const std::string& name, const std::string& bytes, std::vector<Problem>& problems) {
    return ParseText(name, bytes, problems);
}

// Two tests share this sample. The first reads its entries by index (1 is TeamPower, 2 Body, 3
// Spaced, 4 Blank), and the second uses it as the reference for the Chinese samples, so new
// entries belong at the end and the names Ok and TeamPower have to stay.
const char* kEnglish =
    "# reference\n"
    "Ok = OK\n"
    "TeamPower(int amount) = Team [p] ${amount}\n"
    "Body =\n"
    "  | First.\n"
    "  |\n"
    "  | Second.\n"
    "Spaced =   three spaces\n"
    "Blank =\n";

TEST(TextFile, ReadsEntriesParametersAndContinuedLines) {
    std::vector<Problem> problems;
    TextFile en = Parse("en.txt", kEnglish, problems);
    // The later checks index into the entries, so the test stops here or at the count rather than
    // read past the end of the vector.
    ASSERT_TRUE(problems.empty());
    ASSERT_EQ(en.entries.size(), 5u);
    EXPECT_EQ(en.code, "en");
    EXPECT_EQ(en.entries[1].parameters.size(), 1u);
    EXPECT_EQ(en.entries[1].parameters[0].name, "amount");
    // The key's own line is empty and adds nothing. The bare "|" becomes an empty line, which
    // gives the two line breaks in a row.
    EXPECT_EQ(en.entries[2].text, "First.\n\nSecond.");
    // An entry carries the line of its key, not of its continued text, and comment lines count:
    // the "# reference" line is 1, so Body is on 4.
    EXPECT_EQ(en.entries[2].line, 4);
    // Only one space after the equals sign belongs to the separator, so of the three written here
    // two stay in the text.
    EXPECT_EQ(en.entries[3].text, "  three spaces");
    EXPECT_EQ(en.entries[4].text, "");
    // Without a reference to compare with, the file is checked against the rules for English
    // alone.
    CheckFile(en, nullptr, problems);
    EXPECT_TRUE(problems.empty());
}

// Only the first problem of each sample is compared. A sample may raise more, but the expected one
// has to come first.
TEST(TextFile, RefusesBadTextsAtTheirLines) {
    struct Case {
        std::string zh;
        // Counted from 1. Samples that begin with a line break expect 2, which shows that the line
        // is really counted and not just given as 1.
        int line;
        std::string says;
    };
    // The marks ! and ? are refused in Chinese text in their half-width form. The parameter
    // samples show the split between the files: the types are declared in English only, while a
    // translation uses the same names in its placeholders, so ${power} in place of ${amount} is
    // refused.
    std::vector<Case> cases{
        {"Ok = 好\nOk = 行\n", 2, "already given on line 1"},
        {"Ok = 好\xff\n", 1, "not UTF-8"},
        {"Ok = \xe0\x80\x80\n", 1, "not UTF-8"},  // overlong
        {"Ok = <color=#E3AD00>好\n", 1, "is not closed"},
        {"Ok = <color=#E3AD00><b>好</b></color>\n", 1, "do not nest"},
        {"Ok = 好</color>\n", 1, "closes no open"},
        {"Ok = <i>好</i>\n", 1, "unknown tag"},
        {"\nTeamPower = 战力 ${power}\n", 2, "differ from the English"},
        {"TeamPower(int amount) = 战力 ${amount}\n", 1, "declared in en.txt only"},
        {"Nope = 无\n", 1, "not in en.txt"},
        {"  | 孤行\n", 1, "continues no text"},
        {"Ok: 好\n", 1, "expected \" = \""},
        {"\nOk = 好了!\n", 2, "half-width '!'"},
        {"Ok = 真的?\n", 1, "half-width '?'"},
    };
    std::vector<Problem> none;
    TextFile en = Parse("en.txt", kEnglish, none);
    for (auto& c : cases) {
        // The list is new for each sample, so front() cannot be a problem left over from the one
        // before.
        std::vector<Problem> problems;
        TextFile zh = Parse("zh.txt", c.zh, problems);
        // Parsing and checking report into the same list, so a sample passes whichever of the two
        // steps refuses it.
        CheckFile(zh, &en, problems);
        // front() on an empty vector is undefined, hence the fatal check first. It ends the whole
        // test, so the samples after a failing one do not run.
        ASSERT_FALSE(problems.empty()) << c.zh;
        EXPECT_EQ(problems.front().line, c.line) << c.zh;
        EXPECT_NE(problems.front().message.find(c.says), std::string::npos) << problems.front().message;
    }
}

TEST(TextFile, RefusesEnglishThatBreaksItsOwnRules) {
    struct Case {
        std::string en;
        std::string says;
    };
    // Each sample breaks one rule: a placeholder that is no declared parameter, a type other than
    // int or string, a text that only spells out its key, a misspelt notice part, a diamond count
    // in words, and a key of one character where 2 is the least.
    std::vector<Case> cases{
        {"GameLoading(int progress) = Loading ${percent}\n", "the parameters name"},
        {"GameLoading(float progress) = x\n", "neither int nor string"},
        {"NotEnoughEnergyTitle = Not enough energy title\n", "spelled out"},
        {"NewVersionTitel_2_3_0 = New\n", "version notice"},
        {"NewVersionDiamonds_2_3_0 = ten\n", "whole number"},
        {"X = x\n", "2 to 41"},
    };
    for (auto& c : cases) {
        std::vector<Problem> problems;
        TextFile en = Parse("en.txt", c.en, problems);
        CheckFile(en, nullptr, problems);
        ASSERT_FALSE(problems.empty()) << c.en;
        EXPECT_NE(problems.front().message.find(c.says), std::string::npos) << problems.front().message;
    }
    std::vector<Problem> problems;
    // Two near misses that have to pass: "Dice box" also reads like its key, and a notice key may
    // go on after its three version numbers.
    TextFile fine = Parse("en.txt", "DiceBox = Dice box\nNewVersionDiamonds_3_1_0_China_Android = 10\n", problems);
    CheckFile(fine, nullptr, problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(IsReservedName("Get"));
    // Continue differs from the C++ keyword only by its capital, so this holds the reserved names
    // to their exact case.
    EXPECT_FALSE(IsReservedName("Continue"));
}

TEST(TextFile, FindsCharactersThatNoBundledFontDraws) {
    std::vector<Problem> problems;
    TextFile zh = Parse("zh.txt", "Ok = 好\nYes = 是\n  | 😀\n", problems);
    // The font is given by an absolute path, so the result depends on that font being installed
    // there.
    CheckGlyphs({zh}, {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"}, problems);
    // Exactly one problem also shows that the font draws the two Chinese characters.
    ASSERT_EQ(problems.size(), 1u);
    // Here the line is that of the character itself: the key Yes stands on 2, its continued text
    // on 3.
    EXPECT_EQ(problems[0].line, 3);
    EXPECT_NE(problems[0].message.find("U+1F600"), std::string::npos);
}

TEST(TextFile, RefusesATableThatLacksAKeyEnglishAndChineseHold) {
    std::vector<Problem> none;
    // Ok and Yes are the keys that both English and Chinese hold, so a further table has to have
    // them. The other two keys are there to be left out without a report.
    TextFile en =
        Parse("en.txt", "Ok = OK\nYes = Yes\nOnlyHere = English only\nNewVersionTitle_4_1_0 = NOTICE\n", none);
    TextFile zh = Parse("zh.txt", "Ok = 好\nYes = 是\nNewVersionTitle_4_1_0 = 公告\n", none);
    struct Case {
        std::string de;
        int line;  // 0: accepted
        std::string says;
    };
    std::vector<Case> cases{
        {"Ok = OK\nYes = Ja\n", 0, ""},
        // Written empty, the key shows in Chinese; a key only English holds and a version notice may be left out.
        {"Ok =\nYes = Ja\n", 0, ""},
        {"\nYes = Ja\n", 2, "key Ok (en.txt:1) is missing before Yes"},
        {"Ok = OK\n", 2, "key Yes (en.txt:2) is missing;"},
    };
    for (auto& c : cases) {
        std::vector<Problem> problems;
        TextFile de = Parse("de.txt", c.de, problems);
        CheckCoverage({en, de, zh}, problems);
        if (c.line == 0) {
            // The message after << is only built when the check fails, and then the list is not
            // empty, so front() is valid here.
            EXPECT_TRUE(problems.empty()) << c.de << problems.front().message;
            continue;
        }
        // A count of one also shows that neither en nor zh raises a problem of its own in the same
        // call.
        ASSERT_EQ(problems.size(), 1u) << c.de;
        EXPECT_EQ(problems[0].line, c.line) << c.de;
        EXPECT_NE(problems[0].message.find(c.says), std::string::npos) << problems[0].message;
    }
}

TEST(TextFile, HoldsEachTableToTheVersionNoticePartsItsCellsGive) {
    std::vector<Problem> none;
    TextFile en = Parse("en.txt",
                        "NewVersionTitle_4_1_0 = NOTICE\nNewVersionMessage1_4_1_0 = Hello\n"
                        "NewVersionButton1_4_1_0 = NEXT\nNewVersionDiamonds_4_1_0 = 10\n"
                        "NewVersionTitle_4_0_1 = NOTICE\nNewVersionMessage1_4_0_1 = Hi\n"
                        "NewVersionButton1_4_0_1 = NEXT\nNewVersionDiamonds_4_0_1 = 10\n",
                        none);
    NoticeCoverage coverage = ParseNoticeCoverage("notices.list",
                                                  "# set   de   fi\n"
                                                  "4_1_0   all  T+D\n"
                                                  "4_0_1   all! -\n",
                                                  none);
    ASSERT_TRUE(none.empty()) << none.front().message;
    const std::string whole =
        "NewVersionTitle_4_1_0 = MITTEILUNG\nNewVersionMessage1_4_1_0 = Hallo\nNewVersionButton1_4_1_0 = WEITER\n"
        "NewVersionDiamonds_4_1_0 = 10\n";
    // Holding a notice empty covers its words only: the diamonds keep their number, which has to
    // agree with English.
    const std::string emptied =
        "NewVersionTitle_4_0_1 =\nNewVersionMessage1_4_0_1 =\nNewVersionButton1_4_0_1 =\nNewVersionDiamonds_4_0_1 = "
        "10\n";
    struct Case {
        std::string name;
        std::string text;
        std::string says;  // empty: accepted
    };
    // The refused samples change one thing in an accepted table. substr after the first line break
    // drops the title line so that another can take its place, and cutting at the last "10" swaps
    // the diamond count for 30.
    std::vector<Case> cases{
        {"de.txt", whole + emptied, ""},
        {"de.txt", "NewVersionTitle_4_1_0 = MITTEILUNG\nNewVersionDiamonds_4_1_0 = 10\n" + emptied,
         "version notice NewVersionMessage1_4_1_0 (notices.list:2) is missing"},
        {"de.txt", whole + "NewVersionTitle_4_0_1 = MITTEILUNG\n" + emptied.substr(emptied.find('\n') + 1),
         "NewVersionTitle_4_0_1 (notices.list:3) is held empty"},
        {"de.txt", "NewVersionTitle_4_1_0 =\n" + whole.substr(whole.find('\n') + 1) + emptied,
         "NewVersionTitle_4_1_0 (notices.list:2) is written, not left empty"},
        {"de.txt", whole.substr(0, whole.rfind("10")) + "30\n" + emptied, "gives 30 diamonds, English 10"},
        {"fi.txt", "NewVersionTitle_4_1_0 = TIEDOTE\nNewVersionDiamonds_4_1_0 = 10\n", ""},
        {"fi.txt", "NewVersionTitle_4_1_0 = TIEDOTE\nNewVersionDiamonds_4_1_0 = 10\nNewVersionTitle_4_0_1 = TIEDOTE\n",
         "NewVersionTitle_4_0_1: no cell of notices.list gives this table that part"},
    };
    for (auto& c : cases) {
        std::vector<Problem> problems;
        // The name of the sample picks the column: "de.txt" is held to the cells under de,
        // "fi.txt" to those under fi.
        TextFile table = Parse(c.name, c.text, problems);
        CheckNoticeCoverage({en, table}, coverage, problems);
        if (c.says.empty()) {
            EXPECT_TRUE(problems.empty()) << c.text << problems.front().message;
            continue;
        }
        ASSERT_FALSE(problems.empty()) << c.text;
        EXPECT_NE(problems[0].message.find(c.says), std::string::npos) << problems[0].message;
    }
}

TEST(TextFile, RefusesEnglishKeysThatNothingUses) {
    std::vector<Problem> problems;
    TextFile en = Parse("en.txt",
                        "Ok = OK\nGameLoading(int progress) = ${progress}%\nGoneKey = gone\nWolfFlavor = Grr\n"
                        "Stale = old\n",
                        problems);
    // Words of code and content: a key, a key's constant, and a pattern for keys composed of parts.
    CheckUsed(en, {"Ok", "GameLoadingKey", "Used"}, {"*Flavor"}, problems);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].line, 3);
    EXPECT_NE(problems[0].message.find("GoneKey is used by no code or content"), std::string::npos);
    EXPECT_EQ(problems[1].line, 5);
    // The star stands for any run of characters at either end. Without one the whole name has to
    // match, so "Knigh" does not match Knight as a prefix.
    EXPECT_TRUE(MatchesPattern("NewVersionTitle_4_1_0", "NewVersion*"));
    EXPECT_TRUE(MatchesPattern("KnightFlavor", "*Flavor"));
    EXPECT_FALSE(MatchesPattern("KnightFlavour", "*Flavor"));
    EXPECT_FALSE(MatchesPattern("Knight", "Knigh"));
}

}  // namespace

// The shield, heal, charge and stun dice's skills as the game ships them: every stage's description and next step
// finds its text in both languages, with every number filled in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "game/data/feature_records.h"
#include "game/effects/effect_target.h"
#include "game/level/skills/charge_skill.h"
#include "game/level/skills/constriction.h"
#include "game/level/skills/growl.h"
#include "game/level/skills/heal_player.h"
#include "game/level/skills/heal_shield.h"
#include "game/level/skills/heckle.h"
#include "game/level/skills/rebirth.h"
#include "game/level/skills/regenerate.h"
#include "game/level/skills/screech.h"
#include "game/level/skills/shield.h"
#include "game/localization/lang_base.h"
#include "platform/content/template_instance.h"
#include "platform/doc/asset_database.h"
#include "tests/game/effects/effect_fixture.h"

namespace Harrowdel::testing {
namespace {

// The live texts alone, over empty tables of the two languages.
class LiveTexts : public kestrel::LangBase {
  public:
    LiveTexts() : LangBase(true, kestrel::SystemLanguage::Chinese) {
        AddTable("zh", {});
        AddTable("en", {});
    }
};

TEST(SkillTextsTest, EveryStageOfTheShippedSkillsReadsWithItsNumbers) {
    plat::AssetDatabase assets{HARROWDEL_CONTENT_DIR};
    plat::AssetDatabase live{std::string(HARROWDEL_CONTENT_DIR) + "/LiveFeatures/lang"};
    auto feature = live.LoadObject<LangFeature>("lang");
    ASSERT_TRUE(feature);
    auto lang = plat::New<LiveTexts>();
    lang->Register(*feature->Lang());

    for (const char* name : {"Shield", "HealPlayer", "HealShield", "Regenerate", "Constriction", "Rebirth",
                             "ChargeSkill", "Screech", "Growl", "Heckle"}) {
        auto skill = assets.LoadObject<PlayerSkill>(std::string("skills/") + name);
        ASSERT_TRUE(skill) << name;
        ASSERT_EQ(skill->Levels().size(), 5u) << name;
        EXPECT_TRUE(skill->activateEffectHandle.Get()) << name << ": its activate effect reads";
        EXPECT_GT(skill->Charge(), skill->Levels()[4]->ReduceFullCharge()) << name;
        EXPECT_GE(skill->Levels()[2]->IntialCharge(), skill->Charge()) << name << ": stage 3 starts charged";
        for (const char* code : {"en", "zh"}) {
            lang->SetLanguage(code);
            std::vector<std::string> texts{skill->GetSkillName(*lang)};
            for (int stage = 1; stage <= 5; ++stage) texts.push_back(skill->GetDescription(*lang, stage));
            for (int stage : {2, 4}) texts.push_back(skill->GetDescriptionNextStep(*lang, stage));
            for (const std::string& text : texts) {
                EXPECT_FALSE(text.empty()) << name << " " << code;
                EXPECT_EQ(text.find("###"), std::string::npos) << name << " " << code << ": " << text;
                EXPECT_EQ(text.find("${"), std::string::npos) << name << " " << code << ": " << text;
            }
        }
    }
}

// A text the dice screens can show as it stands: no missing key, no unfilled placeholder, and numbers as a player
// reads them, without a float's trailing digits or a value that is not a number.
void ExpectReadable(const std::string& text, const std::string& where) {
    SCOPED_TRACE(where + ": " + text);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find("###"), std::string::npos);
    EXPECT_EQ(text.find("${"), std::string::npos);
    EXPECT_EQ(text.find("{0}"), std::string::npos);
    static const std::regex unreadable(R"(\d\.\d{4,}|\bnan\b|\binf\b|(^|\s)-\d)", std::regex::icase);
    EXPECT_FALSE(std::regex_search(text, unreadable));
}

// Every die of the catalogue as its info dialog shows it: the skill its record names, at each of the five stages
// and the next steps to the second and fourth that its dialog shows, in both languages. Each of the thirty skills
// belongs to a die.
TEST(SkillTextsTest, EveryDieDescribesItsSkillAtEveryStageInBothLanguages) {
    plat::AssetDatabase assets{HARROWDEL_CONTENT_DIR};
    plat::AssetDatabase live{std::string(HARROWDEL_CONTENT_DIR) + "/LiveFeatures/lang"};
    auto feature = live.LoadObject<LangFeature>("lang");
    ASSERT_TRUE(feature);
    // The text tables carry one skill's name; the live texts hold the rest.
    struct ShippedTexts : kestrel::LangBase {
        ShippedTexts() : LangBase(true, kestrel::SystemLanguage::Chinese) {
            AddTable("zh", {{"Lightning", "闪电"}});
            AddTable("en", {{"Lightning", "Lightning"}});
        }
    };
    auto lang = plat::New<ShippedTexts>();
    lang->Register(*feature->Lang());

    static const std::regex skillLine(R"(^\s*skillHandle:\s*skills/(\w+))");
    static const std::regex dieLine(R"(^\s*DiceView:)");
    std::map<std::string, std::string> skillOfDie;
    std::set<std::string> dice;
    // The Wyrdlot's die of question marks stands for a prize to come: it is no die of the collection.
    std::string gachaDie;
    {
        static const std::regex gachaLine(R"(^\s*gachaDice:\s*"?dice/(\w+))");
        std::ifstream catalogue(std::string(HARROWDEL_CONTENT_DIR) + "/LiveFeatures/dice/dice.yaml");
        for (std::string line; std::getline(catalogue, line);) {
            std::smatch match;
            if (std::regex_search(line, match, gachaLine)) gachaDie = match[1];
        }
    }
    ASSERT_FALSE(gachaDie.empty());
    for (const auto& entry : std::filesystem::directory_iterator(std::string(HARROWDEL_CONTENT_DIR) + "/dice")) {
        std::ifstream in(entry.path());
        bool isDie = false;
        for (std::string line; std::getline(in, line);) {
            std::smatch match;
            isDie = isDie || std::regex_search(line, dieLine);
            if (std::regex_search(line, match, skillLine)) skillOfDie[entry.path().stem().string()] = match[1];
        }
        if (isDie && entry.path().stem() != "die" && entry.path().stem() != gachaDie)
            dice.insert(entry.path().stem().string());
    }
    EXPECT_EQ(dice.size(), 31u);
    std::set<std::string> skills;
    for (const auto& [die, name] : skillOfDie) {
        EXPECT_TRUE(skills.insert(name).second) << name << " belongs to two dice";
        auto skill = assets.LoadObject<PlayerSkill>("skills/" + name);
        ASSERT_TRUE(skill) << die << ": skills/" << name;
        ASSERT_EQ(skill->Levels().size(), 5u) << name;
        for (const char* code : {"en", "zh"}) {
            lang->SetLanguage(code);
            const std::string where = die + " (" + name + ") " + code;
            ExpectReadable(skill->GetSkillName(*lang), where + " name");
            for (int stage = 1; stage <= 5; ++stage)
                ExpectReadable(skill->GetDescription(*lang, stage), where + " stage " + std::to_string(stage));
            for (int stage : {2, 4})
                ExpectReadable(skill->GetDescriptionNextStep(*lang, stage),
                               where + " next step " + std::to_string(stage));
        }
    }
    EXPECT_EQ(skills.size(), 30u);
}

// Templates are made on a running engine.
class SkillContentTest : public EffectFixture {};

TEST_F(SkillContentTest, TheFlyingPartsOfTheEffectsAreTemplates) {
    plat::AssetDatabase assets{HARROWDEL_CONTENT_DIR};
    for (const char* name : {"shield", "heal_player", "heal_shield", "regenerate", "constriction", "rebirth", "fortune",
                             "screech", "heckle", "growl"}) {
        plat::InstanceOptions inactive;
        inactive.activate = false;
        auto object = plat::InstantiateTemplate(assets, std::string("effects/skills/targeters/") + name, inactive);
        ASSERT_TRUE(object) << name;
        EXPECT_TRUE(object->GetComponent<EffectTarget>()) << name;
    }
    plat::InstanceOptions inactive;
    inactive.activate = false;
    EXPECT_TRUE(plat::InstantiateTemplate(assets, "effects/skills/rebirth_pending", inactive));
}

TEST(SkillTextsTest, KeysCarryTheStageNumbers) {
    // Records that tell the keys apart: a fractional multiple, a next step built from the previous stage.
    struct Recording : kestrel::LangBase {
        Recording() : LangBase(true, kestrel::SystemLanguage::English) { AddTable("en", {}); }
    };
    auto lang = plat::New<Recording>();
    auto shield = plat::New<Shield>();
    shield->levels.list.resize(2);
    shield->levels.list[0].shields = 1.5f;
    shield->levels.list[1].shields = 2.0f;
    EXPECT_EQ(shield->GetDescription(*lang, 1), kestrel::LangBase::MissingText("ShieldSkillDescription1.5"));
    EXPECT_EQ(shield->GetDescriptionNextStep(*lang, 2),
              kestrel::LangBase::MissingText("ShieldSkillDescription1.5NextStep"));

    auto heckle = plat::New<Heckle>();
    heckle->levels.list.resize(4);
    heckle->levels.list[2].extraIncreases = 1;
    heckle->levels.list[3].extraIncreases = 2;
    EXPECT_EQ(heckle->GetDescriptionNextStep(*lang, 3), lang->Get("EvoNotAvailable"));
    EXPECT_EQ(heckle->GetDescriptionNextStep(*lang, 4),
              kestrel::LangBase::MissingText("HeckleSkillDescription1NextStep"));
}

// A die in the back row of the tray needs the dice feature's extra points on top of its full charge: a stage that
// starts charged must bring enough for either row.
TEST(SkillTextsTest, StagesThatStartChargedAreFullInTheBackRowToo) {
    plat::AssetDatabase assets{HARROWDEL_CONTENT_DIR};
    plat::AssetDatabase live{std::string(HARROWDEL_CONTENT_DIR) + "/LiveFeatures"};
    auto feature = live.LoadObject<DiceFeature>("dice/dice");
    ASSERT_TRUE(feature);
    int skills = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(HARROWDEL_CONTENT_DIR) + "/skills")) {
        const std::string name = entry.path().stem().string();
        auto skill = assets.LoadObject<PlayerSkill>("skills/" + name);
        ASSERT_TRUE(skill) << name;
        ++skills;
        const std::vector<const IPlayerSkillLevel*> levels = skill->Levels();
        ASSERT_EQ(levels.size(), 5u) << name;
        EXPECT_GT(levels[2]->IntialCharge(), 0) << name << ": stage 3 starts charged";
        for (std::size_t stage = 0; stage < levels.size(); ++stage) {
            const int initial = levels[stage]->IntialCharge();
            if (initial < 1) continue;
            const int backRowFull =
                skill->Charge() - levels[stage]->ReduceFullCharge() + feature->BackRowSkillChargeMod();
            EXPECT_GE(initial, backRowFull) << name << " at stage " << stage + 1;
        }
    }
    EXPECT_EQ(skills, 30);
}
}  // namespace
}  // namespace Harrowdel::testing

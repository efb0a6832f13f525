// The ranged skills as the game ships them: every stage's description and every next step the dice screens show
// read as real numbers in both languages, without a missing key or an unfilled placeholder.
#include <gtest/gtest.h>

#include "game/data/feature_records.h"
#include "game/level/skills/evil_eye.h"
#include "game/level/skills/fire_shield.h"
#include "game/level/skills/fling_web.h"
#include "game/level/skills/prismatic_ray.h"
#include "game/level/skills/rain_of_arrows.h"
#include "game/level/skills/spark.h"
#include "game/localization/lang_base.h"
#include "platform/doc/asset_database.h"

namespace Harrowdel::testing {
namespace {

// Tables of nothing but the live texts.
class LiveTextsOnly : public kestrel::LangBase {
  public:
    LiveTextsOnly() : LangBase(true, kestrel::SystemLanguage::ChineseSimplified) {
        // Both languages start with empty tables, so a text can only come from what the test
        // registers afterwards.
        AddTable("en", {});
        AddTable("zh", {});
        SetLanguage(DefaultLanguage());
    }
};

TEST(RangedSkillTexts, EveryStageReadsInBothLanguages) {
    plat::AssetDatabase assets{HARROWDEL_CONTENT_DIR};
    plat::AssetDatabase live{std::string(HARROWDEL_CONTENT_DIR) + "/LiveFeatures"};
    auto lang = plat::New<LiveTextsOnly>();
    // Registering comes before the loop because the tables are empty until then.
    lang->Register(*live.LoadObject<LangFeature>("lang/lang")->Lang());
    for (const char* name : {"PrismaticRay", "RainOfArrows", "FireShield", "Spark", "EvilEye", "FlingWeb"}) {
        auto skill = assets.LoadObject<PlayerSkill>(std::string("skills/") + name);
        ASSERT_TRUE(skill) << name;
        // The loops below ask for stages 1 to 5, so a skill with another number of levels ends the
        // test here.
        ASSERT_EQ(skill->Levels().size(), 5u) << name;
        for (const char* language : {"en", "zh"}) {
            lang->SetLanguage(language);
            std::vector<std::string> texts{skill->GetSkillName(*lang)};
            for (int stage = 1; stage <= 5; ++stage) texts.push_back(skill->GetDescription(*lang, stage));
            // A next step is asked for by the stage it leads to. With the name and five
            // descriptions this makes eight texts per skill and language.
            for (int stage : {2, 4}) texts.push_back(skill->GetDescriptionNextStep(*lang, stage));
            for (const std::string& text : texts) {
                SCOPED_TRACE(::testing::Message() << name << " " << language << ": " << text);
                EXPECT_FALSE(text.empty());
                // A missing key shows up as ### in the text, and a placeholder that got no value
                // keeps its opening ${.
                EXPECT_EQ(text.find("###"), std::string::npos);
                EXPECT_EQ(text.find("${"), std::string::npos);
            }
        }
    }
}

TEST(RangedSkillTexts, VolleysComeFirstWhereTheLanguageSaysSo) {
    auto skill = plat::New<RainOfArrows>();
    RainOfArrowsLevel level;
    level.epicenterDamage = kestrel::util::Range(2.0f, 3.0f, 0);
    // One extra target on top of the first volley makes the 2 that the descriptions below expect.
    level.extraTargets = 1;
    skill->levels.list.push_back(level);
    struct Order : kestrel::LangBase {
        Order() : LangBase(true, kestrel::SystemLanguage::English) {
            // Both languages share one template, so a different result can only come from the
            // order in which the skill fills a and b.
            AddTable("en", {{"RainOfArrowsSkillDescription", "${a}|${b}"}});
            AddTable("de", {{"RainOfArrowsSkillDescription", "${a}|${b}"}});
            SetLanguage("en");
        }
    };
    auto lang = plat::New<Order>();
    // English puts the damage range of 2 to 3 steps in a and the 2 volleys in b; German swaps
    // them.
    EXPECT_EQ(skill->GetDescription(*lang, 1), "2-3|2");
    lang->SetLanguage("de");
    EXPECT_EQ(skill->GetDescription(*lang, 1), "2|2-3");
}

}  // namespace
}  // namespace Harrowdel::testing

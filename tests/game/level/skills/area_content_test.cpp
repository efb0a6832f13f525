// The area attacks as the game ships them: five stages each on the plan of the dice screens, an activate effect
// that reaches its hits, texts in both languages with every number filled in, and flying parts that are templates.
#include <gtest/gtest.h>

#include "game/data/feature_records.h"
#include "game/effects/effect_target.h"
#include "game/level/skills/area_attack.h"
#include "game/level/skills/lightning.h"
#include "game/localization/lang_base.h"
#include "platform/content/template_instance.h"
#include "platform/doc/asset_database.h"
#include "tests/game/effects/effect_fixture.h"

namespace Harrowdel::testing {
namespace {

// Each entry is also an asset name: the test appends it to "skills/", so the spelling and case
// must match the stored skill.
const char* const kSkills[] = {"Bash",   "Fireball", "DrainLife",   "Swoop",    "Stomp",
                               "Cleave", "Corrode",  "FrostBreath", "Lightning"};

// The live texts over tables holding only the skill name that the text tables carry.
class ShippedTexts : public kestrel::LangBase {
  public:
    ShippedTexts() : LangBase(true, kestrel::SystemLanguage::Chinese) {
        AddTable("zh", {{"Lightning", "闪电"}});
        AddTable("en", {{"Lightning", "Lightning"}});
    }
};

TEST(AreaContentTest, EveryStageReadsWithItsNumbersInBothLanguages) {
    plat::AssetDatabase assets{HARROWDEL_CONTENT_DIR};
    // This second database is rooted at the language folder itself, so the feature loads under the
    // bare key "lang".
    plat::AssetDatabase live{std::string(HARROWDEL_CONTENT_DIR) + "/LiveFeatures/lang"};
    auto feature = live.LoadObject<LangFeature>("lang");
    ASSERT_TRUE(feature);
    auto lang = plat::New<ShippedTexts>();
    // Registration comes before any text is asked for, because the two tables above hold a skill
    // name and no descriptions.
    lang->Register(*feature->Lang());

    for (const char* name : kSkills) {
        SCOPED_TRACE(name);
        auto skill = assets.LoadObject<PlayerSkill>(std::string("skills/") + name);
        ASSERT_TRUE(skill);
        ASSERT_TRUE(plat::Cast<IAreaAttack>(plat::Ref<IPlayerSkill>(skill)));
        const auto levels = skill->Levels();
        // A wrong count ends the test here, because levels[2] and levels[4] are indexed below and
        // stages 1 to 5 are asked for their texts.
        ASSERT_EQ(levels.size(), 5u);
        EXPECT_TRUE(skill->activateEffectHandle.Get()) << "its activate effect reads";
        // Stages count from 1 and the list from 0, so index 2 is stage 3. A starting charge equal
        // to the full charge is enough.
        EXPECT_GE(levels[2]->IntialCharge(), skill->Charge()) << "stage 3 starts charged";
        EXPECT_GT(levels[4]->ReduceFullCharge(), 0) << "stage 5 needs less charge";
        // The reduction has to stay strictly below the full charge, or stage 5 would need no
        // charge at all.
        EXPECT_GT(skill->Charge(), levels[4]->ReduceFullCharge());
        for (const auto* level : levels) {
            auto area = dynamic_cast<const IAreaAttackLevel*>(level);
            ASSERT_TRUE(area);
            EXPECT_GE(area->EpicenterDamage().Min(), 0.0f);
            EXPECT_LE(area->EpicenterDamage().Max(), 10.0f);
            // A direction is stored as text and read back as an optional. A name that does not
            // match exactly, such as "right" in lower case, gives no value and its ray would be
            // missing from the attack.
            for (const DamageReduction& reduction : area->DamageReductions())
                EXPECT_TRUE(reduction.Direction().has_value()) << reduction.direction;
        }
        for (const char* code : {"en", "zh"}) {
            lang->SetLanguage(code);
            std::vector<std::string> texts{skill->GetSkillName(*lang)};
            for (int stage = 1; stage <= 5; ++stage) texts.push_back(skill->GetDescription(*lang, stage));
            for (int stage : {2, 4}) texts.push_back(skill->GetDescriptionNextStep(*lang, stage));
            for (const std::string& text : texts) {
                EXPECT_FALSE(text.empty()) << code;
                EXPECT_EQ(text.find("###"), std::string::npos) << code << ": " << text;
                // A "${" still in the finished text marks a placeholder that no parameter filled.
                EXPECT_EQ(text.find("${"), std::string::npos) << code << ": " << text;
            }
        }
    }
}

TEST(AreaContentTest, TheLightningEffectsEachCarryOneDamageMoment) {
    plat::AssetDatabase assets{HARROWDEL_CONTENT_DIR};
    auto lightning = assets.LoadObject<Lightning>("skills/Lightning");
    ASSERT_TRUE(lightning);
    lightning->activateEffectHandle.Get();
    // The phase count divides the epicentre roll and sets how many attacks the skill waits for.
    // With exactly one phase, a bolt or a hop deals its roll whole.
    EXPECT_EQ(CountDamagePhases(plat::Ref<IEffect>(lightning->ActivateEffect())), 1);
    EXPECT_EQ(CountDamagePhases(lightning->ChainEffect()), 1);
}

// Templates are made on a running engine.
class AreaTemplatesTest : public EffectFixture {};

TEST_F(AreaTemplatesTest, TheFlyingPartsAreTemplatesWithAnEffectTarget) {
    plat::AssetDatabase assets{HARROWDEL_CONTENT_DIR};
    for (const char* name :
         {"boulder", "fireball", "blood_bat", "talon", "quake", "axe", "acid_glob", "frost_cloud", "bolt"}) {
        // The instance is made inactive because the test only looks up a component on it and has
        // no need for the part to start.
        plat::InstanceOptions inactive;
        inactive.activate = false;
        auto object = plat::InstantiateTemplate(assets, std::string("effects/skills/targeters/") + name, inactive);
        ASSERT_TRUE(object) << name;
        EXPECT_TRUE(object->GetComponent<EffectTarget>()) << name;
    }
}

}  // namespace
}  // namespace Harrowdel::testing

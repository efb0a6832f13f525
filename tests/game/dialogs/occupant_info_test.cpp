// The occupant info dialog's texts: which key each section tries, the recipe name's fallback, the flavor's additions,
// and the attack with its coloured modifier.
#include <gtest/gtest.h>

#include "dialog_fixture.h"

namespace Harrowdel::testing {
namespace {

class OccupantInfoTest : public DialogFixture {
  protected:
    OccupantInfoTexts Texts(const std::string& name) { return OccupantInfoTexts(*context->lang, base, override, name); }
    OccupantInfoSettings base, override;
};

TEST_F(OccupantInfoTest, EachTextTriesTheOverrideThenTheOwnRecordThenTheFormedKey) {
    EXPECT_EQ(Texts("ValentineVampire").GetOccupantName(), "Heartbreaker Vampire");
    EXPECT_EQ(Texts("Nobody").GetOccupantName(), std::nullopt);
    base.overrideNameKey = "OccupantStalactite";
    EXPECT_EQ(Texts("ValentineVampire").GetOccupantName(), "Stalactite");
    override.overrideNameKey = "OccupantFaireKnight";
    EXPECT_EQ(Texts("ValentineVampire").GetOccupantName(), "Tourney Knight");
    // Only the first non-empty key is tried, present or not.
    override.overrideNameKey = "NoSuchKey";
    EXPECT_EQ(Texts("ValentineVampire").GetOccupantName(), std::nullopt);
    EXPECT_EQ(OccupantInfoTexts::PickKey({"", "", "b", "c"}), "b");
    EXPECT_EQ(OccupantInfoTexts::PickKey({"", ""}), std::nullopt);
}

TEST_F(OccupantInfoTest, RecipeNameFallsBackToTheRecipeKeyFollowedByName) {
    EXPECT_EQ(Texts("Damage1").GetRecipeName(), "Light hitter");
    EXPECT_EQ(Texts("Damage1").GetRecipeDescription(), "Deals 1 damage when it strikes.");
    base.overrideRecipeKey = "ArmorRecipeDescriptionGeneric";
    EXPECT_EQ(Texts("Nobody").GetRecipeName(), context->lang->Get("ArmorRecipeDescriptionGenericName"));
    base.overrideRecipeKey = "OccupantBombRecipe";
    override.overrideRecipeKey = "OccupantToadRecipe";
    EXPECT_EQ(Texts("Nobody").GetRecipeName(), context->lang->Get("OccupantToadRecipeName"));
    override.overrideRecipeKey = "NoSuchRecipe";
    EXPECT_EQ(Texts("Nobody").GetRecipeName(), std::nullopt);
}

TEST_F(OccupantInfoTest, FlavorAddsTheOverrideRecordsAdditionsElseTheOwnNeverBoth) {
    EXPECT_EQ(Texts("Nobody").GetFlavorText(), std::nullopt);
    base.additionalFlavorKeys = {"Yes"};
    EXPECT_EQ(Texts("Stalactite").GetFlavorText(), "Look up. No, really, look up. Yes");
    override.additionalFlavorKeys = {"Cancel", "Ok"};
    EXPECT_EQ(Texts("Stalactite").GetFlavorText(), "Look up. No, really, look up. Cancel OK");
    EXPECT_EQ(Texts("Nobody").GetFlavorText(), std::nullopt);  // no main text, no additions
}

TEST_F(OccupantInfoTest, AttackShowsTheModifierInItsColourOnlyWhenStatusesChangeIt) {
    plat::Color green{0.533f, 0.749f, 0.361f, 1.0f};
    EXPECT_EQ(OccupantInfoDialog::AttackText(5, 5, green), "5");
    EXPECT_EQ(OccupantInfoDialog::AttackText(5, 7, green), "7 <color=#88BF5C>(5 + 2)</color>");
    EXPECT_EQ(OccupantInfoDialog::AttackText(5, 3, green), "3 <color=#88BF5C>(5 - 2)</color>");
}

TEST_F(OccupantInfoTest, AMonsterWithoutStatsAndAnItemShowOnlyTheirTitle) {
    auto idle = plat::New<MonsterSettings>();
    Get<IOccupantInfoDialog>()->DirectOpen(OccupantInfoSubject{idle, {}, "Stalactite", 0, 0});
    Frames(3);
    auto dialog = plat::Cast<OccupantInfoDialogProxy>(Get<IOccupantInfoDialog>())->Instance();
    EXPECT_EQ(dialog->titleLabel->Content(), "Stalactite");
    EXPECT_FALSE(dialog->statRoots[0]->GameObject().ActiveSelf());
    EXPECT_TRUE(dialog->flavorRoots[0]->GameObject().ActiveSelf());
    EXPECT_FALSE(dialog->specialRoots[0]->GameObject().ActiveSelf());
    EXPECT_FALSE(dialog->recipeRoots[0]->GameObject().ActiveSelf());
    Escape();

    auto monster = plat::New<MonsterSettings>();
    monster->initialHealth = 5;
    monster->occupantInfoSettings.bannerColor = {0.9f, 0.2f, 0.1f, 1};
    Get<IOccupantInfoDialog>()->DirectOpen(OccupantInfoSubject{monster, {}, "Nobody", 3, 0});
    Frames(3);
    EXPECT_EQ(dialog->titleLabel->Content(), "");
    EXPECT_TRUE(dialog->statRoots[0]->GameObject().ActiveSelf());
    EXPECT_FALSE(dialog->attackStatRoot->GameObject().ActiveSelf());
    EXPECT_EQ(dialog->health->Content(), "3/5");
    EXPECT_FALSE(dialog->armor->GameObject().ActiveSelf());
    EXPECT_FALSE(dialog->armorSpacer->ActiveSelf());
    EXPECT_EQ(dialog->titleLabel->Colour(), glm::vec4(0.9f, 0.2f, 0.1f, 1));
}

}  // namespace
}  // namespace Harrowdel::testing

// The occupant info dialog: which key each text tries, the recipe name's fallback, the flavor's additions, the attack
// with its coloured modifier, the stats in hearts, the buffs, the skill, and the copy of the occupant it shows.
#include <gtest/gtest.h>

#include <tuple>

#include "dialog_fixture.h"
#include "game/level/dialogs/occupant_info_dialog.h"
#include "game/level/monsters/monster_skills.h"
#include "game/level/views/grid_view.h"
#include "game/level/views/occupant_frame.h"
#include "platform/ui/selectable.h"

namespace Harrowdel::testing {
namespace {

// Checks the text lookup without opening a dialog. The two records are empty at the start of each
// test, and a key set in one step stays set for the later steps of that test.
class OccupantInfoTest : public DialogFixture {
  protected:
    // Builds the lookup anew on each call, so every expectation sees the records as they stand at
    // that moment.
    OccupantInfoTexts Texts(const std::string& name) { return OccupantInfoTexts(*context->lang, base, override, name); }
    OccupantInfoSettings base, override;
};

// The order of precedence is built up from the bottom: first the key formed from the name, then
// the base record's key over it, then the override's key over both.
TEST_F(OccupantInfoTest, EachTextTriesTheOverrideThenTheOwnRecordThenTheFormedKey) {
    EXPECT_EQ(Texts("ValentineVampire").GetOccupantName(), "Heartbreaker Vampire");
    EXPECT_EQ(Texts("Nobody").GetOccupantName(), std::nullopt);
    base.overrideNameKey = "OccupantStalactite";
    EXPECT_EQ(Texts("ValentineVampire").GetOccupantName(), "Stalactite");
    override.overrideNameKey = "OccupantFaireKnight";
    EXPECT_EQ(Texts("ValentineVampire").GetOccupantName(), "Tourney Knight");
    // Only the first non-empty key is tried, present or not.
    override.overrideNameKey = "NoSuchKey";
    // The base record still holds "OccupantStalactite", which has a text, yet the result is empty:
    // a chosen key without a text does not fall through to the next one.
    EXPECT_EQ(Texts("ValentineVampire").GetOccupantName(), std::nullopt);
    // Empty strings count as unset and are skipped, so "b" wins here and "c" is never reached.
    EXPECT_EQ(OccupantInfoTexts::PickKey({"", "", "b", "c"}), "b");
    EXPECT_EQ(OccupantInfoTexts::PickKey({"", ""}), std::nullopt);
}

// A recipe key with no text of its own is tried again with "Name" appended. The expected values
// are read from the language table by that longer key.
TEST_F(OccupantInfoTest, RecipeNameFallsBackToTheRecipeKeyFollowedByName) {
    EXPECT_EQ(Texts("Damage1").GetRecipeName(), "Light hitter");
    EXPECT_EQ(Texts("Damage1").GetRecipeDescription(), "Deals 1 damage when it strikes.");
    base.overrideRecipeKey = "ArmorRecipeDescriptionGeneric";
    EXPECT_EQ(Texts("Nobody").GetRecipeName(), context->lang->Get("ArmorRecipeDescriptionGenericName"));
    base.overrideRecipeKey = "OccupantBombRecipe";
    override.overrideRecipeKey = "OccupantToadRecipe";
    EXPECT_EQ(Texts("Nobody").GetRecipeName(), context->lang->Get("OccupantToadRecipeName"));
    // Neither this key nor its form with "Name" has a text, and the base record's usable key is
    // not tried in its place.
    override.overrideRecipeKey = "NoSuchRecipe";
    EXPECT_EQ(Texts("Nobody").GetRecipeName(), std::nullopt);
}

// Additions are keys, looked up and joined to the main text with spaces. The override's list
// replaces the base's, so "Yes" disappears once "Cancel" and "Ok" are set.
TEST_F(OccupantInfoTest, FlavorAddsTheOverrideRecordsAdditionsElseTheOwnNeverBoth) {
    EXPECT_EQ(Texts("Nobody").GetFlavorText(), std::nullopt);
    base.additionalFlavorKeys = {"Yes"};
    EXPECT_EQ(Texts("Stalactite").GetFlavorText(), "Look up. No, really, look up. Yes");
    override.additionalFlavorKeys = {"Cancel", "Ok"};
    EXPECT_EQ(Texts("Stalactite").GetFlavorText(), "Look up. No, really, look up. Cancel OK");
    EXPECT_EQ(Texts("Nobody").GetFlavorText(), std::nullopt);  // no main text, no additions
}

// The arguments are the base attack, the current attack and the colour. Equal values give the bare
// number; otherwise the difference follows with its sign, as 5 to 3 gives "(5 - 2)". Channels are
// rounded to bytes: 0.533 * 255 is 135.9, which must become 136, or 88 in hex.
TEST_F(OccupantInfoTest, AttackShowsTheModifierInItsColourOnlyWhenStatusesChangeIt) {
    plat::Color green{0.533f, 0.749f, 0.361f, 1.0f};
    EXPECT_EQ(OccupantInfoDialog::AttackText(5, 5, green), "5");
    EXPECT_EQ(OccupantInfoDialog::AttackText(5, 7, green), "7 <color=#88BF5C>(5 + 2)</color>");
    EXPECT_EQ(OccupantInfoDialog::AttackText(5, 3, green), "3 <color=#88BF5C>(5 - 2)</color>");
}

class OccupantInfoDialogTest : public DialogFixture {
  protected:
    plat::Ref<OccupantInfoDialog> Open(const plat::Ref<ITileOccupantView>& occupant) {
        Get<IOccupantInfoDialog>()->DirectOpen(occupant);
        Frames(3);
        return plat::Cast<OccupantInfoDialogProxy>(Get<IOccupantInfoDialog>())->Instance();
    }
    // Expects a root that is set, as it is dereferenced without a check.
    static bool Shown(const plat::Ref<plat::RectTransform>& root) { return root->GameObject().ActiveSelf(); }
    // Health and armor are given here in hearts, while the last two numbers of MakeMonster are
    // points. A monster with five hearts can therefore be given 13 health.
    static plat::Ref<MonsterSettings> Monster(int attack, int health, int armor) {
        auto settings = plat::New<MonsterSettings>();
        settings->attackStrength = attack;
        settings->initialHealth = health;
        settings->initialArmor = armor;
        settings->canBeStunnedBy = StunCause::Skill;
        return settings;
    }
};

// The stat block goes away when attack, health and armor are all zero. The flavor block stays
// because "Stalactite" has a flavor text.
TEST_F(OccupantInfoDialogTest, AMonsterWithoutStatsShowsOnlyItsTitleAndTexts) {
    auto dialog = Open(MakeMonster("Stalactite", Monster(0, 0, 0), 0, 0));
    EXPECT_EQ(dialog->titleLabel->Content(), "Stalactite");
    EXPECT_FALSE(Shown(dialog->statRoots[0]));
    EXPECT_FALSE(Shown(dialog->statusRoots[0]));
    EXPECT_FALSE(Shown(dialog->skillRoots[0]));
    EXPECT_TRUE(Shown(dialog->flavorRoots[0]));
    EXPECT_FALSE(Shown(dialog->specialRoots[0]));
    EXPECT_FALSE(Shown(dialog->recipeRoots[0]));
}

// Both numbers are divided by the points per heart and rounded down, so 7 of 8 at 2 a heart reads
// "3/4". A heart size of 0 must not divide: 5 of 5 then reads "5/5".
TEST_F(OccupantInfoTest, HeartsCountOnlyWholeHearts) {
    // Only the first row names std::tuple; the braced rows after it take their type from it.
    for (auto [current, max, heart, shown] :
         {std::tuple{7, 8, 2, "3/4"}, {8, 8, 2, "4/4"}, {1, 8, 2, "0/4"}, {0, 9, 3, "0/3"}, {5, 5, 0, "5/5"}})
        EXPECT_EQ(OccupantInfoDialog::HeartsText(*context->lang, current, max, heart), shown)
            << current << " of " << max << " at " << heart;
}

// Each stat hides by itself: zero attack or armor removes that entry, and the armor's spacer with
// it, while health stays.
TEST_F(OccupantInfoDialogTest, HealthAndArmorCountWholeHeartsAPartlyLostOneNoLonger) {
    auto settings = Monster(0, 5, 0);
    settings->occupantInfoSettings.bannerColor = {0.9f, 0.2f, 0.1f, 1};
    // Three points a heart: 13 of 15 points is four whole hearts of five; 1 point is no whole heart.
    auto dialog = Open(MakeMonster("Nobody", settings, 13, 0));
    EXPECT_EQ(dialog->titleLabel->Content(), "");
    EXPECT_TRUE(Shown(dialog->statRoots[0]));
    EXPECT_FALSE(dialog->attackStatRoot->GameObject().ActiveSelf());
    EXPECT_EQ(dialog->health->Content(), "4/5");
    EXPECT_FALSE(dialog->armor->GameObject().ActiveSelf());
    EXPECT_FALSE(dialog->armorSpacer->ActiveSelf());
    EXPECT_EQ(dialog->titleLabel->Colour(), glm::vec4(0.9f, 0.2f, 0.1f, 1));
    Escape();
    Frames(3);
    // At three points a heart, 1 health point is no whole heart of four, and 4 armor points make
    // one whole heart of two.
    dialog = Open(MakeMonster("Nobody", Monster(2, 4, 2), 1, 4));
    EXPECT_EQ(dialog->health->Content(), "0/4");
    EXPECT_EQ(dialog->armor->Content(), "1/2");
    EXPECT_TRUE(dialog->armorSpacer->ActiveSelf());
    EXPECT_EQ(dialog->attack->Content(), "2");
}

// Two statuses of the same name give one "Fury" with the counter at 1 + 1 = 2, and the same sum
// lifts the attack from 5 to 7.
TEST_F(OccupantInfoDialogTest, BuffsShowTheFirstNameAndTheSumOfEveryIndicatorAndRaiseTheAttack) {
    auto monster = MakeMonster("Nobody", Monster(5, 3, 0), 9, 0);
    monster->AddStatus(plat::New<RageStatus>(1, "Fury"));
    monster->AddStatus(plat::New<RageStatus>(1, "Fury"));
    auto dialog = Open(monster);
    EXPECT_TRUE(Shown(dialog->statusRoots[0]));
    EXPECT_EQ(dialog->statusCounter->Content(), "2");
    EXPECT_EQ(dialog->statusText->Content(), "Fury");
    EXPECT_EQ(dialog->attack->Content(), "7 <color=#88BF5C>(5 + 2)</color>");
    // The copy carries the statuses too, so that its indicator shows them.
    auto copy = plat::Cast<IMonsterView>(dialog->Occupant());
    ASSERT_TRUE(copy);
    std::vector<plat::Ref<IMonsterStatus>> statuses;
    copy->GetStatuses(statuses);
    EXPECT_EQ(statuses.size(), 2u);
}

// The counter is the skill's duration. The name comes from the text under overrideSkillKey, so the
// skill's own "Anything" must not appear.
TEST_F(OccupantInfoDialogTest, ASkillShowsItsCounterAndTheNameItsKeyGives) {
    auto settings = Monster(1, 2, 0);
    auto skill = plat::New<MonsterSkill>();
    skill->name = "Anything";
    skill->duration = 4;
    auto loaded = std::make_shared<kestrel::io::Resource<MonsterSkill>>();
    loaded->value = skill;
    settings->skillHandle.handle = "skills/anything";
    // The container is filled by hand, so the handle has its skill without loading anything from
    // "skills/anything".
    settings->skillHandle.SetResourceContainer(loaded);
    settings->occupantInfoSettings.overrideSkillKey = "OccupantStalactite";
    auto dialog = Open(MakeMonster("Nobody", settings, 6, 0));
    EXPECT_TRUE(Shown(dialog->skillRoots[0]));
    EXPECT_EQ(dialog->skillCounter->Content(), "4");
    EXPECT_EQ(dialog->skillName->Content(), "Stalactite");
    // The skill's parameters point at the dialog's copy, not at the monster that was examined.
    EXPECT_EQ(dialog->SkillParams().occupant, dialog->Occupant());
}

// The dialog shows a copy under its own root and leaves the examined monster in its row. Closing
// only deactivates the copy, and the next opening for the same monster brings it up to date.
TEST_F(OccupantInfoDialogTest, TheCopyStandsInTheDialogWhileOpenAndIsReusedWithTheCurrentState) {
    auto monster = MakeMonster("Nobody", Monster(2, 4, 0), 12, 0);
    plat::Transform* row = monster->GameObject().Transform().Parent();
    auto dialog = Open(monster);
    auto copy = dialog->Occupant();
    ASSERT_TRUE(copy.IsReadable());
    EXPECT_FALSE(copy == plat::Ref<ITileOccupantView>(monster));
    EXPECT_EQ(copy->GameObject().Name(), "Nobody");
    EXPECT_EQ(copy->GameObject().Transform().Parent(), dialog->visualRoots[0].Get());
    EXPECT_TRUE(copy->GameObject().ActiveInHierarchy());
    EXPECT_EQ(copy->GameObject().Layer(), Layers::OverlayTop().Index());
    EXPECT_EQ(copy->Health(), 12);
    EXPECT_EQ(monster->GameObject().Transform().Parent(), row) << "the examined occupant stays on the grid";
    Escape();
    Frames(10);
    // After closing, the dialog no longer reports an occupant but still remembers which one it
    // copied. The local reference lets the test look at the hidden copy.
    EXPECT_FALSE(dialog->Occupant());
    EXPECT_FALSE(copy->GameObject().ActiveSelf());
    EXPECT_EQ(dialog->OriginalOccupant(), plat::Ref<ITileOccupantView>(monster));

    // These changes reach only the monster, as the dialog is closed; the copy must pick them up at
    // the next opening.
    monster->SetHealth(4);
    monster->Stun(StunCause::Skill, false);
    Open(monster);
    // One copy after two openings, and the same object as before, shows that it was refreshed and
    // not cloned again.
    EXPECT_EQ(dialog->CopyCount(), 1u);
    EXPECT_EQ(dialog->Occupant(), copy);
    EXPECT_EQ(copy->Health(), 4);
    EXPECT_EQ(dialog->health->Content(), "1/4");  // 4 points at 3 a heart
    EXPECT_TRUE(dialog->Stunned());
    EXPECT_TRUE(copy->Stunned());
}

}  // namespace
}  // namespace Harrowdel::testing

// The face settings of the packaged content, the level's favoured elements, and scripted rolls' highlights.
#include "dice_fixture.h"

#include "game/tutorials/force_roll.h"

namespace Harrowdel::testing {
namespace {

using FacesTest = DiceFixture;

TEST_F(FacesTest, RecipeFacesEndWithRandom) {
    std::vector<FaceType> recipe;
    faces->GetRecipeFaces(recipe);
    EXPECT_EQ(recipe, (std::vector<FaceType>{FaceType::Star, FaceType::Lightning, FaceType::Spiral, FaceType::Random}));
    // The vector still holds four faces from the call before. The methods replace its contents and
    // do not append, which the size of 4 after the third call shows.
    faces->GetRecipeFacesExcluding(recipe, FaceType::Random);
    EXPECT_EQ(recipe.back(), FaceType::Spiral);
    // Sword is not among the recipe faces, so excluding it removes nothing.
    faces->GetRecipeFacesExcluding(recipe, FaceType::Sword);
    EXPECT_EQ(recipe.size(), 4u);

    // Settings with no faces loaded still offer Random, so the list is not empty even then.
    plat::New<FaceSettings>()->GetRecipeFaces(recipe);
    EXPECT_EQ(recipe, std::vector<FaceType>{FaceType::Random});
}

TEST_F(FacesTest, AVariantIsChosenByTheDiesExactName) {
    Face sword;
    sword.faceName = "sWoRd";  // read ignoring case
    FaceVariant knight;
    knight.faceName = "Sword";
    knight.variantName = "Knight";
    sword.variants.push_back(knight);
    EXPECT_EQ(sword.Type(), FaceType::Sword);
    // Addresses are compared because Find returns a reference to the stored variant, not a copy.
    // It is only good while the variants vector is left alone, since adding to a vector can move
    // its elements.
    EXPECT_EQ(&sword.Find("Knight"), &sword.variants[0]);
    // Unlike the face's type, the die's name is matched with its case. With no match the face
    // serves as its own variant, so callers always get something to show.
    EXPECT_EQ(&sword.Find("knight"), static_cast<const IFaceVariant*>(&sword));
    EXPECT_EQ(&sword.Find(""), static_cast<const IFaceVariant*>(&sword));
    EXPECT_EQ(faces->Find(FaceType::Loot)->Type(), FaceType::Loot);
}

TEST_F(FacesTest, FavouredElementsAndWhoMayBeChosen) {
    FortunesFavor favour;
    favour.water = favour.fire = true;
    // Water was set first, yet Fire comes first: the list has its own fixed order.
    EXPECT_EQ(favour.Active(), (std::vector<ElementType>{ElementType::Fire, ElementType::Water}));
    // The switch hides the choices without clearing them, so turning it back on below brings fire
    // and water back.
    favour.enabled = false;
    EXPECT_TRUE(favour.Active().empty());
    EXPECT_FALSE(favour.IsActive(ElementType::Fire));

    favour.enabled = true;
    auto critter = MakeDie("Critter");  // no element
    auto dragon = MakeDie("RedDragon");
    EXPECT_FALSE(FortunesFavorUtil::IsDiceAllowed(*critter, &favour, false, nullptr));
    // The third argument lets in a die that has no element.
    EXPECT_TRUE(FortunesFavorUtil::IsDiceAllowed(*critter, &favour, true, nullptr));
    EXPECT_TRUE(FortunesFavorUtil::IsDiceAllowed(*dragon, &favour, false, nullptr));
    // The callback can rule out a die by name even though its element is favoured.
    EXPECT_FALSE(FortunesFavorUtil::IsDiceAllowed(*dragon, &favour, false,
                                                  [](const std::string& name) { return name == "RedDragon"; }));
    // Without any favour there is nothing to restrict, and every die tried here may be chosen.
    EXPECT_TRUE(FortunesFavorUtil::IsDiceAllowed(*critter, nullptr, false, nullptr));
}

TEST_F(FacesTest, ScriptedRollsRaiseTheirDice) {
    ForceRoll free;
    EXPECT_FALSE(free.Force());
    EXPECT_EQ(free.HandLayer(), nullptr);

    ForceRoll explicitRoll;
    explicitRoll.explicitDice = true;
    explicitRoll.faces = {{FaceType::Star, true}, {FaceType::Sword, false}, {FaceType::Shield, true}};
    EXPECT_TRUE(explicitRoll.Force());
    // An explicit roll reads the positions from its own list, where entries 0 and 2 are flagged,
    // and so needs no dice.
    EXPECT_EQ(ForceRollHighlights(explicitRoll, {}), (std::vector<int>{0, 2}));

    // Knight shows Sword on face 1, Star on 4; the third die shows nothing.
    std::vector<plat::Ref<IDiceView>> dice{MakeDie("Knight"), MakeDie("Knight"), MakeDie("Knight"), MakeDie("Knight")};
    int shown[] = {4, 1, 0, 4};
    for (std::size_t i = 0; i < dice.size(); ++i) dice[i]->SetResult(plat::New<FixedResult>(shown[i]));
    ForceRoll wishes({DesireFaces(2, FaceType::Star, true, false), DesireFaces(1, FaceType::Star, true, false),
                      DesireFaces(1, FaceType::Sword, false, false)});
    // The Star wishes ask for three in all, but only dice 0 and 3 show one, so each is listed once
    // and the third wish stays open. Die 1 does show the wanted Sword, but that wish has its
    // highlight flag off.
    EXPECT_EQ(ForceRollHighlights(wishes, dice), (std::vector<int>{0, 3}));
}

}  // namespace
}  // namespace Harrowdel::testing

// The recipe wave's assignment of dice to ingredients: each ingredient takes the first die left for its occupant
// that shows its face, a die may serve every occupant once, cursed dice serve nobody, and skill charge indicators
// are listed under every die that shows one of their faces.
#include <gtest/gtest.h>

#include "game/dice/dice_view.h"
#include "game/level/board/dice/dice_results.h"
#include "game/level/monsters/recipes.h"
#include "game/level/phases/recipe_phase.h"
#include "game/level/views/hud/ingredient.h"
#include "game/level/views/hud/skill_charge_indicator.h"
#include "tests/game/level/board/board_fixture.h"

namespace Harrowdel::testing {
namespace {

class RecipeWaveTest : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        dice = std::make_shared<std::vector<plat::Ref<IDiceView>>>();
        wave = plat::New<RecipePhaseWaveExecutor>();
        wave->dice.Set(dice);
        faces.reserve(16);
    }
    plat::Ref<IDiceView> Die(const char* face, DiceState state = DiceState::Rolled) {
        faces.emplace_back();
        faces.back().faceName = face;
        auto object = plat::GameObject::Create("Die");
        auto child = plat::GameObject::Create("Face");
        child->Transform().SetParent(&object->Transform(), false);
        child->AddComponent<FaceView>()->SetFace(&faces.back());
        plat::Ref<DiceView> die = object->AddComponent<DiceView>();
        die->SetResult(plat::New<RandomDiceResult>(1));
        die->SetState(state);
        dice->push_back(plat::Ref<IDiceView>(die));
        return dice->back();
    }
    plat::Ref<ITileOccupantView> Holder(Coordinate at, std::vector<FaceType> wanted) {
        plat::Ref<ITileOccupantView> occupant(PlaceMonster(at, 3, 0));
        for (FaceType face : wanted) {
            auto object = plat::GameObject::Create("Ingredient");
            object->Transform().SetParent(&occupant->GameObject().Transform(), false);
            object->AddComponent<Free<Ingredient>>()->SetType(face);
        }
        return occupant;
    }
    // The number of ingredients listed under each die, in the order of the dice's first match.
    std::vector<std::pair<plat::Ref<IDiceView>, std::size_t>> Assigned(
        const std::vector<plat::Ref<ITileOccupantView>>& occupants) {
        bool skill = false;
        std::vector<std::pair<plat::Ref<IDiceView>, std::size_t>> result;
        for (const auto& [die, matches] : wave->FindMatches(occupants, skill)) result.emplace_back(die, matches.size());
        EXPECT_FALSE(skill);
        return result;
    }

    LevelDiceViews dice;
    plat::Ref<RecipePhaseWaveExecutor> wave;
    std::vector<FaceVariant> faces;
};

TEST_F(RecipeWaveTest, IngredientsTakeTheFirstFittingDieAndADieServesEachOccupantOnce) {
    struct Case {
        std::vector<const char*> dice;
        std::vector<std::vector<FaceType>> holders;
        std::vector<std::pair<int, std::size_t>> expected;  // (die index, ingredients it feeds)
    } cases[] = {
        // One star, two occupants wanting a star each: the same die feeds both.
        {{"Star"}, {{FaceType::Star}, {FaceType::Star}}, {{0, 2}}},
        // Star, star against star, lightning, star: the first and third dice, in dice order.
        {{"Star", "Lightning", "Star"}, {{FaceType::Star, FaceType::Star}}, {{0, 1}, {2, 1}}},
        // A die feeds one ingredient of an occupant: a second star icon stays unfed.
        {{"Star", "Sword"}, {{FaceType::Star, FaceType::Star}}, {{0, 1}}},
        // A cursed star feeds nothing.
        {{"Star"}, {{FaceType::Star}}, {}},
    };
    int n = 0;
    for (const auto& c : cases) {
        dice->clear();
        for (const char* face : c.dice) Die(face, n == 3 ? DiceState::Cursed : DiceState::Rolled);
        std::vector<plat::Ref<ITileOccupantView>> holders;
        int column = 0;
        for (const auto& wanted : c.holders) holders.push_back(Holder({column++, 5 + n}, wanted));
        std::vector<std::pair<plat::Ref<IDiceView>, std::size_t>> expected;
        for (const auto& [index, count] : c.expected) expected.emplace_back((*dice)[index], count);
        EXPECT_EQ(Assigned(holders), expected) << "case " << n;
        for (const auto& holder : holders) controller->RemoveOccupant(holder);
        ++n;
    }
}

// The first die's indicator, and nothing for the others.
struct OneIndicator : plat::Object, ISkillChargeIndicators {
    plat::Ref<IDiceView> owner;
    plat::Ref<SkillChargeIndicator> indicator;
    plat::Ref<ISkillChargeIndicator> GetIndicator(const plat::Ref<IDiceView>& die) override {
        return die == owner ? plat::Ref<ISkillChargeIndicator>(indicator) : nullptr;
    }
    const std::vector<plat::Ref<SkillChargeIndicator>>& SkillChargeIndicators() const override { return none; }
    SkillChargedSignal& SkillCharged() override { return *charged; }
    plat::Ref<IAnimatedText> ChargeNumber() const override { return {}; }
    std::vector<plat::Ref<SkillChargeIndicator>> none;
    plat::Ref<SkillChargedSignal> charged = plat::New<SkillChargedSignal>();
};

TEST_F(RecipeWaveTest, AChargeIndicatorIsListedUnderEveryUncursedDieShowingOneOfItsFacesUnlessFull) {
    Die("Lightning");
    Die("Spiral", DiceState::Cursed);
    Die("Star");
    Die("Lightning");
    auto indicators = plat::New<OneIndicator>();
    indicators->owner = (*dice)[2];
    auto object = plat::GameObject::Create("Indicator");
    auto iconObject = plat::GameObject::Create("Icon");
    iconObject->Transform().SetParent(&object->Transform(), false);
    indicators->indicator = object->AddComponent<Free<SkillChargeIndicator>>();
    indicators->indicator->ingredient = iconObject->AddComponent<Free<Ingredient>>();
    auto record = plat::New<SkillChargeRecipe>();
    record->chargeFaces = {FaceType::Spiral, FaceType::Lightning};
    indicators->indicator->recipe = record;
    indicators->indicator->InitValues(5);
    wave->skillCharges.Set(plat::Ref<ISkillChargeIndicators>(indicators));

    bool skill = false;
    std::vector<plat::Ref<IDiceView>> listed;
    for (const auto& [die, matches] : wave->FindMatches({}, skill)) {
        ASSERT_EQ(matches.size(), 1u);
        EXPECT_TRUE(matches[0].skill);
        EXPECT_EQ(matches[0].matchingFaces, record->chargeFaces);
        listed.push_back(die);
    }
    EXPECT_TRUE(skill);
    EXPECT_EQ(listed, (std::vector<plat::Ref<IDiceView>>{(*dice)[0], (*dice)[3]}));

    // A full indicator takes nothing.
    indicators->indicator->ChargeTo(5, nullptr, false);
    skill = false;
    EXPECT_TRUE(wave->FindMatches({}, skill).empty());
    EXPECT_FALSE(skill);
}

}  // namespace
}  // namespace Harrowdel::testing

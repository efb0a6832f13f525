/*
 * Answers recipe questions by collecting the ingredient icons anew and then testing, counting or
 * searching them. No result is stored, so an answer holds only until icons are added, removed or
 * matched. GetRecipe alone does not look at the icons.
 */
#include "game/level/core/recipe_display.h"

#include <algorithm>

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(HasRecipe, EffectView);

// Ingredients are read afresh each time: icons come and go with recipes, and hidden ones (scaled to zero) count.
void HasRecipe::GetIngredients(std::vector<plat::Ref<IIngredient>>& result) {
    result = GameObject().GetComponentsInChildren<IIngredient>(false);
}

bool HasRecipe::RecipeFull() {
    std::vector<plat::Ref<IIngredient>> ingredients;
    GetIngredients(ingredients);
    // An empty list passes too, so HasIngredients is what tells a view without icons from a filled
    // recipe.
    return std::all_of(ingredients.begin(), ingredients.end(), [](const auto& i) { return i->Matched(); });
}

bool HasRecipe::PartlyMatched() {
    std::vector<plat::Ref<IIngredient>> ingredients;
    GetIngredients(ingredients);
    auto matched = std::count_if(ingredients.begin(), ingredients.end(), [](const auto& i) { return i->Matched(); });
    // With three icons, one or two matches give true, while none or all three give false.
    return matched > 0 && matched < static_cast<std::ptrdiff_t>(ingredients.size());
}

// An occupant's recipe is reached through its settings; only charge indicators answer here.
plat::Ref<IRecipe> HasRecipe::GetRecipe() {
    return {};
}

std::vector<GameObjectRef> HasRecipe::RecipeObjects() {
    std::vector<plat::Ref<IIngredient>> ingredients;
    GetIngredients(ingredients);
    std::vector<GameObjectRef> objects;
    objects.reserve(ingredients.size());
    for (const auto& ingredient : ingredients) objects.emplace_back(&ingredient->GameObject());
    return objects;
}

bool HasRecipe::HasIngredients() {
    std::vector<plat::Ref<IIngredient>> ingredients;
    GetIngredients(ingredients);
    return !ingredients.empty();
}

GameObjectRef HasRecipe::Ingredient(int index) {
    std::vector<plat::Ref<IIngredient>> ingredients;
    GetIngredients(ingredients);
    // A negative index becomes a huge unsigned one, so at() throws for it just as for one past the
    // end.
    return GameObjectRef(&ingredients.at(static_cast<std::size_t>(index))->GameObject());
}

plat::Ref<IIngredient> HasRecipe::FirstNonMatched(FaceType type) {
    std::vector<plat::Ref<IIngredient>> ingredients;
    GetIngredients(ingredients);
    // With two icons of one type and the first already matched, the second is returned, so
    // repeated faces fill in order.
    for (const auto& ingredient : ingredients)
        if (ingredient->Type() == type && !ingredient->Matched()) return ingredient;
    return {};
}

}  // namespace Harrowdel

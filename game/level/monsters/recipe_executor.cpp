/*
 * Puts a recipe on an occupant by building one ingredient icon per requested face and then
 * attaching the executor that runs the recipe. Create does the whole job in that order, asking
 * RandomRecipeFace for a concrete face wherever the list says Random. A null occupant or recipe,
 * or an empty face list, leaves the occupant untouched.
 */
#include "game/level/monsters/recipe_executor.h"

#include "framework/util/random.h"
#include "platform/world/sprite_library.h"

namespace Harrowdel {

RecipeCreator::RecipeCreator(plat::Ref<IFaceSettings> faces, plat::Ref<RecipeExecutorProvider> provider,
                             plat::Ref<kestrel::io::IResourceManager> resources)
    : faceSettings(std::move(faces)),
      recipeExecutorProvider(std::move(provider)),
      resourceManager(std::move(resources)) {}

FaceType RecipeCreator::RandomRecipeFace() const {
    // Random itself is kept out of the draw, so one draw is enough; without settings or without
    // choices the answer is Sword.
    std::vector<FaceType> choices;
    if (faceSettings) faceSettings->GetRecipeFacesExcluding(choices, FaceType::Random);
    if (choices.empty()) return FaceType::Sword;
    // The game's own source of chance, so that a seeded game draws the same recipes each time.
    return choices[static_cast<std::size_t>(kestrel::util::PlayRandom().Range(0, static_cast<int>(choices.size())))];
}

void RecipeCreator::Create(const plat::Ref<ITileOccupantView>& occupant, const plat::Ref<IRecipe>& recipe,
                           const std::vector<FaceType>& faces) {
    if (!occupant || !recipe || faces.empty()) return;
    plat::Ref<IOccupantInfoContainer> container = occupant->InfoContainer();
    // The record is loaded with the occupant's settings; the template of its icons is loaded here, once per record.
    if (plat::Ref<Recipe> record = plat::Cast<Recipe>(recipe); record && resourceManager)
        if (!record->ingredientPrototype.Empty()) resourceManager->LoadPrefab(record->ingredientPrototype);
    // The loop variable is a copy, so the caller's list keeps its Random entries; a list of
    // Random, Random makes two separate draws.
    for (FaceType face : faces) {
        if (face == FaceType::Random) face = RandomRecipeFace();
        plat::Ref<plat::GameObject> made = recipe->Ingredient();
        plat::Ref<IIngredient> icon = made ? made->GetComponent<IIngredient>() : plat::Ref<IIngredient>();
        if (!icon) continue;
        if (resourceManager) icon->LoadResources(*resourceManager);
        icon->SetType(face);
        const IFace* entry = faceSettings ? faceSettings->Find(face) : nullptr;
        if (entry) icon->SetRecipeSprite(entry->RecipeFace());
        if (container) container->Add(plat::Ref<IInfoItem>(icon));
    }
    plat::Ref<IRecipeExecutor> executor =
        recipeExecutorProvider ? recipeExecutorProvider->Executor(recipe) : plat::Ref<IRecipeExecutor>();
    if (!executor) return;
    // The holder must be in place before OnStart, because the armour kinds look up its shield bar
    // there and would otherwise register no listener.
    executor->SetHasRecipe(plat::Cast<IHasRecipe>(occupant));
    occupant->SetActiveRecipe(executor);
    executor->OnStart();
}

}  // namespace Harrowdel

#include "game/level/monsters/recipe_executor.h"

#include <chrono>
#include <random>

#include "platform/world/sprite_library.h"

namespace Harrowdel {

namespace {

// One generator for every recipe creator, seeded from the clock once.
std::mt19937& SharedRandom() {
    static std::mt19937 random(
        static_cast<std::mt19937::result_type>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return random;
}

}  // namespace

RecipeCreator::RecipeCreator(plat::Ref<IFaceSettings> faces, plat::Ref<RecipeExecutorProvider> provider,
                             plat::Ref<kestrel::io::IResourceManager> resources)
    : faceSettings(std::move(faces)),
      recipeExecutorProvider(std::move(provider)),
      resourceManager(std::move(resources)) {}

FaceType RecipeCreator::RandomRecipeFace() const {
    std::vector<FaceType> choices;
    if (faceSettings) faceSettings->GetRecipeFacesExcluding(choices, FaceType::Random);
    if (choices.empty()) return FaceType::Sword;
    std::uniform_int_distribution<std::size_t> pick(0, choices.size() - 1);
    return choices[pick(SharedRandom())];
}

void RecipeCreator::Create(const plat::Ref<ITileOccupantView>& occupant, const plat::Ref<IRecipe>& recipe,
                           const std::vector<FaceType>& faces) {
    if (!occupant || !recipe || faces.empty()) return;
    plat::Ref<IOccupantInfoContainer> container = occupant->InfoContainer();
    // The record is loaded with the occupant's settings; the template of its icons is loaded here, once per record.
    if (plat::Ref<Recipe> record = plat::Cast<Recipe>(recipe); record && resourceManager)
        if (!record->ingredientPrototype.Empty()) resourceManager->LoadPrefab(record->ingredientPrototype);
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
    executor->SetHasRecipe(plat::Cast<IHasRecipe>(occupant));
    occupant->SetActiveRecipe(executor);
    executor->OnStart();
}

}  // namespace Harrowdel

// The executor of a recipe and its reusable form, and the creator that gives an occupant its ingredient icons and
// executor. Kinds fill in what a full recipe does; the recipe phases drive the cycle.
#pragma once

#include <functional>
#include <stdexcept>
#include <vector>

#include "framework/io/resource_manager.h"
#include "game/dice/face_settings.h"
#include "game/effects/effector.h"
#include "game/level/core/occupant_frame.h"
#include "game/level/core/occupant_view.h"
#include "game/level/core/recipe.h"
#include "game/level/core/recipe_display.h"
#include "platform/world/sprite_library.h"

namespace Harrowdel {

// Holder type O (a view that is an IHasRecipe), record type R.
template <class O, class R>
class RecipeExecutor : public AbstractExecutor<R>, public virtual IRecipeExecutor {
  public:
    using IsDone = std::function<bool()>;

    void OnPreRecipe() override {}
    // The recipe is marked completed before the kind's own work, so DoRecipeFull already sees
    // Completed as true.
    void RecipeFull() override {
        completed = true;
        DoRecipeFull();
    }
    // The faces are stored first because SkillChargeRecipeExecutor counts the dice against them
    // during OnRecipe. The overload without faces leaves the previous list in place.
    void RecipeFull(const std::vector<FaceType>& faces) override {
        matchingFaces = faces;
        RecipeFull();
    }
    void Refresh() override { DoRefresh(); }
    void OnStart() override { DoOnStart(); }
    // An empty isDone counts as done. The test is run afresh on each call, so a callback can
    // change the answer by replacing isDone.
    bool Done() const override { return !isDone || isDone(); }
    bool Completed() const override { return completed; }
    void SetCompleted(bool value) override { completed = value; }
    plat::Ref<IRecipe> RecipeBase() const override { return plat::Cast<IRecipe>(this->Executable()); }
    plat::Ref<IHasRecipe> HasRecipe() const override { return plat::Cast<IHasRecipe>(occupant); }
    // A null holder clears the occupant. A holder of another type throws before the assignment, so
    // the earlier occupant stays.
    void SetHasRecipe(const plat::Ref<IHasRecipe>& holder) override {
        plat::Ref<O> typed = plat::Cast<O>(holder);
        if (holder && !typed) throw std::invalid_argument("the recipe's holder is not of the executor's holder type");
        occupant = typed;
    }
    bool ForceRefresh() const override { return forceRefresh; }
    void SetForceRefresh(bool value) override { forceRefresh = value; }
    bool CanActivate() const override { return true; }

    // The record and the holder, typed.
    const plat::Ref<R>& Recipe() const { return this->TypeExecutable(); }
    const plat::Ref<O>& TypedHasRecipe() const { return occupant; }
    const std::vector<FaceType>& MatchingFaces() const { return matchingFaces; }

    // Yes and No are static so that isDone can hold them without capturing an executor.
    static bool Yes() { return true; }
    static bool No() { return false; }

  protected:
    virtual void DoRefresh() {}
    virtual void DoRecipeFull() = 0;
    virtual void DoOnStart() {}

    plat::Ref<O> occupant;
    // Starting with Yes means that a kind which never sets isDone is done as soon as its work
    // returns.
    IsDone isDone = &RecipeExecutor::Yes;
    bool completed = false;
    std::vector<FaceType> matchingFaces;
    bool forceRefresh = false;
};

// A recipe that empties its icons again when refreshed.
template <class O, class R>
class ReusableRecipeExecutor : public RecipeExecutor<O, R> {
  public:
    plat::Inject<IFaceSettings> faceSettings;

  protected:
    virtual void OnRecipe() = 0;
    virtual void OnRecipeRefresh() = 0;

    void DoRecipeFull() override { OnRecipe(); }
    // The refresh effect and OnRecipeRefresh come before the icons are reset, so the kind's hook
    // still sees them as they were matched. Without a holder nothing runs, not even the hook. The
    // completed flag is not cleared here; SetCompleted does that.
    void DoRefresh() override {
        plat::Ref<IHasRecipe> holder = this->HasRecipe();
        if (!holder) return;
        plat::Ref<IReusableRecipe> reusable = plat::Cast<IReusableRecipe>(this->Executable());
        if (reusable)
            if (plat::Ref<Effect> effect = reusable->RecipeRefreshEffect()) effect->Play(holder->RecipeObjects());
        OnRecipeRefresh();
        std::vector<plat::Ref<IIngredient>> icons;
        holder->GetIngredients(icons);
        for (const auto& icon : icons) {
            if (!icon) continue;
            if (plat::Ref<IEffect> unmatch = icon->UnmatchEffect())
                unmatch->Play(plat::Ref<plat::GameObject>(&icon->GameObject()));
            icon->SetMatched(false);
            const IFace* face = faceSettings ? faceSettings->Find(icon->Type()) : nullptr;
            if (face) icon->SetRecipeSprite(face->RecipeFace());
        }
    }
};

// It holds its services and no state of any one recipe, so a single creator can serve many
// occupants.
class RecipeCreator : public plat::Object, public IRecipeCreator {
  public:
    RecipeCreator(plat::Ref<IFaceSettings> faceSettings, plat::Ref<RecipeExecutorProvider> recipeExecutorProvider,
                  plat::Ref<kestrel::io::IResourceManager> resourceManager);

    void Create(const plat::Ref<ITileOccupantView>& occupant, const plat::Ref<IRecipe>& recipe,
                const std::vector<FaceType>& faces) override;

  private:
    FaceType RandomRecipeFace() const;

    // Create copes with a null in each of these: without settings Random becomes Sword and no
    // recipe sprite is set, without the provider the icons appear but no executor is attached, and
    // without the manager nothing is loaded.
    plat::Ref<IFaceSettings> faceSettings;
    plat::Ref<RecipeExecutorProvider> recipeExecutorProvider;
    plat::Ref<kestrel::io::IResourceManager> resourceManager;
};

}  // namespace Harrowdel

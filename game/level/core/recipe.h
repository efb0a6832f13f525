// The executor of a recipe, held by its occupant (or made for one firing of a die's skill-charge indicator), and the
// creator that gives an occupant its ingredient icons and executor.
#pragma once

#include <vector>

#include "game/data/board_records.h"
#include "game/data/executor.h"
#include "game/dice/player_skill.h"
#include "platform/core/object.h"

namespace Harrowdel {

class ITileOccupantView;
class IHasRecipe;

class IRecipeExecutor : public virtual IExecutor {
  public:
    // Called just before the recipe fires.
    virtual void OnPreRecipe() = 0;
    virtual void RecipeFull() = 0;
    // Stores the faces that filled the recipe, then fires it.
    virtual void RecipeFull(const std::vector<FaceType>& matchingFaces) = 0;
    // Empties a fired recipe.
    virtual void Refresh() = 0;
    // Called once when the executor is attached to its holder.
    virtual void OnStart() = 0;
    // Whether the consequence of the last firing has finished.
    virtual bool Done() const = 0;
    // Whether the recipe fired and was not refreshed since.
    virtual bool Completed() const = 0;
    virtual void SetCompleted(bool completed) = 0;
    virtual plat::Ref<IRecipe> RecipeBase() const = 0;
    virtual plat::Ref<IHasRecipe> HasRecipe() const = 0;
    // A holder that is not of the executor's holder type is refused.
    virtual void SetHasRecipe(const plat::Ref<IHasRecipe>& holder) = 0;
    // Asks the next refresh phase to refresh this recipe whatever its state.
    virtual bool ForceRefresh() const = 0;
    virtual void SetForceRefresh(bool force) = 0;
    // Whether the recipe may be refreshed now.
    virtual bool CanActivate() const = 0;
};

class IRecipeCreator {
  public:
    virtual ~IRecipeCreator() = default;
    // Builds the occupant's ingredient icons, in the order of the faces, and attaches a fresh executor; nothing for
    // no recipe or no faces.
    virtual void Create(const plat::Ref<ITileOccupantView>& occupant, const plat::Ref<IRecipe>& recipe,
                        const std::vector<FaceType>& faces) = 0;
};

// The recipe of a die's skill charge indicator: dice showing one of its faces charge the die's skill.
class ISkillChargeRecipe : public virtual IReusableRecipe {
  public:
    virtual const std::vector<FaceType>& ChargeFaces() const = 0;
    virtual SkillChargeType ChargeType() const = 0;
};

using RecipeExecutorProvider = IExecutorProvider<IRecipeExecutor, IRecipe>;

}  // namespace Harrowdel

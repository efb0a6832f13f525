// Recipes on the board as views show them: an item that an occupant's info container lines up, one ingredient
// icon, and the view base that answers the recipe questions from the icons placed below it. Occupant views and
// the dice tray's charge indicators answer them the same way.
#pragma once

#include <string>
#include <vector>

#include "framework/engine/component.h"
#include "game/data/board_records.h"
#include "game/level/core/info_item.h"
#include "game/level/core/targeting.h"
#include "platform/core/promise.h"
#include "platform/particles/particle_system.h"
#include "platform/render/sprite_library.h"
#include "platform/tween/ease.h"

namespace Harrowdel {

class IEffect;

// One icon of a recipe: the face type it asks for and whether a rolled face matched it.
class IIngredient : public virtual IInfoItem {
  public:
    virtual float MatchEffectDuration() const = 0;
    virtual plat::Ref<IEffect> UnmatchEffect() = 0;
    virtual bool Matched() const = 0;
    virtual void SetMatched(bool matched) = 0;
    virtual FaceType Type() const = 0;
    virtual void SetType(FaceType type) = 0;
    virtual plat::render::SpriteRef RecipeSprite() const = 0;
    virtual void SetRecipeSprite(plat::render::SpriteRef sprite) = 0;
    // The same by baked image name ("occupant/ingredient_sword"); an unknown name clears the sprite.
    void SetRecipeSprite(const std::string& name) {
        plat::render::SpriteLibrary* sprites = plat::render::SpriteLibrary::Current();
        SetRecipeSprite(sprites && !name.empty() ? sprites->Find(name) : plat::render::SpriteRef());
    }
    virtual void RemoveBackground() = 0;
    // Shows the icon as matched with its effect, and with the match sprite unless that is empty.
    virtual void Match(plat::render::SpriteRef matchSprite) = 0;
    virtual void SetSizzle(bool sizzle) = 0;
    // Shows or hides the icon, at once or after the delay in seconds.
    virtual void SetVisible(bool visible, float delay) = 0;
};

class IHasRecipe : public virtual IEffectView {
  public:
    // Replaces the list's contents with the view's ingredients.
    virtual void GetIngredients(std::vector<plat::Ref<IIngredient>>& result) = 0;
    // Every ingredient is matched (also when there is none).
    virtual bool RecipeFull() = 0;
    virtual std::vector<GameObjectRef> RecipeObjects() = 0;
    virtual plat::Ref<IRecipe> GetRecipe() = 0;
    // Some but not all ingredients are matched.
    virtual bool PartlyMatched() = 0;
};

// Finds the ingredient icons below its object, inactive ones included.
class HasRecipe : public EffectView, public virtual IHasRecipe {
  public:
    void GetIngredients(std::vector<plat::Ref<IIngredient>>& result) override;
    bool RecipeFull() override;
    bool PartlyMatched() override;
    plat::Ref<IRecipe> GetRecipe() override;
    std::vector<GameObjectRef> RecipeObjects() override;
    bool HasIngredients();
    // The object of the ingredient at the index, which is below the number of ingredients.
    GameObjectRef Ingredient(int index);
    // The first unmatched ingredient of the face type, in hierarchy order, or none.
    plat::Ref<IIngredient> FirstNonMatched(FaceType type);
};

// The wave of the recipe phase that sweeps up the screen and matches the icons it passes.
class IRecipeWave : public virtual kestrel::engine::IComponent {
  public:
    virtual plat::Ref<plat::ParticleSystem> Wave() const = 0;
    virtual const plat::KeyedCurve& Movement() const = 0;
    virtual const plat::KeyedCurve& NoSkillMovement() const = 0;
    virtual float MaxDistance() const = 0;
};

}  // namespace Harrowdel

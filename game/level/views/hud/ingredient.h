// One recipe icon on an occupant or a charge indicator, and the wave of the recipe phase that sweeps up the screen
// and matches the icons it passes.
#pragma once

#include "game/effects/effect_component.h"
#include "game/effects/effector.h"
#include "game/level/core/recipe_display.h"
#include "platform/particles/particle_system.h"
#include "platform/tween/ease.h"
#include "platform/world/sprite_renderer.h"

namespace plat {
class Image;
}

namespace Harrowdel {

// An icon that other code drives through IIngredient: it keeps its matched flag and face type but
// does not itself decide when it matches.
class Ingredient : public kestrel::engine::EngineComponent, public IIngredient {
  public:
    plat::Ref<plat::Transform> contentWrapper;
    plat::Ref<EffectComponent> matchEffectComponent;
    plat::Ref<EffectComponent> unmatchEffectComponent;
    // Used for the picture only when there is no icon renderer.
    plat::Ref<plat::Image> recipeImage;
    plat::Ref<plat::SpriteRenderer> background;
    plat::Ref<plat::SpriteRenderer> icon;
    plat::Ref<plat::ParticleSystem> sizzle;

    float Width() override;
    float Height() override;
    // Never reports itself clear. The two resource calls after it do nothing, because the picture
    // is handed in through SetRecipeSprite and not loaded here.
    bool Clear() const override { return false; }
    void LoadResources(kestrel::io::IResourceManager&) override {}
    void Unload() override {}
    float MatchEffectDuration() const override;
    plat::Ref<IEffect> UnmatchEffect() override;
    bool Matched() const override { return matched_; }
    // Changes the flag alone, with no effect and no new picture; Match is the call that also
    // plays.
    void SetMatched(bool matched) override { matched_ = matched; }
    FaceType Type() const override { return type_; }
    void SetType(FaceType type) override { type_ = type; }
    using IIngredient::SetRecipeSprite;
    plat::render::SpriteRef RecipeSprite() const override;
    void SetRecipeSprite(plat::render::SpriteRef sprite) override;
    void RemoveBackground() override;
    void Match(plat::render::SpriteRef matchSprite) override;
    void SetSizzle(bool sizzle) override;
    void SetVisible(bool visible, float delay) override;
    bool ViewEnabled() const { return Enabled(); }

  private:
    // Width and Height each take one side of this size, in world units, and measure it anew on
    // every call, so a change of sprite or scale shows at once.
    glm::vec2 BoundsSize();
    void ApplyVisible(bool visible);

    // The last match effect started, kept so that Match can tell whether it is still pending. It
    // is not cleared when the effect ends; its promise is asked instead.
    plat::Ref<IEffector> playingMatchEffector_;
    bool matched_ = false;
    FaceType type_ = FaceType::Sword;
};

// Holds the wave's settings and particles and hands them out by reference or value; it moves
// nothing itself. The code that runs the wave reads the curves and the distance from here.
class RecipeWave : public kestrel::engine::EngineComponent, public IRecipeWave {
  public:
    plat::KeyedCurve movement;
    plat::KeyedCurve noSkillMovement;
    plat::Ref<plat::ParticleSystem> wave;
    // The distance reported when nothing else has been set.
    float maxDistance = 20.0f;

    plat::Ref<plat::ParticleSystem> Wave() const override { return wave; }
    const plat::KeyedCurve& Movement() const override { return movement; }
    const plat::KeyedCurve& NoSkillMovement() const override { return noSkillMovement; }
    float MaxDistance() const override { return maxDistance; }
    bool ViewEnabled() const { return Enabled(); }
};

}  // namespace Harrowdel

/*
 * Draws a recipe icon and plays its match, sizzle and visibility changes. The picture lives either
 * on a world sprite or on a UI image, and the sprite takes precedence wherever both could serve.
 * Match records the state, starts the effect and swaps the picture, while SetVisible goes through
 * ApplyVisible, at once or after a delay.
 */
#include "game/level/views/hud/ingredient.h"

#include <cmath>

#include "platform/core/reflect.h"
#include "platform/render/sprite_library.h"
#include "platform/tween/ease_codec.h"
#include "platform/tween/tween_driver.h"
#include "platform/ui/graphic.h"

namespace Harrowdel {

PLAT_REGISTER(Ingredient, kestrel::engine::EngineComponent, contentWrapper, matchEffectComponent,
              unmatchEffectComponent, recipeImage, background, icon, sizzle);
PLAT_REGISTER(RecipeWave, kestrel::engine::EngineComponent, movement, noSkillMovement, wave, maxDistance);

namespace {

// A world sprite's size in world units: its rectangle scaled by the object.
glm::vec2 SpriteSize(plat::SpriteRenderer& renderer) {
    const plat::render::Sprite* sprite = renderer.Sprite();
    if (!sprite) return glm::vec2(0.0f);
    // A sliced sprite is stretched to the renderer's own size, so its natural size would be wrong
    // here. The absolute scale keeps a mirrored object positive: 2 by 1 at scale (-0.5, 3)
    // measures 1 by 3.
    glm::vec2 size = renderer.drawMode == plat::SpriteDrawMode::Sliced ? renderer.size : sprite->WorldSize();
    glm::vec3 scale = renderer.GameObject().Transform().LossyScale();
    return glm::vec2(size.x * std::abs(scale.x), size.y * std::abs(scale.y));
}

}  // namespace

glm::vec2 Ingredient::BoundsSize() {
    // The background frames the icon, so it gives the size when it has a sprite; otherwise the
    // icon does, and with neither the size is zero.
    if (background && background->Sprite()) return SpriteSize(*background);
    if (icon) return SpriteSize(*icon);
    return glm::vec2(0.0f);
}

float Ingredient::Width() {
    return BoundsSize().x;
}
float Ingredient::Height() {
    return BoundsSize().y;
}

float Ingredient::MatchEffectDuration() const {
    return matchEffectComponent ? matchEffectComponent->GetDuration(1.0f) : 0.0f;
}

plat::Ref<IEffect> Ingredient::UnmatchEffect() {
    return unmatchEffectComponent;
}

plat::render::SpriteRef Ingredient::RecipeSprite() const {
    if (icon) return plat::render::SpriteRef(icon->Sprite());
    if (recipeImage) return recipeImage->SpriteSource();
    return {};
}

void Ingredient::SetRecipeSprite(plat::render::SpriteRef sprite) {
    if (icon) {
        // A null sprite leaves the icon's picture alone, whereas the UI image below is given
        // whatever comes.
        if (sprite.sprite) icon->SetSprite(*sprite.sprite);
    } else if (recipeImage) {
        recipeImage->SetSprite(std::move(sprite));
    }
}

void Ingredient::RemoveBackground() {
    if (background) background->GameObject().Destroy();
}

void Ingredient::Match(plat::render::SpriteRef matchSprite) {
    matched_ = true;
    // A second match while the effect is still pending does not restart it, but it can still
    // change the picture. Without a match sprite the current picture stays.
    bool playing = playingMatchEffector_ && playingMatchEffector_->Promise()->IsPending();
    if (!playing && matchEffectComponent)
        playingMatchEffector_ = matchEffectComponent->Play(GameObjectRef(&GameObject()));
    if (matchSprite.sprite) SetRecipeSprite(std::move(matchSprite));
}

void Ingredient::SetSizzle(bool on) {
    if (!sizzle) return;
    if (on)
        sizzle->Play(true);
    else
        sizzle->Stop(true);
}

void Ingredient::SetVisible(bool visible, float delay) {
    if (delay > 0.0f) {
        plat::Tweens().DelayedCall(GameObject(), delay, this, [this, visible]() { ApplyVisible(visible); });
        return;
    }
    ApplyVisible(visible);
}

void Ingredient::ApplyVisible(bool visible) {
    // Hiding scales the content to zero instead of deactivating it; showing sets the scale to
    // exactly 1, whatever it was before.
    if (contentWrapper) contentWrapper->SetLocalScale(glm::vec3(visible ? 1.0f : 0.0f));
    if (icon) icon->SetEnabled(visible);
    // Sizzling stops on showing as well as on hiding, so a caller who wants it on a shown icon
    // calls SetSizzle(true) after the change has been applied.
    if (sizzle) sizzle->Stop(true);
}

}  // namespace Harrowdel

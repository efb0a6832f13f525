/*
 * Copies the source graphic's colour to the sprite on its own object in the late update, after the
 * frame's ordinary updates, and writes fully transparent black while the source is missing or
 * inactive.
 */
#include "game/tutorials/dim_tint.h"

#include "framework/engine/layers.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/world/sprite_renderer.h"

namespace Harrowdel {

void DimTint::Awake() {
    EngineComponent::Awake();
    Layers::Dim().SetRecursive(GameObject());
    sprite_ = GameObject().GetComponent<plat::SpriteRenderer>();
}

void DimTint::LateUpdate() {
    if (!sprite_) return;
    const bool shown = source && source->IsActiveAndEnabled();
    const glm::vec4 colour = shown ? source->Colour() : glm::vec4(0.0f);
    sprite_->color = plat::Color{colour.x, colour.y, colour.z, colour.w};
}

PLAT_REGISTER(DimTint, kestrel::engine::EngineComponent, source);

}  // namespace Harrowdel

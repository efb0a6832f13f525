#include "framework/engine/ui_particles.h"

#include "platform/core/codec.h"
#include "platform/particles/particle_system.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_system.h"

namespace Harrowdel {

PLAT_REGISTER(UiParticles, plat::Component, sprite, additive);

void UiParticles::Awake() {
    // The overlay camera sees the UI layer only.
    GameObject().SetLayer(plat::kUiLayer, true);
    material_ = plat::render::Material::Make(plat::render::ShaderKind::Sprite, "ui particles");
    material_->SetBlend(additive ? plat::render::BlendMode::Additive : plat::render::BlendMode::Alpha);
    if (sprite) {
        // The whole sprite as its own texture, so that each quad's 0..1 square shows it.
        texture_ = plat::render::Texture::FromImage(sprite.atlas->SpriteImage(*sprite.sprite));
    }
    if (plat::UiSystem* ui = plat::UiSystem::Current())
        ui->addingOverlayItems.AddListener(this, &UiParticles::AddItems);
}

void UiParticles::AddItems(plat::render::DrawList& list) {
    if (!IsActiveAndEnabled()) return;
    plat::Ref<plat::ParticleSystem> particles = GameObject().GetComponent<plat::ParticleSystem>();
    if (!particles) return;
    // Particles on scaled time stand still while it is halted (the pause menu, the loading overlay). Drawn over every
    // canvas, they would hang over whatever halted it, so they wait out of sight until time runs again.
    if (!particles->useUnscaledTime && plat::Engine::Current().Time().TimeScale() <= 0.0f) return;
    // The particles draw on their object's layer, and the overlay camera sees the UI layer only; a dialog moves
    // its objects to a layer of its own as it comes on top, so the particles take the UI layer back to draw.
    if (GameObject().Layer() != plat::kUiLayer) GameObject().SetLayer(plat::kUiLayer, true);
    plat::render::Camera facing;  // the overlay camera looks along +z, unturned
    plat::render::DrawSettings settings;
    settings.material = material_.get();
    settings.sortingLayer = 1000;  // over every canvas item
    particles->Draw(list, facing, settings, texture_.get());
}

}  // namespace Harrowdel

#include "platform/world/particle_renderer.h"

#include <filesystem>

#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/world/sprite_library.h"

namespace plat {

const render::Sprite* ParticleSystemRenderer::Sprite() {
    if (sprite != resolvedName_) {
        resolvedName_ = sprite;
        hasSprite_ = false;
        failed_ = false;
    }
    if (!hasSprite_ && !failed_ && !sprite.empty()) {
        const render::Sprite* found = SpriteLibrary::Shared().Find(sprite);
        if (found && found->texture) {
            resolved_ = *found;
            hasSprite_ = true;
        } else if (!found) {
            failed_ = true;  // an unknown image is not looked up again every frame
        }
        // A known image whose texture is not up yet is asked for again at the next draw.
    }
    return hasSprite_ ? &resolved_ : nullptr;
}

void ParticleSystemRenderer::OnEnable() {
    Renderer::OnEnable();
    // A miss is remembered only while the renderer stays on: a pooled effect comes on again at its next play, and by
    // then the image may be there (a folder loaded, a new art root), which it would otherwise never draw again.
    failed_ = false;
    // Only where the art is there to load: a tool or a test that never draws has no art folder, and nothing to warm.
    if (!hasSprite_ && !sprite.empty() && std::filesystem::is_directory(SpriteLibrary::Shared().Root())) Sprite();
}

bool ParticleSystemRenderer::AddTo(render::DrawList& list, const render::Camera* viewer) {
    if (!viewer) return false;
    Ref<ParticleSystem> system = GameObject().GetComponent<ParticleSystem>();
    if (!system || system->ParticleCount() == 0) return false;
    render::DrawSettings settings;
    FillSettings(settings);
    if (const render::Sprite* image = Sprite())
        system->Draw(list, *viewer, settings, image->texture.get(), image->uv);
    else
        system->Draw(list, *viewer, settings);
    return true;
}

PLAT_REGISTER(ParticleSystemRenderer, Renderer, sprite);

}  // namespace plat

#include "platform/world/particle_renderer.h"

#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"

namespace plat {

bool ParticleSystemRenderer::AddTo(render::DrawList& list, const render::Camera* viewer) {
    if (!viewer) return false;
    Ref<ParticleSystem> system = GameObject().GetComponent<ParticleSystem>();
    if (!system || system->ParticleCount() == 0) return false;
    render::DrawSettings settings;
    FillSettings(settings);
    system->Draw(list, *viewer, settings);
    return true;
}

PLAT_REGISTER(ParticleSystemRenderer, Renderer);

}  // namespace plat

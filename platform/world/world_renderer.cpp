/*
 * Gathers the enabled, shown renderers into one draw list and renders each enabled camera from it,
 * as a step of the engine's Draw phase. Draw takes the cameras' views, lets Collect fill the list,
 * then renders, and times the two halves.
 */
#include "platform/world/world_renderer.h"

#include <chrono>

#include "platform/scene/engine.h"
#include "platform/world/camera.h"
#include "platform/world/renderer.h"

namespace plat {

namespace {
double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Ref<WorldRenderer> WorldRenderer::Install(Engine& engine, render::Renderer& renderer) {
    Ref<WorldRenderer> world = NewIn<WorldRenderer>(Scope::Root());
    world->renderer_ = &renderer;
    engine.AddFrameStep(FramePhase::Draw, world.Get(), &WorldRenderer::Draw);
    return world;
}

int WorldRenderer::Collect(render::DrawList& list, std::span<const render::Camera* const> cameras) {
    // The first camera (by depth) that sees each layer: camera-facing geometry turns towards it.
    std::array<const render::Camera*, 32> viewer{};
    // The cameras must come in depth order, since a later one does not replace the first that sees
    // a layer.
    for (const render::Camera* camera : cameras)
        for (int layer = 0; layer < 32; ++layer)
            if (!viewer[std::size_t(layer)] && camera->SeesLayer(layer)) viewer[std::size_t(layer)] = camera;
    int added = 0;
    Renderer::ForEachEnabled([&](Renderer& r) {
        if (!r.Shown()) return;
        int layer = r.Layer();
        // A layer without a viewer is seen by no camera, so its renderers build no items.
        if (layer < 0 || layer >= 32 || !viewer[std::size_t(layer)]) return;
        if (r.AddTo(list, viewer[std::size_t(layer)])) ++added;
    });
    return added;
}

void WorldRenderer::Draw() {
    if (!renderer_) return;
    Camera::SetScreenPixels(renderer_->ScreenSize());
    std::vector<Ref<Camera>> cameras = Camera::AllEnabled();
    double start = Seconds();
    views_.clear();
    // These are bare pointers into the cameras, which the Refs in `cameras` hold until the
    // rendering below is done.
    for (const Ref<Camera>& camera : cameras) views_.push_back(&camera->View());
    stats_.cameras = int(views_.size());
    stats_.renderers = Collect(renderer_->Items(), views_);
    double collected = Seconds();
    for (const Ref<Camera>& camera : cameras) renderer_->Render(camera->View());
    stats_.collectSeconds = collected - start;
    stats_.submitSeconds = Seconds() - collected;
}

}  // namespace plat

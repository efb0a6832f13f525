// The world renderer: each frame, every enabled camera draws the renderers of the loaded scenes on its layers.
//
// Installed once by the host (WorldRenderer::Install(engine, renderer)), it runs in the frame's Draw phase between
// the UI's two steps: the UI first adds its camera and world canvases (on their objects' layers), then this adds the
// scene's sprites, meshes, lines and particles and draws every enabled Camera by depth, each seeing the items on its
// culling mask, sorted by sorting layer, order in layer, then distance (far first), and batched by material and
// texture; last, the UI clears the list and draws the overlay canvases through its own camera on the UI layer, so
// nothing is drawn twice.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/renderer.h"

namespace plat {

class Engine;

class WorldRenderer : public Object {
  public:
    // Draws in the engine's Draw phase with this renderer, which must outlive the engine's frames.
    static Ref<WorldRenderer> Install(Engine& engine, render::Renderer& renderer);

    // What the last frame cost on the processor.
    struct FrameStats {
        int cameras = 0;
        int renderers = 0;            // that added items
        double collectSeconds = 0.0;  // walking the renderers into the draw list
        double submitSeconds = 0.0;   // rendering the cameras: sorting, batching and the GL calls
    };
    const FrameStats& LastFrame() const { return stats_; }

    // Adds the renderers that some camera sees (by layer) to a list; each faces the first of them that sees it.
    // Returns how many added items.
    static int Collect(render::DrawList& list, std::span<const render::Camera* const> cameras);

    // The Draw step: collect, then render every enabled camera in depth order.
    void Draw();

  private:
    render::Renderer* renderer_ = nullptr;
    std::vector<const render::Camera*> views_;
    FrameStats stats_;
};

}  // namespace plat

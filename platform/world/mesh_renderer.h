// Meshes on scene objects: the filter holds the mesh, the renderer draws it at the object's world pose, each sub-mesh
// with the material of the same index (the last one repeating when there are fewer).
#pragma once

#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/core/color.h"
#include "platform/render/mesh.h"
#include "platform/world/renderer.h"

namespace plat {

class MeshFilter : public Component {
  public:
    MeshFilter() { SetUpdates(false); }
    // The mesh, shared with whoever made it; null draws nothing.
    std::shared_ptr<render::Mesh> sharedMesh;
    // This filter's own copy of the mesh, made on the first call (an empty mesh when there is none), so that editing
    // it leaves other holders alone.
    const std::shared_ptr<render::Mesh>& Mesh();

  private:
    std::shared_ptr<const render::Mesh> copiedFrom_;
};

// Where a mesh drawn outside the cameras goes, e.g. a 3D die that the UI's overlay draws over its widgets.
struct OverlayPlacement {
    int sortingLayer = 0;
    int orderInLayer = 0;
    int layer = 0;
    glm::mat4 parent{1.0f};  // applied after the renderer's own world pose
    float alpha = 1.0f;      // multiplies the renderer's colour's alpha
    int mask = -1;           // a mask of the draw list that clips it, or -1
};

class MeshRenderer : public Renderer {
  public:
    // Multiplies the vertex colours.
    Color color;

    bool AddTo(render::DrawList& list, const render::Camera* viewer = nullptr) override;
    // As above, with the placement's layer, order and pose in place of the renderer's own.
    bool AddTo(render::DrawList& list, const OverlayPlacement& placement);

  protected:
    render::ShaderKind DefaultShader() const override { return render::ShaderKind::Lit; }

  private:
    std::vector<const render::Material*> drawn_;  // the materials of the last AddTo, kept until the frame is drawn
};

// Adds the active mesh renderers under `root`, itself included, in hierarchy order; with `countOrder` each one draws
// one order in layer above the one before. Returns the placement's order after the last.
int AddMeshesTo(const GameObject& root, render::DrawList& list, const OverlayPlacement& placement,
                bool countOrder = false);

}  // namespace plat

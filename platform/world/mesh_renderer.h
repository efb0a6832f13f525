// Meshes on scene objects: the filter holds the mesh, the renderer draws it at the object's world pose, each sub-mesh
// with the material of the same index (the last one repeating when there are fewer).
#pragma once

#include <memory>
#include <vector>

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

class MeshRenderer : public Renderer {
  public:
    // Multiplies the vertex colours.
    Color color;

    bool AddTo(render::DrawList& list, const render::Camera* viewer = nullptr) override;

  protected:
    render::ShaderKind DefaultShader() const override { return render::ShaderKind::Lit; }

  private:
    std::vector<const render::Material*> drawn_;  // the materials of the last AddTo, kept until the frame is drawn
};

}  // namespace plat

// Meshes built from code on scene objects: the filter holds the mesh, the renderer its materials, one per sub-mesh.
#pragma once

#include <memory>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace kestrel::engine {

class MeshFilter : public plat::Component {
  public:
    MeshFilter() { SetUpdates(false); }
    std::shared_ptr<plat::render::Mesh> mesh;
};

class MeshRenderer : public plat::Component {
  public:
    MeshRenderer() { SetUpdates(false); }
    std::vector<std::shared_ptr<plat::render::Material>> materials;
    int sortingLayer = 0;
    int sortingOrder = 0;

    // Adds this renderer's mesh, from the filter on the same object, to a draw list.
    void AddTo(plat::render::DrawList& list) const;
    // Adds every enabled renderer on an active object, in the order they were enabled.
    static void DrawAll(plat::render::DrawList& list);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    mutable std::vector<const plat::render::Material*> drawn_;  // kept until the frame is drawn
};

}  // namespace kestrel::engine

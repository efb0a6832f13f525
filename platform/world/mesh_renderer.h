// Meshes on scene objects: the filter holds the mesh, the renderer draws it with its material at the object's pose.
#pragma once

#include <memory>

#include "platform/render/draw_list.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace plat {

class MeshFilter : public Component {
  public:
    MeshFilter() { SetUpdates(false); }
    // The mesh, shared with whoever made it; null draws nothing.
    std::shared_ptr<render::Mesh> sharedMesh;
};

class MeshRenderer : public Component {
  public:
    MeshRenderer() { SetUpdates(false); }

    render::MaterialSlot material;
    int sortingLayer = 0;
    int orderInLayer = 0;
    int layer = 0;
    render::Color color{1.0f};

    // Adds the filter's mesh at the object's world pose, when both are enabled and active. Returns whether it did.
    bool AddTo(render::DrawList& items) const;
};

}  // namespace plat

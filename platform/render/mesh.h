// Run-time meshes: vertices shared by sub-meshes, each drawn with its own material.
#pragma once

#include "platform/render/render_types.h"

#include <cstdint>
#include <vector>

namespace plat::render {

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<std::vector<std::uint32_t>> subMeshes;  // triangle lists, any winding

    // The smallest box around the vertices, in the mesh's own space.
    void Bounds(glm::vec3& min, glm::vec3& max) const;
    // Sets each vertex normal to the average of its triangles' normals; windings may be mixed, so faces are
    // turned away from the mesh centre first.
    void RecalculateNormals();
    // A cube of the given edge centred on the origin, 24 vertices with flat normals and a 0..1 uv square a face.
    static Mesh Cube(float size = 1.0f, Color32 color = {255, 255, 255, 255});
};

}  // namespace plat::render

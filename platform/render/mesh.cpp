/*
 * Measures a mesh, rebuilds its normals and makes a cube. RecalculateNormals takes the middle of
 * the box from Bounds as its inside point, while Cube sets its flat normals itself.
 */
#include "platform/render/mesh.h"

#include <limits>

namespace plat::render {

void Mesh::Bounds(glm::vec3& min, glm::vec3& max) const {
    if (vertices.empty()) {
        min = max = glm::vec3(0.0f);
        return;
    }
    // Starts inside out, so that the first vertex replaces both corners.
    min = glm::vec3(std::numeric_limits<float>::max());
    max = -min;
    for (const Vertex& v : vertices) {
        min = glm::min(min, v.position);
        max = glm::max(max, v.position);
    }
}

void Mesh::RecalculateNormals() {
    glm::vec3 min, max;
    Bounds(min, max);
    glm::vec3 centre = (min + max) * 0.5f;
    std::vector<glm::vec3> sums(vertices.size(), glm::vec3(0.0f));
    for (const auto& indices : subMeshes) {
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const glm::vec3& a = vertices[indices[i]].position;
            const glm::vec3& b = vertices[indices[i + 1]].position;
            const glm::vec3& c = vertices[indices[i + 2]].position;
            // The length is twice the triangle's area, so larger triangles weigh more in the sum.
            glm::vec3 n = glm::cross(b - a, c - a);
            // Takes faces to look away from the box centre. A flat mesh gives about 0 here, which
            // leaves the direction to the winding.
            if (glm::dot(n, (a + b + c) / 3.0f - centre) < 0.0f) n = -n;
            for (std::size_t k = 0; k < 3; ++k) sums[indices[i + k]] += n;
        }
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        float len = glm::length(sums[i]);
        // A vertex that no triangle with area reaches, or whose sums cancel out, keeps its old
        // normal; dividing would give NaN.
        if (len > 0.0f) vertices[i].normal = sums[i] / len;
    }
}

Mesh Mesh::Cube(float size, Color32 color) {
    Mesh mesh;
    float h = size * 0.5f;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    std::vector<std::uint32_t> indices;
    for (const glm::vec3& n : normals) {
        // Two axes across the face.
        glm::vec3 u = glm::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        // Makes u x v equal n, so the corners run counter-clockwise seen from outside, as CullMode
        // needs. For n = (0, 0, 1), u is (0, 1, 0) and v is (-1, 0, 0).
        glm::vec3 v = glm::cross(n, u);
        auto base = std::uint32_t(mesh.vertices.size());
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const glm::vec2& c : corners) {
            Vertex vertex;
            vertex.position = (n + u * c.x + v * c.y) * h;
            vertex.uv = (c + 1.0f) * 0.5f;
            vertex.color = color;
            vertex.normal = n;
            mesh.vertices.push_back(vertex);
        }
        for (std::uint32_t k : {0u, 1u, 2u, 2u, 3u, 0u}) indices.push_back(base + k);
    }
    mesh.subMeshes.push_back(std::move(indices));
    return mesh;
}

}  // namespace plat::render

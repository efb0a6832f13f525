// A polyline drawn as a flat ribbon that faces the camera looking at it.
#pragma once

#include <span>
#include <vector>

#include "platform/core/color.h"
#include "platform/world/renderer.h"

namespace plat {

class LineRenderer : public Renderer {
  public:
    // The points, in world space or (useWorldSpace false) in the object's space.
    std::vector<glm::vec3> positions;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor;
    Color endColor;
    bool useWorldSpace = true;
    bool loop = false;
    render::LineTextureMode textureMode = render::LineTextureMode::Stretch;
    float tileLength = 1.0f;     // world length of one repeat, in Tile mode
    float textureOffset = 0.0f;  // added to u along the line; scrolling it moves the texture

    int PositionCount() const { return int(positions.size()); }
    // Keeps the first points when shrinking; new points start at the origin.
    void SetPositionCount(int count) { positions.resize(count > 0 ? std::size_t(count) : 0u); }
    void SetPosition(int index, glm::vec3 position) { positions.at(std::size_t(index)) = position; }
    glm::vec3 GetPosition(int index) const { return positions.at(std::size_t(index)); }
    void SetPositions(std::span<const glm::vec3> points) { positions.assign(points.begin(), points.end()); }
    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }
    void SetColors(Color start, Color end) {
        startColor = start;
        endColor = end;
    }

    bool AddTo(render::DrawList& list, const render::Camera* viewer = nullptr) override;

  private:
    std::vector<glm::vec3> world_;  // the points of the last AddTo, kept until the frame is drawn
};

}  // namespace plat

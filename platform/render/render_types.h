// Small value types shared by the renderer's parts: rectangles, colours and the one vertex layout.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <stdexcept>

namespace plat::render {

// Thrown when the display, the GL context or a GL resource cannot be made. The message is one line.
class GraphicsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// An axis-aligned rectangle: x, y is the lower left corner in whatever space it is used in.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

// A pixel rectangle in an image, x, y from its top left corner.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool Overlaps(const PixelRect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
    bool operator==(const PixelRect&) const = default;
};

using Color = glm::vec4;  // linear 0..1 RGBA

// 8-bit RGBA, the form colours take in vertices and images.
using Color32 = glm::u8vec4;

inline Color32 ToColor32(const Color& c) {
    glm::vec4 v = glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f;
    return Color32(v);
}

// The one vertex layout of every draw item. Meshes use the normal for lighting; lines keep their extrusion there.
struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
    Color32 color{255, 255, 255, 255};
    glm::vec3 normal{0.0f, 0.0f, -1.0f};
};

}  // namespace plat::render

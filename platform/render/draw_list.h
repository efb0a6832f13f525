// The per-frame list of things to draw. The scene fills it each frame; the renderer sorts and batches it per camera.
#pragma once

#include "platform/render/atlas.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_types.h"
#include "platform/render/texture.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace plat::render {

// What every item has. Pointers are not owned: materials and textures must live until the frame is drawn.
struct DrawSettings {
    const Material* material = nullptr;  // null: the renderer's default material for the item's kind
    int sortingLayer = 0;                // the sorting layer's order value; lower draws first
    int orderInLayer = 0;                // within a sorting layer; lower draws first
    int layer = 0;                       // 0..31, tested against each camera's culling mask
    int mask = -1;                       // a mask from DrawList::AddMask, or -1
};

// A textured quad.
struct SpriteItem : DrawSettings {
    glm::mat4 transform{1.0f};         // local to world
    const Texture* texture = nullptr;  // null: the material's _MainTex, else white
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};   // the part of the texture shown
    glm::vec2 size{1.0f, 1.0f};        // in local units
    glm::vec2 pivot{0.5f, 0.5f};       // the local origin, 0..1 of the quad from its lower left
    Color color{1.0f};
    bool flipX = false;
    bool flipY = false;

    // Takes texture, uv rectangle, size and pivot from an atlas sprite.
    void SetSprite(const Sprite& sprite);
};

// A sprite cut in nine: corners keep their size, edges stretch one way, the centre both.
struct NineSliceItem : SpriteItem {
    glm::vec4 border{0.0f};        // pixels of the texture region: left, bottom, right, top
    float pixelsPerUnit = 100.0f;  // converts the border to local units
    float borderScale = 1.0f;      // scales the corners' drawn size
    bool fillCenter = true;
    glm::vec2 regionPixels{0.0f};  // the region's size in texture pixels (0: from uv and texture)

    void SetSprite(const Sprite& sprite);
};

enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite that shows only part of itself: a bar filling up, or a clock sweep.
struct FilledItem : SpriteItem {
    FillMethod method = FillMethod::Horizontal;
    float amount = 1.0f;  // 0..1
    // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
    // Radial360: 0 starts at the bottom, 1 right, 2 top, 3 left.
    int origin = 0;
    bool clockwise = true;  // radial only
};

// A mesh in the world; each sub-mesh draws with the material of the same index (the last one repeats).
struct MeshItem : DrawSettings {
    const Mesh* mesh = nullptr;
    glm::mat4 transform{1.0f};
    std::span<const Material* const> materials;  // empty: DrawSettings::material for all
    const Texture* texture = nullptr;            // null: each material's _MainTex
    Color color{1.0f};                           // multiplies the vertex colours
};

enum class LineTextureMode { Stretch, Tile };

// A polyline drawn as a flat ribbon facing along `facing`.
struct LineItem : DrawSettings {
    std::span<const glm::vec3> points;  // world positions
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor{1.0f};
    Color endColor{1.0f};
    const Texture* texture = nullptr;
    LineTextureMode textureMode = LineTextureMode::Stretch;
    float tileLength = 1.0f;     // world length of one texture repeat, in Tile mode
    float textureOffset = 0.0f;  // added to u along the line
    bool loop = false;
    glm::vec3 facing{0.0f, 0.0f, -1.0f};  // the ribbon's normal: towards the camera that looks at it
};

// Prebuilt text geometry, already laid out by the text module.
struct TextItem : DrawSettings {
    std::span<const Vertex> vertices;        // local positions
    std::span<const std::uint32_t> indices;  // empty: the vertices are quads, four each (lower left first, ccw)
    glm::mat4 transform{1.0f};
    const Texture* texture = nullptr;  // the glyph atlas: Alpha8 for coverage glyphs, Rgba8 for colour ones
    Color color{1.0f};                 // multiplies the vertex colours
    bool uvTopDown = false;            // the vertices' v runs down the page (row 0 is v = 0), as layouts give it
};

// A stencil shape. Items that name it draw only inside it, and inside its parent, and so on.
struct MaskItem {
    glm::mat4 transform{1.0f};
    glm::vec2 size{1.0f, 1.0f};
    glm::vec2 pivot{0.5f, 0.5f};
    const Texture* texture = nullptr;  // null: a plain rectangle; else the texture's alpha gives the shape
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    float cutoff = 0.5f;  // alpha below this is outside
    int parent = -1;      // an enclosing mask, or -1
};

// One entry after the items are turned into vertices: what the sorter and batcher see.
struct DrawRecord {
    const Material* material = nullptr;
    const Texture* texture = nullptr;
    int sortingLayer = 0;
    int orderInLayer = 0;
    int layer = 0;
    int mask = -1;
    glm::vec3 sortPoint{0.0f};
    glm::vec3 boundsCentre{0.0f};  // a sphere around the item's vertices, for culling
    float boundsRadius = -1.0f;    // negative: never culled, and its extent is unknown
    glm::vec3 boundsMin{0.0f};     // the box around the item's vertices (what it can cover), when the radius is not
    glm::vec3 boundsMax{0.0f};     // negative
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    std::uint32_t vertexCount = 0;
};

struct MaskRecord {
    const Texture* texture = nullptr;
    float cutoff = 0.5f;
    int parent = -1;
    int depth = 1;  // 1 for an outermost mask
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

class DrawList {
  public:
    // Forgets the previous frame's items; keeps the memory.
    void Clear();

    void AddSprite(const SpriteItem& item);
    void AddNineSlice(const NineSliceItem& item);
    void AddFilled(const FilledItem& item);
    void AddMesh(const MeshItem& item);
    void AddLine(const LineItem& item);
    void AddText(const TextItem& item);
    // Returns the id that items put in DrawSettings::mask.
    int AddMask(const MaskItem& mask);

    std::span<const Vertex> Vertices() const { return vertices_; }
    std::span<const std::uint32_t> Indices() const { return indices_; }
    std::span<const DrawRecord> Records() const { return records_; }
    std::span<const MaskRecord> Masks() const { return masks_; }

    // The materials used for items that name none; set by the renderer.
    void SetDefaultMaterial(ShaderKind kind, const Material* material) { defaults_[std::size_t(kind)] = material; }

  private:
    DrawRecord& Begin(const DrawSettings& settings, ShaderKind kind, const Texture* texture);
    void Finish(DrawRecord& record, std::uint32_t firstVertex);
    // Grows the bounds by a distance in every direction, for programs that draw past their vertices.
    static void Widen(DrawRecord& record, float by);
    void AddQuad(const glm::mat4& m, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, Color32 color);

    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<DrawRecord> records_;
    std::vector<MaskRecord> masks_;
    std::array<const Material*, kShaderKindCount> defaults_{};
};

}  // namespace plat::render

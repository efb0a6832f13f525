/*
 * Turns requests to light up board cells into coloured border meshes. A request made on the view
 * reaches the mediator through the listener added in OnRegister. There the grid takes in the new
 * intensities, the parts drawn before are destroyed and the borders are rebuilt from the whole
 * grid, so cells lit by earlier requests stay lit. Cell sides are joined into polylines before
 * drawing, because a corner can only be closed when the steps on both sides of it are known.
 */
#include "game/level/views/hud/outline_view.h"

#include <algorithm>

#include "framework/core/sorting_setters.h"
#include "framework/engine/layers.h"
#include "platform/core/reflect.h"
#include "platform/render/material.h"
#include "platform/world/mesh_renderer.h"

namespace Harrowdel {

using kestrel::geom::Coordinate;

PLAT_REGISTER(OutlineView, kestrel::engine::EngineComponent);

// The colour is kept as well as applied, because DrawSegments reads it back for parts drawn later.
void OutlineView::SetColor(glm::vec4 color) {
    color_ = color;
    for (const auto& renderer : GameObject().GetComponentsInChildren<plat::MeshRenderer>(true))
        renderer->Material()->SetColor("_Color", color);
}

IOutlineView& OutlineView::Outline(float intensity, bool top, bool includeHealthBar,
                                   std::span<const Coordinate> coordinates) {
    // The event works on a snapshot: a listener may add or remove listeners.
    listeners_.Dispatch(intensity, top, includeHealthBar, coordinates);
    return *this;
}

void OutlineView::Remove() {
    // A view whose object is already going away is left alone.
    if (!plat::Ref<plat::GameObject>(&GameObject())) return;
    GameObject().Destroy();
}

void OutlineView::ClearOutlineSegments() {
    // Parts are found by their MeshFilter, so any other child carrying one would be destroyed with
    // them.
    for (const auto& filter : GameObject().GetComponentsInChildren<plat::MeshFilter>(true))
        filter->GameObject().Destroy();
}

OutlineSegment& OutlineSegment::Reverse() {
    std::reverse(points_.begin(), points_.end());
    return *this;
}

void OutlineSegment::ExtendToEnd(const OutlineSegment& other) {
    // The shared point is in both lists, so one copy goes: [A, B] and [B, C] become [A, B, C].
    points_.pop_back();
    points_.insert(points_.end(), other.points_.begin(), other.points_.end());
}

void OutlineSegment::ExtendToBegin(const OutlineSegment& other) {
    points_.erase(points_.begin());
    points_.insert(points_.begin(), other.points_.begin(), other.points_.end());
}

// Tries the four ways two runs can touch. In two of them other is reversed in place, so the caller
// must discard other after a true result, as Segments does by erasing it.
bool OutlineSegment::Combine(OutlineSegment& other) {
    if (intensity_ != other.intensity_) return false;
    if (To() == other.From()) {
        ExtendToEnd(other);
    } else if (To() == other.To()) {
        ExtendToEnd(other.Reverse());
    } else if (From() == other.To()) {
        ExtendToBegin(other);
    } else if (From() == other.From()) {
        ExtendToBegin(other.Reverse());
    } else {
        return false;
    }
    return true;
}

void OutlineGrid::Init(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    intensities_.assign(static_cast<std::size_t>(width_) * height_, 0.0f);
}

float OutlineGrid::IntensityAt(int x, int y) const {
    // Outside the board counts as 0, so a lit cell at the edge gets a border there and Segments
    // may look one cell beyond the board.
    if (x < 0 || x >= width_ || y < 0 || y >= height_) return 0.0f;
    return intensities_[static_cast<std::size_t>(y) * width_ + x];
}

// Cells not named keep their intensity, so writing 0 is how a cell is put out. In a grid of 9 rows
// without includeHealthBar, rows 0 to 7 can be written and row 8 stays as it was.
void OutlineGrid::Set(float intensity, bool includeHealthBar, std::span<const Coordinate> coordinates) {
    int limit = includeHealthBar ? height_ : height_ - 1;
    for (const Coordinate& c : coordinates)
        if (c.x >= 0 && c.x < width_ && c.y >= 0 && c.y < limit)
            intensities_[static_cast<std::size_t>(c.y) * width_ + c.x] = intensity;
}

std::vector<OutlineSegment> OutlineGrid::Segments() const {
    std::vector<OutlineSegment> segments;
    // The loops run one past the last column and row to reach the far edges. A cell is compared
    // only with its left and upper neighbours, so a side is found once; it takes the stronger
    // intensity, 1 between cells of 1 and 0.5.
    for (int c = 0; c <= width_; ++c)
        for (int r = 0; r <= height_; ++r) {
            float here = IntensityAt(c, r);
            float left = IntensityAt(c - 1, r);
            if (here != left) segments.emplace_back(std::max(here, left), std::vector<Coordinate>{{c, r}, {c, r + 1}});
            float above = IntensityAt(c, r - 1);
            if (here != above)
                segments.emplace_back(std::max(here, above), std::vector<Coordinate>{{c, r}, {c + 1, r}});
        }
    std::size_t i = 0;
    // Run i absorbs later runs that fit and is scanned again after a success, since its new ends
    // may fit a run passed over before. One lit cell at (0,0) gives four sides that join into
    // (1,0), (0,0), (0,1), (1,1), (1,0), a closed loop.
    while (i < segments.size()) {
        bool joined = false;
        for (std::size_t j = i + 1; j < segments.size();) {
            if (segments[i].Combine(segments[j])) {
                segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(j));
                joined = true;
            } else {
                ++j;
            }
        }
        if (!joined) ++i;
    }
    return segments;
}

bool CoordinatesTurn(Coordinate a, Coordinate b, Coordinate c) {
    return a.DirectionOf(b) != b.DirectionOf(c);
}

namespace {

using plat::render::Mesh;
using plat::render::Vertex;

void AddPiece(Mesh& into, std::initializer_list<glm::vec3> corners, std::initializer_list<glm::vec2> uvs,
              std::initializer_list<std::uint32_t> triangles, glm::vec3 up) {
    // Indices count from the piece's own first corner and are shifted by the vertices already
    // present, so a second quad uses 4 to 7. There must be as many uvs as corners, since both are
    // read in step.
    auto base = static_cast<std::uint32_t>(into.vertices.size());
    auto uv = uvs.begin();
    for (glm::vec3 corner : corners) {
        Vertex vertex;
        vertex.position = corner;
        vertex.uv = *uv++;
        vertex.normal = -up;
        into.vertices.push_back(vertex);
    }
    if (into.subMeshes.empty()) into.subMeshes.emplace_back();
    for (std::uint32_t index : triangles) into.subMeshes[0].push_back(base + index);
}

void AddQuad(Mesh& into, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 up) {
    AddPiece(into, {a, b, c, d}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {0, 1, 2, 2, 1, 3}, up);
}

void AddTriangle(Mesh& into, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 up) {
    AddPiece(into, {a, b, c}, {{0, 0}, {0, 1}, {1, 1}}, {0, 1, 2}, up);
}

// One step of a polyline: a band 2w wide, stopped short of a turning corner and closed there by a triangle.
void AddSegmentBand(Mesh& into, glm::vec3 p1, glm::vec3 p2, glm::vec3 up, float w, bool didTurn, bool willTurn) {
    glm::vec3 d = p2 - p1;
    // Two equal points have no direction, and normalizing a zero vector would put NaN into the
    // mesh.
    if (glm::length(d) == 0.0f) return;
    glm::vec3 s = glm::normalize(glm::cross(up, d)) * w;
    glm::vec3 f = glm::normalize(d) * w;
    glm::vec3 start = didTurn ? f : glm::vec3(0.0f);
    glm::vec3 end = willTurn ? -f : glm::vec3(0.0f);
    AddQuad(into, p1 - s + start, p1 + s + start, p2 - s + end, p2 + s + end, up);
    // The triangle narrows from the band's full width to the corner point. At a right-angled turn
    // the triangles of the two steps meet along the inner edge, so the bands join without
    // overlapping.
    if (didTurn) AddTriangle(into, p1 - s + f, p1, p1 + s + f, up);
    if (willTurn) AddTriangle(into, p2 - s - f, p2 + s - f, p2, up);
}

}  // namespace

void OutlineMediator::OnRegister() {
    ViewMediator<OutlineView>::OnRegister();
    View()->AddListener(this, &OutlineMediator::OnOutlineChanged);
    // A board of 8 rows gives a grid of 9, with the health bar as row 8.
    grid_.Init(GridView->Width(), GridView->Height() + 1);
}

void OutlineMediator::OnDestroy() {
    meshes_.clear();
    ViewMediator<OutlineView>::OnDestroy();
}

void OutlineMediator::OnOutlineChanged(float intensity, bool top, bool includeHealthBar,
                                       std::span<const Coordinate> coordinates) {
    grid_.Set(intensity, includeHealthBar, coordinates);
    View()->ClearOutlineSegments();
    DrawSegments(grid_.Segments(), top);
}

glm::vec3 OutlineMediator::CoordinateToWorld(Coordinate point) {
    glm::vec2 tile = GridView->TilePosition(point.x, point.y);
    glm::vec2 size = GridView->TileSize();
    // A grid point is the upper left corner of the tile with the same indices, so points on the
    // far edges ask for tiles beyond the last one.
    glm::vec3 corner(tile.x - size.x * 0.5f, tile.y + size.y * 0.5f, 0.0f);
    if (point.y == grid_.Height()) {
        float barHeight = size.y;
        if (plat::Ref<ITileView> bar = GridView->HealthBarTile()) barHeight = bar->Size().y;
        // The health-bar row may be lower than a tile: with tiles 1 high and a bar of 0.4, its
        // bottom edge moves up by 0.6.
        corner.y += size.y - barHeight;
    }
    return corner;
}

void OutlineMediator::DrawSegments(const std::vector<OutlineSegment>& segments, bool top) {
    const glm::vec3 up(0.0f, 0.0f, 1.0f);
    float width = HighlightSettings ? HighlightSettings->Width() : 0.06f;
    // Made at the first draw and kept, so a material name changed in the settings later has no
    // effect; the width is read at each draw.
    if (!material_) {
        const std::string name =
            HighlightSettings && !HighlightSettings->Material().empty() ? HighlightSettings->Material() : "Outline";
        material_ = plat::render::Material::Make(plat::render::ShaderKind::Sprite, name);
    }
    glm::vec4 color = View()->Color();
    const Layer& layer = Layers::Grid();
    const Layer* drawLayer = layer.GetLayer(View()->HighlightLayer());
    int order = top && OccupantSorter ? OccupantSorter->MaxOrder() : 1;
    for (const OutlineSegment& segment : segments) {
        const auto& points = segment.Points();
        if (points.size() < 2) continue;
        plat::Ref<plat::GameObject> part = plat::GameObject::Create("OutlinePart");
        part->Transform().SetParent(&View()->GameObject().Transform(), false);
        part->Transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, -0.01f * segment.Intensity()));
        part->SetLayer(drawLayer ? drawLayer->Index() : layer.Index(), true);
        auto mesh = std::make_shared<plat::render::Mesh>();
        bool closed = segment.Closed();
        // A closed run repeats its first point at the end, so the step leading into point 0 starts
        // at the second-last point. An open run has no corner at its ends.
        bool startTurn = closed && CoordinatesTurn(points[points.size() - 2], points[0], points[1]);
        bool willTurn = startTurn;
        for (std::size_t k = 1; k < points.size(); ++k) {
            // willTurn still describes the end of the previous step, which is the start of this
            // one, so it must be read before it is set anew.
            bool didTurn = k == 1 ? startTurn : willTurn;
            if (k == points.size() - 1)
                willTurn = closed && startTurn;
            else
                willTurn = CoordinatesTurn(points[k - 1], points[k], points[k + 1]);
            AddSegmentBand(*mesh, CoordinateToWorld(points[k - 1]), CoordinateToWorld(points[k]), up,
                           width * segment.Intensity(), didTurn, willTurn);
        }
        meshes_.push_back(mesh);
        part->AddComponent<plat::MeshFilter>()->sharedMesh = mesh;
        plat::Ref<plat::MeshRenderer> renderer = part->AddComponent<plat::MeshRenderer>();
        renderer->SetSharedMaterials({material_});
        renderer->Material()->SetColor("_Color", color);
        plat::Ref<kestrel::util::SortingLayerSetter> sorting = part->AddComponent<kestrel::util::SortingLayerSetter>();
        sorting->SetSortingLayerName("Tiles");
        sorting->SetSortingOrder(order);
    }
}

}  // namespace Harrowdel

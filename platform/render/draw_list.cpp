/*
 * Turns sprites, nine-slices, filled shapes, meshes, lines, text and masks into world-space
 * triangles in one shared vertex and index buffer. The drawing methods follow one order: note the
 * first vertex, open a record with Begin, append geometry, then call Finish, which derives the
 * counts and bounds from how far the buffers have grown. Geometry for two records must therefore
 * not be interleaved. Masks use the same buffers but have their own list, and are referred to by
 * index. Clear empties the buffers and both lists together, since records and masks hold offsets
 * into the buffers.
 */
#include "platform/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plat::render {

namespace {

// The point lies in the local z = 0 plane, so the matrix's third column is left out.
inline glm::vec3 TransformPoint(const glm::mat4& m, float x, float y) {
    return glm::vec3(m[0]) * x + glm::vec3(m[1]) * y + glm::vec3(m[3]);
}

// Converting to bytes drops the fraction, so adding 0.5 first rounds to nearest: 101 times 0.5 is
// 50.5, becomes 51.0 and is stored as 51. The clamp keeps tints above 1 from overflowing a byte.
inline Color32 Multiply(Color32 a, const Color& b) {
    return Color32(glm::clamp(glm::vec4(a) * b + 0.5f, 0.0f, 255.0f));
}

// The quad's world facing, for sprites drawn with a lit material.
inline glm::vec3 QuadNormal(const glm::mat4& m) {
    glm::vec3 n = glm::cross(glm::vec3(m[0]), glm::vec3(m[1]));
    float len = glm::length(n);
    // An untransformed quad gets -z, towards a camera looking along +z. A transform that flattens
    // the quad has no cross product to normalize, so it gets the same fallback.
    return len > 0.0f ? -n / len : glm::vec3(0, 0, -1);
}

}  // namespace

void SpriteItem::SetSprite(const Sprite& sprite) {
    // Only a raw pointer is taken, so the item does not keep the sprite's texture alive.
    texture = sprite.texture.get();
    uv = sprite.uv;
    size = sprite.WorldSize();
    pivot = sprite.pivot;
}

void NineSliceItem::SetSprite(const Sprite& sprite) {
    SpriteItem::SetSprite(sprite);
    border = sprite.border;
    pixelsPerUnit = sprite.pixelsPerUnit;
    // Keeping the region's pixel size lets AddNineSlice convert border pixels to texture
    // coordinates without asking the texture for its size.
    regionPixels = sprite.PixelSize();
}

void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    records_.clear();
    masks_.clear();
}

// The returned reference points into records_, so it is good only until the next record is added.
// The first index is taken here, which is why Begin must run before any of the item's indices are
// appended.
DrawRecord& DrawList::Begin(const DrawSettings& s, ShaderKind kind, const Texture* texture) {
    DrawRecord& r = records_.emplace_back();
    r.material = s.material ? s.material : defaults_[std::size_t(kind)];
    r.texture = texture;
    if (!r.texture && r.material) {
        // The renderer substitutes its white texture for null.
        if (auto main = r.material->MainTexture()) r.texture = main.get();
    }
    r.sortingLayer = s.sortingLayer;
    r.orderInLayer = s.orderInLayer;
    r.layer = s.layer;
    r.mask = s.mask;
    r.firstIndex = std::uint32_t(indices_.size());
    return r;
}

void DrawList::Finish(DrawRecord& record, std::uint32_t firstVertex) {
    record.indexCount = std::uint32_t(indices_.size()) - record.firstIndex;
    record.vertexCount = std::uint32_t(vertices_.size()) - firstVertex;
    // An item that added no vertices keeps the bounds its record started with. AddMesh relies on
    // this return for its later sub-meshes and fills in their bounds itself.
    if (record.vertexCount == 0) return;
    glm::vec3 min = vertices_[firstVertex].position, max = min;
    for (std::size_t i = firstVertex + 1; i < vertices_.size(); ++i) {
        min = glm::min(min, vertices_[i].position);
        max = glm::max(max, vertices_[i].position);
    }
    record.boundsCentre = (min + max) * 0.5f;
    // The sphere encloses the box: a flat 2 by 2 quad gets a radius of half its diagonal, about
    // 1.414.
    record.boundsRadius = glm::length(max - min) * 0.5f;
    record.boundsMin = min;
    record.boundsMax = max;
}

// Call this after Finish, which would overwrite the widened bounds. A vertex that moves by no more
// than the given distance stays inside both the sphere and the box.
void DrawList::Widen(DrawRecord& record, float by) {
    if (record.boundsRadius < 0.0f || by <= 0.0f) return;
    record.boundsRadius += by;
    record.boundsMin -= glm::vec3(by);
    record.boundsMax += glm::vec3(by);
}

void DrawList::AddQuad(const glm::mat4& m, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, Color32 color) {
    // Indices are absolute positions in the shared buffer, so the base must be read before the
    // four corners are pushed. The corners run lower left, lower right, upper right, upper left,
    // and the two triangles share the diagonal from the first to the third.
    auto base = std::uint32_t(vertices_.size());
    glm::vec3 normal = QuadNormal(m);
    vertices_.push_back({TransformPoint(m, p0.x, p0.y), {uv0.x, uv0.y}, color, normal});
    vertices_.push_back({TransformPoint(m, p1.x, p0.y), {uv1.x, uv0.y}, color, normal});
    vertices_.push_back({TransformPoint(m, p1.x, p1.y), {uv1.x, uv1.y}, color, normal});
    vertices_.push_back({TransformPoint(m, p0.x, p1.y), {uv0.x, uv1.y}, color, normal});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
}

namespace {

struct QuadFrame {
    glm::vec2 p0, p1, uv0, uv1;
};

QuadFrame FrameOf(const SpriteItem& item) {
    QuadFrame f;
    // The pivot lands on the local origin: a size of 2 by 1 with pivot (0.5, 0) spans (-1, 0) to
    // (1, 1).
    f.p0 = -item.pivot * item.size;
    f.p1 = f.p0 + item.size;
    f.uv0 = {item.uv.x, item.uv.y};
    f.uv1 = {item.uv.XMax(), item.uv.YMax()};
    // Flipping exchanges texture coordinates only; the corners stay in place and the triangles
    // keep their winding.
    if (item.flipX) std::swap(f.uv0.x, f.uv1.x);
    if (item.flipY) std::swap(f.uv0.y, f.uv1.y);
    return f;
}

}  // namespace

void DrawList::AddSprite(const SpriteItem& item) {
    auto firstVertex = std::uint32_t(vertices_.size());
    DrawRecord& r = Begin(item, ShaderKind::Sprite, item.texture);
    r.sortPoint = glm::vec3(item.transform[3]);
    QuadFrame f = FrameOf(item);
    AddQuad(item.transform, f.p0, f.p1, f.uv0, f.uv1, ToColor32(item.color));
    Finish(r, firstVertex);
}

void DrawList::AddNineSlice(const NineSliceItem& item) {
    auto firstVertex = std::uint32_t(vertices_.size());
    DrawRecord& r = Begin(item, ShaderKind::Sprite, item.texture);
    r.sortPoint = glm::vec3(item.transform[3]);
    QuadFrame f = FrameOf(item);
    glm::vec2 region = item.regionPixels;
    // Without a stated region, its pixel size is worked out from the texture, or from the world
    // size when there is no texture. The division by region below needs it.
    if (region.x <= 0.0f || region.y <= 0.0f) {
        region = r.texture
                     ? glm::vec2(item.uv.width * float(r.texture->Width()), item.uv.height * float(r.texture->Height()))
                     : item.size * item.pixelsPerUnit;
    }
    // Corners keep their size unless the quad is too small for two of them; then both shrink alike.
    glm::vec4 local = item.border / item.pixelsPerUnit * item.borderScale;
    glm::vec2 extent = f.p1 - f.p0;
    // Borders of 0.6 on both sides of a quad 1.0 wide give 1.0 / 1.2, so each shrinks to 0.5 and
    // no width is left for the middle column.
    float sx = local.x + local.z > extent.x && local.x + local.z > 0.0f ? extent.x / (local.x + local.z) : 1.0f;
    float sy = local.y + local.w > extent.y && local.y + local.w > 0.0f ? extent.y / (local.y + local.w) : 1.0f;
    float xs[4] = {f.p0.x, f.p0.x + local.x * sx, f.p1.x - local.z * sx, f.p1.x};
    float ys[4] = {f.p0.y, f.p0.y + local.y * sy, f.p1.y - local.w * sy, f.p1.y};
    glm::vec2 uvPerPixel = (f.uv1 - f.uv0) / region;
    // These cuts use the unscaled border, so a shrunken corner still shows its whole part of the
    // image, only smaller.
    float us[4] = {f.uv0.x, f.uv0.x + item.border.x * uvPerPixel.x, f.uv1.x - item.border.z * uvPerPixel.x, f.uv1.x};
    float vs[4] = {f.uv0.y, f.uv0.y + item.border.y * uvPerPixel.y, f.uv1.y - item.border.w * uvPerPixel.y, f.uv1.y};
    Color32 color = ToColor32(item.color);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !item.fillCenter) continue;
            // Cells without area are dropped, such as those of a zero border or of a middle that
            // the corners have used up.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            AddQuad(item.transform, {xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row]},
                    {us[col + 1], vs[row + 1]}, color);
        }
    }
    Finish(r, firstVertex);
}

void DrawList::AddFilled(const FilledItem& item) {
    float amount = std::clamp(item.amount, 0.0f, 1.0f);
    auto firstVertex = std::uint32_t(vertices_.size());
    DrawRecord& r = Begin(item, ShaderKind::Sprite, item.texture);
    r.sortPoint = glm::vec3(item.transform[3]);
    QuadFrame f = FrameOf(item);
    Color32 color = ToColor32(item.color);
    if (amount > 0.0f && item.method != FillMethod::Radial360) {
        int axis = item.method == FillMethod::Horizontal ? 0 : 1;
        // Origin 0 keeps the low end and any other value the high end. For a span of -1 to 1, an
        // amount of 0.25 from the high end cuts at -1 + 2 * 0.75 = 0.5, leaving 0.5 to 1. The
        // texture is cut at the same fraction, so the image is revealed rather than squeezed.
        float cut = f.p0[axis] + (f.p1[axis] - f.p0[axis]) * (item.origin == 0 ? amount : 1.0f - amount);
        float uvCut = f.uv0[axis] + (f.uv1[axis] - f.uv0[axis]) * (item.origin == 0 ? amount : 1.0f - amount);
        if (item.origin == 0) {
            f.p1[axis] = cut;
            f.uv1[axis] = uvCut;
        } else {
            f.p0[axis] = cut;
            f.uv0[axis] = uvCut;
        }
        AddQuad(item.transform, f.p0, f.p1, f.uv0, f.uv1, color);
    } else if (amount > 0.0f) {
        // A fan from the centre over the rectangle's outline, split at the corners that the sweep passes.
        constexpr float kPi = std::numbers::pi_v<float>;
        glm::vec2 centre = (f.p0 + f.p1) * 0.5f, half = (f.p1 - f.p0) * 0.5f;
        // Origins 0 to 3 start at the bottom, right, top and left, as angles counted anticlockwise
        // from +x.
        const float starts[4] = {-kPi / 2, 0.0f, kPi / 2, kPi};
        float start = starts[std::clamp(item.origin, 0, 3)];
        float dir = item.clockwise ? -1.0f : 1.0f;
        float sweep = amount * 2.0f * kPi;
        std::vector<float> steps = {0.0f, sweep};
        for (glm::vec2 corner : {glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(-1, -1), glm::vec2(1, -1)}) {
            float a = std::atan2(corner.y * half.y, corner.x * half.x);
            // This is how far the sweep has turned on reaching the corner. Adding two full turns
            // keeps the value positive, because fmod would otherwise return a negative remainder.
            // On a square swept clockwise from the bottom, the lower left corner is at 45 degrees,
            // so a quarter fill has steps 0, 45 and 90 degrees and makes two triangles.
            float s = std::fmod((a - start) * dir + 4.0f * kPi, 2.0f * kPi);
            if (s > 0.0f && s < sweep) steps.push_back(s);
        }
        std::sort(steps.begin(), steps.end());
        auto pointAt = [&](float s) {
            float a = start + dir * s;
            glm::vec2 d(std::cos(a), std::sin(a));
            // The ray leaves the rectangle at the nearer of its vertical and horizontal sides. A
            // direction almost parallel to one pair of sides gets a huge distance for it, so the
            // other pair decides.
            float t = std::min(std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f,
                               std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f);
            return centre + d * t;
        };
        auto uvAt = [&](glm::vec2 p) { return f.uv0 + (p - f.p0) / (f.p1 - f.p0) * (f.uv1 - f.uv0); };
        glm::vec3 normal = QuadNormal(item.transform);
        auto push = [&](glm::vec2 p) {
            vertices_.push_back({TransformPoint(item.transform, p.x, p.y), uvAt(p), color, normal});
        };
        auto base = std::uint32_t(vertices_.size());
        push(centre);
        for (float s : steps) push(pointAt(s));
        for (std::uint32_t i = 1; i + 1 < std::uint32_t(steps.size()) + 1; ++i)
            indices_.insert(indices_.end(), {base, base + i, base + i + 1});
    }
    Finish(r, firstVertex);
}

void DrawList::AddMesh(const MeshItem& item) {
    if (!item.mesh || item.mesh->vertices.empty()) return;
    const Mesh& mesh = *item.mesh;
    auto base = std::uint32_t(vertices_.size());
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
    // where the plain matrix would tilt them.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.transform)));
    const bool mirrored = glm::determinant(glm::mat3(item.transform)) < 0.0f;
    for (const Vertex& v : mesh.vertices) {
        Vertex out = v;
        out.position = glm::vec3(item.transform * glm::vec4(v.position, 1.0f));
        glm::vec3 n = normalMatrix * v.normal;
        float len = glm::length(n);
        out.normal = len > 0.0f ? n / len : n;
        out.color = Multiply(v.color, item.color);
        vertices_.push_back(out);
    }
    glm::vec3 min, max;
    mesh.Bounds(min, max);
    glm::vec3 centre = glm::vec3(item.transform * glm::vec4((min + max) * 0.5f, 1.0f));
    // The first record is remembered by index because adding further records may move the vector's
    // storage.
    std::size_t firstRecord = records_.size();
    for (std::size_t sub = 0; sub < mesh.subMeshes.size(); ++sub) {
        DrawSettings settings = item;
        // Sub-meshes beyond the end of the material list reuse its last entry: three sub-meshes
        // with two materials take 0, 1 and 1.
        if (!item.materials.empty()) settings.material = item.materials[std::min(sub, item.materials.size() - 1)];
        // The first sub-mesh carries the vertex count, so that stats count shared vertices once.
        auto firstVertex = std::uint32_t(sub == 0 ? base : vertices_.size());
        DrawRecord& r = Begin(settings, ShaderKind::Lit, item.texture);
        r.sortPoint = centre;
        const std::vector<std::uint32_t>& subIndices = mesh.subMeshes[sub];
        if (mirrored) {
            // A mirroring transform turns the triangles' winding; turning it back keeps the faces that cull away
            // the ones on the far side.
            for (std::size_t k = 0; k + 2 < subIndices.size(); k += 3)
                indices_.insert(indices_.end(),
                                {base + subIndices[k], base + subIndices[k + 2], base + subIndices[k + 1]});
        } else {
            for (std::uint32_t index : subIndices) indices_.push_back(base + index);
        }
        Finish(r, firstVertex);
        if (sub > 0) {
            const DrawRecord& first = records_[firstRecord];
            // This sub-mesh counted no vertices, so Finish gave it no bounds. It takes those of
            // the first record, which cover the vertices of the whole mesh.
            r.boundsCentre = first.boundsCentre;
            r.boundsRadius = first.boundsRadius;
            r.boundsMin = first.boundsMin;
            r.boundsMax = first.boundsMax;
        } else if (r.material && r.material->Shader() == ShaderKind::Ribbon) {
            // The ribbon program widens the strips past the vertices it was given.
            Widen(r, 0.5f * std::max(0.0f, r.material->GetFloat("_LineThickness")));
        }
    }
}

void DrawList::AddLine(const LineItem& item) {
    std::vector<glm::vec3> points(item.points.begin(), item.points.end());
    // Repeating the first point closes the loop and gives the closing edge its own end of the
    // texture and width range. Two points cannot form a loop and stay an open line.
    if (item.loop && points.size() > 2) points.push_back(points.front());
    if (points.size() < 2) return;
    std::vector<float> distance(points.size(), 0.0f);
    for (std::size_t i = 1; i < points.size(); ++i)
        distance[i] = distance[i - 1] + glm::distance(points[i - 1], points[i]);
    // The floor avoids dividing by zero when all points coincide.
    float total = std::max(distance.back(), 1e-6f);

    auto firstVertex = std::uint32_t(vertices_.size());
    DrawRecord& r = Begin(item, ShaderKind::Line, item.texture);
    glm::vec3 sum(0.0f);
    auto perpendicular = [&](glm::vec3 d) {
        glm::vec3 p = glm::cross(item.facing, d);
        float len = glm::length(p);
        return len > 1e-6f ? p / len : glm::vec3(0, 1, 0);
    };
    std::size_t n = points.size();
    // A closed loop has at least four points here, counting the repeated one. Its two ends then
    // take their directions from across the seam, skipping the duplicate at n - 1, so both get the
    // same miter and the edges meet.
    bool closed = item.loop && n > 3;
    auto base = std::uint32_t(vertices_.size());
    for (std::size_t i = 0; i < n; ++i) {
        sum += points[i];
        glm::vec3 prev =
            i > 0 ? points[i] - points[i - 1] : (closed ? points[0] - points[n - 2] : points[1] - points[0]);
        glm::vec3 next = i + 1 < n ? points[i + 1] - points[i] : (closed ? points[1] - points[0] : prev);
        glm::vec3 a = perpendicular(prev), b = perpendicular(next);
        // The sum of the two perpendiculars points along the corner's bisector. At a right-angle
        // turn its dot product with either is about 0.707, so the offset is stretched by 1.414;
        // the floor of 0.3 limits the stretch to about 3.33. When the line doubles back the sum
        // vanishes, and the next segment's perpendicular is used.
        glm::vec3 miter = a + b;
        miter = glm::length(miter) > 1e-6f ? glm::normalize(miter) : b;
        // Longer at sharp corners so the edges stay parallel, but not without bound.
        float stretch = 1.0f / std::max(glm::dot(miter, b), 0.3f);
        float t = distance[i] / total;
        float half = 0.5f * (item.startWidth + (item.endWidth - item.startWidth) * t);
        glm::vec3 offset = miter * stretch * half;
        Color32 color = ToColor32(item.startColor + (item.endColor - item.startColor) * t);
        float u = (item.textureMode == LineTextureMode::Tile ? distance[i] / std::max(item.tileLength, 1e-6f) : t) +
                  item.textureOffset;
        // The normal field carries the signed offset from the centre line here, not a surface
        // direction.
        vertices_.push_back({points[i] - offset, {u, 0.0f}, color, -offset});
        vertices_.push_back({points[i] + offset, {u, 1.0f}, color, offset});
    }
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        // Each point owns two consecutive vertices, so the segment from point i uses 2i to 2i + 3.
        std::uint32_t a = base + 2 * i;
        indices_.insert(indices_.end(), {a, a + 1, a + 3, a + 3, a + 2, a});
    }
    r.sortPoint = sum / float(n);
    Finish(r, firstVertex);
    // The line program can widen the ribbon past the vertices it was given.
    if (r.material && r.material->Shader() == ShaderKind::Line)
        Widen(r, std::max(item.startWidth, item.endWidth) * std::max(0.0f, r.material->GetFloat("_LineThickness")));
}

void DrawList::AddText(const TextItem& item) {
    if (item.vertices.empty()) return;
    auto base = std::uint32_t(vertices_.size());
    DrawRecord& r = Begin(item, ShaderKind::Text, item.texture);
    r.sortPoint = glm::vec3(item.transform[3]);
    glm::vec3 normal = QuadNormal(item.transform);
    for (const Vertex& v : item.vertices) {
        Vertex out = v;
        out.position = glm::vec3(item.transform * glm::vec4(v.position, 1.0f));
        out.color = Multiply(v.color, item.color);
        out.normal = normal;
        // Turns texture coordinates counted from the top into the v-up convention that the sprites
        // use.
        if (item.uvTopDown) out.uv.y = 1.0f - out.uv.y;
        vertices_.push_back(out);
    }
    // Without indices the vertices are taken as quads, four at a time in AddQuad's corner order; a
    // leftover of fewer than four is not drawn. Given indices count from the item's own first
    // vertex.
    if (item.indices.empty()) {
        for (std::uint32_t q = 0; q + 3 < std::uint32_t(item.vertices.size()); q += 4) {
            std::uint32_t a = base + q;
            indices_.insert(indices_.end(), {a, a + 1, a + 2, a + 2, a + 3, a});
        }
    } else {
        for (std::uint32_t index : item.indices) indices_.push_back(base + index);
    }
    Finish(r, base);
}

int DrawList::AddMask(const MaskItem& mask) {
    MaskRecord& m = masks_.emplace_back();
    m.texture = mask.texture;
    m.cutoff = mask.cutoff;
    // The new mask is already in the list, so size - 1 is its own index and only an earlier mask
    // can be a parent. That rules out cycles and means the parent's depth is already set: a child
    // of a top-level mask gets depth 2.
    m.parent = mask.parent >= 0 && mask.parent < int(masks_.size()) - 1 ? mask.parent : -1;
    m.depth = m.parent >= 0 ? masks_[std::size_t(m.parent)].depth + 1 : 1;
    m.firstIndex = std::uint32_t(indices_.size());
    glm::vec2 p0 = -mask.pivot * mask.size;
    AddQuad(mask.transform, p0, p0 + mask.size, {mask.uv.x, mask.uv.y}, {mask.uv.XMax(), mask.uv.YMax()}, Color32(255));
    masks_.back().indexCount = std::uint32_t(indices_.size()) - masks_.back().firstIndex;
    return int(masks_.size()) - 1;
}

}  // namespace plat::render

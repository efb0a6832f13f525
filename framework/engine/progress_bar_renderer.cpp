/*
 * Builds the meshes that show a progress value, either as a row of repeated icons or as one bar
 * with a stretched middle. In both families setProgress only stores the target and marks the
 * renderer dirty; LateUpdate then calls Draw, which returns early when appliedProgress already
 * equals the target. Anything else that changes the picture must therefore reset appliedProgress
 * as well. The parts are four-vertex quads joined into one combined mesh, with materials listed in
 * the order of its sub-meshes. Materials are cloned before their textures are set, so the scene's
 * own ones keep theirs.
 */
#include "framework/engine/progress_bar_renderer.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/world/mesh_renderer.h"

using plat::MeshFilter;
using plat::MeshRenderer;
using plat::render::Mesh;
using plat::render::Vertex;

namespace {

// The vector along which slots are laid out; Vertical_Down places none along its axis.
glm::vec2 AxisOf(ProgressBarRenderer::Orientation orientation) {
    switch (orientation) {
        case ProgressBarRenderer::Orientation::Horizontal_Right:
            return {1.0f, 0.0f};
        case ProgressBarRenderer::Orientation::Vertical_Up:
            return {0.0f, 1.0f};
        default:
            return {0.0f, 0.0f};
    }
}

// The extent in the direction the row grows: x for Horizontal_Right, y for every other
// orientation. Across gives the other one.
float Along(glm::vec2 size, ProgressBarRenderer::Orientation orientation) {
    return orientation == ProgressBarRenderer::Orientation::Horizontal_Right ? size.x : size.y;
}

float Across(glm::vec2 size, ProgressBarRenderer::Orientation orientation) {
    return orientation == ProgressBarRenderer::Orientation::Horizontal_Right ? size.y : size.x;
}

// The quad is borrowed, so its owner must keep it alive until Combine has copied it.
struct Part {
    const Mesh* quad;
    glm::vec2 centre;
    ProgressBarRenderer::MaterialPtr material;
};

// One sub-mesh a part, each moved by its centre.
std::shared_ptr<Mesh> Combine(const std::vector<Part>& parts) {
    auto combined = std::make_shared<Mesh>();
    for (const Part& part : parts) {
        // Indices are local to each quad and must be shifted by the vertices already written: in
        // the second quad 0, 3, 1 becomes 4, 7, 5.
        auto first = std::uint32_t(combined->vertices.size());
        // Each vertex is taken by value, so the pooled quads stay centred on their own origin and
        // can be used again.
        for (Vertex v : part.quad->vertices) {
            v.position += glm::vec3(part.centre, 0.0f);
            combined->vertices.push_back(v);
        }
        std::vector<std::uint32_t> triangles;
        for (const auto& sub : part.quad->subMeshes)
            for (std::uint32_t index : sub) triangles.push_back(first + index);
        // A part's sub-meshes are merged into one, which keeps part k, sub-mesh k and material k
        // together.
        combined->subMeshes.push_back(std::move(triangles));
    }
    return combined;
}

ProgressBarRenderer::MaterialPtr CopyNamed(const ProgressBarRenderer::MaterialPtr& material) {
    // A missing material stays null, and Draw tests for that later.
    if (!material) return nullptr;
    auto copy = material->Clone();
    copy->SetName(material->Name() + " (clone)");
    return copy;
}

}  // namespace

// Takes the point where the anchor lies and returns the centre of the box. For a 4 by 2 box
// anchored Top_Left at the origin the centre is (2, -1).
glm::vec2 ProgressBarRenderer::AnchorOffset(glm::vec2 p, glm::vec2 size, Anchor anchor) {
    float w = size.x * 0.5f, h = size.y * 0.5f;
    switch (anchor) {
        case Anchor::Left:
            return p + glm::vec2(w, 0.0f);
        case Anchor::Top_Left:
            return p + glm::vec2(w, -h);
        case Anchor::Top:
            return p + glm::vec2(0.0f, -h);
        case Anchor::Top_Right:
            return p + glm::vec2(-w, -h);
        case Anchor::Right:
            return p + glm::vec2(-w, 0.0f);
        case Anchor::Bottom_Right:
            return p + glm::vec2(-w, h);
        case Anchor::Bottom:
            return p + glm::vec2(0.0f, h);
        case Anchor::Bottom_Left:
            return p + glm::vec2(w, h);
        case Anchor::Center:
            break;
    }
    return p;
}

ProgressBarRenderer::MeshPtr ProgressBarRenderer::Quad(float w, float h) {
    auto quad = std::make_shared<Mesh>();
    quad->vertices.resize(4);
    SetQuadSize(*quad, w, h, true);
    // Vertices run top left, top right, bottom left, bottom right. Both triangles turn
    // counter-clockwise with y upwards, and the other quad helpers rely on this vertex order.
    quad->subMeshes = {{0, 3, 1, 0, 2, 3}};
    return quad;
}

void ProgressBarRenderer::SetQuadSize(Mesh& quad, float w, float h, bool resetUv) {
    const glm::vec3 corners[4] = {{-w / 2, h / 2, 0}, {w / 2, h / 2, 0}, {-w / 2, -h / 2, 0}, {w / 2, -h / 2, 0}};
    const glm::vec2 uvs[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        quad.vertices[i].position = corners[i];
        // Texture coordinates are left alone when a quad is only stretched, so those set by
        // SetSpriteUv survive.
        if (resetUv) quad.vertices[i].uv = uvs[i];
    }
}

glm::vec2 ProgressBarRenderer::QuadSize(const Mesh& quad) {
    // The size is read back from the corners, so it follows the last SetQuadSize and not the
    // sprite.
    return {quad.vertices[1].position.x - quad.vertices[0].position.x,
            quad.vertices[0].position.y - quad.vertices[2].position.y};
}

void ProgressBarRenderer::SetSpriteUv(Mesh& quad, const plat::render::Sprite& sprite) {
    float u0 = sprite.uv.x, u1 = sprite.uv.XMax(), v0 = sprite.uv.y, v1 = sprite.uv.YMax();
    // Follows the vertex order of Quad, with the larger v at the top, so the quad shows just the
    // sprite's part of the texture.
    quad.vertices[0].uv = {u0, v1};
    quad.vertices[1].uv = {u1, v1};
    quad.vertices[2].uv = {u0, v0};
    quad.vertices[3].uv = {u1, v0};
}

void ProgressBarRenderer::EnsureMeshComponents() {
    GameObject().GetOrAddComponent<MeshRenderer>();
    GameObject().GetOrAddComponent<MeshFilter>();
}

void ProgressBarRenderer::Show(MeshPtr mesh, std::vector<MaterialPtr> materials) {
    GameObject().GetOrAddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    GameObject().GetOrAddComponent<MeshRenderer>()->SetSharedMaterials(std::move(materials));
}

void ProgressBarRenderer::SetRendererEnabled(bool enabled) {
    if (auto renderer = GameObject().GetComponent<MeshRenderer>()) renderer->SetEnabled(enabled);
}

// Repeat renderers.

void RepeatRendererBase::Shorten(Mesh& quad, glm::vec2 fullSize, float s, Side keep) {
    // Cuts the icon and does not squeeze it: size and texture range shrink by the same share. A 2
    // by 1 quad with s = 0.25 keeping Left becomes 0.5 wide and shows u from 0 to 0.25; keeping
    // Right shows 0.75 to 1. The result is still centred on its origin, so the caller has to shift
    // it.
    bool alongX = keep == Side::Left || keep == Side::Right;
    glm::vec2 size = fullSize;
    (alongX ? size.x : size.y) *= s;
    // The same partial quad is cut again for each new progress, so the full texture range is
    // restored before the new cut.
    SetQuadSize(quad, size.x, size.y, true);
    switch (keep) {
        case Side::Top:
            quad.vertices[2].uv.y = quad.vertices[3].uv.y = 1.0f - s;
            break;
        case Side::Bottom:
            quad.vertices[0].uv.y = quad.vertices[1].uv.y = s;
            break;
        case Side::Left:
            quad.vertices[1].uv.x = quad.vertices[3].uv.x = s;
            break;
        case Side::Right:
            quad.vertices[0].uv.x = quad.vertices[2].uv.x = 1.0f - s;
            break;
    }
}

void RepeatRendererBase::setProgress(float progress) {
    targetProgress = progress;
    isDirty = true;
}

void RepeatRendererBase::Awake() {
    maxIconCount = std::max(1, maxIconCount);
    fullMaterial = CopyNamed(fullMaterial);
    emptyMaterial = CopyNamed(emptyMaterial);
    // Remembers the copies made here, so that LateUpdate can tell a material swapped in later from
    // its own.
    drawnFull_ = fullMaterial;
    drawnEmpty_ = emptyMaterial;
    PrepareBackground();
    PrepareQuads();
    isDirty = true;
}

void ExtendedRepeatAndFillProgressBar::PrepareBackground() {
    backgroundMaterial = CopyNamed(backgroundMaterial);
    // Background quads are kept ready like the others, though the split's empty part is what shows it.
    if (backgroundIcon) {
        glm::vec2 size = SpriteSize(*backgroundIcon);
        while (int(freeBackgroundMeshes.size()) < maxIconCount) freeBackgroundMeshes.push_back(Quad(size.x, size.y));
    }
}

void RepeatRendererBase::LateUpdate() {
    // A material swapped in by the scene is taken over as a copy of its own and drawn at once.
    if (fullMaterial != drawnFull_ || emptyMaterial != drawnEmpty_) {
        if (fullMaterial != drawnFull_) fullMaterial = CopyNamed(fullMaterial);
        if (emptyMaterial != drawnEmpty_) emptyMaterial = CopyNamed(emptyMaterial);
        drawnFull_ = fullMaterial;
        drawnEmpty_ = emptyMaterial;
        // Without this Draw would return early, since the progress itself has not changed.
        appliedProgress.reset();
        isDirty = true;
    }
    if (!isDirty) return;
    Draw();
    isDirty = false;
}

void RepeatRendererBase::OnDestroy() {
    combinedMesh.reset();
    for (auto* stack : {&usedFullMeshes, &usedEmptyMeshes, &freeFullMeshes, &freeEmptyMeshes}) stack->clear();
}

void RepeatRendererBase::PrepareQuads() {
    EnsureMeshComponents();
    combinedMesh.reset();
    auto recycle = [](std::vector<MeshPtr>& used, std::vector<MeshPtr>& free) {
        while (!used.empty()) {
            free.push_back(std::move(used.back()));
            used.pop_back();
        }
    };
    // Used quads go back first, so the filling below creates only what is really lacking.
    // Afterwards there are at least maxIconCount free quads for each icon that is set, which Draw
    // relies on when it takes from the back.
    recycle(usedFullMeshes, freeFullMeshes);
    recycle(usedEmptyMeshes, freeEmptyMeshes);
    auto fill = [this](std::vector<MeshPtr>& free, const Sprite& icon) {
        if (!icon) return;
        glm::vec2 size = SpriteSize(*icon);
        while (int(free.size()) < maxIconCount) free.push_back(Quad(size.x, size.y));
    };
    fill(freeFullMeshes, fullIcon);
    fill(freeEmptyMeshes, emptyIcon);
    // The two partial quads are kept apart from the pools because Shorten changes their size and
    // coordinates.
    if (!partialMeshFull && fullIcon) partialMeshFull = Quad(SpriteSize(*fullIcon).x, SpriteSize(*fullIcon).y);
    if (!partialMeshEmpty && emptyIcon) partialMeshEmpty = Quad(SpriteSize(*emptyIcon).x, SpriteSize(*emptyIcon).y);
}

void RepeatRendererBase::Draw() {
    const float p = targetProgress;
    if (appliedProgress && *appliedProgress == p) return;
    if (!fullIcon || !fullMaterial) return;  // a set-up error of the scene
    const bool drawEmpty = emptyIcon && emptyMaterial;
    // Recorded only after the set-up checks, so a progress that could not be drawn does not count
    // as drawn.
    appliedProgress = p;
    const int n = std::max(1, maxIconCount);
    // With 5 icons and p = 0.5 the product is 2.5: two full icons and f = 0.5 for the third. At p
    // = 1 all five are full and no slot is split; a higher p gives the same picture, and a
    // negative one gives no full icon.
    const int full = std::max(0, int(std::floor(p * float(n))));
    const float f = std::clamp(p * float(n) - float(full), 0.0f, 1.0f);
    PrepareQuads();

    const glm::vec2 axis = AxisOf(orientation);
    const bool horizontal = orientation == Orientation::Horizontal_Right;
    const float fullLen = Along(SpriteSize(*fullIcon), orientation);
    const float emptyLen = drawEmpty ? Along(SpriteSize(*emptyIcon), orientation) : 0.0f;
    const MaterialPtr* background = BackgroundMaterial();

    // Raw pointers stay valid while the pools change, because moving a shared pointer between
    // vectors does not move the mesh. Each entry needs exactly one entry in mats.
    std::vector<std::pair<const Mesh*, float>> placed;  // quad and centre along the axis
    std::vector<MaterialPtr> mats;
    // len sums up the whole row for the anchor, while pos is the start of the row for the first
    // icon and the centre of the next icon after that. Icons of length 1 with spacing 0.5 have
    // centres 0.5, 2 and 3.5, and three of them give a length of 4.
    float pos = 0.0f, len = 0.0f;
    for (int i = 0; i < n; ++i) {
        if (i > 0) len += spacing;
        // Without an empty icon or its material the row ends after the full icons. This also keeps
        // the split below from using an empty quad that was never made.
        if (!drawEmpty && i >= full) break;
        bool splitHere = i == full && (split_ == Split::Always || (split_ == Split::AboveThreshold && f > 0.0001f));
        float t;
        if (splitHere) {
            // The pooled quads are only measured here and not taken. One of each is still free,
            // because at most n - 1 full icons and no empty one come before the split.
            glm::vec2 fullSize = QuadSize(*freeFullMeshes.back());
            glm::vec2 emptySize = QuadSize(*freeEmptyMeshes.back());
            float v = Along(fullSize, orientation), u = Along(emptySize, orientation);
            Shorten(*partialMeshFull, fullSize, f, horizontal ? Side::Left : Side::Bottom);
            Shorten(*partialMeshEmpty, emptySize, 1.0f - f, horizontal ? Side::Right : Side::Top);
            float c = i == 0 ? pos + v / 2 : pos;
            // Both pieces are moved off the slot's centre so that they meet at the cut. With
            // centre 0.5, length 1 and f = 0.25 the full piece is centred at 0.125 and covers 0 to
            // 0.25; the empty piece is centred at 0.625 and covers 0.25 to 1.
            placed.emplace_back(partialMeshFull.get(), c - (1.0f - f) * v / 2);
            mats.push_back(fullMaterial);
            placed.emplace_back(partialMeshEmpty.get(), c + f * u / 2);
            mats.push_back(background ? *background : emptyMaterial);
            t = (1.0f - f) * u + f * v;
            pos = c + t;
        } else {
            bool isFull = i < full;
            auto& from = isFull ? freeFullMeshes : freeEmptyMeshes;
            auto& to = isFull ? usedFullMeshes : usedEmptyMeshes;
            to.push_back(std::move(from.back()));
            from.pop_back();
            t = Along(QuadSize(*to.back()), orientation);
            float c = i == 0 ? pos + t / 2 : pos;
            placed.emplace_back(to.back().get(), c);
            mats.push_back(isFull ? fullMaterial : emptyMaterial);
            pos = c + (isFull ? fullLen : emptyLen);
        }
        len += t;
        pos += spacing;
    }

    glm::vec2 fullSize = SpriteSize(*fullIcon);
    float cross = Across(fullSize, orientation);
    if (emptyIcon) cross = std::max(cross, Across(SpriteSize(*emptyIcon), orientation));
    glm::vec2 box = horizontal ? glm::vec2(len, cross) : glm::vec2(cross, len);
    // AnchorOffset gives the centre of the box; going back half the length gives the start of the
    // row, from which the centres are measured. With anchor Left and a length of 4 that start is
    // 0, with Center it is -2.
    glm::vec2 origin = AnchorOffset({0.0f, 0.0f}, box, anchor) - axis * (len / 2);

    std::vector<Part> parts;
    for (std::size_t k = 0; k < placed.size(); ++k)
        parts.push_back({placed[k].first, origin + axis * placed[k].second, mats[k]});
    combinedMesh = Combine(parts);

    fullMaterial->SetTexture("_MainTex", fullIcon->texture);
    if (drawEmpty) emptyMaterial->SetTexture("_MainTex", emptyIcon->texture);
    if (background) (*background)->SetTexture("_MainTex", (*BackgroundIcon())->texture);
    // Copied before the list is moved into Show, which leaves mats without its contents.
    drawnMaterials_ = mats;
    Show(combinedMesh, std::move(mats));
}

std::pair<glm::vec2, glm::vec2> RepeatRendererBase::getBounds() const {
    // Without a full icon nothing is drawn, so the box is empty.
    if (!fullIcon) return {{0, 0}, {0, 0}};
    glm::vec2 size = SpriteSize(*fullIcon);
    if (emptyIcon) size = glm::max(size, SpriteSize(*emptyIcon));
    float n = float(std::max(1, maxIconCount));
    float scale = n + spacing * (n - 1);
    if (orientation == Orientation::Horizontal_Right)
        size.x *= scale;
    else
        size.y *= scale;
    return {AnchorOffset({0, 0}, size, anchor), size};
}

void ExtendedRepeatAndFillProgressBar::UpdateMax(int count) {
    maxIconCount = std::max(1, count);
    if (backgroundIcon) {
        glm::vec2 size = SpriteSize(*backgroundIcon);
        while (int(freeBackgroundMeshes.size()) < maxIconCount) freeBackgroundMeshes.push_back(Quad(size.x, size.y));
    }
    // The same progress means other icons under a new maximum: 0.5 is 2 full icons of 4 but 3 of
    // 6. Drawing happens at once here, so the dirty flag can be cleared.
    appliedProgress.reset();
    Draw();
    isDirty = false;
}

// Scaling renderer.

void ScalingProgressBar::Awake() {
    PrepareMaterials();
    PrepareQuads();
    drawDirty_ = true;
}

void ScalingProgressBar::LateUpdate() {
    if (!drawDirty_) return;
    // Tested only when a draw is due, so code that sets assetsDirty_ must set drawDirty_ too.
    // Materials and quads have to be ready before Draw uses them.
    if (assetsDirty_) {
        PrepareMaterials();
        PrepareQuads();
        assetsDirty_ = false;
    }
    Draw();
    drawDirty_ = false;
}

void ScalingProgressBar::OnDestroy() {
    materials.clear();
    beginMesh.reset();
    middleMesh.reset();
    endMesh.reset();
    combinedMesh.reset();
}

void ScalingProgressBar::setProgress(float progress) {
    targetProgress = progress;
    drawDirty_ = true;
}

void ScalingProgressBar::SetMaxLength(float length) {
    if (length == maxLength) return;
    maxLength = std::max(0.0f, length);
    // The bar's left end depends on maxLength. Marking the assets dirty makes PrepareQuads drop
    // the combined mesh, so the next Draw places every part afresh.
    assetsDirty_ = drawDirty_ = true;
    appliedProgress.reset();
}

float ScalingProgressBar::MaxHeight() const {
    float height = 0.0f;
    for (const Sprite* sprite : {&beginSprite, &middleSprite, &endSprite})
        if (*sprite) height = std::max(height, SpriteSize(**sprite).y);
    return height;
}

void ScalingProgressBar::ForgetAssets() {
    materials.clear();
    sprites.clear();
    texIds.clear();
    middleMaterialIndex = -1;
    // PrepareQuads builds only quads that are null, so old ones must be dropped here for new
    // sprites to take effect.
    beginMesh.reset();
    middleMesh.reset();
    endMesh.reset();
    assetsDirty_ = drawDirty_ = true;
    appliedProgress.reset();
}

void ScalingProgressBar::setMaterial(MaterialPtr mat) {
    material = std::move(mat);
    ForgetAssets();
}

void ScalingProgressBar::setSprites(Sprite begin, Sprite middle, Sprite end) {
    beginSprite = std::move(begin);
    middleSprite = std::move(middle);
    endSprite = std::move(end);
    ForgetAssets();
}

// Finds the copy that carries the sprite's texture, or -1. The sprite must not be null.
int ScalingProgressBar::MaterialFor(const Sprite& sprite) const {
    for (std::size_t i = 0; i < materials.size(); ++i)
        if (materials[i]->MainTexture() == sprite->texture) return int(i);
    return -1;
}

void ScalingProgressBar::PrepareMaterials() {
    if (!material) return;
    auto handle = [this](const Sprite& sprite, bool reuse) {
        // Sprites already handled are skipped, so repeated calls add no further copies until
        // ForgetAssets clears the lists.
        if (!sprite || std::find(sprites.begin(), sprites.end(), sprite) != sprites.end()) return;
        // Sprites on the same texture share one copy and so end up in one sub-mesh. If begin and
        // middle share a texture and end has its own, there are two copies.
        int index = reuse ? MaterialFor(sprite) : -1;
        if (index < 0) {
            auto copy = material->Clone();
            copy->SetName(fmt::format("{} (clone [{}])", material->Name(), materials.size()));
            copy->SetTexture("_MainTex", sprite->texture);
            materials.push_back(copy);
            index = int(materials.size()) - 1;
        }
        sprites.push_back(sprite);
        texIds.push_back(sprite->texture.get());
        // Tested for each sprite, because a sprite used for both begin and middle is handled only
        // once, as the begin.
        if (sprite == middleSprite) middleMaterialIndex = index;
    };
    handle(beginSprite, false);
    handle(middleSprite, true);
    handle(endSprite, true);
}

void ScalingProgressBar::PrepareQuads() {
    EnsureMeshComponents();
    // Dropping the combined mesh makes the next Draw that has something to show go through
    // FullBuild.
    combinedMesh.reset();
    auto make = [](MeshPtr& quad, const Sprite& sprite) {
        if (quad || !sprite) return;
        glm::vec2 size = SpriteSize(*sprite);
        quad = Quad(size.x, size.y);
        SetSpriteUv(*quad, *sprite);
    };
    make(beginMesh, beginSprite);
    make(middleMesh, middleSprite);
    make(endMesh, endSprite);
}

void ScalingProgressBar::Draw() {
    if (appliedProgress && *appliedProgress == targetProgress) return;
    if (!middleSprite || !middleMesh || !material) return;  // a set-up error of the scene
    appliedProgress = targetProgress;
    maxLength = std::max(0.0f, maxLength);
    float middle = targetProgress * maxLength;
    // The end pieces keep their size and the middle takes the rest. With a maximum of 10, p = 0.5
    // and ends of 1 each the middle is 3; at p = 0.2 nothing is left for it.
    if (beginSprite) middle -= QuadSize(*beginMesh).x;
    if (endSprite) middle -= QuadSize(*endMesh).x;
    middle = std::max(0.0f, middle);
    auto filter = GameObject().GetOrAddComponent<MeshFilter>();
    if (middle == 0.0f) {
        // With no middle left the end pieces vanish too. The combined mesh is kept, so a later
        // increase needs no rebuild and only hangs it back on the filter.
        filter->sharedMesh.reset();
        return;
    }
    if (!combinedMesh) {
        FullBuild(middle);
        return;
    }
    if (!filter->sharedMesh) filter->sharedMesh = combinedMesh;
    FastUpdate(middle);
}

void ScalingProgressBar::FullBuild(float c) {
    ++builds_;
    float a = beginSprite ? QuadSize(*beginMesh).x : 0.0f;
    // Stretches the middle but keeps its height and its texture coordinates.
    SetQuadSize(*middleMesh, c, QuadSize(*middleMesh).y, false);
    float d = endSprite ? QuadSize(*endMesh).x : 0.0f;
    struct Piece {
        const Mesh* quad;
        float centre;
        int material;
        bool isMiddle, isEnd;
    };
    std::vector<Piece> pieces;
    // Centres are measured from the left end of the bar: for widths 1, 3 and 1 they are 0.5, 2.5
    // and 4.5.
    if (beginSprite) pieces.push_back({beginMesh.get(), a / 2, MaterialFor(beginSprite), false, false});
    pieces.push_back({middleMesh.get(), a + c / 2, middleMaterialIndex, true, false});
    if (endSprite) pieces.push_back({endMesh.get(), a + c + d / 2, MaterialFor(endSprite), false, true});

    // The left end of a box of full length, whatever the progress, so the bar grows to the right
    // from a fixed point. With anchor Left it lies at 0.
    glm::vec2 origin = AnchorOffset({-maxLength / 2, 0.0f}, {maxLength, MaxHeight()}, anchor);
    // Grouped by material, in the order of the copies; parts keep their order within a material.
    auto combined = std::make_shared<Mesh>();
    std::vector<MaterialPtr> used;
    middleMeshIndex = endMeshIndex = -1;
    // Counts parts in the order they are written, which need not be left to right. If begin and
    // end share a material and the middle has another, the end is part 1 and the middle part 2.
    // FastUpdate finds its vertices by these numbers.
    int position = 0;
    for (std::size_t m = 0; m < materials.size(); ++m) {
        std::vector<std::uint32_t> triangles;
        for (const Piece& piece : pieces) {
            if (piece.material != int(m)) continue;
            auto first = std::uint32_t(combined->vertices.size());
            for (Vertex v : piece.quad->vertices) {
                v.position += glm::vec3(origin + glm::vec2(piece.centre, 0.0f), 0.0f);
                combined->vertices.push_back(v);
            }
            for (std::uint32_t index : piece.quad->subMeshes[0]) triangles.push_back(first + index);
            if (piece.isMiddle) middleMeshIndex = position;
            if (piece.isEnd) endMeshIndex = position;
            ++position;
        }
        // A material without parts gets neither a sub-mesh nor an entry in used, so the two lists
        // stay in step.
        if (triangles.empty()) continue;
        combined->subMeshes.push_back(std::move(triangles));
        used.push_back(materials[m]);
    }
    combinedMesh = combined;
    keptVertices_ = combined->vertices;
    Show(combinedMesh, std::move(used));
}

// Moves only the edges that depend on the progress; triangles, materials and the begin piece stay
// as FullBuild left them. It needs the indices and kept vertices of an earlier FullBuild.
void ScalingProgressBar::FastUpdate(float m) {
    auto at = [this](int part, int vertex) -> Vertex& {
        // Holds because every part is a quad of four vertices.
        return keptVertices_[std::size_t(part) * 4 + std::size_t(vertex)];
    };
    // The left edge of the middle stays put, so adding the new length gives its right edge, which
    // is also where the end piece starts.
    float x = at(middleMeshIndex, 0).position.x + m;
    at(middleMeshIndex, 1).position.x = at(middleMeshIndex, 3).position.x = x;
    if (endMeshIndex >= 0) {
        float width = QuadSize(*endMesh).x;
        at(endMeshIndex, 0).position.x = at(endMeshIndex, 2).position.x = x;
        at(endMeshIndex, 1).position.x = at(endMeshIndex, 3).position.x = x + width;
    }
    combinedMesh->vertices = keptVertices_;
}

std::pair<glm::vec2, glm::vec2> ScalingProgressBar::getBounds() const {
    if (!middleSprite) return {{0, 0}, {0, 0}};
    // The box covers the full length at any progress, so layout based on it does not shift as the
    // bar fills.
    glm::vec2 size{maxLength, MaxHeight()};
    return {AnchorOffset({0, 0}, size, anchor), size};
}

PLAT_REGISTER(ProgressBarRenderer, plat::Component);
PLAT_REGISTER(RepeatRendererBase, ProgressBarRenderer, maxIconCount, spacing);
PLAT_REGISTER(RepeatProgressBar, RepeatRendererBase);
PLAT_REGISTER(RepeatAndFillProgressBar, RepeatRendererBase);
PLAT_REGISTER(ExtendedRepeatAndFillProgressBar, RepeatRendererBase);
PLAT_REGISTER(ScalingProgressBar, ProgressBarRenderer, maxLength);

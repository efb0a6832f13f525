/*
 * Builds a die as one mesh: a rounded cube in the die's colour, with a flat picture quad laid over
 * each side that has a face. Every frame LateUpdate compares the tile, the colour and the faces
 * with the signature of the last build, and Rebuild runs only when they differ. Rebuild records
 * the new signature first, then fills one sub-mesh per texture, body before pictures, and hands
 * the mesh and the matching materials to the filter and renderer. MatchesBuilt and
 * CurrentSignature must read the same things in the same order, or the mesh would be rebuilt every
 * frame.
 */
#include "game/dice/dice_mesh.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "game/dice/dice_view.h"
#include "platform/core/reflect.h"
#include "platform/render/material.h"
#include "platform/world/sprite_library.h"

namespace Harrowdel {

PLAT_REGISTER(DiceMesh, kestrel::engine::EngineComponent, halfSize, bevel, bevelSteps, tileSprite, tint, pictureSize,
              pictureLift);

namespace {

using plat::render::Vertex;

// Dice share one material per atlas page, so that every die draws with the same state.
std::shared_ptr<plat::render::Material> MaterialFor(const std::shared_ptr<plat::render::Texture>& texture) {
    // Weak entries do not keep a material alive: once the last user lets go, the next call makes a
    // new one. A null texture has a slot of its own.
    static std::map<const plat::render::Texture*, std::weak_ptr<plat::render::Material>> shared;
    auto& slot = shared[texture.get()];
    if (auto material = slot.lock()) return material;
    auto material = plat::render::Material::Make(plat::render::ShaderKind::Lit, "Dice");
    if (texture) material->SetTexture("_MainTex", texture);
    // The body is closed and its pictures lie on it, so nothing turned away from the camera can show.
    material->SetCulling(plat::render::CullMode::Back);
    slot = material;
    return material;
}

plat::render::Color32 ToColor32(const plat::Color& c) {
    // Clamped before scaling, so a channel outside 0 to 1 cannot wrap in the byte: 1.5 gives 255,
    // and 0.5 gives 127.5, rounded to 128.
    auto channel = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// The coordinates across a face: the rounded strip at each edge in even steps, the flat middle as one cell.
std::vector<float> FaceCoordinates(float h, float r, int steps) {
    std::vector<float> coordinates;
    if (r <= 0.0f || steps < 1) return {-h, h};
    for (int j = 0; j <= steps; ++j) coordinates.push_back(-h + r * static_cast<float>(j) / static_cast<float>(steps));
    for (int j = 0; j <= steps; ++j)
        coordinates.push_back(h - r + r * static_cast<float>(j) / static_cast<float>(steps));
    // When the radius equals the half size both strips meet at 0, and the doubled value would make
    // a row of cells without area.
    coordinates.erase(std::unique(coordinates.begin(), coordinates.end()), coordinates.end());
    return coordinates;
}

struct Builder {
    plat::render::Mesh mesh;
    std::vector<std::shared_ptr<plat::render::Texture>> textures;

    // Finds or adds the index list of a texture. Textures and sub-meshes share their index, which
    // lets the materials be made in texture order later. Adding a sub-mesh may move the lists, so
    // a returned reference should not be used after a call with another texture.
    std::vector<std::uint32_t>& SubMesh(const std::shared_ptr<plat::render::Texture>& texture) {
        auto found = std::find(textures.begin(), textures.end(), texture);
        if (found != textures.end()) return mesh.subMeshes[static_cast<std::size_t>(found - textures.begin())];
        textures.push_back(texture);
        mesh.subMeshes.emplace_back();
        return mesh.subMeshes.back();
    }
};

}  // namespace

// The axis of the largest component, with its sign: (0.2, -0.9, 0.3) gives (0, -1, 0). Ties go to
// x before y before z, and a zero vector gives +x.
glm::vec3 NearestDiceAxis(glm::vec3 d) {
    glm::vec3 a = glm::abs(d);
    if (a.x >= a.y && a.x >= a.z) return {d.x >= 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f};
    if (a.y >= a.z) return {0.0f, d.y >= 0.0f ? 1.0f : -1.0f, 0.0f};
    return {0.0f, 0.0f, d.z >= 0.0f ? 1.0f : -1.0f};
}

// Up the body's y on the four sides, towards its -z on the two ends.
glm::vec3 DicePictureUp(glm::vec3 n) {
    return std::abs(n.y) > 0.5f ? glm::vec3(0.0f, 0.0f, -1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
}

void DiceMesh::Start() {
    Rebuild();
}

void DiceMesh::LateUpdate() {
    // Asked every frame for every die: the parts are compared in place with what was built, not gathered first.
    if (!MatchesBuilt()) Rebuild();
}

bool DiceMesh::MatchesBuilt() {
    if (tileSprite != builtSignature.tile) return false;
    auto view = GameObject().GetComponent<DiceView>();
    plat::Color color = view ? view->Color() : plat::Color{};
    // Whole thousandths keep tiny float differences from forcing a rebuild: 0.5 and 0.5004 both
    // become 500. CurrentSignature must round in the same way.
    auto thousandths = [](float v) { return static_cast<int>(std::lround(v * 1000.0f)); };
    if (glm::ivec3(thousandths(color.r), thousandths(color.g), thousandths(color.b)) != builtSignature.color)
        return false;
    std::size_t index = 0;
    for (plat::Transform* child : GameObject().Transform().Children()) {
        auto face = child->GameObject().GetComponent<FaceView>();
        if (!face) continue;
        // A face more than was built; this also guards the index below.
        if (index >= builtSignature.faces.size()) return false;
        const auto& [sprite, axis] = builtSignature.faces[index++];
        if (axis != glm::ivec3(NearestDiceAxis(child->LocalPosition())) || face->Sprite() != sprite) return false;
    }
    // Falls short when a face has been removed since the build.
    return index == builtSignature.faces.size();
}

DiceMesh::Signature DiceMesh::CurrentSignature() {
    Signature signature;
    signature.tile = tileSprite;
    auto view = GameObject().GetComponent<DiceView>();
    plat::Color color = view ? view->Color() : plat::Color{};
    auto thousandths = [](float v) { return static_cast<int>(std::lround(v * 1000.0f)); };
    signature.color = {thousandths(color.r), thousandths(color.g), thousandths(color.b)};
    for (plat::Transform* child : GameObject().Transform().Children()) {
        auto face = child->GameObject().GetComponent<FaceView>();
        if (!face) continue;
        signature.faces.emplace_back(face->Sprite(), glm::ivec3(NearestDiceAxis(child->LocalPosition())));
    }
    return signature;
}

void DiceMesh::Rebuild() {
    // Faces are recorded even if their sprite is not found below, so a missing picture does not
    // cause a rebuild in every frame.
    builtSignature = CurrentSignature();
    auto& library = plat::SpriteLibrary::Shared();
    auto view = GameObject().GetComponent<DiceView>();
    plat::render::Color32 bodyColor = ToColor32(view ? view->Color() : plat::Color{});
    const plat::render::Sprite* tile = tileSprite.empty() ? nullptr : library.Find(tileSprite);
    plat::render::Rect tileUv = tile ? tile->uv : plat::render::Rect{0.0f, 0.0f, 1.0f, 1.0f};

    Builder builder;
    const float h = halfSize;
    // A radius above the half size would turn the inner cube's bounds around, and the clamp below
    // needs its minimum under its maximum.
    const float r = std::clamp(bevel, 0.0f, h);
    const std::vector<float> coordinates = FaceCoordinates(h, r, bevelSteps);
    const int count = static_cast<int>(coordinates.size());
    const glm::vec3 normals[6] = {{0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    auto& body = builder.SubMesh(tile ? tile->texture : nullptr);
    for (const glm::vec3& n : normals) {
        glm::vec3 up = DicePictureUp(n);
        glm::vec3 right = glm::cross(up, n);
        // Each side has its own vertices, because the texture coordinates start anew on it. With 6
        // coordinates that is 36 a side and 216 for the body.
        auto base = static_cast<std::uint32_t>(builder.mesh.vertices.size());
        for (int j = 0; j < count; ++j) {
            for (int i = 0; i < count; ++i) {
                float cu = coordinates[static_cast<std::size_t>(i)];
                float cv = coordinates[static_cast<std::size_t>(j)];
                glm::vec3 p = n * h + right * cu + up * cv;
                // Rounding: the point moves onto the rounded box around the inner cube.
                glm::vec3 inner = glm::clamp(p, glm::vec3(-(h - r)), glm::vec3(h - r));
                glm::vec3 d = p - inner;
                float length = glm::length(d);
                // With h = 1 and r = 0.2 the corner (1, 1, 1) has its inner point at 0.8 on each
                // axis and lands at about 0.915. Neighbouring sides work out the same position and
                // normal along their common edge, so no gap or hard line shows. Without rounding
                // the distance is 0, and the side's own normal avoids a division by zero.
                glm::vec3 normal = length > 1e-6f ? d / length : n;
                Vertex vertex;
                vertex.position = inner + normal * r;
                vertex.normal = normal;
                vertex.color = bodyColor;
                // Taken from the flat coordinates, before rounding: with h = 1, -1 maps to 0 and
                // 0.8 to 0.9 of the tile.
                glm::vec2 across{(cu / h + 1.0f) * 0.5f, (cv / h + 1.0f) * 0.5f};
                vertex.uv = {tileUv.x + across.x * tileUv.width, tileUv.y + across.y * tileUv.height};
                builder.mesh.vertices.push_back(vertex);
            }
        }
        auto at = [&](int i, int j) { return base + static_cast<std::uint32_t>(j * count + i); };
        for (int j = 0; j + 1 < count; ++j)
            for (int i = 0; i + 1 < count; ++i)
                // Wound as a mesh seen from outside is, so that the faces turned away from the camera cull.
                for (std::uint32_t k :
                     {at(i, j), at(i + 1, j + 1), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i, j + 1)})
                    body.push_back(k);
    }

    // The faces' pictures, after the body in their sub-mesh so that they draw over it.
    for (plat::Transform* child : GameObject().Transform().Children()) {
        auto face = child->GameObject().GetComponent<FaceView>();
        if (!face || face->Sprite().empty()) continue;
        const plat::render::Sprite* picture = library.Find(face->Sprite());
        if (!picture) continue;
        glm::vec3 n = NearestDiceAxis(child->LocalPosition());
        glm::vec3 up = DicePictureUp(n);
        glm::vec3 right = glm::cross(up, n);
        float extent = h * pictureSize;
        // A picture on the body's texture joins the body's sub-mesh; another texture opens a new
        // one after it.
        auto& indices = builder.SubMesh(picture->texture);
        auto base = static_cast<std::uint32_t>(builder.mesh.vertices.size());
        for (glm::vec2 corner : {glm::vec2{-1, -1}, glm::vec2{1, -1}, glm::vec2{1, 1}, glm::vec2{-1, 1}}) {
            Vertex vertex;
            // The lift keeps the quad off the flat middle of the side, where two surfaces at the
            // same depth would flicker.
            vertex.position = n * (h + pictureLift) + (right * corner.x + up * corner.y) * extent;
            vertex.normal = n;
            vertex.uv = {picture->uv.x + (corner.x + 1.0f) * 0.5f * picture->uv.width,
                         picture->uv.y + (corner.y + 1.0f) * 0.5f * picture->uv.height};
            builder.mesh.vertices.push_back(vertex);
        }
        // The same winding as the body's cells, or back-face culling would drop the pictures.
        for (std::uint32_t k : {0u, 2u, 1u, 2u, 0u, 3u}) indices.push_back(base + k);
    }

    mesh = std::make_shared<plat::render::Mesh>(std::move(builder.mesh));
    plat::MeshFilter& filter = *GameObject().GetOrAddComponent<plat::MeshFilter>();
    filter.sharedMesh = mesh;
    plat::MeshRenderer& renderer = *GameObject().GetOrAddComponent<plat::MeshRenderer>();
    std::vector<std::shared_ptr<plat::render::Material>> materials;
    // One material per sub-mesh, in the same order.
    for (const auto& texture : builder.textures) materials.push_back(MaterialFor(texture));
    renderer.SetSharedMaterials(std::move(materials));
    // A tinted die draws with its own copies of the materials, which the other dice do not share.
    if (tint != glm::vec4(1.0f))
        for (const auto& material : renderer.Materials()) material->SetColor("_Tint", tint);
}

}  // namespace Harrowdel

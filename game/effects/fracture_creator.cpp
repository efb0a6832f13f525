/*
 * Turns a rectangle into chunk objects: CreatePieces finds a closed diagram, and CreateObjects
 * makes, places, meshes and textures one clone per cell before moving them all under the parent.
 * CreateImageObjects works out a screen picture's rectangle in the parent's space, runs
 * CreateObjects on it, then shifts the pieces into place and sets up their graphics. Material
 * copies leave the pool through GetMaterial and come back through RecycleResources when the last
 * chunk of a shatter reports its end.
 */
#include "game/effects/fracture_creator.h"

#include <algorithm>

#include "framework/core/log.h"
#include "framework/util/object_ext.h"
#include "framework/util/random.h"
#include "game/effects/fracture_chunk.h"
#include "game/effects/voronoi.h"
#include "platform/render/material.h"
#include "platform/scene/transform.h"
#include "platform/ui/graphic.h"
#include "platform/world/sprite_library.h"
#include "platform/world/sprite_renderer.h"

namespace Harrowdel {

namespace {

// The diagram of fresh random sites over the rectangle, or no cells when none could be closed within the attempts.
std::vector<Voronoi::CellRef> CreatePieces(const FractureCreator::VoronoiProvider& provider, glm::vec2 size,
                                           int count) {
    // A count of 500 becomes 50, and a count of 0 or less becomes 2.
    const int sites = std::max(std::min(count, 50), 2);
    // The generator clips against the box's x and z, which stand for the sites' x and y.
    const Voronoi::Bounds box{glm::vec3(0.0f), glm::vec3(size.x, 0.0f, size.y)};
    kestrel::util::RandomSource& random = kestrel::util::GlobalRandom();
    for (int attempt = 0; attempt < FractureCreator::MaxAttempts; ++attempt) {
        auto points = std::make_shared<Voronoi::PointList>();
        for (int i = 0; i < sites; ++i) {
            // Sites are centred on zero, so a width of 4 gives x from -2 to 2; Normalize relies on
            // the same centring.
            float x = random.Range(-size.x / 2.0f, size.x / 2.0f);
            float y = random.Range(-size.y / 2.0f, size.y / 2.0f);
            points->push_back(Voronoi::Point::Make(x, y, 0.0f));
        }
        std::shared_ptr<Voronoi::FortuneVoronoi> voronoi = provider ? provider() : nullptr;
        // A provider that is empty or returns null ends the search at once, without the warning
        // below.
        if (!voronoi) return {};
        Voronoi::VoronoiGraph graph = voronoi->Compute(points, box);
        // One cell without half-edges spoils the whole diagram, since CreateFanMesh would make no
        // mesh for it and the picture would have a hole.
        bool closed = voronoi->Valid() && !graph.cells.empty() &&
                      std::all_of(graph.cells.begin(), graph.cells.end(),
                                  [](const Voronoi::CellRef& cell) { return cell && !cell->halfEdges.empty(); });
        if (closed) return graph.cells;
    }
    kestrel::debug::Log::Warning("VoronoiFracturer: no closed diagram; the picture breaks into no pieces.");
    return {};
}

glm::vec2 Normalize(glm::vec2 size, glm::vec3 p) {
    // Maps the centred rectangle to 0..1: for a size of 4 by 2, the point (1, -0.5) becomes (0.75,
    // 0.25). Neither side may be zero, which CreateObjects checks before it cuts.
    return {(p.x + size.x / 2.0f) / size.x, (p.y + size.y / 2.0f) / size.y};
}

// The colour the chunks take from what they replace.
void Tint(plat::render::Material& instance, plat::GameObject& parent) {
    // The first kind found decides: a sprite renderer gives its own colour, while an image or
    // another renderer gives the colour of its material, if it has one.
    if (auto sprite = parent.GetComponent<plat::SpriteRenderer>()) {
        instance.SetColor("_Color", glm::vec4(sprite->color.r, sprite->color.g, sprite->color.b, sprite->color.a));
    } else if (auto image = parent.GetComponent<plat::Image>()) {
        if (const auto& material = image->Material()) instance.SetColor("_Color", material->GetColor("_Color"));
    } else if (auto renderer = parent.GetComponent<plat::Renderer>()) {
        if (const auto& material = renderer->SharedMaterial())
            instance.SetColor("_Color", material->GetColor("_Color"));
    }
}

}  // namespace

std::shared_ptr<plat::render::Texture> ShatterTexture(std::string_view sprite) {
    if (sprite.empty()) return nullptr;
    const plat::render::Sprite* found = plat::SpriteLibrary::Shared().Find(sprite);
    return found ? found->texture : nullptr;
}

void FractureCreator::CreateObjects(glm::vec2 size, int count, plat::GameObject& original, plat::Transform& parent,
                                    std::shared_ptr<plat::render::Texture> texture,
                                    std::shared_ptr<plat::render::Material> material, bool instantiateMaterial,
                                    bool activateChunks, std::vector<plat::Ref<plat::GameObject>>& result) {
    result.clear();
    // A flat or empty picture has nothing to break, and its sites would never make a diagram.
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) return;
    // The check above is written as a negated "greater than", so a size that is not a number is
    // turned away too. From here on, no cells means no objects, and the result stays empty.
    std::vector<Voronoi::CellRef> cells = CreatePieces(voronoiProvider_, size, count);
    if (cells.empty()) return;

    // Chunks are built under this object at identity so that their world position equals their
    // site. CreateFanMesh subtracts that world position from diagram coordinates, and under a
    // moved or scaled parent the fans would come out wrong.
    plat::Ref<plat::GameObject> temp = plat::GameObject::Create("Temp");
    kestrel::util::ResetToIdentity(temp->Transform());
    // Without a copy the chunks draw with the caller's material itself, and neither the texture
    // nor the tint is applied to it.
    std::shared_ptr<plat::render::Material> chunkMaterial = material;
    if (instantiateMaterial && material) {
        chunkMaterial = GetMaterial(material);
        chunkMaterial->SetTexture("_MainTex", texture);
        Tint(*chunkMaterial, parent.GameObject());
    }
    // Shared by the recyclers of all the chunks; each destroyed chunk takes one off.
    auto remaining = std::make_shared<std::size_t>(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Voronoi::Cell& cell = *cells[i];
        std::vector<glm::vec2> uvs;
        // Site first, then the half-edge start points: the same order as the vertices of
        // CreateFanMesh, because the two lists are paired by index below.
        uvs.push_back(Normalize(size, cell.site->ToVector3()));
        for (const auto& halfEdge : cell.halfEdges)
            uvs.push_back(Normalize(size, halfEdge->GetStartPoint()->ToVector3()));

        plat::Ref<plat::GameObject> chunkObject = original.Clone();
        chunkObject->SetActive(true);
        chunkObject->Transform().SetParent(&temp->Transform(), true);
        // Must come before CreateFanMesh, which reads the position.
        chunkObject->Transform().SetLocalPosition(cell.site->ToVector3());
        chunkObject->Transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        plat::Ref<FractureChunk> chunk = chunkObject->GetComponent<FractureChunk>();
        if (!chunk) {
            kestrel::debug::Log::Error("VoronoiFracturer: Object is missing a FractureChunk!");
            chunkObject->Destroy();
            // Nothing half-made is left behind: the chunks so far and the temporary parent go, and
            // the caller gets an empty list.
            for (const auto& made : result) made->Destroy();
            result.clear();
            temp->Destroy();
            return;
        }
        // Every chunk draws with the copy, so it goes back to the pool only with the last of them: a copy
        // recycled earlier would be re-textured by the next shatter while this one's pieces still show.
        if (instantiateMaterial && material)
            chunk->SetResourceData(material, chunkMaterial, {this, [this, remaining](ResourceData data) {
                                                                 if (--*remaining == 0)
                                                                     RecycleResources(std::move(data));
                                                             }});
        chunk->CreateFanMesh(cell);
        if (auto renderer = chunkObject->GetComponent<plat::MeshRenderer>()) renderer->SetSharedMaterial(chunkMaterial);
        if (chunk->mesh) {
            chunk->mesh->RecalculateNormals();
            // Fills in the 0..1 coordinates over the whole rectangle; DrawThrough later narrows
            // them to the sprite's part of its texture.
            for (std::size_t v = 0; v < chunk->mesh->vertices.size() && v < uvs.size(); ++v)
                chunk->mesh->vertices[v].uv = uvs[v];
        }
        result.push_back(chunkObject);
    }
    for (const auto& chunkObject : result) {
        // The chunks keep their local positions here, so the rectangle ends up centred on the
        // parent's origin and follows its rotation and scale.
        chunkObject->Transform().SetParent(&parent, false);
        chunkObject->SetLayer(parent.GameObject().Layer(), true);
        if (!activateChunks) chunkObject->SetActive(false);
    }
    // Only now that the chunks have moved out; destroyed earlier, it would take its children with
    // it.
    temp->Destroy();
}

void IFractureCreator::CreateImageObjects(const plat::Image& image, int count, plat::GameObject& original,
                                          plat::Transform& parent, bool activateChunks,
                                          std::vector<plat::Ref<plat::GameObject>>& result) {
    // Cleared before the early return, so a list used for an earlier shatter does not keep its old
    // pieces.
    result.clear();
    const plat::render::Sprite* sprite = image.Sprite();
    if (!sprite || !sprite->texture) return;
    // The drawn rectangle's corners in the parent's space, so that the pieces cover the picture at whatever scale
    // lies between the two.
    const plat::Rect drawn = image.DrawnRect();
    const plat::Transform& from = image.Transform();
    const glm::vec3 low = parent.InverseTransformPoint(from.TransformPoint(glm::vec3(drawn.x, drawn.y, 0.0f)));
    const glm::vec3 high = parent.InverseTransformPoint(
        from.TransformPoint(glm::vec3(drawn.x + drawn.width, drawn.y + drawn.height, 0.0f)));
    // Corners at (10, 20) and (110, 70) give a size of 100 by 50 and a centre of (60, 45). The
    // absolute value keeps the size positive when a mirrored scale swaps the corners.
    const glm::vec2 size = glm::abs(glm::vec2(high - low));
    const glm::vec3 centre((low.x + high.x) / 2.0f, (low.y + high.y) / 2.0f, 0.0f);
    const std::shared_ptr<plat::render::Material>& material = image.Material();
    // An image without a material passes null and asks for no copy, so its pieces keep the
    // graphic's own material.
    CreateObjects(size, count, original, parent, sprite->texture, material, material != nullptr, activateChunks,
                  result);
    const plat::Rect uv{sprite->uv.x, sprite->uv.y, sprite->uv.width, sprite->uv.height};
    for (const auto& piece : result) {
        // CreateObjects laid the pieces around the parent's origin; this moves them over the
        // picture. The fans are relative to their pieces, so they come along unchanged.
        piece->Transform().SetLocalPosition(piece->Transform().LocalPosition() + centre);
        plat::Ref<FractureChunk> chunk = piece->GetComponent<FractureChunk>();
        plat::Ref<plat::MeshGraphic> graphic = piece->GetComponent<plat::MeshGraphic>();
        // A piece lacking either component stays in the result, moved but without a picture set
        // here.
        if (!chunk || !graphic) continue;
        chunk->DrawThrough(*graphic, sprite->texture, uv);
        graphic->SetColour(image.Colour());
        if (material) graphic->SetMaterial(chunk->resourceData.instance ? chunk->resourceData.instance : material);
    }
}

std::shared_ptr<plat::render::Material> FractureCreator::GetMaterial(
    const std::shared_ptr<plat::render::Material>& original) {
    // Creates the entry on first use, and RecycleResources takes copies back only for materials
    // that have one. The key also keeps the original alive, so its address cannot be reused by
    // another material.
    auto& stack = materialPools_[original];
    if (!stack.empty()) {
        std::shared_ptr<plat::render::Material> instance = stack.back();
        stack.pop_back();
        return instance;
    }
    // The new copy is not stored here; it joins the pool only when it is recycled.
    return original->Clone();
}

void FractureCreator::RecycleResources(ResourceData data) {
    if (!data.instance) return;
    // A spare copy should not go on pointing at the last picture; CreateObjects sets a new texture
    // when it takes the copy out again.
    data.instance->SetTexture("_MainTex", nullptr);
    auto found = materialPools_.find(data.original);
    // A copy whose original has no entry is not kept.
    if (found != materialPools_.end()) found->second.push_back(std::move(data.instance));
}

std::size_t FractureCreator::SpareMaterials(const std::shared_ptr<plat::render::Material>& original) const {
    // Looks up without adding an entry, so asking about an unknown material gives 0 and leaves the
    // pools as they were.
    auto found = materialPools_.find(original);
    return found == materialPools_.end() ? 0 : found->second.size();
}

}  // namespace Harrowdel

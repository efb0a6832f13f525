// Shattering: chunks cover the rectangle under the parent, a flat rectangle breaks into nothing instead of
// retrying for ever, and the last chunk's end returns the shared material copy for the next shatter.
#include <gtest/gtest.h>

#include "game/effects/fracture_chunk.h"
#include "game/effects/voronoi.h"
#include "game/level/core/fracture.h"
#include "platform/render/material.h"
#include "platform/scene/engine.h"

namespace Harrowdel {
namespace {

class FractureTest : public ::testing::Test {
  protected:
    FractureTest() {
        engine.Scenes().Register("test", [](plat::Scene&) {});
        engine.Scenes().LoadScene("test");
        engine.Frame();
        chunk = plat::GameObject::Create("Chunk");
        chunk->AddComponent<FractureChunk>();
        chunk->SetActive(false);
        parent = plat::GameObject::Create("Parent");
    }

    double now = 0.0;
    plat::Engine engine{plat::EngineOptions{.realClock = [this] { return now; }}};
    plat::Ref<FractureCreator> creator =
        plat::New<FractureCreator>([] { return std::make_shared<Voronoi::FortuneVoronoi>(); });
    plat::Ref<plat::GameObject> chunk;
    plat::Ref<plat::GameObject> parent;
    std::shared_ptr<plat::render::Material> material = plat::render::Material::Make(plat::render::ShaderKind::Sprite);
};

TEST_F(FractureTest, ChunksLieInsideTheRectangleUnderTheParent) {
    std::vector<plat::Ref<plat::GameObject>> pieces;
    creator->CreateObjects({2.0f, 1.0f}, 80, *chunk, parent->Transform(), nullptr, material, false, false, pieces);
    ASSERT_GE(pieces.size(), 2u);
    EXPECT_LE(pieces.size(), 50u);
    for (const auto& piece : pieces) {
        EXPECT_EQ(piece->Transform().Parent(), &parent->Transform());
        EXPECT_FALSE(piece->ActiveSelf());
        glm::vec3 at = piece->Transform().LocalPosition();
        EXPECT_LE(std::abs(at.x), 1.0f);
        EXPECT_LE(std::abs(at.y), 0.5f);
        EXPECT_EQ(piece->GetComponent<plat::MeshRenderer>()->SharedMaterial(), material);
    }
}

TEST_F(FractureTest, AFlatPictureBreaksIntoNothing) {
    std::vector<plat::Ref<plat::GameObject>> pieces;
    for (glm::vec2 size : {glm::vec2(2.0f, 0.0f), glm::vec2(0.0f, 1.0f), glm::vec2(-1.0f, 1.0f)}) {
        creator->CreateObjects(size, 5, *chunk, parent->Transform(), nullptr, material, true, true, pieces);
        EXPECT_TRUE(pieces.empty());
    }
}

// The pieces of one shatter all draw with its material copy: it may go to the next shatter, which re-textures it,
// only once none of them is left to show it.
TEST_F(FractureTest, TheLastChunkReturnsTheSharedMaterialCopy) {
    std::vector<plat::Ref<plat::GameObject>> pieces;
    creator->CreateObjects({1.0f, 1.0f}, 4, *chunk, parent->Transform(), nullptr, material, true, true, pieces);
    ASSERT_GE(pieces.size(), 2u);
    auto copy = pieces[0]->GetComponent<plat::MeshRenderer>()->SharedMaterial();
    EXPECT_NE(copy, material);
    for (const auto& piece : pieces) EXPECT_EQ(piece->GetComponent<plat::MeshRenderer>()->SharedMaterial(), copy);
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        pieces[i]->DestroyImmediate();
        EXPECT_EQ(creator->SpareMaterials(material), 0u) << i;
    }
    pieces.back()->DestroyImmediate();
    EXPECT_EQ(creator->SpareMaterials(material), 1u);
    EXPECT_EQ(creator->GetMaterial(material), copy);
}

}  // namespace
}  // namespace Harrowdel

/*
 * Turns Voronoi cells into the fan meshes of fracture chunks and checks their geometry, what a
 * chunk hands back when it is destroyed, and how a broken picture looks when drawn. Most tests
 * feed in cells built by hand, so the expected vertices can be worked out on paper; the last one
 * takes its cells from the generator and goes all the way to an off-screen image. After destroying
 * an object, a test runs a frame before it looks at the result.
 */
#include "game/effects/fracture_chunk.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <filesystem>
#include <random>

#include "platform/render/graphics_device.h"
#include "platform/render/renderer.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace Harrowdel {
namespace {

using Voronoi::Cell;
using Voronoi::Edge;
using Voronoi::HalfEdge;
using Voronoi::Point;

class FractureChunkTest : public testing::Test {
  protected:
    void SetUp() override {
        // The engine reads the time through this function, so its clock stands still until Frame
        // moves it on, by a sixtieth of a second each time.
        engine = std::make_unique<plat::Engine>(plat::EngineOptions{[this] { return now; }});
    }
    void TearDown() override { engine.reset(); }
    void Frame() {
        now += 1.0 / 60.0;
        engine->Frame();
    }

    plat::Ref<FractureChunk> MakeChunk(glm::vec3 at) {
        plat::Ref<plat::GameObject> object = plat::GameObject::Create("Chunk");
        object->Transform().SetPosition(at);
        return object->AddComponent<FractureChunk>();
    }

    double now = 0.0;
    std::unique_ptr<plat::Engine> engine;
};

// A cell around a site from rim points in order, each edge running from one point to the next.
Cell Polygon(glm::vec2 site, std::vector<glm::vec2> rim) {
    Cell cell(Point::Make(site.x, site.y));
    for (std::size_t i = 0; i < rim.size(); ++i) {
        glm::vec2 a = rim[i];
        // The modulo closes the rim: after the last point comes the first again. With a single
        // point, the edge runs from that point to itself.
        glm::vec2 b = rim[(i + 1) % rim.size()];
        auto edge = std::make_shared<Edge>(cell.site, nullptr);
        edge->va = Point::Make(a.x, a.y);
        edge->vb = Point::Make(b.x, b.y);
        cell.halfEdges.push_back(std::make_shared<HalfEdge>(edge, cell.site, nullptr));
    }
    return cell;
}

TEST_F(FractureChunkTest, FansRoundTheSiteRelativeToTheChunk) {
    plat::Ref<FractureChunk> chunk = MakeChunk({1, 1, 0});
    chunk->CreateFanMesh(Polygon({1, 1}, {{1, 3}, {3, 0}, {-1, 0}}));

    // Vertex 0 is the site and the others are the rim points, moved by the chunk's position (1,
    // 1): (3, 0) becomes (2, -1). The last triangle wraps round from vertex 3 to vertex 1.
    EXPECT_EQ(chunk->triangles, (std::vector<int>{0, 1, 2, 0, 2, 3, 0, 3, 1}));
    EXPECT_EQ(chunk->vertices, (std::vector<glm::vec3>{{0, 0, 0}, {0, 2, 0}, {2, -1, 0}, {-2, -1, 0}}));
    ASSERT_TRUE(chunk->mesh);
    EXPECT_EQ(chunk->GameObject().GetComponent<plat::MeshFilter>()->sharedMesh, chunk->mesh);
    ASSERT_EQ(chunk->mesh->subMeshes.size(), 1u);
    EXPECT_EQ(chunk->mesh->subMeshes[0], (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3, 0, 3, 1}));
    EXPECT_EQ(chunk->mesh->vertices[2].position, glm::vec3(2, -1, 0));
}

TEST_F(FractureChunkTest, DegenerateCells) {
    plat::Ref<FractureChunk> single = MakeChunk({0, 0, 0});
    single->CreateFanMesh(Polygon({0, 0}, {{1, 0}}));
    EXPECT_EQ(single->vertices.size(), 2u);
    // With one rim point the wrap leads back to the same vertex. That gives a triangle without
    // area, not an index past the end.
    EXPECT_EQ(single->triangles, (std::vector<int>{0, 1, 1}));

    plat::Ref<FractureChunk> empty = MakeChunk({0, 0, 0});
    empty->CreateFanMesh(Cell(Point::Make(0, 0)));
    EXPECT_FALSE(empty->mesh);
    EXPECT_TRUE(empty->vertices.empty());
}

struct Creator : plat::Object {
    std::vector<FractureCreator::ResourceData> returned;
};

TEST_F(FractureChunkTest, OnlyTheOwningChunkHandsTheInstanceBack) {
    plat::Ref<Creator> creator = plat::New<Creator>();
    auto original = plat::render::Material::Make(plat::render::ShaderKind::Sprite, "picture");
    auto instance = original->Clone();
    plat::Ref<FractureChunk> owner = MakeChunk({0, 0, 0});
    plat::Ref<FractureChunk> other = MakeChunk({1, 0, 0});
    plat::Ref<FractureChunk> bare = MakeChunk({2, 0, 0});
    // Only this chunk gets resource data. The callback captures the creator as a plain pointer, so
    // the creator has to outlive the chunk's destruction.
    owner->SetResourceData(original, instance, {creator.Get(), [c = creator.Get()](FractureCreator::ResourceData data) {
                                                    c->returned.push_back(std::move(data));
                                                }});
    owner->CreateFanMesh(Polygon({0, 0}, {{0, 1}, {1, -1}, {-1, -1}}));
    other->CreateFanMesh(Polygon({1, 0}, {{1, 1}, {2, -1}, {0, -1}}));

    // One of these has a mesh and the other was never given a cell; neither has resource data, so
    // neither may call back.
    other->GameObject().Destroy();
    bare->GameObject().Destroy();
    Frame();
    EXPECT_TRUE(creator->returned.empty());

    owner->GameObject().Destroy();
    Frame();
    ASSERT_EQ(creator->returned.size(), 1u);
    EXPECT_EQ(creator->returned[0].instance, instance);
    EXPECT_EQ(creator->returned[0].original, original);
    // The test still holds a reference to the component, so it can see that the chunk also cleared
    // its own fields after handing the materials back.
    EXPECT_FALSE(owner->mesh);
    EXPECT_TRUE(owner->vertices.empty());
    EXPECT_FALSE(owner->resourceData.instance);
}

// A picture to break: an ink frame on parchment with a fire disc and a water crescent, so that pieces show.
plat::render::Image Picture(int size) {
    plat::render::Image image(size, size, {0xEA, 0xD9, 0xB0, 0xFF});
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            glm::vec2 p = (glm::vec2(x, y) + 0.5f) / float(size) * 2.0f - 1.0f;
            // Taking the larger distance makes a square, so values over 0.9 form a border of 5
            // percent on each side. The border is tested first and the disc before the crescent,
            // so the crescent gives way where they overlap.
            float frame = std::max(std::abs(p.x), std::abs(p.y));
            if (frame > 0.9f)
                image.SetPixel(x, y, {0x2B, 0x1D, 0x14, 0xFF});
            else if (glm::length(p - glm::vec2(-0.2f, 0.1f)) < 0.45f)
                image.SetPixel(x, y, {0xB1, 0x41, 0x1B, 0xFF});
            else if (glm::length(p - glm::vec2(0.35f, -0.35f)) < 0.35f &&
                     glm::length(p - glm::vec2(0.5f, -0.2f)) > 0.3f)
                image.SetPixel(x, y, {0x57, 0x8E, 0xCC, 0xFF});
        }
    return image;
}

// Cuts a 4 x 4 picture into chunks as the fracture creator does, then moves each piece outwards and turns it, as
// the shatter looks halfway through, and saves what the camera sees.
TEST_F(FractureChunkTest, ShatteredPictureMidway) {
    constexpr int kPixels = 360;
    auto device =
        plat::render::GraphicsDevice::Create({.offscreen = true, .pixelSize = {kPixels, kPixels}, .vsync = false});
    plat::render::Renderer renderer;
    auto texture = plat::render::Texture::FromImage(Picture(256));
    auto material = plat::render::Material::Make(plat::render::ShaderKind::Sprite, "picture");
    material->SetTexture("_MainTex", texture);

    // The fixed seed gives the same sites on repeated runs, so the pixel counts at the end can
    // have firm limits.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> along(-2.0f, 2.0f);
    auto sites = std::make_shared<Voronoi::PointList>();
    for (int i = 0; i < 24; ++i) sites->push_back(Point::Make(along(random), along(random)));
    Voronoi::FortuneVoronoi generator;
    Voronoi::VoronoiGraph graph;
    do graph = generator.Compute(sites, Voronoi::Bounds::FromMinMax({-2, -1, -2}, {2, 1, 2}));
    while (!generator.valid);

    std::vector<plat::Ref<FractureChunk>> chunks;
    for (const Voronoi::CellRef& cell : graph.cells) {
        plat::Ref<FractureChunk> chunk = MakeChunk(cell->site->ToVector3());
        chunk->CreateFanMesh(*cell);
        ASSERT_TRUE(chunk->mesh);
        // Picture coordinates of each corner, from where it lay before the break.
        for (plat::render::Vertex& v : chunk->mesh->vertices) {
            // Adding the site undoes the shift to local coordinates. The picture covers -2 to 2,
            // so a corner at (2, -2) gets (1, 0).
            glm::vec3 world = v.position + cell.get()->site->ToVector3();
            v.uv = (glm::vec2(world) + 2.0f) / 4.0f;
        }
        chunk->mesh->RecalculateNormals();
        // Hides the outer renderer inside the loop; this one is the chunk's component.
        auto renderer = chunk->GameObject().GetComponent<plat::MeshRenderer>();
        renderer->SetSharedMaterial(material);
        glm::vec3 out = cell->site->ToVector3();
        // The sine of the piece number gives turns that differ from piece to piece, up to 0.35
        // radians either way, yet repeat on the next run.
        float turn = std::sin(float(chunks.size()) * 2.3f) * 0.35f;
        // Pieces move outwards by 35 percent and drop with the square of their distance: a site at
        // (2, 0) goes to (2.7, -0.25).
        chunk->Transform().SetPosition(out * 1.35f + glm::vec3(0, -0.25f * glm::dot(out, out) / 4.0f, 0));
        chunk->Transform().SetRotation(glm::angleAxis(turn, glm::vec3(0, 0, 1)));
        chunks.push_back(chunk);
    }
    Frame();

    plat::render::Camera camera;
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(3.6f);
    camera.SetPose({0, 0, -10}, glm::quat(1, 0, 0, 0));
    camera.SetBackground({0x17 / 255.0f, 0x13 / 255.0f, 0x21 / 255.0f, 1});
    renderer.BeginFrame(device->DrawableSize());
    int drawn = 0;
    for (const auto& chunk : chunks)
        drawn += chunk->GameObject().GetComponent<plat::MeshRenderer>()->AddTo(renderer.Items());
    EXPECT_EQ(drawn, static_cast<int>(chunks.size()));
    renderer.Render(camera);
    plat::render::Image shot = device->Screenshot();
    std::filesystem::create_directories("build/screens");
    shot.SavePng("build/screens/shatter_midway.png");

    // The middle of the screen is a gap between pieces or a piece of the picture, never left out of the frame:
    // pixels of all three picture colours are on screen.
    int fire = 0, water = 0, ink = 0;
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x) {
            // The limits sit around each drawn colour. The background is about as dark as the ink,
            // but its blue of 33 is over the limit of 30, so it is not counted as ink.
            plat::render::Color32 c = shot.Pixel(x, y);
            fire += c.x > 150 && c.y < 90;
            water += c.z > 170 && c.x < 120;
            ink += c.x < 60 && c.y < 40 && c.z < 30;
        }
    EXPECT_GT(fire, 2000);
    EXPECT_GT(water, 500);
    EXPECT_GT(ink, 2000);
}

}  // namespace
}  // namespace Harrowdel

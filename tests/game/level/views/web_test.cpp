// The spider web: the spun web's shape and counts, the ribbon strips' running texture coordinate, the constraints'
// pull, and the component's collapse, anchor placement, hanging and dissolve on the frame clock.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/util/random.h"
#include "game/level/views/web.h"
#include "platform/particles/particle_system.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_driver.h"
#include "platform/world/mesh_renderer.h"

namespace Harrowdel {
namespace {

// The literals 64, 16 and 17 in the count checks assume sixteen anchors: 4 * R * A + 1 equals 64 *
// R + 1 only when this is 16. Changing the anchor count means changing those literals with it.
constexpr int A = Web::kAnchorCount;

TEST(WebGeometryTest, SpunWebHasTheCountsAndOrderOfItsRevolutions) {
    for (int R : {1, 2, 5}) {
        SCOPED_TRACE(R);
        kestrel::util::RandomSource random(R);
        const float w = 1.5f;
        LogicalWeb web = LogicalWeb::Construct(w, A, R, random);
        ASSERT_EQ(web.Points().size(), std::size_t(1 + 64 * R + 16));
        ASSERT_EQ(web.Lines().size(), std::size_t(17));
        EXPECT_EQ(web.Lines()[0]->Count(), 4 * R * A + 1);
        for (std::size_t i = 1; i < web.Lines().size(); ++i) EXPECT_EQ(web.Lines()[i]->Count(), R + 2);
        // Other code reaches a point by its index, as the spreading test below does to get from a
        // logical line to the simulated point, so index and place in the list must agree.
        for (std::size_t i = 0; i < web.Points().size(); ++i) EXPECT_EQ(web.Points()[i]->index, int(i));
        EXPECT_EQ(web.Points()[0]->position, glm::vec3(0.0f));

        // Anchors close the points, each between its place on the square and the circle of radius w, and end
        // their spokes; a spoke runs out along its anchor's direction.
        for (int i = 0; i < A; ++i) {
            const auto& anchor = web.Anchors()[std::size_t(i)];
            EXPECT_EQ(anchor->index, 4 * R * A + 1 + i);
            const float r = glm::length(anchor->position);
            // The two bounds are the middle of a side and a corner of the square: for w = 1.5 the
            // distance lies between 1.5 and about 2.121. The tolerance absorbs float rounding.
            EXPECT_GE(r, w - 1e-4f);
            EXPECT_LE(r, w * std::sqrt(2.0f) + 1e-4f);
            const LogicalWeb::Line& spoke = *web.Lines()[static_cast<std::size_t>(i) + 1];
            // These compare the point objects themselves, not their positions. A spoke that held a
            // copy of the centre would come loose from the other lines once the points start to
            // move.
            EXPECT_EQ(spoke[0], web.Points()[0]);
            EXPECT_EQ(spoke[R + 1], anchor);
            const glm::vec3 onSpoke = glm::normalize(spoke[1]->position);
            EXPECT_NEAR(glm::dot(onSpoke, glm::normalize(anchor->position)), 1.0f, 1e-4f);
            // The last ring point stays strictly inside the circle that bounds the anchors from
            // within, so the segment from it to the anchor cannot have zero length.
            EXPECT_LT(glm::length(spoke[R]->position), w);
        }

        GeneratedWeb made = web.Bake().Generate();
        const std::size_t segments = 64 * R + 16 * (R + 1);
        EXPECT_EQ(made.constraints.size(), segments);
        EXPECT_EQ(made.vertices.size(), std::size_t(2 * (64 * R + 1) + 32 * (R + 2)));
        EXPECT_EQ(made.triangles.size(), 6 * segments);
        int immobile = 0;
        for (std::size_t p = 0; p < made.points.size(); ++p) {
            immobile += made.points[p].immobile;
            // Each line through a point gives it one vertex pair: the centre has seventeen, an anchor one.
            EXPECT_EQ(made.points[p].vertices.size() % 2, 0u);
        }
        EXPECT_EQ(immobile, A);
        EXPECT_FALSE(made.points[0].immobile);
        EXPECT_EQ(made.points[0].vertices.size(), 2u * 17);
        // Rest lengths equal the spun distances, so a fresh web is exactly taut and relaxing it
        // moves nothing until gravity or an anchor disturbs it.
        for (const VerletConstraint& c : made.constraints)
            EXPECT_FLOAT_EQ(
                c.length, glm::distance(made.points[std::size_t(c.a)].current, made.points[std::size_t(c.b)].current));
    }
}

TEST(WebGeometryTest, StripsCarryTheirDirectionSideAndARunningLength) {
    // Two lines: (0,0)-(1,0)-(1,2), then (1,2)-(4,2).
    BakedWeb baked({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {4, 2, 0}}, {{0, 1, 2}, {2, 3}}, {{4, 2, 0}}, {3});
    // The first line gives two segments and the second one. Point 2 lies on both lines, so four
    // points fill five places, and at two vertices a place that makes the ten vertices checked
    // next.
    EXPECT_EQ(baked.lineSegments, 3);
    GeneratedWeb made = baked.Generate();
    ASSERT_EQ(made.vertices.size(), 10u);
    // Texture u is the length covered so far: 0, then 1, then 1 + 2 = 3. The second line carries
    // on from 3 instead of starting at 0, and its segment of length 3 ends at 6.
    const std::vector<float> u = {0, 0, 1, 1, 3, 3, 3, 3, 6, 6};
    for (std::size_t i = 0; i < u.size(); ++i) {
        EXPECT_FLOAT_EQ(made.uvs[i].x, u[i]) << i;
        EXPECT_FLOAT_EQ(made.uvs[i].y, float(i % 2)) << i;
    }
    // A direction points from the segment's far end back to its start; a line's last pair copies the one before.
    EXPECT_EQ(made.lineDirections[0], glm::vec3(-1, 0, 0));
    // Vertices 2 and 3 belong to (1,0), where the segment to (1,2) starts, so the direction back
    // is straight down. Vertices 4 and 5 end the line, have no segment of their own and repeat it.
    EXPECT_EQ(made.lineDirections[2], glm::vec3(0, -1, 0));
    EXPECT_EQ(made.lineDirections[4], glm::vec3(0, -1, 0));
    EXPECT_EQ(made.lineDirections[9], glm::vec3(-1, 0, 0));
    // Vertices 0 and 1 are the two sides at the segment's start, 2 and 3 those at its end. Both
    // triangles share the diagonal 0-3 and wind the same way, so the quad has one facing.
    EXPECT_EQ(std::vector<std::uint32_t>(made.triangles.begin(), made.triangles.begin() + 6),
              (std::vector<std::uint32_t>{0, 3, 2, 0, 1, 3}));
    // The shared point owns the closing pair of the first line and the opening pair of the second.
    // All four have to follow it, or the ribbons would part at the joint.
    EXPECT_EQ(made.points[2].vertices, (std::vector<int>{4, 5, 6, 7}));
    EXPECT_TRUE(made.points[3].immobile);
}

TEST(WebGeometryTest, PerimeterPointsWalkTheClosedPolygon) {
    const std::vector<glm::vec3> square = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    // The closing side from the last corner back to the first counts too; without it the length
    // would be 6.
    EXPECT_FLOAT_EQ(PolygonPerimeterLength(square), 8.0f);
    EXPECT_EQ(PolygonPerimeterPoint(square, 0.0f), glm::vec3(-1, -1, 0));
    // Distance 3 uses up the bottom side of length 2 and goes 1 up the right side. Distance 7.5
    // leaves 1.5 for the closing side, down from y = 1 to y = -0.5.
    EXPECT_EQ(PolygonPerimeterPoint(square, 3.0f), glm::vec3(1, 0, 0));
    EXPECT_EQ(PolygonPerimeterPoint(square, 7.5f), glm::vec3(-1, -0.5f, 0));
    // A distance past the perimeter is an error and does not wrap round to the first corner.
    EXPECT_THROW(PolygonPerimeterPoint(square, 8.5f), std::out_of_range);
}

TEST(WebGeometryTest, ConstraintsPullStretchedPointsBackAndNeverPush) {
    struct Case {
        const char* name;
        bool aImmobile, bImmobile;
        float restLength, global;
        float aX, bX;  // where the points end, starting at 0 and 4
    };
    // The points start 4 apart. With rest length 2 the stretch is 2, so two mobile points move 1
    // each, to 1 and 3; at global stiffness 0.5 each moves only 0.5.
    const Case cases[] = {
        {"both mobile: half the stretch each", false, false, 2.0f, 1.0f, 1.0f, 3.0f},
        {"one immobile: the other takes it all", true, false, 2.0f, 1.0f, 0.0f, 2.0f},
        {"both immobile: nothing moves", true, true, 2.0f, 1.0f, 0.0f, 4.0f},
        {"shorter than rest: left alone", false, false, 5.0f, 1.0f, 0.0f, 4.0f},
        {"global stiffness halves the pull", false, false, 2.0f, 0.5f, 0.5f, 3.5f},
    };
    for (const Case& c : cases) {
        std::vector<VerletPoint> points = {VerletPoint({0, 0, 0}, c.aImmobile, {}),
                                           VerletPoint({4, 0, 0}, c.bImmobile, {})};
        VerletConstraint(0, 1, c.restLength, 1.0f, 1.0f).Relax(points, c.global);
        EXPECT_FLOAT_EQ(points[0].current.x, c.aX) << c.name;
        EXPECT_FLOAT_EQ(points[1].current.x, c.bX) << c.name;
    }
}

class WebComponentTest : public ::testing::Test {
  protected:
    WebComponentTest() {
        plat::TweenDriver::Install(engine);
        engine.Scenes().Register("test", [](plat::Scene&) {});
        engine.Scenes().LoadScene("test");
        Frames(1);
    }
    // The object stays inactive until the settings, the mesh components and the particle child are
    // in place, so that activation finds the web fully set up.
    plat::Ref<Web> MakeWeb(glm::vec3 gravity) {
        auto object = plat::GameObject::Create("Web");
        object->SetActive(false);
        object->AddComponent<plat::MeshFilter>();
        object->AddComponent<plat::MeshRenderer>();
        auto web = object->AddComponent<Web>();
        web->gravity = gravity;
        web->revolutions = 2;
        web->squareWidth = 1.0f;
        web->lineThickness = 0.04f;
        auto silk = plat::GameObject::Create("Silk");
        silk->Transform().SetParent(&object->Transform(), false);
        auto particles = silk->AddComponent<plat::ParticleSystem>();
        // The system neither starts by itself nor emits at a rate, so the motes counted later come
        // from the dissolve alone.
        particles->playOnAwake = false;
        particles->looping = false;
        particles->duration = 2.0f;
        particles->rateOverTime = 0.0f;
        particles->startLifetime = plat::FloatRange(10.0f);
        object->SetActive(true);
        return web;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Each frame is 0.02 seconds, so 50 frames make a second. The clock moves first so
            // that the frame sees the new time.
            now += 0.02;
            engine.Frame();
        }
    }
    // Reads the mesh, which can lag a frame behind the simulated point. Any one vertex will do for
    // the position, as the ribbon's thickness is a material value.
    glm::vec3 Drawn(const Web& web, int point) {
        const auto& vertices = web.Points()[std::size_t(point)].vertices;
        return web.Mesh()->vertices[std::size_t(vertices.front())].position;
    }

    // Declared before the engine because members are initialised in order and the engine's clock
    // reads it.
    double now = 0.0;
    plat::Engine engine{plat::EngineOptions{.realClock = [this] { return now; }}};
};

TEST_F(WebComponentTest, ZeroCollapsesTheWebAndTheAnchorsSpreadFromTheNextFrameOn) {
    auto web = MakeWeb(glm::vec3(0.0f));
    auto renderer = web->GameObject().GetComponent<plat::MeshRenderer>();
    ASSERT_TRUE(renderer->SharedMaterial());
    EXPECT_EQ(renderer->SharedMaterial()->Shader(), plat::render::ShaderKind::Ribbon);
    EXPECT_EQ(web->GameObject().GetComponent<plat::MeshFilter>()->sharedMesh, web->Mesh());

    web->Zero();
    EXPECT_EQ(web->AnchorScale(), 0.0f);
    for (const VerletPoint& point : web->Points()) {
        EXPECT_EQ(point.current, glm::vec3(0.0f));
        // Verlet motion takes its speed from current minus previous; an old previous position
        // would fling the collapsed points away.
        EXPECT_EQ(point.previous, glm::vec3(0.0f));
    }
    Frames(1);
    const int anchor = web->AnchorIndices()[3];
    EXPECT_EQ(Drawn(*web, anchor), glm::vec3(0.0f));

    web->SetAnchorScale(0.5f);
    Frames(1);
    // The late step placed the anchor, after this frame's mesh took the old place.
    EXPECT_EQ(web->Points()[std::size_t(anchor)].current, web->Anchors()[3] * 0.5f);
    EXPECT_EQ(Drawn(*web, anchor), glm::vec3(0.0f));
    Frames(1);
    EXPECT_EQ(Drawn(*web, anchor), web->Anchors()[3] * 0.5f);

    // Spread whole, the anchors drag the rest of the web out after them.
    web->SetAnchorScale(1.0f);
    Frames(200);
    const glm::vec3 spoke = web->Points()[std::size_t(web->Logical().Lines()[4]->points[2]->index)].current;
    EXPECT_GT(glm::length(spoke), 0.3f);
}

TEST_F(WebComponentTest, AWebHangingUnderGravityKeepsItsThreadsNearTheirLengths) {
    auto web = MakeWeb({0.0f, -4.0f, 0.0f});
    Frames(300);
    float longest = 0.0f;
    for (const VerletConstraint& c : web->Constraints()) {
        float length = glm::distance(web->Points()[std::size_t(c.a)].current, web->Points()[std::size_t(c.b)].current);
        // A ratio of 1 is a thread at rest length; the bound below allows a quarter more after six
        // seconds of hanging.
        longest = std::max(longest, length / c.length);
    }
    EXPECT_LT(longest, 1.25f);
    // Spun taut, it gives only a little: the centre hangs just below where it was spun.
    EXPECT_LT(web->Points()[0].current.y, 0.0f);
    EXPECT_GT(web->Points()[0].current.y, -0.1f);
    for (int i = 0; i < A; ++i)
        EXPECT_EQ(web->Points()[std::size_t(web->AnchorIndices()[std::size_t(i)])].current,
                  web->Anchors()[std::size_t(i)]);
}

TEST_F(WebComponentTest, DisappearThinsTheRibbonsSlackensTheWebAndShedsAThousandMotes) {
    auto web = MakeWeb({0.0f, -4.0f, 0.0f});
    Frames(5);
    web->Disappear();
    Frames(50);  // one second in
    auto renderer = web->GameObject().GetComponent<plat::MeshRenderer>();
    const float midway = renderer->Material()->GetFloat("_LineThickness");
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 0.04f);
    EXPECT_GT(web->ParticlesEmitted(), 500);
    EXPECT_LT(web->ParticlesEmitted(), 1000);
    // This brings the total to 110 frames, 2.2 seconds, past the end of the fade.
    Frames(60);
    EXPECT_FLOAT_EQ(renderer->Material()->GetFloat("_LineThickness"), 0.0f);
    EXPECT_FLOAT_EQ(web->GlobalConstraintStiffness(), 0.0f);
    EXPECT_EQ(web->ParticlesEmitted(), Web::kDisappearParticles);
    auto particles = web->GameObject().GetComponentInChildren<plat::ParticleSystem>();
    // Motes live ten seconds, so none has expired yet and the live count equals the emitted count.
    EXPECT_EQ(particles->ParticleCount(), Web::kDisappearParticles);
    // The web goes with its last mote.
    EXPECT_TRUE(web->Dissolved());
    plat::Ref<plat::GameObject> object(&web->GameObject());
    EXPECT_TRUE(object);
    // Ten seconds at 50 frames each outlast the last mote, and two more frames leave room for the
    // removal. The reference tests false once the object is destroyed.
    Frames(10 * 50 + 2);
    EXPECT_FALSE(object);
}

}  // namespace
}  // namespace Harrowdel

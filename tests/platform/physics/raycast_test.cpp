/*
 * Casts rays at colliders and moves rigid bodies by hand, comparing the results with distances and
 * speeds worked out on paper. An empty scene is loaded first, and each test then places its own
 * objects through one helper. Rays are cast right after objects are placed, moved or switched off,
 * with no frame in between, so queries must see the current transforms.
 */
#include <gtest/gtest.h>

#include "platform/physics/body.h"
#include "platform/physics/physics.h"
#include "platform/scene/engine.h"
#include "tests/support/assert_filled.h"

namespace plat {
namespace {

struct PhysicsFixture : ::testing::Test {
    Engine engine;
    PhysicsFixture() {
        engine.Scenes().Register("empty", [](Scene&) {});
        engine.Scenes().LoadScene("empty");
        engine.Frame();
    }

    template <class C>
    Ref<C> Make(const char* name, glm::vec3 position, int layer = 0) {
        // Position and layer are set before the component is added, so a collider is already in
        // its place when it comes into being.
        Ref<GameObject> object = GameObject::Create(name);
        object->Transform().SetPosition(position);
        object->SetLayer(layer);
        return object->AddComponent<C>();
    }
};

// Starts at z = -10 and looks along +z, so a surface at depth z on the axis is hit at distance z +
// 10.
const Ray kForward{{0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 1.0f}};

TEST_F(PhysicsFixture, RaycastAllSortsByDistanceOverEveryShape) {
    Make<SphereCollider>("sphere", {0, 0, 4});
    Make<BoxCollider>("box", {0, 0, 0});
    Make<PolygonCollider2D>("polygon", {0, 0, 2});
    Make<EdgeCollider2D>("edge", {0, 0, -2});
    Make<BoxCollider>("beside", {5, 0, 0});  // missed
    // Made in a different order than expected back, so the sorting is really tested. The distances
    // are 8 for the edge, 9.5 for the box, 12 for the polygon and 13.5 for the sphere.
    const std::vector<RaycastHit> hits = physics::RaycastAll(kForward);
    std::vector<std::string> names;
    for (const auto& hit : hits) names.push_back(hit.collider->GameObject().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"edge", "box", "polygon", "sphere"}));
    EXPECT_NEAR(hits[1].distance, 9.5f, 1e-4f);
    // The normal points back towards the start of the ray, not along it.
    EXPECT_NEAR(hits[1].normal.z, -1.0f, 1e-5f);
    EXPECT_NEAR(hits[3].distance, 13.5f, 1e-4f);
}

TEST_F(PhysicsFixture, LayerMaskTriggersDistanceAndDisabledColliders) {
    Make<BoxCollider>("near", {0, 0, 0}, 3);
    Ref<BoxCollider> far = Make<BoxCollider>("far", {0, 0, 5}, 4);
    Ref<BoxCollider> trigger = Make<BoxCollider>("trigger", {0, 0, 8});
    trigger->SetTrigger(true);
    auto nearest = [](RaycastOptions options) {
        auto hit = physics::Raycast(kForward, options);
        return hit ? hit->collider->GameObject().Name() : std::string("none");
    };
    EXPECT_EQ(nearest({}), "near");
    EXPECT_EQ(nearest({.layerMask = LayerBit(4)}), "far");
    // Layer 0 holds only the trigger, so leaving triggers out finds nothing. The next line shows
    // that they are hit by default.
    EXPECT_EQ(nearest({.layerMask = LayerBit(0), .hitTriggers = false}), "none");
    EXPECT_EQ(nearest({.layerMask = LayerBit(0)}), "trigger");
    // The nearest face is at 9.5, just beyond the limit.
    EXPECT_EQ(nearest({.maxDistance = 9.0f}), "none");
    far->GameObject().SetActive(false);
    // Three colliders lie on the ray. The one on the inactive object drops out, and the trigger
    // still counts.
    EXPECT_EQ(physics::RaycastAll(kForward).size(), 2u);
}

TEST_F(PhysicsFixture, ShapesFollowTheirTransform) {
    Ref<BoxCollider> box = Make<BoxCollider>("box", {0, 0, 0});
    box->Transform().SetLocalScale({1, 1, 4});  // now 4 deep
    std::optional<RaycastHit> hit = physics::Raycast(kForward);
    ASSERT_FILLED(hit);
    // Half of the depth 4 puts the front face at z = -2, so the distance is 8.
    EXPECT_NEAR(hit->distance, 8.0f, 1e-4f);
    box->Transform().SetPosition({3, 0, 0});
    EXPECT_FALSE(physics::Raycast(kForward));
    // A polygon turned edge-on to the ray is missed; turned to face it, hit.
    Ref<PolygonCollider2D> polygon = Make<PolygonCollider2D>("polygon", {0, 0, 0});
    polygon->Transform().SetEulerAngles({0, 90, 0});
    EXPECT_FALSE(physics::Raycast(kForward));
    // Half a turn shows the ray the other side, which must be hit as well: a flat polygon has no
    // blind side here.
    polygon->Transform().SetEulerAngles({0, 180, 0});
    hit = physics::Raycast(kForward);
    ASSERT_FILLED(hit);
    EXPECT_NEAR(hit->distance, 10.0f, 1e-4f);
}

TEST_F(PhysicsFixture, ScreenRayFromACameraFindsWhatIsUnderTheFinger) {
    render::Camera camera;
    camera.SetOrthographic(false);
    camera.SetScreenSize({540, 960});
    camera.SetPose({0, 0, -10}, glm::quat(1, 0, 0, 0));
    Make<SphereCollider>("centre", {0, 0, 0});
    Make<BoxCollider>("upper", {0, 3, 0});
    auto under = [&](glm::vec2 pixel) {
        auto hit = physics::Raycast(physics::ScreenPointToRay(camera, pixel));
        return hit ? hit->collider->GameObject().Name() : std::string("none");
    };
    EXPECT_EQ(under({270, 480}), "centre");
    // Works out where y = 3 appears. At distance 10 with a 60 degree view the half height is 10 ×
    // tan 30° ≈ 5.77, so the pixel is 480 + 480 × 3 / 5.77 ≈ 729. Pixel y grows upwards.
    EXPECT_EQ(under({270, 480 + 480 * 3 / (10 * std::tan(glm::radians(30.0f)))}), "upper");
    EXPECT_EQ(under({20, 20}), "none");
}

TEST_F(PhysicsFixture, BodiesFallAndAreThrownUnlessKinematic) {
    // A round value for easy sums. Gravity is not held by the fixture, so the last line of the
    // test sets it to -9.81 for whatever runs next.
    physics::SetGravity({0, -10, 0});
    Ref<Rigidbody> body = Make<Rigidbody>("body", {1, 0, 0});
    Ref<Rigidbody> fixed = Make<Rigidbody>("fixed", {-1, 0, 0});
    fixed->SetKinematic(true);
    body->AddExplosionForce(10.0f, {0, 0, 0}, 5.0f, 0.0f, ForceMode::Impulse);
    fixed->AddExplosionForce(10.0f, {0, 0, 0}, 5.0f, 0.0f, ForceMode::Impulse);
    body->AddTorque({0, 1, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(body->Velocity().x, 8.0f, 1e-4f);  // 10 faded by 1/5 of the radius
    body->Integrate(0.5f);
    fixed->Integrate(0.5f);
    EXPECT_NEAR(body->Transform().Position().x, 5.0f, 1e-3f);
    // The velocity is updated before the position: 0.5 s brings it to -5, which then moves the
    // body by -5 × 0.5 = -2.5. Moving first would leave y at 0.
    EXPECT_NEAR(body->Transform().Position().y, -2.5f, 1e-3f);
    EXPECT_GT(glm::length(body->AngularVelocity()), 0.9f);
    // A kinematic body takes neither the blast nor gravity, so even an exact comparison holds.
    EXPECT_EQ(fixed->Transform().Position(), glm::vec3(-1, 0, 0));
    EXPECT_EQ(fixed->Velocity(), glm::vec3(0.0f));
    physics::SetGravity({0, -9.81f, 0});
}

}  // namespace
}  // namespace plat

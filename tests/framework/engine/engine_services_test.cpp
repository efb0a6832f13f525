// The input wrapper's touches, keys and accelerometer, and casts in the 2D world.
#include <gtest/gtest.h>

#include "framework/engine/engine_physics2d.h"
#include "framework/engine/engine_services.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/layer_names.h"
#include "tests/support/assert_filled.h"

namespace {

using namespace kestrel::engine;

// An accelerometer whose readings the test sets.
struct FakeAccelerometer : IAccelerometer {
    // The current reading and the list of events are set separately. Neither is worked out from
    // the other.
    glm::vec3 now{0.0f};
    std::vector<AccelerationEvent> events;
    glm::vec3 Acceleration() const override { return now; }
    const std::vector<AccelerationEvent>& Events() const override { return events; }
};

TEST(EngineInputTest, ADesktopReadsNoAccelerationAndNoTouches) {
    plat::Input input;
    // No accelerometer is passed here, which is how a desktop is set up.
    auto wrapper = plat::New<EngineInput>(&input);
    EXPECT_EQ(wrapper->Acceleration(), glm::vec3(0.0f));
    std::optional<std::vector<AccelerationEvent>> events;
    wrapper->GetAccelerationEvents(events);
    ASSERT_FILLED(events);  // made for a caller who had none
    EXPECT_TRUE(events->empty());
    EXPECT_EQ(wrapper->TouchCount(), 0);
    // With no touches even index 0 is out of range, and it throws instead of giving an empty
    // touch.
    EXPECT_THROW(wrapper->GetTouch(0), std::out_of_range);
}

TEST(EngineInputTest, AccelerationEventsReplaceWhatTheListHeldInMeasuredOrder) {
    plat::Input input;
    FakeAccelerometer accelerometer;
    accelerometer.now = {0.0f, -1.0f, 0.0f};
    accelerometer.events = {{{0.1f, 0.0f, 0.0f}, 0.01f}, {{0.2f, 0.0f, 0.0f}, 0.02f}};
    auto wrapper = plat::New<EngineInput>(&input, &accelerometer);
    EXPECT_EQ(wrapper->Acceleration(), glm::vec3(0.0f, -1.0f, 0.0f));

    // Starts with three stale entries. Two afterwards means the list was replaced, where appending
    // would have left five.
    std::optional<std::vector<AccelerationEvent>> events(std::in_place, 3, AccelerationEvent{});
    wrapper->GetAccelerationEvents(events);
    ASSERT_EQ(events->size(), 2u);
    EXPECT_FLOAT_EQ((*events)[0].acceleration.x, 0.1f);
    EXPECT_FLOAT_EQ((*events)[1].deltaTime, 0.02f);
}

TEST(EngineInputTest, KeysReadAsHeldUntilReleased) {
    plat::Input input;
    auto wrapper = plat::New<EngineInput>(&input);
    input.QueueKeyDown(plat::Key::Space);
    // Queued keys take effect when the next frame begins, so the wrapper is asked only after this
    // call.
    input.BeginFrame();
    EXPECT_TRUE(wrapper->GetKey(plat::Key::Space));
    EXPECT_FALSE(wrapper->GetKey(plat::Key::Enter));
    input.QueueKeyUp(plat::Key::Space);
    input.BeginFrame();
    EXPECT_FALSE(wrapper->GetKey(plat::Key::Space));
}

class Physics2DTest : public testing::Test {
  protected:
    void SetUp() override {
        engine.Scenes().Register("empty", [](plat::Scene&) {});
        engine.Scenes().LoadScene("empty");
        // Runs a frame after the load so that the boxes made by the tests stand in a loaded scene.
        engine.Frame();
        plat::LayerNames::Define(9, "Pickups");
        plat::LayerNames::Define(31, "Last");
    }
    void TearDown() override {
        // The names are set on the LayerNames class and not on this fixture's engine, so SetUp's
        // definitions have to be undone by hand.
        plat::LayerNames::Define(9, "");
        plat::LayerNames::Define(31, "");
    }
    // The collider keeps its default size of one unit, so its near face lies half a unit before
    // the position: a box at x 3 is hit at 2.5.
    plat::Ref<plat::BoxCollider> Box(const char* name, glm::vec3 position, int layer = 0) {
        auto object = plat::GameObject::Create(name);
        object->Transform().SetPosition(position);
        object->SetLayer(layer);
        return object->AddComponent<plat::BoxCollider>();
    }
    plat::Engine engine;
    plat::Ref<EnginePhysics2D> physics = plat::New<EnginePhysics2D>();
};

TEST_F(Physics2DTest, CastsRunInThePlaneAndMeetCollidersNearestFirst) {
    // The far box is made first, so hits in order of creation would come out the wrong way round.
    Box("far", {6, 0, 0});
    Box("near", {3, 0, 0});
    Box("above", {3, 5, 0});
    // This box is on the line in x and y but five units deep in z, outside the plane where the
    // casts run.
    Box("off the plane", {4, 0, 5});
    auto hits = physics->RaycastAll({0, 0}, {2, 0});  // any length of direction
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->GameObject().Name(), "near");
    // The direction is 2 units long, yet the distance is in world units: 2.5, not 1.25 steps of
    // the direction.
    EXPECT_FLOAT_EQ(hits[0].distance, 2.5f);
    EXPECT_FLOAT_EQ(hits[0].point.x, 2.5f);
    EXPECT_FLOAT_EQ(hits[0].normal.x, -1.0f);
    EXPECT_EQ(hits[1].collider->GameObject().Name(), "far");

    // The mask -1 has every bit set and so admits all layers. The far box's near face is at 5.5.
    EXPECT_EQ(physics->RaycastAll({0, 0}, {1, 0}, 4.0f, -1).size(), 1u);  // the far box lies beyond 4
    EXPECT_TRUE(physics->RaycastAll({0, 0}, {0, 0}).empty());             // no direction, no line
}

TEST_F(Physics2DTest, ALayerNameSelectsOneLayerAndAnUnknownNameTheLast) {
    Box("plain", {2, 0, 0});
    Box("pickup", {4, 0, 0}, 9);
    Box("last", {6, 0, 0}, 31);
    struct Case {
        const char* layer;
        const char* hit;
    };
    for (Case c : {Case{"Pickups", "pickup"}, Case{"Default", "plain"}, Case{"NoSuchLayer", "last"}}) {
        SCOPED_TRACE(c.layer);
        // The ray runs through all three boxes, and those on other layers neither count nor block:
        // Pickups is found at x 4 behind the plain box at x 2.
        auto hit = physics->Raycast({0, 0}, {1, 0}, 100.0f, c.layer);
        ASSERT_FILLED(hit);
        EXPECT_EQ(hit->collider->GameObject().Name(), c.hit);
    }
    EXPECT_EQ(physics->RaycastAll({0, 0}, {1, 0}, 100.0f, 1 << 9).size(), 1u);
    // Layer -1 gives the bit of layer 31, the same layer that the unknown name picked above.
    EXPECT_EQ(EnginePhysics2D::SingleLayerMask(-1), plat::LayerBit(31));
    // The pickup's near face is at 3.5, just out of reach, and a miss is an empty result.
    EXPECT_FALSE(physics->Raycast({0, 0}, {1, 0}, 3.0f, "Pickups").has_value());
}

TEST_F(Physics2DTest, GravityIsTheTwoDimensionalWorldsOwn) {
    glm::vec2 before = physics->Gravity();
    EXPECT_EQ(before, glm::vec2(0.0f, -9.81f));
    physics->SetGravity({1.0f, 2.0f});
    // A wrapper made afterwards reads the new value, so gravity is held by the shared world and
    // not by the wrapper that set it.
    EXPECT_EQ(plat::New<EnginePhysics2D>()->Gravity(), glm::vec2(1.0f, 2.0f));
    // Because that world is shared, the old value is put back for whatever runs next.
    physics->SetGravity(before);
}

}  // namespace

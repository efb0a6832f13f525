/*
 * Checks the pose arithmetic of scene objects: Euler angles, reparenting, LookAt and anchored
 * rectangles. A test sets a pose through some setters and reads it back through other getters, so
 * angles, axes, local values and world values must agree with one another. The tests share no
 * objects, and the expected numbers are small enough to work out by hand.
 */
#include <gtest/gtest.h>

#include "platform/scene/rect_transform.h"
#include "scene_fixture.h"

namespace plat::test {
namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class Transforms : public EngineTest {};

TEST_F(Transforms, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        glm::vec3 set;
        glm::vec3 read;
    };
    // Reading back wraps an angle into one turn: -90 + 360 = 270, 370 - 360 = 10, -30 + 360 = 330.
    for (auto c : {Case{{0, 0, 0}, {0, 0, 0}}, Case{{-90, 0, 0}, {270, 0, 0}}, Case{{10, 370, -30}, {10, 10, 330}},
                   Case{{30, 45, 60}, {30, 45, 60}}, Case{{0, -180, 0}, {0, 180, 0}}, Case{{0, 720, 0}, {0, 0, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.set.x << "," << c.set.y << "," << c.set.z);
        Ref<GameObject> object = GameObject::Create();
        object->Transform().SetLocalEulerAngles(c.set);
        ExpectNear(object->Transform().LocalEulerAngles(), c.read, 1e-3f);
    }
    // Rotation about y turns forward (+z) towards right (+x).
    Ref<GameObject> object = GameObject::Create();
    object->Transform().SetEulerAngles({0, 90, 0});
    ExpectNear(object->Transform().Forward(), {1, 0, 0});
    object->Transform().SetEulerAngles({-90, 0, 0});
    ExpectNear(object->Transform().Forward(), {0, 1, 0});
}

TEST_F(Transforms, WorldPoseStaysOnReparentOrLocalPoseDoes) {
    Ref<GameObject> parent = GameObject::Create("parent");
    Transform& p = parent->Transform();
    p.SetPosition({1, 2, 3});
    p.SetEulerAngles({0, 90, 0});
    p.SetLocalScale({2, 2, 2});
    Ref<GameObject> child = GameObject::Create("child");
    Transform& c = child->Transform();
    c.SetPosition({5, 0, 0});
    c.SetEulerAngles({0, 30, 0});

    c.SetParent(&p, true);
    ExpectNear(c.Position(), {5, 0, 0});
    ExpectNear(c.EulerAngles(), {0, 30, 0}, 1e-3f);
    ExpectNear(c.LossyScale(), {1, 1, 1});
    // The world scale stays 1 under a parent scaled by 2, so the local scale must become 1/2.
    ExpectNear(c.LocalScale(), {0.5f, 0.5f, 0.5f});
    // The inverse of the parent's pose, worked by hand: (5,0,0) is 4 right, 2 down, 3 back of the parent, whose
    // forward is +x: so the child sits at local (3/2, -2/2, 4/2) before the y turn is undone.
    ExpectNear(c.LocalPosition(), {1.5f, -1.0f, 2.0f});
    // Forwards again: doubled, the local point is (3, -2, 4); the y turn makes that (4, -2, -3),
    // and adding (1, 2, 3) gives (5, 0, 0).
    ExpectNear(p.TransformPoint(c.LocalPosition()), {5, 0, 0});
    ExpectNear(p.InverseTransformPoint({5, 0, 0}), c.LocalPosition());
    // A direction takes only the rotation: the parent's scale of 2 does not lengthen it.
    ExpectNear(p.TransformDirection({0, 0, 1}), {1, 0, 0});

    p.SetPosition({0, 10, 0});  // moving the parent moves the child: the cached matrices are refreshed
    // The offset from the parent is still (4, -2, -3), so the child lands at (0 + 4, 10 - 2, 0 -
    // 3).
    ExpectNear(c.Position(), {4, 8, -3});

    glm::vec3 local = c.LocalPosition();
    c.SetParent(nullptr, false);
    ExpectNear(c.Position(), local);
    EXPECT_EQ(c.Parent(), nullptr);
}

TEST_F(Transforms, LookAtPointsForwardAtTheTarget) {
    Ref<GameObject> object = GameObject::Create();
    Transform& t = object->Transform();
    t.SetPosition({1, 1, 1});
    t.LookAt({1, 1, 5});
    ExpectNear(t.EulerAngles(), {0, 0, 0});
    t.LookAt({4, 1, 1});
    ExpectNear(t.Forward(), {1, 0, 0});
    ExpectNear(t.Up(), {0, 1, 0});
    t.LookAt({1, 5, 1});  // straight up: still a valid rotation
    // The view direction is now parallel to the world's up, which leaves the roll open, so only
    // forward is checked.
    ExpectNear(t.Forward(), {0, 1, 0});
}

TEST_F(Transforms, ParentRectDrivesChildRects) {
    Ref<GameObject> canvas = GameObject::CreateUi("canvas");
    auto& root = static_cast<RectTransform&>(canvas->Transform());
    root.SetSizeDelta({200, 100});
    Ref<GameObject> panel = GameObject::CreateUi("panel", &root);
    auto& rect = static_cast<RectTransform&>(panel->Transform());
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({-20, -20});
    // Anchors at 0 and 1 stretch the panel over its parent and the size delta is added: 200 - 20 =
    // 180, 100 - 20 = 80. The origin is the centred pivot, hence -90 and -40.
    EXPECT_EQ(rect.Rect(), (Rect{-90, -40, 180, 80}));
    Ref<GameObject> corner = GameObject::CreateUi("corner", &rect);
    auto& badge = static_cast<RectTransform&>(corner->Transform());
    badge.SetAnchorMin({1, 1});
    badge.SetAnchorMax({1, 1});
    badge.SetPivot({1, 1});
    badge.SetSizeDelta({10, 10});
    ExpectNear(badge.LocalPosition(), {90, 40, 0});

    int changes = 0;
    rect.rectChanged.AddListener(panel.Get(), [&] { ++changes; });
    // The panel follows to 280 by 80, so its top right corner, where the badge hangs, moves from
    // (90, 40) to (140, 40).
    root.SetSizeDelta({300, 100});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(rect.Rect().width, 280);
    ExpectNear(badge.LocalPosition(), {140, 40, 0});
    auto corners = badge.WorldCorners();
    ExpectNear(corners[0], {130, 30, 0});
    ExpectNear(corners[2], {140, 40, 0});

    // Moving a rectangle across parents keeps its world place by changing its anchored position.
    badge.SetParent(&root, true);
    ExpectNear(badge.Position(), {140, 40, 0});
    // The anchor is now the root's own top right corner, (300 / 2, 100 / 2) from its centre, which
    // leaves (-10, -10).
    EXPECT_EQ(badge.AnchoredPosition(), glm::vec2(140 - 150, 40 - 50));
}

}  // namespace
}  // namespace plat::test

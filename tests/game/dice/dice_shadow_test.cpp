// The shadow a die casts on its tray: where it falls, how it turns with the die, and how it fades as the die hops.
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "dice_fixture.h"
#include "framework/engine/layers.h"
#include "game/dice/dice_shadow.h"

namespace Harrowdel::testing {
namespace {

using DiceShadowTest = DiceFixture;

constexpr float kDegree = glm::pi<float>() / 180.0f;

glm::quat Turn(float degrees, glm::vec3 axis) {
    return glm::angleAxis(degrees * kDegree, axis);
}

// A die in a tray that sits off the origin, resting on a back-row place, as the level lays it out.
struct TrayDie {
    plat::Ref<plat::GameObject> tray = plat::GameObject::Create("Tray");
    plat::Ref<DiceView> die;
    plat::Ref<DiceShadow> shadow;
    glm::vec3 place{-3.0f, 1.16f, 0.0f};

    explicit TrayDie(plat::Ref<DiceView> made) : die(std::move(made)) {
        tray->Transform().SetPosition({0.0f, -6.8f, 0.0f});
        plat::Transform& body = die->GameObject().Transform();
        body.SetParent(&tray->Transform(), false);
        body.SetLocalPosition(place);
        die->SetOriginalPosition(place);
        plat::Transform* child = body.Find("Shadow");
        shadow = child ? child->GameObject().GetComponent<DiceShadow>() : plat::Ref<DiceShadow>();
    }
    float Alpha() const { return shadow->GameObject().GetComponent<plat::SpriteRenderer>()->color.a; }
};

TEST_F(DiceShadowTest, EveryDieCastsOneThatTheDiceViewAndTheHideEffectFind) {
    for (const char* name : {"Critter", "Yeti", "Witch"}) {
        TrayDie at(MakeDie(name));
        ASSERT_TRUE(at.shadow) << name;
        EXPECT_EQ(at.die->Shadow().Get(), &at.shadow->GameObject()) << name;
        // The shadow-hide effect fades every simple shadow below the die it plays on.
        auto found = at.die->GameObject().GetComponentsInChildren<SimpleShadow>(false);
        ASSERT_EQ(found.size(), 1u) << name;
        EXPECT_EQ(found[0].Get(), static_cast<SimpleShadow*>(at.shadow.Get())) << name;
    }
}

TEST_F(DiceShadowTest, StaysOnTheFloorOfItsPlaceShrinkingAndFadingAsTheDieHops) {
    TrayDie at(MakeDie("Critter"));
    DiceShadow& shadow = *at.shadow;
    plat::Transform& body = at.die->GameObject().Transform();
    plat::Transform& tm = shadow.Transform();
    Frames(1);
    const glm::vec3 floor =
        at.tray->Transform().TransformPoint({at.place.x + shadow.offset.x, at.place.y + shadow.offset.y, shadow.depth});
    EXPECT_NEAR(glm::distance(tm.Position(), floor), 0.0f, 1e-4f);
    EXPECT_NEAR(at.Alpha(), shadow.nearOpacity, 1e-5f);
    EXPECT_NEAR(tm.LossyScale().x, 1.0f, 1e-5f);

    struct Case {
        float height;
        float drift;  // sideways, as a hop moves the die
        float share;  // of the way from the near look to the far one
    };
    for (Case c : {Case{shadow.farDistance * 0.5f, 0.2f, 0.5f}, Case{shadow.farDistance, -0.3f, 1.0f},
                   Case{shadow.farDistance * 3.0f, 0.1f, 1.0f}, Case{-0.5f, 0.0f, 0.0f}}) {
        body.SetLocalPosition(at.place + glm::vec3(c.drift, c.height, 0.4f));
        Frames(1);
        const glm::vec3 local = at.tray->Transform().InverseTransformPoint(tm.Position());
        EXPECT_NEAR(local.y, at.place.y + shadow.offset.y, 1e-4f) << "on the floor at height " << c.height;
        EXPECT_NEAR(local.x, at.place.x + c.drift + shadow.offset.x, 1e-4f) << "under the die at " << c.height;
        EXPECT_NEAR(local.z, shadow.depth, 1e-4f) << "behind the die at " << c.height;
        EXPECT_NEAR(tm.LossyScale().x, 1.0f + (shadow.farScale - 1.0f) * c.share, 1e-4f) << c.height;
        EXPECT_NEAR(at.Alpha(), shadow.nearOpacity + (shadow.farOpacity - shadow.nearOpacity) * c.share, 1e-4f)
            << c.height;
    }

    // A die raised onto a highlight layer leaves its shadow on the tray's, under the dim.
    Layers::Dice().Set(at.die->GameObject(), true);
    Frames(1);
    ASSERT_NE(at.die->GameObject().Layer(), at.tray->Layer());
    EXPECT_EQ(shadow.GameObject().Layer(), at.tray->Layer());

    // The hide effect's factor scales whatever the height gives.
    body.SetLocalPosition(at.place);
    shadow.SetOpacity(0.5f);
    Frames(1);
    EXPECT_NEAR(at.Alpha(), shadow.nearOpacity * 0.5f, 1e-5f);
}

TEST_F(DiceShadowTest, TurnsWithTheSquareTheDieShowsAndNotWithItsTumble) {
    const glm::vec3 view{0, 0, 1};
    struct Case {
        glm::quat die;
        float seen;  // degrees
    };
    const Case cases[] = {
        {Turn(0, view), 0.0f},
        {Turn(20, view), 20.0f},
        {Turn(-30, view), -30.0f},
        // A square looks the same every quarter turn.
        {Turn(110, view), 20.0f},
        {Turn(-100, view), -10.0f},
        // Lying on another face the outline is still a square, turned as the die is about the view.
        {Turn(25, view) * Turn(90, {1, 0, 0}), 25.0f},
        {Turn(-15, view) * Turn(-90, {0, 1, 0}), -15.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(SquareTurnSeen(c.die) / kDegree, c.seen, 1e-3f) << c.seen;

    TrayDie at(MakeDie("Critter"));
    at.tray->Transform().SetRotation(Turn(10, view));
    at.die->GameObject().Transform().SetLocalRotation(Turn(110, view) * Turn(90, {1, 0, 0}));
    Frames(1);
    const glm::vec3 right = at.shadow->Transform().Rotation() * glm::vec3(1, 0, 0);
    EXPECT_NEAR(std::atan2(right.y, right.x) / kDegree, 30.0f, 1e-3f) << "the tray's turn and the die's own";
}

}  // namespace
}  // namespace Harrowdel::testing

// The planned hops of a roll and the curve of the aiming arrow.
#include "dice_fixture.h"

#include "game/dice/dice_mesh.h"
#include "platform/world/line_renderer.h"

namespace Harrowdel::testing {
namespace {

// Both ends of each range are equal, so the random draws have one possible outcome and the tests
// can expect exact numbers.
class MotionTest : public DiceFixture {
  protected:
    // A die whose every roll plans `bounces` hops of force 2.
    plat::Ref<DiceView> DieWithBounces(int bounces) {
        auto die = MakeDie("Knight");
        auto properties = plat::New<DiceProperties>();
        properties->bounces = kestrel::util::Range(static_cast<float>(bounces), static_cast<float>(bounces), 0);
        properties->bounceForce = kestrel::util::Range(2.0f, 2.0f, 0);
        properties->bounciness = 0.5f;
        properties->bounceTime = 0.3f;
        properties->landingAngle = kestrel::util::Range(20.0f, 20.0f, 0);
        // The properties must be set before a hop is built on this die, because the hops take
        // their plan from them.
        die->SetProperties(properties);
        return die;
    }
};

// The kinds of a chain, first to last.
std::vector<std::string> Chain(std::shared_ptr<Bounce> bounce) {
    std::vector<std::string> kinds;
    while (bounce) {
        // A dynamic_cast also succeeds for a base class, so the order of the questions matters:
        // the first kind that fits names the hop.
        kinds.push_back(dynamic_cast<LastBounce*>(bounce.get())    ? "last"
                        : dynamic_cast<MidBounce*>(bounce.get())   ? "mid"
                        : dynamic_cast<FirstBounce*>(bounce.get()) ? "first"
                                                                   : "?");
        // The chain ends at the hop whose ReBounce gives null.
        bounce = bounce->ReBounce();
    }
    return kinds;
}

TEST_F(MotionTest, APlannedCountGivesItsChain) {
    struct Case {
        int planned;
        std::vector<std::string> kinds;
    } cases[] = {
        {1, {"first", "mid"}},
        {2, {"first", "last"}},
        {3, {"first", "mid", "last"}},
        {4, {"first", "mid", "mid", "last"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Chain(std::make_shared<FirstBounce>(3, DieWithBounces(c.planned))), c.kinds) << c.planned;
}

TEST_F(MotionTest, EachHopIsSmallerAndTheLastLandsFaceUp) {
    auto die = DieWithBounces(3);
    auto first = std::make_shared<FirstBounce>(4, die);
    // The time is the bounce time multiplied by the force and by a factor that grows with the
    // hop's place: 0.3 x 2 x 1.3 = 0.78. The second hop has half the force, from the bounciness of
    // 0.5, and takes 0.3 x 1 x 1.6 = 0.48.
    EXPECT_FLOAT_EQ(first->BounceDuration(), 0.3f * 2.0f * (0.3f * 1.0f + 1.0f));
    EXPECT_FLOAT_EQ(first->MoveUp().y, 2.0f);
    EXPECT_FLOAT_EQ(first->MoveDown().y, 0.0f);
    auto middle = first->ReBounce();
    EXPECT_FLOAT_EQ(middle->Force(), 1.0f);
    EXPECT_FLOAT_EQ(middle->BounceDuration(), 0.3f * 1.0f * (0.3f * 2.0f + 1.0f));
    auto last = std::dynamic_pointer_cast<LastBounce>(middle->ReBounce());
    // The cast gives null for any other kind, and the pointer is used further down, so the test
    // has to stop here.
    ASSERT_TRUE(last);
    // The middle hop is tilted; the last one rests on the middle one's level pose, which turns face 4 up.
    auto mid = std::static_pointer_cast<MidBounce>(middle);
    // Multiplying by the inverse leaves only the turn between the two poses, whose angle is then
    // measured in degrees.
    EXPECT_GT(glm::degrees(glm::angle(mid->TargetAngle() * glm::inverse(mid->RestingAngle()))), 1.0f);
    // For unit quaternions a dot product near 1 means the same pose.
    EXPECT_EQ(glm::dot(last->TargetAngle(), mid->RestingAngle()) > 0.9999f, true);
    // Face 4 lies at -1.01 on the x axis. Turned by the landing pose and brought to length 1, it
    // must point along the die's top direction.
    glm::vec3 up = last->TargetAngle() * die->Face(4)->GameObject().Transform().LocalPosition();
    EXPECT_NEAR(glm::dot(glm::normalize(up), kDiceTop), 1.0f, 1e-4f);
}

TEST_F(MotionTest, EveryHopLandsOnTheDiesOwnRow) {
    // The tray's two rows: a die of the front row must come down on the front row, not on the back one.
    for (float row : {1.16f, -1.16f}) {
        auto die = DieWithBounces(3);
        // The place is set before the first hop is made, and heights are measured from it. On the
        // front row a hop may therefore peak at any height above -1.16, but must end there.
        die->SetOriginalPosition({-3.0f, row, 0.0f});
        for (std::shared_ptr<Bounce> hop = std::make_shared<FirstBounce>(2, die); hop; hop = hop->ReBounce()) {
            EXPECT_GT(hop->MoveUp().y, row) << row;
            EXPECT_FLOAT_EQ(hop->MoveDown().y, row) << row;
        }
    }
}

TEST_F(MotionTest, AHalfBounceStaysUp) {
    HalfBounce lift(DieWithBounces(3));
    // With no return trip and no next hop, the zero from MoveDown is not a landing place to move
    // the die to.
    EXPECT_FALSE(lift.ReturnTrip());
    EXPECT_EQ(lift.MoveDown(), glm::vec3(0.0f));
    EXPECT_FALSE(lift.ReBounce());
    EXPECT_EQ(lift.Result(), 1);
}

TEST_F(MotionTest, ArrowCurveClampsItsCurvature) {
    auto line = plat::GameObject::Create("Arrow")->AddComponent<plat::LineRenderer>();
    auto arrow = plat::New<DiceArrow>();
    // A smoothness of zero must leave the line's points alone, which the two positions set below
    // make visible.
    arrow->arrowSmoothness = 0;
    line->SetPositionCount(2);
    arrow->SetPoints(*line, {0, 0, 0}, {4, 0, 4});
    EXPECT_EQ(line->PositionCount(), 2);  // untouched

    arrow->arrowSmoothness = 4;
    arrow->arrowSteepness = 2.0f;
    // The lambda returns its own copy of the points, so two calls can be compared although both
    // write to the same line.
    auto points = [&](float curvature) {
        arrow->arrowCurvature = curvature;
        arrow->SetPoints(*line, {0, 0, 0}, {4, 0, 4});
        return line->positions;
    };
    // Curvature is held between 0 and 1: 2 draws the same as 1, and -1 the same as 0.
    EXPECT_EQ(points(2.0f), points(1.0f));
    EXPECT_EQ(points(-1.0f), points(0.0f));
    auto curve = points(0.5f);
    ASSERT_EQ(curve.size(), 4u);
    EXPECT_EQ(curve.back(), glm::vec3(4, 0, 4));
    // Of the four points the last is the target itself, and index 1 is halfway. The expected
    // height is 2 x 2 x 0.5 x 0.5 = 1.
    EXPECT_NEAR(curve[1].y, 2.0f * 2.0f * 0.5f * 0.5f, 1e-5f);  // halfway up the quadratic
}

}  // namespace
}  // namespace Harrowdel::testing

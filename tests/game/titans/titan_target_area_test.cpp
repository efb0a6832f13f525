// A titan's target area: the cell it starts on, the steps it may take around the rim or across the body, its damage
// multiplier by kind, the turn its critical look recovers by itself, and the settle callback that runs once.
#include "game/titans/titan_target_area.h"

#include <gtest/gtest.h>

#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace {

using namespace Harrowdel;

class TitanTargetAreaTest : public ::testing::Test {
  protected:
    TitanTargetAreaTest() {
        engine.Scenes().Register("test", [](plat::Scene&) {});
        engine.Scenes().LoadScene("test");
        engine.Frame();
    }

    double now = 0.0;
    plat::Engine engine{plat::EngineOptions{[this] { return now; }}};
};
using kestrel::geom::Coordinate;
using enum kestrel::geom::Direction;

plat::Ref<TitanTargetArea> AreaAt(glm::vec3 local, TargetAreaMovementType movement = TargetAreaMovementType::None) {
    auto area = plat::GameObject::Create("Area")->AddComponent<TitanTargetArea>();
    area->movementType = movement;
    area->Transform().SetLocalPosition(local);
    area->Init({1.0f, 1.0f});
    return area;
}

TEST_F(TitanTargetAreaTest, TheStartCellRoundsHalvesToEven) {
    EXPECT_EQ(AreaAt({2.0f, -1.0f, 0.0f})->Offset(), (Coordinate{2, 1}));
    EXPECT_EQ(AreaAt({2.5f, -0.5f, 0.0f})->Offset(), (Coordinate{2, 0}));
    EXPECT_EQ(AreaAt({1.5f, -1.5f, 0.0f})->Offset(), (Coordinate{2, 2}));
}

TEST_F(TitanTargetAreaTest, CircularAreasFollowTheRimAndOthersTheirAxes) {
    struct Case {
        TargetAreaMovementType movement;
        Coordinate at;
        std::vector<kestrel::geom::Direction> steps;
    };
    const Case cases[] = {
        {TargetAreaMovementType::CircularCW, {2, 0}, {Down}},  // top right of 3 x 2
        {TargetAreaMovementType::CircularCW, {0, 1}, {Up}},    // bottom left
        {TargetAreaMovementType::CircularCW, {0, 0}, {Right}},
        {TargetAreaMovementType::CircularCCW, {2, 1}, {Up}},
        {TargetAreaMovementType::CircularCCW, {0, 0}, {Down}},
        {TargetAreaMovementType::Vertical, {1, 1}, {Up, Down}},
        {TargetAreaMovementType::None, {1, 1}, {}},
    };
    for (const Case& c : cases) {
        auto area = AreaAt({0.0f, 0.0f, 0.0f}, c.movement);
        area->SetOffset(c.at);
        std::vector<kestrel::geom::Direction> steps;
        area->AddMovementDirections(steps, 3, 2);
        EXPECT_EQ(steps, c.steps) << static_cast<int>(c.movement) << " at " << c.at.x << "," << c.at.y;
    }
    // In the middle of a 3 x 3 body a counter-clockwise area has nowhere to go.
    auto middle = AreaAt({1.0f, -1.0f, 0.0f}, TargetAreaMovementType::CircularCCW);
    std::vector<kestrel::geom::Direction> steps;
    middle->AddMovementDirections(steps, 3, 3);
    EXPECT_TRUE(steps.empty());
}

TEST_F(TitanTargetAreaTest, MultiplierRecoveryAndTheSettleCallback) {
    auto area = AreaAt({0.0f, 0.0f, 0.0f});
    area->critDamageMultiplier = 3;
    EXPECT_EQ(area->DamageMultiplier(), 0);  // a shield does nothing, whatever its multiplier

    area->autoRecoverShield = kestrel::engine::OverridingInt(true, 2);
    int first = 0;
    int second = 0;
    area->EnableCritArea([&] { ++first; });
    area->EnableCritArea([&] { ++second; });
    EXPECT_EQ(area->DamageMultiplier(), 3);
    area->OnIdleCritStateEntered();
    area->OnIdleCritStateEntered();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    area->OnTurnStart();
    area->OnTurnStart();
    EXPECT_FALSE(area->AutoRecoverShield());
    area->OnTurnStart();
    EXPECT_TRUE(area->AutoRecoverShield());
    area->EnableShieldArea();
    EXPECT_FALSE(area->AutoRecoverShield());
}

}  // namespace

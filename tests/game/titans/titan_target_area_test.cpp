// A titan's target area: the cell it starts on, the steps it may take around the rim or across the body, its damage
// multiplier by kind, the turn its critical look recovers by itself, and the settle callback that runs once; the
// pulse of the area pictures and a body cell's highlight group.
#include "game/titans/titan_target_area.h"

#include <gtest/gtest.h>

#include "game/titans/titan_target_pulser.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_driver.h"
#include "platform/world/sprite_renderer.h"

namespace {

using namespace Harrowdel;

class TitanTargetAreaTest : public ::testing::Test {
  protected:
    TitanTargetAreaTest() {
        plat::TweenDriver::Install(engine);
        engine.Scenes().Register("test", [](plat::Scene&) {});
        engine.Scenes().LoadScene("test");
        engine.Frame();
    }

    // Runs the frames of that many seconds, a tenth at a time.
    void Run(double seconds) {
        for (double end = now + seconds; now < end - 1e-9;) {
            now += 0.1;
            engine.Frame();
        }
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

kestrel::util::FloatTween Step(float duration, float value) {
    kestrel::util::FloatTween tween;
    tween.easing = kestrel::util::EaseType::linear;
    tween.duration = duration;
    tween.value = value;
    return tween;
}

TEST_F(TitanTargetAreaTest, ThePulseCyclesBothListsOnTheirOwnAndTheShowTweenHoldsUntilPulsingStartsAgain) {
    auto titan = plat::GameObject::Create("Titan");
    auto pulser = titan->AddComponent<TitanTargetTweenPulser>();
    pulser->alphaTweens = {Step(1.0f, 0.5f), Step(1.0f, 1.0f)};
    pulser->scaleTweens = {Step(0.5f, 2.0f), Step(0.5f, 1.0f), Step(0.5f, 3.0f)};
    pulser->showAlphaTween = Step(0.2f, 0.8f);
    pulser->showScaleTween = Step(0.2f, 1.5f);
    auto area = AreaAt({0.0f, 0.0f, 0.0f});
    for (const char* name : {"Crit", "Shield"}) {
        auto picture = plat::GameObject::Create(name);
        picture->Transform().SetParent(&area->Transform(), false);
        (std::string(name) == "Crit" ? area->critImage : area->shieldImage) =
            picture->AddComponent<plat::SpriteRenderer>();
    }
    area->Init({1.0f, 1.0f}, pulser.Get());
    area->Init({1.0f, 1.0f}, pulser.Get());  // a second start registers nothing twice
    EXPECT_EQ(pulser->PictureCount(), 2);

    Run(1.0);  // the first alpha step is done, the scale's second
    EXPECT_NEAR(pulser->Alpha(), 0.5f, 0.06f);
    EXPECT_NEAR(pulser->Scale(), 1.0f, 0.25f);
    Run(0.5);  // the scale list reaches its third step, the alpha list is half way back
    EXPECT_NEAR(pulser->Scale(), 3.0f, 0.25f);
    EXPECT_NEAR(pulser->Alpha(), 0.75f, 0.06f);
    Run(1.0);  // the alpha list came back up and wraps to its first step, down again
    EXPECT_LT(pulser->Alpha(), 0.95f);
    // Every picture carries the current look.
    EXPECT_FLOAT_EQ(area->critImage->color.a, pulser->Alpha());
    EXPECT_FLOAT_EQ(area->shieldImage->Transform().LocalScale().x, pulser->Scale());

    pulser->ShowTween();
    Run(2.0);
    EXPECT_FLOAT_EQ(pulser->Alpha(), 0.8f);
    EXPECT_FLOAT_EQ(pulser->Scale(), 1.5f);

    pulser->RemovePulse(area->critImage);
    pulser->StartPulsing();
    Run(0.5);
    EXPECT_NEAR(pulser->Scale(), 2.0f, 0.25f);                           // from the first step again
    EXPECT_FLOAT_EQ(area->critImage->Transform().LocalScale().x, 1.5f);  // left where it was
    EXPECT_FLOAT_EQ(area->shieldImage->Transform().LocalScale().x, pulser->Scale());
}

TEST_F(TitanTargetAreaTest, AHighlighterRaisesItsPartsAndTheAreaItWasGiven) {
    auto highlighter = plat::GameObject::Create("Cell")->AddComponent<TitanTargetAreaHighlighter>();
    highlighter->xOffset = 1;
    highlighter->yOffset = 0;
    auto body = plat::GameObject::Create("Body");
    highlighter->parts = {body};
    auto area = plat::GameObject::Create("Area");
    std::vector<plat::Ref<plat::GameObject>> raised{area};

    highlighter->GetHighlightGameObjects(raised);
    EXPECT_TRUE(raised.empty()) << "nothing is raised before the cell is readied";
    highlighter->SetHighlighted(area);
    highlighter->GetHighlightGameObjects(raised);
    EXPECT_EQ(raised, (std::vector<plat::Ref<plat::GameObject>>{body, area}));
    highlighter->SetHighlighted(nullptr);
    highlighter->GetHighlightGameObjects(raised);
    EXPECT_EQ(raised, (std::vector<plat::Ref<plat::GameObject>>{body}));
    EXPECT_EQ(highlighter->Offset(), (Coordinate{1, 0}));
}

}  // namespace

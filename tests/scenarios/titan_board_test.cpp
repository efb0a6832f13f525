// A titan's board in the real game, entered from the driver as a titan fight: the Cinder Colossus stands on the front
// rows with a first-tier titan's hit points on one bar, its three areas on three of its four cells and its first
// column of companions beside it. A skill's hit on a shield shows a 0 in the shield's colour and leaves its hit
// points alone; a hit on a critical area counts double for the fight; the titan's turns make it angrier.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/level/core/grid_controller.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/titan_recorder.h"
#include "game/titans/titan_target_area.h"
#include "game/titans/titan_target_pulser.h"
#include "game/titans/titan_view.h"
#include "tests/scenarios/level_scenario.h"

namespace Harrowdel {
namespace {

class TitanBoard : public LevelScenario {
  protected:
    TitanBoard() : LevelScenario("titan-board") {}

    IGridController& Grid() { return *Level().GetInstance<IGridController>(); }
    plat::Ref<TitanView> Titan() { return plat::Cast<TitanView>(Grid().GetOccupant<ITitanView>()); }
    plat::Ref<TitanTargetArea> AreaOf(TitanView& titan, bool crit) {
        for (const auto& area : titan.TargetAreas())
            if (area->CritArea() == crit) return area;
        return {};
    }
    kestrel::geom::Coordinate CellOf(TitanView& titan, const TitanTargetArea& area) {
        return {titan.Location().x + area.Offset().x, titan.Location().y + area.Offset().y};
    }
};

TEST_F(TitanBoard, AShieldHitShowsZeroACriticalHitCountsAndTheTitanGrowsAngrierEachTurn) {
    ASSERT_EQ(Play("level titans/TitanFire Griffin Knight Orc\nwait Hud/HealthBar\nframes 240\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return RollAwaited(); }, 1800)) << "the first roll is not awaited";
    plat::Ref<TitanView> titan = Titan();
    ASSERT_TRUE(titan);
    const int front = Grid().Height() - 1;
    EXPECT_EQ(titan->Location(), (kestrel::geom::Coordinate{0, front - 1}));
    EXPECT_EQ(titan->Health(), 20000);
    EXPECT_EQ(titan->MaxHealth(), 20000);
    ASSERT_EQ(titan->TargetAreaCount(), 3);
    std::set<std::pair<int, int>> cells;
    for (const auto& area : titan->TargetAreas()) cells.insert({area->Offset().x, area->Offset().y});
    EXPECT_EQ(cells.size(), 3u) << "two areas share a cell";
    EXPECT_EQ(titan->CritAreaCount(), 1);
    // Its companions stand in the far column, from its bottom row up.
    EXPECT_TRUE(Grid().GetOccupant(kestrel::geom::Coordinate{3, front}));
    EXPECT_TRUE(Grid().GetOccupant(kestrel::geom::Coordinate{3, front - 1}));
    // Every area's two pictures breathe with the titan's pulse.
    ASSERT_TRUE(titan->targetAreaPulser);
    EXPECT_EQ(titan->targetAreaPulser->PictureCount(), 6);
    std::set<int> alphas;
    for (int frame = 0; frame < 12; ++frame) {
        Frames(8);
        alphas.insert(static_cast<int>(titan->TargetAreas()[0]->shieldImage->color.a * 100.0f));
    }
    EXPECT_GE(alphas.size(), 3u) << "the areas do not pulse";

    std::vector<std::pair<std::string, plat::Color>> numbers;
    Level().GetInstance<AnimatedTextSignal>()->AddListener(
        titan.Get(), [&](AnimatedTextPayloadPtr payload, plat::Ref<plat::IPromise<>>) {
            numbers.push_back({payload->NumberValue(), payload->Color()});
        });
    ITitanRecorder& recorder = *Level().GetInstance<ITitanRecorder>();
    Grid().DamageOccupant(titan, CellOf(*titan, *AreaOf(*titan, false)), 300);
    Frames(30);
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(numbers.back().first, "0");
    EXPECT_EQ(numbers.back().second, titan->shieldNumberColor);
    EXPECT_EQ(titan->Health(), 20000);
    EXPECT_EQ(recorder.TotalDamage(), 0);

    Grid().DamageOccupant(titan, CellOf(*titan, *AreaOf(*titan, true)), 300);
    Frames(30);
    EXPECT_EQ(numbers.back().second, titan->critNumberColor);
    const int dealt = 20000 - titan->Health();
    EXPECT_GE(dealt, 540);  // twice the hit, give or take the titan's variance
    EXPECT_LE(dealt, 660);
    EXPECT_EQ(recorder.TotalDamage(), dealt);
    EXPECT_EQ(recorder.CritDamage(), dealt / 2);
    Shot("titan-board-hit");

    // Two turns: the titan's anger rises with each of its own.
    const int before = titan->Status()->AttackCounter();
    for (int turn = 0; turn < 2; ++turn) {
        ASSERT_EQ(Play("key space\n"), 0) << out_.str();
        bool left = false;
        ASSERT_TRUE(Until(
            [&] {
                left = left || !InRollPhase();
                return left && RollAwaited();
            },
            3600))
            << "turn " << turn << " did not come back to the player";
    }
    EXPECT_GE(titan->Status()->AttackCounter(), before + 1);
}

}  // namespace
}  // namespace Harrowdel

// A team kind's positioner reads and writes only its own slot of a die.
#include <gtest/gtest.h>

#include "game/level/dialogs/dice_positioners.h"

namespace Harrowdel {
namespace {

TEST(DicePositionersTest, EachTeamKindKeepsItsOwnSlot) {
    Dice die("Knight", 1, 1, 2);
    auto fire = plat::New<GenericDicePositioner>(DicePosition::Fire);
    auto map = plat::New<DefaultDicePositioner>();
    EXPECT_EQ(fire->GetPosition(die), -1);  // a team kind without an entry
    fire->SetPosition(die, 4);
    EXPECT_EQ(fire->GetPosition(die), 4);
    EXPECT_EQ(die.FirePosition(), 4);
    EXPECT_EQ(map->GetPosition(die), 2);
    map->SetPosition(die, 5);
    EXPECT_EQ(die.Position(), 5);
    EXPECT_EQ(fire->GetPosition(die), 4);
    EXPECT_EQ(fire->ToString(), "GenericDicePositioner: Fire");
}

}  // namespace
}  // namespace Harrowdel

#include <gtest/gtest.h>

#include "game/level/core/dice_builder.h"
#include "game/level/core/dice_curses.h"
#include "game/level/core/dice_examiner.h"
#include "game/level/core/dice_highlighter.h"
#include "game/level/core/dice_lifter.h"
#include "game/level/core/dice_locker.h"
#include "game/level/core/dice_result.h"
#include "game/level/core/stat_counter.h"
#include "game/level/core/swipe_roller.h"
#include "game/level/core/time_scale.h"
#include "game/level/core/touch_targeting.h"

namespace Harrowdel {
namespace {

// A batch of builds clears the parent once, whether disposed by hand, by scope or after a move.
TEST(TemporaryDiceParent, ClearsOnceWhateverEndsIt) {
    int cleared = 0;
    {
        TemporaryDiceParent parent([&] { ++cleared; });
        TemporaryDiceParent moved = std::move(parent);
        moved.Dispose();
        moved.Dispose();
    }
    EXPECT_EQ(cleared, 1);
    {
        TemporaryDiceParent scoped([&] { ++cleared; });
    }
    EXPECT_EQ(cleared, 2);
}

}  // namespace
}  // namespace Harrowdel

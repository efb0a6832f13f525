// The energy refill against the record: what accrued since the stamp is paid out once, capped at the maximum, the
// stamp moves on by what was paid, and the countdown runs to the next refill.
#include <gtest/gtest.h>

#include "game/meta/hud/energy_bar.h"

namespace Harrowdel {
namespace {

constexpr std::int64_t kNow = 5'000'000'000;
constexpr int kInterval = 300;

TEST(EnergyRefill, AccruedEnergyIsPaidOnceAndTheStampMovesByWhatWasPaid) {
    struct Case {
        const char* what;
        int energy;
        std::int64_t elapsedMs;
        int added;
        std::int64_t stampMovedMs;
        double countdown;  // seconds to the next refill afterwards
    };
    const Case cases[] = {
        {"10 of 30 after 1,000 s", 10, 1'000'000, 3, 900'000, 200.0},
        {"29 of 30: one fills the bar", 29, 1'000'000, 1, 300'000, 0.01},
        {"35 of 30 stays above the maximum", 35, 1'000'000, 0, 0, 0.01},
        {"a stamp in the future accrues nothing", 10, -60'000, 0, 0, 0.0},
    };
    for (const Case& c : cases) {
        Player player;
        player.energy = c.energy;
        player.lastEnergyUpdate = kNow - c.elapsedMs;
        int added = AddEnergy(player, EnergySinceLastUpdate(kNow, player.lastEnergyUpdate, kInterval), 30, kInterval);
        EXPECT_EQ(added, c.added) << c.what;
        EXPECT_EQ(player.energy, c.energy + c.added) << c.what;
        EXPECT_EQ(static_cast<std::int64_t>(player.lastEnergyUpdate), kNow - c.elapsedMs + c.stampMovedMs) << c.what;
        if (player.energy < 30 && c.elapsedMs > 0)
            EXPECT_DOUBLE_EQ(TimeUntilNextRefill(kNow, player.lastEnergyUpdate, kInterval), c.countdown) << c.what;
        // Paid once: asking again at the same moment adds nothing more.
        EXPECT_EQ(AddEnergy(player, EnergySinceLastUpdate(kNow, player.lastEnergyUpdate, kInterval), 30, kInterval), 0)
            << c.what;
    }
}

TEST(EnergyRefill, ARefillAlreadyDueCountsAHundredthOfASecond) {
    EXPECT_EQ(TimeUntilNextRefill(kNow, kNow - 400'000, kInterval), 0.01);
}

}  // namespace
}  // namespace Harrowdel

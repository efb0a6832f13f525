// A development build's level cheats, played through the real game: a long press on the health bar opens its menu,
// whose buttons change the player's health within its maximum; a double click on the locks counter opens the locks
// menu. A build without the cheats has none of them, and a long press there opens nothing.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "game/dialogs/dialog_stack.h"
#include "game/level/core/health_bar.h"
#include "game/level/core/hud_views.h"
#include "platform/core/reflect.h"
#include "tests/scenarios/level_scenario.h"

namespace Harrowdel {
namespace {

class LevelCheats : public LevelScenario {
  protected:
    LevelCheats() : LevelScenario("level-cheats") {}

    void SetUp() override {
        if (!plat::TypeRegistry::Find("Harrowdel::Cheat::CheatDialog")) GTEST_SKIP() << "a build without the cheats";
    }
    void Enter() {
        ASSERT_EQ(Play("level Trials/Crumble Hellhound:2 Knight Wizard\nwait Hud/HealthBar\n"), 0) << out_.str();
        ASSERT_TRUE(Until([this] { return RollAwaited(); }, 1800)) << "the first roll is not awaited";
    }
    IHealthBar& Health() { return *Level().GetInstance<IHealthBar>(); }
    bool MenuOpen() { return Level().GetInstance<IDialogStack>()->IsAnyDialogOpen(); }
};

TEST_F(LevelCheats, HealthBarMenuChangesHealthWithinItsMaximum) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    const int max = Health().Max();
    const int start = Health().Health();
    ASSERT_EQ(start, max);

    // A short press opens nothing; a long one opens the menu titled with the health.
    ASSERT_EQ(Play("hold Hud/HealthBar 0.3\nframes 30\n"), 0) << out_.str();
    ASSERT_FALSE(MenuOpen()) << "a press of 0.3 s opened the menu";
    ASSERT_EQ(Play(fmt::format("hold Hud/HealthBar 0.8\nframes 30\nexpect \"Health {}\"\n", start)), 0) << out_.str();

    ASSERT_EQ(Play("tap -10\nframes 90\n"), 0) << out_.str();
    EXPECT_EQ(Health().Health(), start - 10);
    EXPECT_FALSE(MenuOpen()) << "the button left the menu open";

    // Healing stops at the maximum.
    ASSERT_EQ(Play("hold Hud/HealthBar 0.8\nframes 30\ntap 500\nframes 90\n"), 0) << out_.str();
    EXPECT_EQ(Health().Health(), max);
}

TEST_F(LevelCheats, LocksMenuAddsAndRemovesLocksAndStaysOpen) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    ILocksView& locks = *Level().GetInstance<ILocksView>();
    const int start = locks.Locks();
    ASSERT_EQ(Play("tap Hud/Locks\ntap Hud/Locks\nframes 30\nexpect \"Add Lock\"\n"), 0) << out_.str();
    ASSERT_EQ(Play("tap \"Add Lock\"\nframes 30\ntap \"Add Lock\"\nframes 30\n"), 0) << out_.str();
    EXPECT_EQ(locks.Locks(), start + 2);
    ASSERT_EQ(Play("tap \"Remove Lock\"\nframes 30\n"), 0) << out_.str();
    EXPECT_EQ(locks.Locks(), start + 1);
    EXPECT_TRUE(MenuOpen()) << "a locks button closed the menu";
}

}  // namespace
}  // namespace Harrowdel

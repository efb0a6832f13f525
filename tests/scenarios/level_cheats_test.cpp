// A development build's level cheats, played through the real game: a long press on the health bar opens its menu,
// whose buttons change the player's health within its maximum; a double click on the locks counter opens the locks
// menu. A build without the cheats has none of them, and a long press there opens nothing.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "game/dialogs/dialog_stack.h"
#include "game/dice/dice_result.h"
#include "game/level/board/dice/dice_results.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/grid_view.h"
#include "game/level/core/health_bar.h"
#include "game/level/core/hud_views.h"
#include "game/level/core/monster_view.h"
#include "game/level/core/touch_targeting.h"
#include "game/level/views/grid_view.h"
#include "game/level/views/grid_view_mediator.h"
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
    // A front-row monster's tile, and the board's mediator that hears the touches on it.
    plat::Ref<ITileView> MonsterTile() {
        plat::Ref<IMonsterView> found;
        auto& grid = *Level().GetInstance<IGridController>();
        grid.ForEach<IMonsterView>([&](const plat::Ref<IMonsterView>& monster) {
            if (!found && !monster->Dead() && grid.IsOnFrontRow(monster)) found = monster;
        });
        return found ? Level().GetInstance<IGridView>()->TileAt(found->Location()) : plat::Ref<ITileView>();
    }
    plat::Ref<GridViewMediator> Board() {
        auto view = Scenes().FindFirst<GridView>();
        return view ? view->GameObject().GetComponent<GridViewMediator>() : plat::Ref<GridViewMediator>();
    }
    // A tap held for `hold` frames, then `after` frames before the next touch; frames are a sixtieth of a second.
    void Tap(const plat::Ref<ITileView>& tile, int hold, int after) {
        Board()->Press(tile);
        Frames(hold);
        Board()->Release(tile, 0.0f);
        Frames(after);
    }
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

TEST_F(LevelCheats, TwoQuickTapsOnAMonsterOpenTheBoardMenu) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    plat::Ref<ITileView> tile = MonsterTile();
    ASSERT_TRUE(tile && Board());
    // Releases 0.35 s apart are two single taps; a third quick one makes the pair.
    Tap(tile, 9, 12);
    Tap(tile, 9, 3);
    EXPECT_FALSE(MenuOpen()) << "taps 0.35 s apart opened the menu";
    Tap(tile, 9, 30);
    EXPECT_TRUE(MenuOpen()) << "two taps 0.2 s apart did not open the menu";
    ASSERT_EQ(Play("expect Destroy\ntap \"Destroy All Except\"\nframes 240\n"), 0) << out_.str();
    EXPECT_FALSE(MenuOpen());
    // Every other occupant went; the tapped one stays.
    int alive = 0;
    for (const auto& occupant : Level().GetInstance<IGridController>()->Occupants())
        if (occupant.IsReadable() && !occupant->Dead()) ++alive;
    EXPECT_EQ(alive, 1);
}

TEST_F(LevelCheats, APressHeldTooLongIsNoTap) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    plat::Ref<ITileView> tile = MonsterTile();
    ASSERT_TRUE(tile && Board());
    Tap(tile, 15, 3);
    Tap(tile, 9, 30);
    EXPECT_FALSE(MenuOpen()) << "a press of 0.25 s counted as a tap";
}

TEST_F(LevelCheats, TheFourthTapOnADieOpensItsMenuWhoseFaceSwitchesDecideAndFreeItsResult) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_EQ(Play("tap Knight\ntap Knight\ntap Knight\nframes 10\n"), 0) << out_.str();
    EXPECT_FALSE(MenuOpen()) << "three taps opened the die's menu";
    ASSERT_EQ(Play("tap Knight\nframes 30\nexpect Faces/Toggles/5\n"), 0) << out_.str();
    auto targeter = Level().GetInstance<IDiceTargeter>();
    EXPECT_TRUE(targeter->Blocked()) << "the dice took touches under the menu";
    auto knight = Die("Knight");
    ASSERT_TRUE(knight);
    // The third face's switch decides the result on it; switching the fifth on moves it there.
    ASSERT_EQ(Play("tap Faces/Toggles/2\nframes 10\n"), 0) << out_.str();
    EXPECT_TRUE(plat::Cast<DecidedDiceResult>(knight->Result()).IsReadable()) << "the face is not decided";
    EXPECT_EQ(knight->Result()->Roll(), 3);
    ASSERT_EQ(Play("tap Faces/Toggles/4\nframes 10\n"), 0) << out_.str();
    EXPECT_EQ(knight->Result()->Roll(), 5) << "the fifth face's switch did not move the result";
    EXPECT_TRUE(MenuOpen()) << "a switch closed the menu";
    ASSERT_EQ(Play("key escape\nframes 60\n"), 0) << out_.str();
    EXPECT_FALSE(MenuOpen());
    EXPECT_FALSE(targeter->Blocked()) << "closing the menu left the dice blocked";
    // Opened again, the decided face's switch starts on; switching it off lets the die roll freely.
    ASSERT_EQ(Play("frames 70\ntap Knight\ntap Knight\ntap Knight\ntap Knight\nframes 30\n"
                   "expect Faces/Toggles/4\n"),
              0)
        << out_.str();
    ASSERT_TRUE(MenuOpen());
    // A switch that started off would turn on and keep the face decided.
    ASSERT_EQ(Play("tap Faces/Toggles/4\nframes 10\n"), 0) << out_.str();
    EXPECT_FALSE(plat::Cast<DecidedDiceResult>(knight->Result()).IsReadable())
        << "switched off, the face still decides the result";
}

TEST_F(LevelCheats, LockAllPutsEveryDieOnItsFirstFaceOfTheType) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    // Under the menu and once decided, the dice are no longer rollable: they are taken before.
    std::vector<std::pair<std::string, plat::Ref<IDiceView>>> dice;
    for (const char* name : {"Knight", "Wizard"}) dice.emplace_back(name, Die(name));
    ASSERT_EQ(Play("tap Knight\ntap Knight\ntap Knight\ntap Knight\nframes 30\nexpect \"Lock All\"\n"), 0)
        << out_.str();
    ASSERT_EQ(Play("tap \"Lock All/Buttons/face_sword\"\nframes 10\n"), 0) << out_.str();
    int swords = 0;
    for (const auto& [name, die] : dice) {
        ASSERT_TRUE(die) << name;
        const int sword = die->GetFace(FaceType::Sword);
        if (sword < 0) continue;
        ++swords;
        EXPECT_EQ(die->Result()->Roll(), sword) << name << " is not on its first sword";
        EXPECT_TRUE(plat::Cast<DecidedDiceResult>(die->Result()).IsReadable()) << name;
    }
    EXPECT_GT(swords, 0) << "no die of the trial has a sword";
    EXPECT_TRUE(MenuOpen()) << "a lock-all button closed the menu";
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

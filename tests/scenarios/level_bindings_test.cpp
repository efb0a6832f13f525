// The level scene's bindings as the running level has them, and the two services over all its dice that the
// tutorials and the highlight phase lean on: the interaction switch, tried by the player's own taps and swipes, and
// the highlighter's pace. Played on the example trial board with the three dice of the first-time flow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "framework/core/coroutine_starter.h"
#include "game/data/level_parameters.h"
#include "game/level/core/dice_examiner.h"
#include "game/level/core/dice_highlighter.h"
#include "game/level/core/dice_locker.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/phase.h"
#include "game/level/core/phase_kinds.h"
#include "game/level/core/swipe_roller.h"
#include "game/level/core/touch_targeting.h"
#include "game/level/views/hud/resource_counters.h"
#include "platform/scene/engine.h"
#include "tests/scenarios/level_scenario.h"

namespace Harrowdel {
namespace {

class LevelBindings : public LevelScenario {
  protected:
    LevelBindings() : LevelScenario("level-bindings") {}

    void Enter() {
        ASSERT_EQ(Play("level Trials/Example Knight Wizard Orc\nwait Hud/HealthBar\nframes 240\n"), 0) << out_.str();
        ASSERT_TRUE(Until([this] { return RollAwaited(); }, 1800)) << "the first roll is not awaited";
    }
    void Tap(const std::string& die) { ASSERT_EQ(Play("tap DiceTray/" + die + "\nframes 30\n"), 0) << out_.str(); }
    template <class T>
    plat::Ref<T> Get() {
        return Level().GetInstance<T>();
    }
};

TEST_F(LevelBindings, TheLevelsServicesAreSharedOnesAndItsStrengthReadsTheTeamAsItIsNow) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    // One switch, one highlighter, one locker, roller and examiner for the whole level: the switch drives the very
    // services the tray and the tutorials see.
    EXPECT_EQ(Get<IDiceInteraction>(), Get<IDiceInteraction>());
    EXPECT_EQ(Get<IDiceHighlighter>(), Get<IDiceHighlighter>());
    EXPECT_EQ(Get<IDiceLocker>(), Get<IDiceLocker>());
    EXPECT_EQ(Get<ISwipeRoller>(), Get<ISwipeRoller>());
    EXPECT_EQ(Get<IDiceExaminer>(), Get<IDiceExaminer>());
    // The in-game settings' stun stars, by name.
    const std::vector<plat::Ref<plat::GameObject>>& stars =
        Level().GetInstance<std::vector<plat::Ref<plat::GameObject>>>("StunParticles");
    EXPECT_FALSE(stars.empty());
    // The resource counters have no mediator: they are injected as views when they wake.
    auto gold = plat::Cast<SingleResource>(Level().GetInstance<ISingleResource>(ResourceType::Gold));
    ASSERT_TRUE(gold);
    EXPECT_TRUE(gold->AudioPlayer) << "the counter's services reach it without a mediator";
    // The trial's parameters carry no strength: the level's strength asks the stat counter on each read, so it
    // counts the team the tray holds, not the empty list it was made with.
    auto strength = plat::Cast<LazyLevelStrength>(Get<ILevelStrength>());
    ASSERT_TRUE(strength);
    EXPECT_EQ(strength, plat::Cast<LazyLevelStrength>(Get<ILevelStrength>()));
    EXPECT_GT(strength->Attack(), 0);
    EXPECT_GT(strength->TeamPower(), 0);
    // Thirty a unit of the level's force, halves to even.
    EXPECT_EQ(strength->RecommendedTeamPower(), int(std::nearbyint(strength->MonsterForceMultiplier() * 30.0f)));
}

TEST_F(LevelBindings, TheSwitchLetsOnlyTheTaughtActionThroughAndOnlyOnItsDice) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    auto interaction = Get<IDiceInteraction>();
    auto locker = Get<IDiceLocker>();
    auto roller = Get<ISwipeRoller>();
    auto examiner = Get<IDiceExaminer>();
    struct Case {
        void (IDiceInteraction::*operation)(bool, bool, const std::vector<plat::Ref<IDiceView>>&);
        bool enabled, exclusive;
        bool lockBlocked, rollBlocked, examineBlocked;
    };
    for (Case c : {Case{&IDiceInteraction::Locking, true, true, false, true, true},
                   Case{&IDiceInteraction::Locking, true, false, false, false, false},
                   Case{&IDiceInteraction::Locking, false, false, true, false, false},
                   Case{&IDiceInteraction::Rolling, false, false, false, true, false},
                   Case{&IDiceInteraction::Rolling, true, true, true, false, true},
                   Case{&IDiceInteraction::Examining, true, true, true, true, false},
                   Case{&IDiceInteraction::Examining, false, true, false, false, true}}) {
        ((*interaction).*c.operation)(c.enabled, c.exclusive, {});
        EXPECT_EQ(locker->Blocked(), c.lockBlocked) << c.enabled << c.exclusive;
        EXPECT_EQ(roller->RollBlocked(), c.rollBlocked) << c.enabled << c.exclusive;
        EXPECT_EQ(examiner->Blocked(), c.examineBlocked) << c.enabled << c.exclusive;
    }

    // Locking taught on the knight alone: a tap on the wizard locks nothing, one on the knight locks it, and a swipe
    // rolls nothing.
    plat::Ref<IDiceView> knight = Die("Knight");
    plat::Ref<IDiceView> wizard = Die("Wizard");
    ASSERT_TRUE(knight && wizard);
    interaction->Locking(true, true, {knight});
    ASSERT_NO_FATAL_FAILURE(Tap("Wizard"));
    EXPECT_FALSE(wizard->Is(DiceState::Locked));
    ASSERT_NO_FATAL_FAILURE(Tap("Knight"));
    EXPECT_TRUE(knight->Is(DiceState::Locked));
    const int rolls = Get<IGameRecorder>()->RollCount();
    ASSERT_EQ(Play("key space\nframes 30\n"), 0) << out_.str();
    EXPECT_EQ(Get<IGameRecorder>()->RollCount(), rolls) << "the roll was blocked";
    EXPECT_FALSE(roller->Rolling());

    // The lesson over: everything opens again and the wizard locks as any die does.
    interaction->Locking(true, false, {knight});
    EXPECT_FALSE(roller->RollBlocked());
    ASSERT_NO_FATAL_FAILURE(Tap("Wizard"));
    EXPECT_TRUE(wizard->Is(DiceState::Locked));
}

TEST_F(LevelBindings, TheHighlighterLightsTheRolledFacesOneAfterAnotherAndNotAfterTheLast) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    const auto& dice = Get<IGameRecorder>()->Dice();
    ASSERT_EQ(dice.size(), 6u);
    // The faces the roll left lit are put out, but one, which the highlighter passes over.
    std::vector<plat::Ref<IFaceView>> faces;
    for (const auto& die : dice)
        if (plat::Ref<IFaceView> face = die->ResultFace()) faces.push_back(face);
    ASSERT_EQ(faces.size(), 6u);
    for (const auto& face : faces) face->SetHighlight(false);
    faces.front()->SetHighlight(true);
    auto lit = [&] { return std::ranges::count_if(faces, [](const auto& face) { return face->Highlight(); }); };

    auto starter = plat::GameObject::Create("Starter")->AddComponent<kestrel::context::CoroutineStarter>();
    const plat::Time& time = plat::Engine::Current().Time();
    const float start = time.ScaledTime();
    auto run = starter->Start(Get<IDiceHighlighter>()->Highlight(0.5f, 0.0f));
    EXPECT_EQ(lit(), 2) << "the first face at once";
    for (int frame = 0; frame < 600 && run->IsRunning(); ++frame) Frames(1);
    EXPECT_EQ(lit(), 6);
    // Five faces to light, four waits of half a second between them and none after the last.
    const float seconds = time.ScaledTime() - start;
    EXPECT_GT(seconds, 4 * 0.5f - 0.1f);
    EXPECT_LT(seconds, 4 * 0.5f + 0.2f);
}

}  // namespace
}  // namespace Harrowdel

// The pace of a turn and the touches that start it, on the first levels of the map: how long a plain turn takes
// from the swipe to the next "your turn", and that a slower drag across the tray rolls too.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "game/dice/dice_info.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/phase.h"
#include "game/level/core/phase_kinds.h"
#include "game/level/core/swipe_roller.h"
#include "platform/input/input.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "tests/scenarios/level_scenario.h"

namespace Harrowdel {
namespace {

class TurnPace : public LevelScenario {
  protected:
    TurnPace() : LevelScenario("turn-pace") {}

    int Rate() const { return std::max(1, host_->Options().targetFrameRate); }

    void Enter(const std::string& level) {
        ASSERT_EQ(Play("level " + level + " Knight Wizard Orc\nwait Hud/HealthBar\n"), 0) << out_.str();
        ASSERT_TRUE(Until([this] { return RollAwaited(); }, 1800)) << "the first roll is not awaited";
        // The dice have come to rest and the start-of-level panel has gone.
        Frames(4 * Rate());
        ASSERT_TRUE(RollAwaited());
    }

    // The centre of a die of the tray, in screen pixels.
    glm::vec2 At(const std::string& die) {
        auto found = driver_->Lookup().Find("DiceTray/" + die);
        EXPECT_TRUE(found && found->hasRect) << die << " is not in the tray";
        return found && found->hasRect ? found->screenRect.Center() : glm::vec2(0.0f);
    }

    // A finger that goes down on one die, travels to the other in about this many seconds and lifts there.
    void Drag(const std::string& from, const std::string& to, float seconds) { Sweep(At(from), At(to), seconds); }

    enum class Press { No, Yes };
    enum class Lift { No, Yes };

    // A finger that goes down at `a` (unless it is already down there), travels to `b` in about this many seconds
    // and lifts there (unless it goes on).
    void Sweep(glm::vec2 a, glm::vec2 b, float seconds, Lift lift = Lift::Yes, Press press = Press::Yes) {
        plat::Input& input = host_->Input();
        if (press == Press::Yes) {
            input.QueuePointerMove(a);
            input.QueuePointerDown(a);
            driver_->Frame();
        }
        int frames = std::max(1, static_cast<int>(seconds * static_cast<float>(Rate())));
        for (int i = 1; i <= frames; ++i) {
            input.QueuePointerMove(glm::mix(a, b, float(i) / float(frames)));
            driver_->Frame();
        }
        if (lift == Lift::Yes) {
            input.QueuePointerUp(b);
            driver_->Frame();
        }
    }

    bool Rolled() { return rolls_ > 0; }

    // Counts the roller's real rolls from now on.
    void CountRolls() {
        struct Counter : plat::Object {};
        counter_ = plat::New<Counter>();
        Level().GetInstance<RollStartSignal>()->AddListener(counter_.Get(), [this] { ++rolls_; });
    }

    plat::Ref<plat::Object> counter_;
    int rolls_ = 0;
};

// What a swipe starts, phase by phase, in seconds of the game's clock from the finger's touch, up to the roll
// phase that shows the banner again. The level's own pace decides it, not the machine: the clock is virtual.
TEST_F(TurnPace, APlainTurnOfTheFirstMapLevelComesBackToThePlayerWithinFourSeconds) {
    Enter("E01/Level01");
    struct Line {
        float at;
        std::string what;
    };
    std::vector<Line> lines;
    int frame = 0;
    bool banner = false, left = false;
    struct Watch : plat::Object {};
    plat::Ref<Watch> watch = plat::New<Watch>();
    // The game's own clock, which the player waits by: the frame rate changes during a turn.
    const plat::Time& time = host_->Engine().Time();
    const float start = time.UnscaledTime();
    auto now = [&] { return time.UnscaledTime() - start; };
    Level().GetInstance<PhaseLifecycleSignal>()->AddListener(
        watch.Get(), [&](plat::Ref<IPhase> phase, PhaseLifecycle step) {
            if (!phase || (step != PhaseLifecycle::Start && step != PhaseLifecycle::End)) return;
            std::string name = plat::Cast<plat::Object>(phase) ? plat::Cast<plat::Object>(phase)->Describe() : "?";
            lines.push_back({now(), fmt::format("{} {}", step == PhaseLifecycle::Start ? "start" : "end", name)});
            if (plat::Cast<IRollPhase>(phase) && step == PhaseLifecycle::Start && left) banner = true;
        });
    Level().GetInstance<RollEndSignal>()->AddListener(
        watch.Get(), [&](const std::vector<plat::Ref<IDiceView>>&) { lines.push_back({now(), "dice settled"}); });
    Level().GetInstance<OccupantDamagedSignal>()->AddListener(
        watch.Get(), [&](DamagePayloadPtr) { lines.push_back({now(), "a hit lands"}); });

    Drag("Knight", "Orc", 0.15f);
    for (; frame < 20 * Rate() && !banner; ++frame) {
        left = left || !InRollPhase();
        driver_->Frame();
    }
    std::string course;
    for (const Line& line : lines) course += fmt::format("{:6.2f} s  {}\n", line.at, line.what);
    std::cout << course;
    ASSERT_TRUE(banner) << "the turn never came back to the player\n" << course;
    EXPECT_LT(now(), 4.0f) << course;
}

// A player who drags across the tray a little slower than a fling still rolls: a finger that has left its die
// is a swipe, not a hold that examines the die it began on.
TEST_F(TurnPace, ADragOfUpToHalfASecondAcrossTheTrayRolls) {
    Enter("E01/Level02");
    CountRolls();
    Drag("Knight", "Orc", 0.4f);
    EXPECT_TRUE(Until([this] { return Rolled(); }, 10)) << "a drag of 0.4 s across the tray did not roll";
}

// A deliberate drag across the whole tray rolls also when the finger sets out slowly: it eases over its first die
// for longer than a hold takes to lift a die, then sweeps to the tray's far end. A die with nothing to aim is only
// held up to look at by a still finger.
TEST_F(TurnPace, ADragThatSetsOutSlowlyAcrossTheWholeTrayRolls) {
    Enter("E01/Level02");
    CountRolls();
    glm::vec2 start = At("Knight"), eased = start + glm::vec2(40.0f, 0.0f);
    glm::vec2 end(static_cast<float>(window_.x) - 12.0f, start.y);
    Sweep(start, eased, 0.4f, Lift::No);
    Sweep(eased, end, 0.3f, Lift::Yes, Press::No);
    EXPECT_TRUE(Until([this] { return Rolled(); }, 10)) << "a drag that set out slowly across the tray did not roll";
}

// A sweep across the tray that sets out on its wooden frame, beside the first die, rolls as one begun on the die
// does, also after short touches there that rolled nothing.
TEST_F(TurnPace, ASweepThatSetsOutOnTheTraysFrameRolls) {
    Enter("E01/Level02");
    CountRolls();
    glm::vec2 start(12.0f, At("Knight").y), end(static_cast<float>(window_.x) - 12.0f, start.y);
    // Short touches from the frame onto the first die's edge, each too short to be a swipe.
    const glm::vec2 edge(At("Knight").x - 30.0f, start.y);
    ASSERT_LT(edge.x - start.x, 100.0f);
    for (int touch = 0; touch < 16; ++touch) {
        Sweep(start, edge, 0.1f);
        Frames(10);
    }
    ASSERT_FALSE(Rolled()) << "a short touch rolled";
    Sweep(start, end, 0.35f);
    EXPECT_TRUE(Until([this] { return Rolled(); }, 10)) << "a sweep from the tray's frame did not roll";
}

// Holding the dice button shows a card above every die with each of its faces; letting go hides them again.
TEST_F(TurnPace, HoldingTheDiceButtonShowsEveryFaceOfEveryDie) {
    Enter("E01/Level02");
    plat::Ref<DiceInfoContainer> overlay = Scenes().FindFirst<DiceInfoContainer>();
    ASSERT_TRUE(overlay) << "the level has no dice cards";
    const auto dice = Level().GetInstance<ISwipeRoller>()->Rollables();
    ASSERT_EQ(overlay->InfoLayers().size(), dice.size()) << "not every die has its card";
    auto shown = [&] {
        int faces = 0;
        for (const auto& card : overlay->InfoLayers()) {
            if (!card->infoGroup || card->infoGroup->Alpha() < 0.99f) return -1;
            for (const auto& face : card->faces) faces += face && face->GameObject().ActiveInHierarchy() ? 1 : 0;
        }
        return faces;
    };
    EXPECT_EQ(shown(), -1) << "the cards show before the button is held";
    auto button = driver_->Lookup().Find("Hud/DiceInfoButton");
    ASSERT_TRUE(button && button->hasRect);
    glm::vec2 at = button->screenRect.Center();
    host_->Input().QueuePointerMove(at);
    host_->Input().QueuePointerDown(at);
    Frames(Rate());
    Shot("dice_cards");
    EXPECT_EQ(shown(), static_cast<int>(6 * dice.size())) << "every face of every die is not on show while held";
    host_->Input().QueuePointerUp(at);
    Frames(Rate());
    EXPECT_EQ(shown(), -1) << "the cards stay after the button is let go";
}

}  // namespace
}  // namespace Harrowdel

// Which touches roll, what a roll does to the dice, and that every die lands on the face drawn for it.
#include <gtest/gtest.h>

#include "dice_fixture.h"
#include "platform/input/input.h"

namespace Harrowdel::testing {
namespace {

// Drives a BatchSwipeRoller through the calls a touch makes, or through Roll directly, then runs
// frames until the dice have landed. SetUp leaves six different ready dice and an open roll phase,
// so a test changes just the condition it is about. Whether a roll happened is read from the
// fixture's signal records, and where it landed by comparing the face on top with the die's
// result. The last test reaches the same roller through the keyboard.
class SwipeRollerTest : public DiceFixture {
  protected:
    void SetUp() override {
        DiceFixture::SetUp();
        MakeDice({"Critter", "Orc", "Cyclops", "Knight", "Wizard", "Yeti"});
        binder->Bind<BatchSwipeRoller>().ToSingleton();
        roller = binder->GetInstance<BatchSwipeRoller>();
        // Dispatched after the roller is fetched: a signal sent before it exists would not be
        // heard, and it would not know that a roll phase is open.
        binder->GetInstance<PhaseLifecycleSignal>()->Dispatch(rollPhase, PhaseLifecycle::Start);
    }
    // A touch that begins on die `from`, is reported on `over` and ends after a drag of `distance`.
    void Swipe(int from, int over, float distance) {
        // A negative `over` stands for no die under the finger. The touch moves once on the
        // pressed die before it moves to the target, so the roller sees it leave that die.
        plat::Ref<IDiceView> pressed = (*dice)[from];
        plat::Ref<IDiceView> target = over < 0 ? plat::Ref<IDiceView>() : (*dice)[over];
        roller->Press(pressed);
        roller->Move(pressed);
        roller->Move(target);
        roller->Release(target, distance);
    }

    plat::Ref<BatchSwipeRoller> roller;
};

TEST_F(SwipeRollerTest, ALongQuickSwipeRollsTheFreeDiceOntoTheirDrawnFaces) {
    (*dice)[0]->SetState(DiceState::Locked);
    // Noted before the swipe, to show afterwards that the roll drew nothing new for the locked
    // die.
    int lockedResult = (*dice)[0]->Result()->Result();
    Swipe(1, -1, 150.0f);
    EXPECT_EQ(rollStarts, 1);
    // No frame has run since the release, so the roll must begin within Release itself: rolling
    // flag, blocked targeter and dice states are all set by then.
    EXPECT_TRUE(roller->Rolling());
    EXPECT_TRUE(diceTargeter->Blocked());
    EXPECT_TRUE((*dice)[1]->Is(DiceState::Rolling));

    // Waits for the end signal as well as the flag, since the checks below read both.
    ASSERT_TRUE(FramesUntil([&] { return !roller->Rolling() && !rollEnds.empty(); }));
    EXPECT_EQ(rollEnds, std::vector<std::size_t>{6});  // the whole list, the locked die included
    EXPECT_FALSE(diceTargeter->Blocked());
    EXPECT_TRUE((*dice)[0]->Is(DiceState::Locked));
    EXPECT_EQ((*dice)[0]->Result()->Result(), lockedResult);
    // Starts at 1 because die 0 is locked and does not come to rest as the rolled ones do.
    for (std::size_t i = 1; i < dice->size(); ++i) {
        IDiceView& die = *(*dice)[i];
        EXPECT_TRUE(die.Is(DiceState::Resting)) << i;
        EXPECT_EQ(FaceUp(die), die.Result()->Result()) << "die " << i << " landed on another face";
    }
}

TEST_F(SwipeRollerTest, TouchesThatDoNotRoll) {
    struct Case {
        const char* name;
        std::function<void()> touch;
    };
    // All cases share one roller and one set of dice, so each must undo what it changes. The start
    // count is never reset either: a case that rolled would make the following ones fail too.
    std::vector<Case> cases{
        {"a tap", [&] { roller->Press((*dice)[1]), roller->Move((*dice)[1]), roller->Release((*dice)[1], 0.0f); }},
        {"a drag of exactly the threshold", [&] { Swipe(1, 2, 100.0f); }},
        {"leaving the die too slowly",
         [&] {
             // The distance is well past the threshold, so only the longer frame time can stop
             // this one. The usual delta is put back for the later cases.
             time->delta = 0.25f;
             Swipe(1, -1, 300.0f);
             time->delta = 0.02f;
         }},
        {"a busy die",
         [&] {
             (*dice)[3]->SetState(DiceState::Examined);
             // The touch begins on die 1, yet die 3 being examined is enough to hold back the
             // whole roll.
             Swipe(1, -1, 300.0f);
             (*dice)[3]->SetState(DiceState::Ready);
         }},
        {"rolling blocked",
         [&] {
             roller->SetRollBlocked(true);
             Swipe(1, -1, 300.0f);
             roller->SetRollBlocked(false);
         }},
        {"a HUD element pressed during the touch",
         [&] {
             // The second press arrives as a highlightable, so it takes the HUD overload although
             // the object is a die. The rest of the touch would otherwise roll.
             roller->Press((*dice)[1]);
             roller->Press(plat::Ref<IHighlightable>((*dice)[2]));
             roller->Move(plat::Ref<IDiceView>());
             roller->Release(plat::Ref<IDiceView>(), 300.0f);
         }},
        {"outside the roll phase",
         [&] {
             binder->GetInstance<PhaseLifecycleSignal>()->Dispatch(rollPhase, PhaseLifecycle::End);
             Swipe(1, -1, 300.0f);
             // Resume opens the phase again without a new Start; the final swipe depends on it.
             binder->GetInstance<PhaseLifecycleSignal>()->Dispatch(rollPhase, PhaseLifecycle::Resume);
         }},
    };
    for (const Case& c : cases) {
        c.touch();
        EXPECT_EQ(rollStarts, 0) << c.name;
        EXPECT_FALSE(roller->Rolling()) << c.name;
    }
    // The same roller still rolls a proper swipe afterwards, also when the board and the HUD report the press
    // without finding anything of theirs under the finger.
    roller->Press(plat::Ref<ITileView>());
    // The type of the empty reference picks the overload. An empty press must not count as a HUD
    // press, or the swipe below would be refused.
    roller->Press(plat::Ref<IHighlightable>());
    Swipe(1, -1, 300.0f);
    EXPECT_EQ(rollStarts, 1);
}

TEST_F(SwipeRollerTest, AScriptedRollIsUsedByTheNextRollOnlyAndAnOpeningRollSignalsNothing) {
    // Six explicit Shields, one for each die in list order, so that every die has a decided face
    // to land on.
    auto script = std::make_shared<ForceRoll>();
    script->explicitDice = true;
    for (int i = 0; i < 6; ++i) script->faces.push_back(ForcedFace(FaceType::Shield, false));
    roller->SetForceRoll(script);
    int rolls = 0;
    // OnRoll is separate from the start and end signals: it fires once even for this roll, which
    // sends neither.
    roller->OnRoll().AddListener(listener.Get(), [&](const DiceViews*) { ++rolls; });
    auto landed = roller->Roll(false);
    ASSERT_TRUE(FramesUntil([&] { return landed->IsResolved(); }));
    EXPECT_EQ(rollStarts, 0);
    EXPECT_TRUE(rollEnds.empty());
    EXPECT_EQ(rolls, 1);
    // The script is gone after one roll, so the next would draw at random.
    EXPECT_FALSE(roller->ForceRoll());
    for (const auto& die : *dice) {
        EXPECT_TRUE(die->Is(std::vector<FaceType>{FaceType::Shield}));
        EXPECT_EQ(FaceUp(*die), die->Result()->Result()) << "a scripted face that the die does not show";
        EXPECT_TRUE(die->Is(DiceState::Resting));
    }
}

}  // namespace
}  // namespace Harrowdel::testing

namespace Harrowdel::testing {
namespace {

// The space bar rolls on its release, and only while a roll phase waits for the player's roll.
TEST_F(SwipeRollerTest, TheSpaceBarRollsOnReleaseInTheRollPhaseOnly) {
    plat::Input keys;
    // Bound before the component is added, so that the key roller can be given this roller and its
    // rolls show in the same counts.
    binder->Bind<ISwipeRoller>().ToValue(plat::Ref<ISwipeRoller>(roller));
    auto key = plat::GameObject::Create("Keys")->AddComponent<KeyRoller>();
    // Its own input in place of the host's, so the only keys it sees are those queued here.
    key->input = &keys;
    auto lifecycle = binder->GetInstance<PhaseLifecycleSignal>();
    // Press and release fall in separate frames, each queued, taken in by BeginFrame and then seen
    // by the component when the host renders.
    auto tap = [&] {
        keys.QueueKeyDown(plat::Key::Space);
        keys.BeginFrame();
        Frames(1);
        keys.QueueKeyUp(plat::Key::Space);
        keys.BeginFrame();
        Frames(1);
    };
    // A plain Phase, not a roll phase, so a whole tap must do nothing.
    lifecycle->Dispatch(plat::New<Phase>(), PhaseLifecycle::Start);
    tap();
    EXPECT_EQ(rollStarts, 0);
    lifecycle->Dispatch(rollPhase, PhaseLifecycle::Start);
    // The same steps as a tap, written out so that the count can be checked while the key is still
    // down.
    keys.QueueKeyDown(plat::Key::Space);
    keys.BeginFrame();
    Frames(1);
    EXPECT_EQ(rollStarts, 0);  // not on the press
    keys.QueueKeyUp(plat::Key::Space);
    keys.BeginFrame();
    Frames(1);
    EXPECT_EQ(rollStarts, 1);
}

}  // namespace
}  // namespace Harrowdel::testing

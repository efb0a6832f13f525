// A map page's animated figure: the appear state on its first showing and the idle one after, a random play that
// lasts its loops, an instant special that lands at the end of its state, and no more random plays once special.
#include <gtest/gtest.h>

#include "game/meta/map/page_content.h"
#include "platform/animation/animator.h"
#include "platform/animation/timeline.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_driver.h"

namespace Harrowdel {
namespace {

// Puts an AnimatedPageElement beside an Animator whose four states are built from bare clips, then
// checks the state that each call leaves behind. TriggerAppear shows the figure, PlayRandom starts
// a random play and returns its length in seconds, ReturnAfterRandom ends it, and TriggerSpecial
// moves the figure to its last state. The clock stays at 0 and no frame runs after the setup, so
// what the tests see comes from the calls themselves.
std::shared_ptr<plat::AnimationClip> Clip(float length, bool loop) {
    auto clip = std::make_shared<plat::AnimationClip>();
    clip->loop = loop;
    clip->length = length;
    return clip;
}

class AnimatedElementTest : public testing::Test {
  protected:
    void SetUp() override {
        engine = std::make_unique<plat::Engine>(plat::EngineOptions{[this] { return now; }});
        plat::TweenDriver::Install(*engine);
        engine->Scenes().Register("page", [](plat::Scene&) {});
        engine->Scenes().LoadScene("page");
        engine->Frame();
        auto object = plat::GameObject::Create("Figure");
        // The animator is added before the element and is not handed to it; the element has to
        // find it on the same object.
        animator = object->AddComponent<plat::Animator>();
        auto controller = std::make_shared<plat::AnimatorController>();
        // The lengths matter to the tests: Wave's 0.5 s is the unit of the random play, and Fall
        // does not loop, so it has an end to land on.
        controller->states = {{"Appear", Clip(1.0f, false)},
                              {"Idle", Clip(2.0f, true)},
                              {"Wave", Clip(0.5f, true)},
                              {"Fall", Clip(1.0f, false)}};
        animator->SetController(controller);
        element = object->AddComponent<AnimatedPageElement>();
        // These names must match the states of the controller above, since states are chosen by
        // name.
        element->appearState = "Appear";
        element->idleState = "Idle";
        element->specialState = "Fall";
        element->randoms.state = "Wave";
    }

    // Gives an empty name while the animator has no current state, so a comparison fails instead
    // of reading through null.
    std::string State() const { return animator->CurrentState() ? animator->CurrentState()->name : ""; }

    double now = 0.0;
    // Declared before the references below, so it is destroyed after they are released.
    std::unique_ptr<plat::Engine> engine;
    plat::Ref<plat::Animator> animator;
    plat::Ref<AnimatedPageElement> element;
};

TEST_F(AnimatedElementTest, AppearsOnceThenIdlesAndARandomPlayLastsItsLoops) {
    EXPECT_EQ(element->animator, animator) << "the animator is found on the figure";
    EXPECT_FALSE(element->CanPlayRandom()) << "hidden";
    element->TriggerAppear(true);
    EXPECT_EQ(State(), "Appear");
    EXPECT_TRUE(element->CanPlayRandom());

    // The length is the loop count times Wave's 0.5 s, with 0 counted as one loop: 3 loops give
    // 1.5 s.
    const std::pair<int, float> loops[] = {{0, 0.5f}, {1, 0.5f}, {3, 1.5f}};
    for (auto [count, seconds] : loops) {
        element->randoms.loopCount = count;
        EXPECT_FLOAT_EQ(element->PlayRandom(), seconds) << count << " loops";
        EXPECT_EQ(State(), "Wave");
        element->ReturnAfterRandom();
        EXPECT_EQ(State(), "Idle") << "the appear state plays on the first showing only";
    }

    // The flip is a negative x scale that lasts only for the random play; returning must restore
    // the sign.
    element->randoms.flipX = true;
    element->PlayRandom();
    EXPECT_TRUE(element->Flipped());
    EXPECT_LT(element->Transform().LocalScale().x, 0.0f);
    element->ReturnAfterRandom();
    EXPECT_FALSE(element->Flipped());
    EXPECT_GT(element->Transform().LocalScale().x, 0.0f);
}

TEST_F(AnimatedElementTest, AnInstantSpecialLandsAtItsEndAndEndsTheRandomPlays) {
    element->TriggerAppear(true);
    element->TriggerSpecial(true);
    EXPECT_EQ(State(), "Fall");
    // A normalized time of 1 is the end of the state, reached here without running a frame.
    EXPECT_NEAR(animator->NormalizedTime(), 1.0f, 1e-4f);
    EXPECT_FALSE(element->CanPlayRandom());
    // A length of 0 tells the caller that nothing was started.
    EXPECT_EQ(element->PlayRandom(), 0.0f);
    element->ReturnAfterRandom();
    EXPECT_EQ(State(), "Fall") << "a special figure stays special";

    // While a looping state plays, the jump to the end stops short of it so that the state's transitions run.
    element->skipToTransitions = true;
    // Idle is played by hand to make a looping state current before the special is triggered
    // again.
    animator->Play("Idle");
    element->TriggerSpecial(true);
    // 0.9 of the state instead of the 1.0 reached without skipToTransitions.
    EXPECT_NEAR(animator->NormalizedTime(), 0.9f, 1e-4f);

    element->Hide();
    EXPECT_FALSE(animator->Enabled());
}

}  // namespace
}  // namespace Harrowdel

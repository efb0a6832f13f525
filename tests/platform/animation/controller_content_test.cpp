/*
 * Parses a controller written as YAML, reads it through the codec, and checks both the values
 * given and those filled in, then that a key the type does not know is refused.
 */
#include <gtest/gtest.h>

#include "platform/animation/animator.h"
#include "platform/core/codec.h"
#include "platform/doc/yaml.h"

namespace plat {
namespace {

TEST(AnimatorContent, ControllerWithClipsReadsFromContent) {
    const Doc doc = ParseYaml(R"(
parameters:
  - {name: Hit, type: Trigger}
  - {name: Level, type: Int, defaultValue: 2}
states:
  - name: Idle
    clip: {loop: true, length: 1}
  - name: Hit
    speed: 2
    clip:
      curves:
        - {property: localScale.x, curve: [{time: 0, value: 1}, {time: 0.5, value: 2}]}
      events:
        - {time: 0.25, function: OnStrike, argument: 3}
transitions:
  - {from: Idle, to: Hit, conditions: [{parameter: Hit}]}
  - {from: Hit, to: Idle, hasExitTime: true, exitTime: 1}
)");
    AnimatorController controller;
    ReadContext context;
    Codec<AnimatorController>::Read(doc, controller, context);
    ASSERT_EQ(controller.states.size(), 2u);
    const AnimatorState& hit = controller.states[1];
    EXPECT_EQ(hit.speed, 2.0f);
    ASSERT_TRUE(hit.clip);
    EXPECT_NEAR(hit.clip->curves[0].curve.Evaluate(0.5f), 2.0f, 1e-6f);
    // The content gives this clip no length, so it comes from the last key, at 0.5 s.
    EXPECT_EQ(hit.clip->Length(), 0.5f);
    EXPECT_EQ(std::get<int>(hit.clip->events[0].argument), 3);
    EXPECT_EQ(controller.parameters[1].type, AnimatorParameterType::Int);
    // The condition names only its parameter, and the mode falls back to If.
    EXPECT_EQ(controller.transitions[0].conditions[0].mode, ConditionMode::If);
    EXPECT_TRUE(controller.transitions[1].hasExitTime);

    // A misspelled key must throw, or the speed would silently keep its default.
    const Doc bad = ParseYaml("states: [{name: A, speeed: 2}]");
    EXPECT_THROW(Codec<AnimatorController>::Read(bad, controller, context), DocError);
}

}  // namespace
}  // namespace plat

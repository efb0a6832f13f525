/*
 * Moves the animator and the timeline director by hand through Step, so each test decides how much
 * time passes, and checks what they write to a scene object. The fixture puts a Gauge and an
 * Animator on one object: clip curves write the gauge's listed fields and the object's local
 * position, and clip events call the gauge's registered methods. In the timeline test a custom
 * mixer writes the same gauge, and the director finds its targets through bindings made by track
 * name.
 */
#include <gtest/gtest.h>

#include "platform/animation/animator.h"
#include "platform/animation/timeline.h"
#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/scene/engine.h"

namespace plat {

// A component with listed fields for clips to write, and methods for events to call.
struct Gauge : Component {
    float level = 0.0f;
    glm::vec3 offset{0.0f};
    int hits = 0;
    std::vector<std::string> heard;
    void Hit() { ++hits; }
    void Count(int n) { heard.push_back("int " + std::to_string(n)); }
    void Weigh(float f) { heard.push_back("float " + std::to_string(static_cast<int>(f * 10))); }
    void Say(std::string text) { heard.push_back("say " + text); }
    void Point(Ref<Object> object) { heard.push_back(object ? "object" : "none"); }
};
// Clips reach a field by a name such as Gauge.level. The fields hits and heard are not listed and
// change only through the methods registered below.
PLAT_REGISTER(Gauge, Component, level, offset);
PLAT_METHOD(Gauge, Hit);
PLAT_METHOD(Gauge, Count);
PLAT_METHOD(Gauge, Weigh);
PLAT_METHOD(Gauge, Say);
PLAT_METHOD(Gauge, Point);

namespace {

std::shared_ptr<AnimationClip> Clip(float length, bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->loop = loop;
    clip->length = length;
    return clip;
}

struct AnimFixture : ::testing::Test {
    Engine engine;
    Ref<GameObject> object;
    Ref<Gauge> gauge;
    Ref<Animator> animator;
    AnimFixture() {
        engine.Scenes().Register("empty", [](Scene&) {});
        engine.Scenes().LoadScene("empty");
        engine.Frame();
        object = GameObject::Create("cover");
        gauge = object->AddComponent<Gauge>();
        animator = object->AddComponent<Animator>();
    }

    // Idle (looping) -> Open on trigger "Open"; Open -> Shut after one play; any state -> Crit on bool "Crit";
    // Crit -> Idle when int "Level" is 2.
    std::shared_ptr<AnimatorController> Controller() {
        auto c = std::make_shared<AnimatorController>();
        c->parameters = {{"Open", AnimatorParameterType::Trigger},
                         {"Crit", AnimatorParameterType::Bool},
                         {"Level", AnimatorParameterType::Int}};
        auto open = Clip(1.0f, false);
        // The value is ten times the clip's time, so a test can read the playback position from
        // the level: 0.5 s gives 5.
        open->AddCurve("", "Gauge.level", KeyedCurve::Line(0.0f, 0.0f, 1.0f, 10.0f));
        open->AddCurve("", "localPosition.y", KeyedCurve::Line(0.0f, 0.0f, 1.0f, 2.0f));
        c->states = {
            {"Idle", Clip(0.5f, true)}, {"Open", open}, {"Shut", Clip(1.0f, false)}, {"Crit", Clip(1.0f, true)}};
        c->transitions = {{.from = "Idle", .to = "Open", .conditions = {{"Open", ConditionMode::If}}},
                          {.from = "Open", .to = "Shut", .hasExitTime = true, .exitTime = 1.0f},
                          {.from = "*", .to = "Crit", .conditions = {{"Crit", ConditionMode::If}}},
                          {.from = "Crit", .to = "Idle", .conditions = {{"Level", ConditionMode::Equals, 2.0f}}}};
        return c;
    }
};

TEST_F(AnimFixture, TransitionsOnTriggersBoolsIntsAndExitTime) {
    animator->SetController(Controller());
    std::vector<std::string> entered;
    Gauge* g = gauge.Get();
    animator->stateEntered.AddListener(g, [&entered](const std::string& name) { entered.push_back(name); });
    // The listener was added after SetController and still hears Idle, so the first state is
    // entered by this step and not when the controller is set.
    animator->Step(0.1f);
    EXPECT_TRUE(animator->IsInState("Idle"));
    animator->SetTrigger(Animator::StringToHash("Open"));
    animator->Step(0.1f);
    EXPECT_TRUE(animator->IsInState("Open"));
    EXPECT_FALSE(animator->GetBool("Open"));  // the transition used the trigger up
    // The step that took the trigger left Open at its start: 0.5 s here gives a level of 5, not
    // the 6 that a carried-over 0.1 s would give.
    animator->Step(0.5f);
    EXPECT_NEAR(gauge->level, 5.0f, 1e-4f);
    EXPECT_NEAR(object->Transform().LocalPosition().y, 1.0f, 1e-4f);
    // Brings Open to 1.0 s, its exit time. The last values are written before the state is left,
    // and Shut has no curves to change them, so the level stays at exactly 10.
    animator->Step(0.5f);
    EXPECT_TRUE(animator->IsInState("Shut"));
    EXPECT_EQ(gauge->level, 10.0f);
    animator->SetBool("Crit", true);
    animator->Step(0.1f);
    EXPECT_TRUE(animator->IsInState("Crit"));
    animator->SetBool("Crit", false);
    animator->SetInteger("Level", 1);
    animator->Step(0.1f);
    EXPECT_TRUE(animator->IsInState("Crit"));
    animator->SetInteger("Level", 2);
    animator->Step(0.1f);
    EXPECT_EQ(entered, (std::vector<std::string>{"Idle", "Open", "Shut", "Crit", "Idle"}));
}

TEST_F(AnimFixture, StateSpeedOffsetLengthLoopAndKeepWhileDisabled) {
    auto c = Controller();
    c->states[1].speed = 2.0f;
    c->states[1].cycleOffset = 0.25f;
    animator->SetController(c);
    // Play enters the state and writes its curves without a Step: a cycle offset of 0.25 in the
    // one-second clip is 0.25 s, so the level is 2.5.
    animator->Play("Open");
    EXPECT_NEAR(gauge->level, 2.5f, 1e-4f);  // the offset shows at once
    EXPECT_NEAR(animator->CurrentStateLength(), 0.5f, 1e-6f);
    EXPECT_FALSE(animator->IsCurrentStateLooping());
    // At speed 2, 0.1 s moves the clip on by 0.2 s, from 0.25 to 0.45.
    animator->Step(0.1f);
    EXPECT_NEAR(gauge->level, 4.5f, 1e-4f);

    animator->keepStateOnDisable = true;
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    EXPECT_TRUE(animator->IsInState("Open"));
    animator->keepStateOnDisable = false;
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    // A step of no length is enough to enter the first state again after the reset.
    animator->Step(0.0f);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimFixture, EventsCallMethodsByNameWithTheirArgument) {
    auto clip = Clip(1.0f, true);
    clip->events = {{0.0f, "Hit", {}},
                    {0.2f, "Count", 7},
                    {0.4f, "Weigh", 1.5f},
                    {0.6f, "Say", std::string("hi")},
                    {0.8f, "Point", Ref<Object>(object)}};
    auto c = std::make_shared<AnimatorController>();
    c->states = {{"Loop", clip}};
    animator->SetController(c);
    animator->Step(0.5f);
    EXPECT_EQ(gauge->hits, 1);
    EXPECT_EQ(gauge->heard, (std::vector<std::string>{"int 7", "float 15"}));
    // Runs from 0.5 to 1.1: the events at 0.6 and 0.8 fire, then the one at 0 in the next pass,
    // but not yet the one at 0.2.
    animator->Step(0.6f);  // past the loop's end: the time-0 event runs again
    EXPECT_EQ(gauge->hits, 2);
    EXPECT_EQ(gauge->heard.size(), 4u);
    EXPECT_EQ(gauge->heard.back(), "object");
}

// Mixes its clips by weight into the bound gauge's level: the custom-mixer case.
struct LevelPlayable : Playable {
    float value;
    explicit LevelPlayable(float v) : value(v) {}
    void Process(Object*, float, float) override {}
};
struct LevelMixer : TrackMixer {
    void Mix(Object* target, std::span<const ActiveClip> clips) override {
        auto* gauge = dynamic_cast<Gauge*>(target);
        if (!gauge) return;
        float sum = 0.0f;
        // The cast is unchecked, so a track with this mixer may hold only LevelPlayable clips.
        // Weights are used as given, without dividing by their sum.
        for (const ActiveClip& c : clips) sum += static_cast<LevelPlayable&>(*c.clip->playable).value * c.weight;
        gauge->level = sum;
    }
};

TEST_F(AnimFixture, TimelineMixesTracksAndRebindsAtRunTime) {
    auto move = Clip(1.0f, false);
    move->AddCurve("", "localPosition.x", KeyedCurve::Line(0.0f, 0.0f, 1.0f, 4.0f));
    auto timeline = std::make_shared<Timeline>();
    timeline->tracks.push_back(
        {"Move", {{.start = 0.0f, .duration = 1.0f, .playable = std::make_shared<AnimationPlayable>(move)}}});
    timeline->tracks.push_back(
        {"Level",
         {{.start = 0.0f, .duration = 1.0f, .easeOut = 0.5f, .playable = std::make_shared<LevelPlayable>(10.0f)},
          {.start = 0.5f, .duration = 0.5f, .easeIn = 0.5f, .playable = std::make_shared<LevelPlayable>(20.0f)}},
         std::make_shared<LevelMixer>()});
    Ref<TimelineDirector> director = object->AddComponent<TimelineDirector>();
    director->timeline = timeline;
    director->SetBinding("Move", Ref<Object>(object));
    director->SetBinding("Level", Ref<Object>(gauge));
    int stops = 0;
    director->stopped.AddListener(gauge.Get(), [&stops] { ++stops; });
    director->Play();
    // At 0.75 s the first level clip is halfway through its ease-out and the second halfway
    // through its ease-in, so both weigh 0.5 and the level is 15. The move stands at 0.75 of 4.
    director->Step(0.75f);
    EXPECT_NEAR(object->Transform().LocalPosition().x, 3.0f, 1e-4f);
    EXPECT_NEAR(gauge->level, 10.0f * 0.5f + 20.0f * 0.5f, 1e-4f);

    // Rebind the move to another object mid-play.
    Ref<GameObject> other = GameObject::Create("die");
    director->SetBinding("Move", Ref<Object>(other));
    // Runs from 0.75 to 1.25, past the end at 1.0: the final pose still goes to the newly bound
    // object, and the old one keeps its last position.
    director->Step(0.5f);
    EXPECT_NEAR(other->Transform().LocalPosition().x, 4.0f, 1e-4f);
    EXPECT_NEAR(object->Transform().LocalPosition().x, 3.0f, 1e-4f);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(director->IsPlaying());
}

}  // namespace
}  // namespace plat

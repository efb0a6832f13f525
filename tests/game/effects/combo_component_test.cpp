// Combo timelines and plays, effect components in sequences, launch points and camera-switched targets.
#include <gtest/gtest.h>

#include "framework/core/promise_util.h"
#include "game/effects/combo_effect.h"
#include "game/effects/effect_component.h"
#include "game/effects/effect_target.h"
#include "kinds_fixture.h"
#include "platform/doc/yaml.h"
#include "platform/scene/game_object.h"

namespace Harrowdel::testing {
namespace {

using L = EffectLifecycle;

// Table rows fill these fields by position, so their order is part of the tests: {1.0f, 0, false,
// false, false, 3} reaches repeat through three falses. A field added anywhere but at the end
// shifts the values in the rows below. Left-out values keep the defaults: one second, no delay,
// played once at normal speed.
struct ItemSpec {
    float duration = 1.0f;
    float delay = 0.0f;
    bool startWithPrevious = false;
    bool transient = false;
    bool disabled = false;
    int repeat = 1;
    float speed = 1.0f;
};

// Turns a spec into a combo item around the given effect. The item holds that same object, not a
// copy, so a test can keep its own reference and look the effect up in the log by pointer.
ComboItem MakeItem(const ItemSpec& spec, plat::Ref<ManualEffectInline> effect = {}) {
    if (!effect) effect = plat::New<ManualEffectInline>();
    // The duration lives on the effect and the other values on the item. A duration set by the
    // caller beforehand is overwritten here, while flags such as instant are kept.
    effect->duration = spec.duration;
    ComboItem item;
    item.inlineEffectType = EffectType::Event;  // any kind: the item holds its own settings
    item.inlineEffect = plat::Ref<IEffect>(effect);
    item.delay = spec.delay;
    item.startWithPrevious = spec.startWithPrevious;
    item.transient = spec.transient;
    item.disabled = spec.disabled;
    item.repeat = spec.repeat;
    item.speed = spec.speed;
    return item;
}

// Expected entries are start and end times in seconds, in timeline order. An item with repeat 3
// needs three entries and a disabled one none, so entries may differ in number from items.
struct TimelineCase {
    const char* name;
    std::vector<ItemSpec> items;
    float speed;
    std::vector<std::pair<float, float>> entries;
    float duration;
};

// A delay counts from the previous end, or from the previous start with startWithPrevious. After
// an item over 0-2, a delay of -1 starts the next at 1, while -5 would give -3 and is held at the
// previous start, 0. A transient takes no room: placed at 0.3 it also ends at 0.3. At speed 2 the
// pair of 2 s and 1 s runs 0-1 and, after the unscaled 0.5 delay, 1.5-2.
TEST(ComboTimeline, PlacesItemsByDelaysDurationsRepeatsAndSwitches) {
    const std::vector<TimelineCase> cases = {
        {"after the previous", {{2.0f}, {1.0f, 0.5f}}, 1.0f, {{0, 2}, {2.5f, 3.5f}}, 3.5f},
        {"with the previous", {{2.0f}, {1.0f, 0.5f, true}}, 1.0f, {{0, 2}, {0.5f, 1.5f}}, 2.0f},
        {"overlapping", {{2.0f}, {1.0f, -1.0f}}, 1.0f, {{0, 2}, {1, 2}}, 2.0f},
        {"never before the previous", {{2.0f}, {1.0f, -5.0f}}, 1.0f, {{0, 2}, {0, 1}}, 2.0f},
        {"first never before 0", {{1.0f, -1.0f}}, 1.0f, {{0, 1}}, 1.0f},
        {"after a transient", {{1.0f, 0.3f, false, true}, {1.0f, -1.0f}}, 1.0f, {{0.3f, 0.3f}, {0.3f, 1.3f}}, 1.3f},
        {"repeated", {{1.0f, 0, false, false, false, 3}}, 1.0f, {{0, 1}, {1, 2}, {2, 3}}, 3.0f},
        {"repeat below 2 plays once", {{1.0f, 0, false, false, false, -2}}, 1.0f, {{0, 1}}, 1.0f},
        {"disabled left out", {{1.0f}, {5.0f, 0, false, false, true}, {1.0f}}, 1.0f, {{0, 1}, {1, 2}}, 2.0f},
        {"longest end counts",
         {{1.0f}, {3.0f, 0, true}, {0.5f, 0.2f, true}},
         1.0f,
         {{0, 1}, {0, 3}, {0.2f, 0.7f}},
         3.0f},
        {"speed shrinks durations only", {{2.0f}, {1.0f, 0.5f}}, 2.0f, {{0, 1}, {1.5f, 2.0f}}, 2.0f},
        {"item speed times combo speed", {{2.0f, 0, false, false, false, 1, 0.5f}}, 2.0f, {{0, 2}}, 2.0f},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<ComboItem> items;
        for (const auto& spec : test.items) items.push_back(MakeItem(spec));
        // The playable is given a pointer to the vector, so the items must stay in place while the
        // timeline is built and the duration is asked.
        ComboEffectPlayable playable(&items);
        const auto& timeline = playable.CreateComboEffects(test.speed);
        // Stops the test on a wrong count, because the loop below indexes test.entries by the
        // timeline's size.
        ASSERT_EQ(timeline.size(), test.entries.size());
        for (std::size_t i = 0; i < timeline.size(); ++i) {
            EXPECT_NEAR(timeline[i].StartTime(), test.entries[i].first, 1e-5f) << "entry " << i;
            EXPECT_NEAR(timeline[i].EndTime(), test.entries[i].second, 1e-5f) << "entry " << i;
        }
        // The whole lasts until the latest end, which need not be the last entry's: in "longest
        // end counts" the last item ends at 0.7 but the duration is 3.
        EXPECT_NEAR(playable.GetDuration(test.speed), test.duration, 1e-5f);
    }
}

class ComboPlayTest : public KindsFixture {
  protected:
    // The binder and provider are inherited, so the base set-up has to run before they are used
    // here. Combos and effect components are bound to the same player class, which lets a
    // component play its item list just as a combo does.
    void SetUp() override {
        KindsFixture::SetUp();
        binder->Bind<IEffectExecutorProvider>().ToValue(plat::Ref<IEffectExecutorProvider>(provider));
        binder->Bind<ISingleEffectPlayer>(PlayerBindingName<ComboEffect>()).To<ComboEffect::Player<IComboEffect>>();
        binder->Bind<ISingleEffectPlayer>(PlayerBindingName<EffectComponent>()).To<ComboEffect::Player<IComboEffect>>();
    }

    // The time of every step the handle heard, with the settings that reported it.
    struct Heard {
        const IEffect* effect;
        L step;
        double time;
    };
    // Steps taken before this call are heard too, which is why tests may listen after Play() has
    // returned. They are stamped with the time of listening, so call it before any frame passes.
    // The callback shares ownership of its own log: after a second Listen, an older play still
    // writes to the old log and cannot mix into the new one.
    void Listen(const plat::Ref<IEffector>& effector) {
        auto heard = std::make_shared<std::vector<Heard>>();
        heard_ = heard;
        effector->ForEach(recorder.Get(),
                          [this, heard](const plat::Ref<IEffect>& effect, L step, const GameObjectRef&) {
                              heard->push_back({effect.Peek(), step, now});
                          });
    }
    // Gives the first matching time, or -1 when the step was never heard; tests compare with -1 to
    // show that an item did not start.
    double TimeOf(const IEffect* effect, L step) {
        for (const auto& each : *heard_)
            if (each.effect == effect && each.step == step) return each.time;
        return -1.0;
    }
    // Gives the place in the log, which orders steps even when they fall in the same frame and
    // share a time. A missing step gives -1, which would pass a "comes before" check, so tests
    // first check that the index is at least 0.
    int IndexOf(const IEffect* effect, L step) {
        for (std::size_t i = 0; i < heard_->size(); ++i)
            if ((*heard_)[i].effect == effect && (*heard_)[i].step == step) return static_cast<int>(i);
        return -1;
    }

    // Null until the first Listen, and TimeOf and IndexOf read it unchecked, so Listen has to come
    // first.
    std::shared_ptr<std::vector<Heard>> heard_;
};

// The timeline is first at 0-0.3, held at 0.3 + 0.2 = 0.5, and the transient sound with held at
// 0.5.
TEST_F(ComboPlayTest, ItemsStartOnTheirTimesAndTheirStepsReachTheComboBeforeItsEnd) {
    auto first = plat::New<ManualEffectInline>();
    // Ends inside Play(), yet its 0.3 s still count in the timeline: the held item is expected at
    // 0.5 rather than at 0.2.
    first->instant = true;
    auto held = plat::New<ManualEffectInline>();
    auto sound = plat::New<ManualEffectInline>();
    auto combo = plat::New<ComboEffect>();
    combo->effects.push_back(MakeItem({0.3f}, first));
    combo->effects.push_back(MakeItem({0.2f, 0.2f}, held));
    combo->effects.push_back(MakeItem({1.0f, 0.0f, true, true}, sound));

    const double started = now;
    plat::Ref<IEffector> effector = combo->Play();
    Listen(effector);
    int completions = 0;
    effector->OnComplete(recorder.Get(), [&] { ++completions; });
    EXPECT_NEAR(TimeOf(first.Get(), L::End) - started, 0.0, 1e-6);

    // Six frames of 0.1 s bring the clock to 0.6. The tolerance of 0.11 below allows a start that
    // is one frame late.
    Frames(6);  // the held item is due at 0.5 s, the transient one with it
    EXPECT_NEAR(TimeOf(held.Get(), L::Start) - started, 0.5, 0.11);
    EXPECT_TRUE(effector->Promise()->IsPending());
    // A transient item is not waited for and its steps stay with its own handle.
    EXPECT_EQ(TimeOf(sound.Get(), L::Start), -1.0);
    EXPECT_EQ(completions, 0);

    // The nested end reaches the combo's handle before the combo's own end, which it causes.
    std::vector<plat::Ref<ISingleEffectPlayer>> children =
        plat::Cast<ComboEffect::Player<IComboEffect>>(plat::Cast<Effector>(effector)->Player())->Children();
    // Two children for three items: the transient player is not among them. Asserted because the
    // next line indexes the second.
    ASSERT_EQ(children.size(), 2u);
    // Ends the held item by hand. No frame runs before the checks that follow, so the combo has to
    // finish within this call, driven by its child's end and not by the clock reaching 0.7.
    plat::Cast<ManualEffectInline::Player>(children[1])->current->Resolve();
    EXPECT_TRUE(effector->Promise()->IsResolved());
    ASSERT_GE(IndexOf(held.Get(), L::End), 0);
    EXPECT_LT(IndexOf(held.Get(), L::End), IndexOf(combo.Get(), L::End));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(effector->Playing());

    // The transient player ends on its own and everything goes back to its pool.
    for (const auto& player : std::vector<plat::Ref<ISingleEffectPlayer>>(provider->ActiveEffects()))
        if (auto manual = plat::Cast<ManualEffectInline::Player>(player)) manual->current->Resolve();
    // The loop above walks a copy of the list because a player that ends leaves ActiveEffects()
    // while the loop is still running.
    EXPECT_TRUE(provider->ActiveEffects().empty());
}

TEST_F(ComboPlayTest, AStopCancelsRunningItemsAndNeverStartsTheRestEvenWhenTheTimelineIsRebuilt) {
    auto running = plat::New<ManualEffectInline>();
    auto later = plat::New<ManualEffectInline>();
    auto combo = plat::New<ComboEffect>();
    combo->effects.push_back(MakeItem({0.2f}, running));
    // Due at 0.2 + 0.3 = 0.5 s at normal speed. At speed 2 the timeline becomes 0-0.1 and 0.4-0.5,
    // since the delay is not scaled, hence the duration of 0.5 asked for below.
    combo->effects.push_back(MakeItem({0.2f, 0.3f}, later));

    plat::Ref<IEffector> effector = combo->Play();
    Listen(effector);
    // Asking for another speed rebuilds the shared timeline; the running play keeps its own schedule.
    EXPECT_NEAR(combo->GetDuration(2.0f), 0.5f, 1e-5f);
    // Ends the first item through the combo's first child, so that the later item is the one left
    // running when the stop comes.
    plat::Cast<ManualEffectInline::Player>(
        plat::Cast<ComboEffect::Player<IComboEffect>>(plat::Cast<Effector>(effector)->Player())->Children()[0])
        ->current->Resolve();
    Frames(6);
    EXPECT_GE(TimeOf(later.Get(), L::Start), 0.0);
    EXPECT_TRUE(effector->Promise()->IsPending());

    effector->Stop();
    // The child's cancel must be in the log and must come before the combo's own, the same nesting
    // order as for a normal end.
    EXPECT_GE(IndexOf(later.Get(), L::Cancel), 0);
    EXPECT_LT(IndexOf(later.Get(), L::Cancel), IndexOf(combo.Get(), L::Cancel));
    // A stop resolves the promise instead of leaving it pending, so whatever waits on the play
    // carries on.
    EXPECT_TRUE(effector->Promise()->IsResolved());
    EXPECT_TRUE(provider->ActiveEffects().empty());

    // A stop before an item's time means it never starts.
    auto early = combo->Play();
    // A fresh log is needed here: the previous play did start the later item, and its entry would
    // be found by TimeOf.
    Listen(early);
    early->Stop();
    // Ten frames make 1 s, well past the 0.5 s at which the later item would have been due.
    Frames(10);
    EXPECT_EQ(TimeOf(later.Get(), L::Start), -1.0);
    EXPECT_EQ(StepsOf(early).back(), L::Cancel);
    EXPECT_TRUE(provider->ActiveEffects().empty());
}

// With nothing to wait for, Start and End are both recorded before Play() returns, and no frame is
// needed.
TEST_F(ComboPlayTest, AnEmptyComboEndsInsidePlay) {
    auto combo = plat::New<ComboEffect>();
    plat::Ref<IEffector> effector = combo->Play();
    EXPECT_EQ(StepsOf(effector), (std::vector<L>{L::Start, L::End}));
    EXPECT_FLOAT_EQ(combo->GetDuration(), 0.0f);
    // The promise stays resolved for steps chained after the end.
    int chained = 0;
    auto next = effector->ThenP([&] {
        ++chained;
        return kestrel::promise::PromiseUtil::Success();
    });
    // The step ran inside ThenP, since the promise was already resolved when it was chained.
    EXPECT_EQ(chained, 1);
    EXPECT_TRUE(next->IsResolved());
    // A hook's ThenP chains on the play's promise too, with a value when its step answers one.
    auto valued = effector->When(L::Start).ThenP([] { return kestrel::promise::PromiseUtil::Success(7); });
    int seen = 0;
    valued->Then(recorder.Get(), [&](int value) { seen = value; });
    EXPECT_EQ(seen, 7);
}

TEST_F(ComboPlayTest, SequencesWaitRealTimeAndFollowTheirLastComponent) {
    // Builds a component whose only item ends at once but still reports its duration. This
    // separates the two: the sequence waits for the reported seconds, not for the end of the play.
    auto make = [](const char* name, float duration) {
        auto object = plat::GameObject::Create(name);
        auto component = object->AddComponent<EffectComponent>();
        auto effect = plat::New<ManualEffectInline>();
        effect->instant = true;
        component->effects.push_back(MakeItem({duration}, effect));
        return component;
    };
    auto a = make("A", 0.5f);
    auto b = make("B", 0.2f);
    a->next = b;
    // B is due 0.5 s of A's duration plus this 0.5 s after the start, at 1.0 s.
    a->nextDelay = 0.5f;
    std::vector<std::pair<std::string, double>> started;
    a->Started().AddListener(recorder.Get(), [&](float duration) {
        EXPECT_FLOAT_EQ(duration, 0.5f);
        started.emplace_back("A", now);
    });
    b->Started().AddListener(recorder.Get(), [&](float) { started.emplace_back("B", now); });

    // The wait runs in real time: a paused game does not hold it.
    engine.Time().SetTimeScale(0.0f);
    const double begin = now;
    auto sequence = a->PlaySequence(1.0f);
    ASSERT_EQ(started.size(), 1u);
    // Nine frames reach 0.9 s, just short of B's time; the two frames after them reach 1.1 s and
    // pass it.
    Frames(9);
    EXPECT_EQ(started.size(), 1u);
    EXPECT_TRUE(sequence->IsPending());
    Frames(2);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_NEAR(started[1].second - begin, 1.0, 0.15);
    // B's effect ends at once, so the sequence is resolved in the same frames that started it.
    EXPECT_TRUE(sequence->IsResolved());
    engine.Time().SetTimeScale(1.0f);

    // Simultaneous: both start in the call; a skipped last component resolves at once.
    a->simultaneously = true;
    started.clear();
    auto together = a->PlaySequence(1.0f);
    EXPECT_EQ(started.size(), 2u);
    EXPECT_TRUE(together->IsResolved());
    b->SetSkipSequence(true);
    a->SetSkipSequence(true);
    started.clear();
    // With both components skipped nothing starts, but the promise still resolves, so a caller
    // that waits for the sequence is not held up.
    EXPECT_TRUE(a->PlaySequence(1.0f)->IsResolved());
    EXPECT_TRUE(started.empty());
}

TEST_F(ComboPlayTest, LaunchPointsAreFoundByTypeWithTheLastFallback) {
    using Type = TargetingEffectOrigin::Type;
    auto source = plat::GameObject::Create("Source");
    // Markers become children of the source in the order of these calls, and the results below
    // depend on that order.
    auto mark = [&](const char* name, Type type, bool fallback) {
        auto object = plat::GameObject::Create(name);
        object->Transform().SetParent(&source->Transform());
        auto marker = object->AddComponent<TargetingEffectOrigin>();
        marker->type = type;
        marker->useAsFallback = fallback;
        return object;
    };
    auto attackFallback = mark("AttackFallback", Type::Attack, true);
    auto skill = mark("Skill", Type::Skill, false);
    auto attack = mark("Attack", Type::Attack, false);
    source->AddComponent<TargetingEffectOrigin>()->type = Type::Skill;  // the source itself is never searched
    EXPECT_EQ(TargetingEffectOrigin::FindOrigin(source->Transform(), Type::Skill), skill);
    // Two markers are of type Attack, and the earlier child is the answer.
    EXPECT_EQ(TargetingEffectOrigin::FindOrigin(source->Transform(), Type::Attack), attackFallback);
    // Asking for None finds nothing, even though a fallback marker is present.
    EXPECT_FALSE(TargetingEffectOrigin::FindOrigin(source->Transform(), Type::None));

    auto lone = plat::GameObject::Create("Lone");
    auto only = plat::GameObject::Create("OnlyFallback");
    only->Transform().SetParent(&lone->Transform());
    only->AddComponent<TargetingEffectOrigin>()->useAsFallback = true;
    auto second = plat::GameObject::Create("SecondFallback");
    second->Transform().SetParent(&lone->Transform());
    second->SetActive(false);  // inactive markers count
    second->AddComponent<TargetingEffectOrigin>()->useAsFallback = true;
    // Neither marker was given a type, so the fallback decides, and the later of the two wins
    // although it is inactive.
    EXPECT_EQ(TargetingEffectOrigin::FindOrigin(lone->Transform(), Type::Attack), second);
    (void)attack;
}

TEST_F(ComboPlayTest, SwitchedCamerasMoveTheEffectObjectUnderItsTarget) {
    auto camera = [](const char* name, glm::vec3 at) {
        auto object = plat::GameObject::Create(name);
        object->Transform().SetPosition(at);
        auto view = object->AddComponent<kestrel::engine::EngineCamera>();
        view->orthographic = true;
        // Both cameras have the same size, so an offset from one camera's centre equals the same
        // offset from the other's, and the expected position can be worked out by subtraction.
        view->orthographicSize = 5.0f;
        return view;
    };
    auto hud = camera("Hud", {100.0f, 0.0f, -10.0f});
    auto board = camera("Board", {0.0f, 0.0f, -10.0f});
    auto target = plat::GameObject::Create("Target");
    target->Transform().SetPosition({2.0f, 1.0f, 0.0f});
    auto planeHolder = plat::GameObject::Create("Plane");
    auto plane = planeHolder->AddComponent<HasPlane>();
    // Turns the holder's up axis from +y to -z, towards the cameras at z = -10.
    planeHolder->Transform().SetRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));

    auto mote = plat::GameObject::Create("Mote");
    mote->Transform().SetPosition({101.0f, 2.0f, 0.0f});
    mote->Transform().SetLocalScale({3.0f, 3.0f, 3.0f});
    auto aim = mote->AddComponent<EffectTarget>();
    aim->SetTargets(target);

    // One camera alone is no camera at all.
    aim->SetFromCamera(plat::Ref<kestrel::engine::ICamera>(board));
    Near(aim->TargetPosition(), {2.0f, 1.0f, 0.0f});

    aim->TargetWithCameras(plat::Ref<kestrel::engine::ICamera>(board), plat::Ref<kestrel::engine::ICamera>(hud), *plane,
                           true);
    Near(aim->TargetPosition(), {2.0f, 1.0f, 0.0f});
    // Where the board camera shows the mote's place on the HUD, on the plane, under the target, at unit scale.
    EXPECT_EQ(mote->Transform().Parent(), &target->Transform());
    // The mote stood at 101 - 100 = 1 across and 2 up from the HUD camera's centre, which is (1,
    // 2) from the board camera at the origin. This is a world position: under the target at (2, 1,
    // 0) the mote keeps it.
    Near(mote->Transform().Position(), {1.0f, 2.0f, 0.0f});
    Near(mote->Transform().LocalScale(), {1.0f, 1.0f, 1.0f});
}

// Content names a combo's component item by its object; the item takes the object's effect component, not the
// transform that comes first on every object.
TEST_F(ComboPlayTest, AComponentItemNamedByItsObjectTakesTheEffectComponent) {
    auto object = plat::GameObject::Create("Burst");
    auto component = object->AddComponent<EffectComponent>();
    plat::ReadContext context;
    // The document node is ignored, so any reference offers the same candidates: the object first,
    // then its components in order. The reader has to pick the one that fits an effect.
    context.resolveCandidates = [&](const plat::Doc&) {
        std::vector<plat::Ref<plat::Object>> candidates{object};
        for (const auto& each : object->Components()) candidates.push_back(each);
        return candidates;
    };
    ComboItem item;
    plat::Codec<ComboItem>::Read(plat::ParseYaml("{inlineEffectType: Component, effectComponent: Burst}"), item,
                                 context);
    // Compares identity: the item must refer to the very component on the object, not to a new
    // one.
    EXPECT_TRUE(item.inlineEffect == plat::Ref<IEffect>(component));
}

}  // namespace
}  // namespace Harrowdel::testing

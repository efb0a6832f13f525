/*
 * Apart from a check of names, these tests play effects whose work they mostly resolve themselves,
 * and read the steps that come back through the returned handle. A play takes a player from the
 * provider's pool for the effect's type. The player reports Start, End or Cancel, and the handle
 * passes the steps on to its hooks and settles its promise. Within a test the plays share one
 * provider, so what an earlier play leaves in the pool or the active list matters to the lines
 * after it.
 */
#include "effect_fixture.h"

#include "game/effects/effect_type.h"
#include "platform/scene/game_object.h"

namespace Harrowdel::testing {
namespace {

using L = EffectLifecycle;

TEST(EffectType, ComboInlineNames) {
    EXPECT_EQ(EffectTypeExtensions::GetComboInlineName(EffectType::Color), "colorEffect");
    EXPECT_EQ(EffectTypeExtensions::GetComboInlineName(EffectType::Location), "locationEffect");
    EXPECT_EQ(EffectTypeExtensions::GetComboInlineName(EffectType::EngineEvent), "engineEventEffect");
    EXPECT_EQ(EffectTypeExtensions::GetComboInlineName(EffectType::Component), "effectComponent");
}

TEST_F(EffectFixture, InstantEffectEndsInsidePlayAndLateListenersStillRun) {
    auto effect = plat::New<ManualEffectInline>();
    effect->instant = true;
    plat::Ref<IEffector> effector = effect->Play();
    EXPECT_EQ(StepsOf(effector), (std::vector<L>{L::Start, L::End}));
    EXPECT_TRUE(provider->ActiveEffects().empty());
    EXPECT_EQ(provider->FreeCount(typeid(ManualEffectInline)), 1);

    // Registered after the end: hooks replay, and the handle's promise stayed resolved.
    effector->OnComplete(recorder.Get(), [this] { recorder->calls += 1; });
    effector->When(L::Start).Once(recorder.Get(), [this] { recorder->calls += 10; });
    effector->Then(recorder.Get(), [this] { recorder->calls += 100; });
    // Each listener adds a different power of ten, so 111 means that each ran exactly once; a
    // second run of the Start hook, for example, would give 121.
    EXPECT_EQ(recorder->calls, 111);
    EXPECT_TRUE(effector->Promise()->IsResolved());
    EXPECT_FALSE(effector->Playing());
}

TEST_F(EffectFixture, StepsReachHooksOncePerObjectAndObjectFormsSkipDestroyedOnes) {
    auto effect = plat::New<ManualEffectInline>();
    auto a = plat::GameObject::Create("A");
    auto b = plat::GameObject::Create("B");
    auto c = plat::GameObject::Create("C");
    c->DestroyImmediate();
    plat::Ref<IEffector> effector = effect->Play(GameObjects{a, b, c});
    int plain = 0, handle = 0, withObject = 0;
    // The three Starts have already happened by now, so these counts come from replay.
    effector->When(L::Start)
        .Do(recorder.Get(), [&] { ++plain; })
        .Do(recorder.Get(), [&](const plat::Ref<IEffector>&) { ++handle; })
        .Do(recorder.Get(), [&](const plat::Ref<IEffector>&, const GameObjectRef& go) {
            ++withObject;
            EXPECT_TRUE(go);
        });
    // Each form runs once per step; the destroyed object's step reaches the plain and handle forms only.
    EXPECT_EQ(plain, 3);
    EXPECT_EQ(handle, 3);
    EXPECT_EQ(withObject, 2);
    PlayerOf(effector)->current->Resolve();
    EXPECT_EQ(StepsOf(effector), (std::vector<L>{L::Start, L::Start, L::Start, L::End, L::End, L::End}));
}

TEST_F(EffectFixture, StopReportsCancelOnceAndAnOldHandleLeavesTheNextPlayAlone) {
    auto effect = plat::New<ManualEffectInline>();
    plat::Ref<IEffector> first = effect->Play();
    // Fetched while the first play still runs, because the handle lets go of its player once
    // stopped.
    auto player = PlayerOf(first);
    EXPECT_TRUE(first->Playing());
    first->Stop();
    first->Stop();
    EXPECT_EQ(StepsOf(first), (std::vector<L>{L::Start, L::Cancel}));
    EXPECT_TRUE(first->Promise()->IsResolved());
    EXPECT_TRUE(first->Playing()) << "a Cancel does not end Playing";
    EXPECT_EQ(player->stops, 1);

    // The pooled player serves the next play; the old handle has let go of it.
    plat::Ref<IEffector> second = effect->Play();
    EXPECT_EQ(PlayerOf(second), player);
    first->Stop();
    EXPECT_EQ(StepsOf(second), (std::vector<L>{L::Start}));
    EXPECT_TRUE(second->Promise()->IsPending());
    // Completion of the old handle is about its own play only.
    int completions = 0;
    // The count is read after the second play has ended as well: 2 would mean that the old handle
    // also heard the new play's End.
    first->OnComplete(recorder.Get(), [&] { ++completions; });
    player->current->Resolve();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(StepsOf(second), (std::vector<L>{L::Start, L::End}));
}

TEST_F(EffectFixture, AStopFromAStartHookStillSettlesThePlay) {
    auto effect = plat::New<ManualEffectInline>();
    // The handle is built by hand because effect->Play() returns it only after Start has been
    // reported, too late for a hook to act during Start.
    auto effector = plat::New<Effector>(provider->Executor(effect.Get()->Self()));
    effector->When(L::Start).Do(recorder.Get(), [&] { effector->Stop(); });
    effector->Player()->Play(1.0f, plat::Ref<IEffector>(effector), {});
    EXPECT_EQ(StepsOf(plat::Ref<IEffector>(effector)), (std::vector<L>{L::Start, L::Cancel}));
    EXPECT_TRUE(effector->Promise()->IsResolved());
    EXPECT_TRUE(provider->ActiveEffects().empty());
}

TEST_F(EffectFixture, PoolsPerRuntimeTypeAndStopAllEndsEvenWithAStuckPlayer) {
    auto asset = plat::New<ManualEffect>();
    auto a = asset->Play();
    auto b = asset->Play();
    EXPECT_NE(PlayerOf(a), PlayerOf(b));
    // Steps carry the embedded settings, not the asset.
    EXPECT_EQ(plat::Cast<Effector>(a)->Steps().front().Effect().Peek(),
              static_cast<IEffect*>(asset->manualEffect.Get()));
    PlayerOf(a)->current->Resolve();
    // The pool is keyed by the type that was played, the asset, although the steps carry the
    // inline settings.
    EXPECT_EQ(provider->FreeCount(typeid(ManualEffect)), 1);
    EXPECT_EQ(provider->FreeCount(typeid(ManualEffectInline)), 0);

    // A play whose work failed to start stays listed without a promise.
    auto broken = plat::New<ManualEffectInline>();
    broken->failInPlay = true;
    EXPECT_THROW(broken->Play(), std::runtime_error);
    EXPECT_EQ(provider->ActiveEffects().size(), 2u);

    // The stop has to clear the broken play too, although that one has no promise that could
    // settle and take it off the list.
    signal->Dispatch();
    EXPECT_TRUE(provider->ActiveEffects().empty());
    EXPECT_EQ(StepsOf(b), (std::vector<L>{L::Start, L::Cancel}));
    // A stopped provider still plays but pools nothing.
    auto c = asset->Play();
    PlayerOf(c)->current->Resolve();
    // This was 1 before the stop, so 0 means that neither the earlier player nor the one that just
    // finished is kept.
    EXPECT_EQ(provider->FreeCount(typeid(ManualEffect)), 0);
}

TEST_F(EffectFixture, ReplacingTheProviderCancelsTheOldScenesEffects) {
    auto effect = plat::New<ManualEffectInline>();
    auto running = effect->Play();
    auto next = plat::New<EffectExecutorProvider>(binder, signal);
    // Installing a provider stops the one before it, which cancels its running plays. The new one
    // shares the same signal but stays usable.
    Effect::SetPlayerProvider(plat::Ref<IEffectExecutorProvider>(next));
    EXPECT_EQ(StepsOf(running), (std::vector<L>{L::Start, L::Cancel}));
    EXPECT_TRUE(provider->Stopped());
    EXPECT_FALSE(next->Stopped());
}

TEST_F(EffectFixture, HooksByTypePredicateAndPayload) {
    auto effect = plat::New<ManualEffectInline>();
    effect->duration = 2.0f;
    auto effector = effect->Play();
    std::vector<std::string> seen;
    effector->When<ManualEffectInline>([](ManualEffectInline& e) { return e.duration > 1.0f; }, {L::End})
        .Do(recorder.Get(), [&] { seen.push_back("typed"); });
    // Filters look at the type of effect that a step carries. Inline settings are played here, so
    // a filter for the asset type finds nothing.
    effector->When<ManualEffect>(Lifecycles{}).Do(recorder.Get(), [&] { seen.push_back("asset type never"); });
    effector->When(std::string("hit"), Lifecycles{L::End}).Do(recorder.Get(), [&](const std::string& payload) {
        seen.push_back(payload);
    });
    effector->When(
                std::string("miss"), [](const std::string&) { return false; }, Lifecycles{})
        .Do(recorder.Get(), [&](const std::string& payload) { seen.push_back(payload); });
    // An empty lifecycle set lets every step through, so the Start that has already happened is
    // replayed at once and gives the first entry.
    effector->When<IEffect>(Lifecycles{}).Do(recorder.Get(), [&] { seen.push_back("any"); });
    effector->OnComplete(std::string("done"), recorder.Get(), [&](const std::string& p) { seen.push_back(p); });
    EXPECT_EQ(seen, (std::vector<std::string>{"any"}));
    PlayerOf(effector)->current->Resolve();
    // At End the hooks run in the order they were registered, and completion comes after them; the
    // two filtered-out hooks add nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"any", "typed", "hit", "any", "done"}));
}

}  // namespace
}  // namespace Harrowdel::testing

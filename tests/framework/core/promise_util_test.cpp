/*
 * Checks the helpers that chain promises and the one that joins several into one. Promises are
 * settled by hand, and listeners run inside the Resolve or ReportFail call, or at once when the
 * promise is already settled, so results can be checked on the next line without waiting. ThenF
 * maps a value, ThenP and FinallyP follow the promise a step returns, and Done and LinkTo pass an
 * outcome on. All resolves after its last input and fails with the first failure.
 */
#include "framework/core/promise_util.h"

#include <gtest/gtest.h>

#include "framework/core/promise_all.h"

namespace {

using kestrel::promise::All;
using kestrel::promise::PromiseUtil;
using plat::MakePromise;
using plat::Promise;
using plat::Ref;

// Owner for the callbacks, which also records what they received and in which order.
struct Listener : plat::Object {
    std::vector<std::string> seen;
    std::vector<float> progress;
};

TEST(PromiseUtil, SettledPromisesRunLateListenersAtOnce) {
    auto owner = plat::New<Listener>();
    PromiseUtil::Success()->Then(owner.Get(), [&] { owner->seen.push_back("then"); });
    PromiseUtil::Success(7)->Then(owner.Get(), [&](int v) { owner->seen.push_back(std::to_string(v)); });
    PromiseUtil::Failure("boom")->Fail(owner.Get(), [&](const plat::Error& e) { owner->seen.push_back(e.What()); });
    auto plain = PromiseUtil::Failure<int>();
    EXPECT_TRUE(plain->IsFailed());
    EXPECT_EQ(owner->seen, (std::vector<std::string>{"then", "7", "boom"}));
}

TEST(PromiseUtil, ThenFMapsAndPassesFailureUnwrapped) {
    auto source = MakePromise<int>();
    // The result type follows the function: one returning text gives a promise of text, one
    // returning nothing gives a promise without a value.
    auto mapped = PromiseUtil::ThenF(source, [](int v) { return std::to_string(v * 2); });
    int actions = 0;
    auto action = PromiseUtil::ThenF(source, [&](int) { ++actions; });
    source->Resolve(21);
    source->Resolve(5);  // ignored: func runs once
    ASSERT_TRUE(mapped->IsResolved());
    EXPECT_EQ(std::get<0>(mapped->Result()), "42");
    EXPECT_TRUE(action->IsResolved());
    EXPECT_EQ(actions, 1);

    auto failing = MakePromise<int>();
    auto afterFail = PromiseUtil::ThenF(failing, [](int v) { return v; });
    failing->ReportFail(plat::Error(std::runtime_error("x")));
    ASSERT_TRUE(afterFail->IsFailed());
    // Compares the exceptions themselves, not their text, so a rewrapped or copied failure would
    // not pass.
    EXPECT_EQ(afterFail->Failure().Exception(), failing->Failure().Exception());
}

TEST(PromiseUtil, ThenPFollowsTheStepPromise) {
    // The step returns a promise, yet the result holds the plain 3 and not a promise inside a
    // promise.
    auto resolved = PromiseUtil::ThenP(PromiseUtil::Success(), [] { return PromiseUtil::Success(3); });
    ASSERT_TRUE(resolved->IsResolved());
    EXPECT_EQ(std::get<0>(resolved->Result()), 3);

    bool called = false;
    auto failed = PromiseUtil::Failure<int>("no");
    // A failed source skips the step, and its failure becomes the result's own.
    auto skipped = PromiseUtil::ThenP(failed, [&](int) {
        called = true;
        return PromiseUtil::Success();
    });
    EXPECT_FALSE(called);
    EXPECT_EQ(skipped->Failure().Exception(), failed->Failure().Exception());

    // Progress of the step does not reach the result.
    auto step = MakePromise<>();
    auto source = MakePromise<std::string, int>();
    // A promise with several values passes them to the step as separate arguments.
    auto chained = PromiseUtil::ThenP(source, [&](const std::string& s, int n) {
        EXPECT_EQ(s, "a");
        EXPECT_EQ(n, 2);
        return step;
    });
    auto owner = plat::New<Listener>();
    chained->Progress(owner.Get(), [&](float p) { owner->progress.push_back(p); });
    source->Resolve("a", 2);
    // The source has resolved by now, but the result stays pending until the step's promise
    // settles; here it takes over the step's failure.
    step->ReportProgress(0.5f);
    EXPECT_TRUE(chained->IsPending());
    step->ReportFail(plat::Error(std::runtime_error("step")));
    EXPECT_EQ(chained->Failure().What(), "step");
    EXPECT_TRUE(owner->progress.empty());
}

TEST(PromiseUtil, ThrowingStepLeavesTheResolveAndTheResultPending) {
    auto source = MakePromise<>();
    // An exception from a step is not turned into a failure: it leaves through the source's
    // Resolve, and the result stays pending.
    auto result = PromiseUtil::ThenP(source, []() -> Ref<Promise<>> { throw std::runtime_error("step"); });
    EXPECT_THROW(source->Resolve(), std::runtime_error);
    EXPECT_TRUE(result->IsPending());
    auto empty = MakePromise<>();
    // A step that returns an empty reference throws at Resolve, when the step runs; an empty
    // source throws already at the call to ThenF.
    auto broken = PromiseUtil::ThenP(empty, [] { return Ref<Promise<>>(); });
    EXPECT_THROW(empty->Resolve(), plat::StaleReference);
    EXPECT_THROW(PromiseUtil::ThenF(Ref<Promise<>>(), [] {}), plat::StaleReference);
}

TEST(PromiseUtil, FinallyPFailsWithTheSourceFailureAndStillRunsTheStep) {
    // The source fails once before FinallyP is attached and once after, and both orders must run
    // the step exactly once.
    for (bool failBefore : {true, false}) {
        auto source = MakePromise<>();
        if (failBefore) source->ReportFail(plat::Error(std::runtime_error("src")));
        int steps = 0;
        auto result = PromiseUtil::FinallyP(source, [&] {
            ++steps;
            return PromiseUtil::Success();
        });
        if (!failBefore) source->ReportFail(plat::Error(std::runtime_error("src")));
        EXPECT_EQ(steps, 1);
        ASSERT_TRUE(result->IsFailed());
        // The step itself succeeded, but the source's failure still decides the result.
        EXPECT_EQ(result->Failure().What(), "src");
    }
}

TEST(PromiseUtil, DoneAndLinkToForwardProgress) {
    auto source = MakePromise<int>();
    auto done = PromiseUtil::Done(source);
    auto target = MakePromise<int>();
    PromiseUtil::LinkTo(source, target);
    // Linked twice on purpose: the second link finds the target already settled, so the listener
    // adds 4 once and does not reach 8.
    PromiseUtil::LinkTo(source, target);
    auto owner = plat::New<Listener>();
    done->Progress(owner.Get(), [&](float p) { owner->progress.push_back(p); });
    int resolves = 0;
    target->Then(owner.Get(), [&](int v) { resolves += v; });
    source->ReportProgress(0.5f);
    source->Resolve(4);
    // Progress reported on the source arrives at the promise made by Done exactly once.
    EXPECT_EQ(owner->progress, std::vector<float>{0.5f});
    EXPECT_TRUE(done->IsResolved());
    EXPECT_EQ(resolves, 4);
}

TEST(All, ReportsMeanProgressThenResolves) {
    std::vector<Ref<Promise<>>> inputs{MakePromise<>(), MakePromise<>(), MakePromise<>(), MakePromise<>()};
    auto all = All<>::Of(inputs);
    auto owner = plat::New<Listener>();
    all->Progress(owner.Get(), [&](float p) { owner->progress.push_back(p); });
    // Each report is the sum over four inputs divided by 4, a resolved input counting as 1: 0.5/4
    // = 0.125, 1.5/4 = 0.375, 2.5/4 = 0.625, 3/4 = 0.75. The last input resolves the whole without
    // reporting 1.
    inputs[0]->ReportProgress(0.5f);
    inputs[1]->Resolve();
    inputs[2]->Resolve();
    inputs[0]->Resolve();
    EXPECT_TRUE(all->IsPending());
    inputs[3]->Resolve();
    EXPECT_TRUE(all->IsResolved());
    // The mean of the inputs' progress: A resolving last of three gives 3/4.
    EXPECT_EQ(owner->progress, (std::vector<float>{0.125f, 0.375f, 0.625f, 0.75f}));
    inputs[3]->ReportProgress(0.2f);  // late progress after resolution is harmless
}

TEST(All, EmptyOrSettledInputsResolveAtOnce) {
    // With no inputs there is nothing to wait for, so the result is resolved on return; the typed
    // form then holds an empty list.
    EXPECT_TRUE(All<>::Of(std::vector<Ref<Promise<>>>{})->IsResolved());
    auto typed = All<int>::Of(std::vector<Ref<Promise<int>>>{});
    ASSERT_TRUE(typed->IsResolved());
    EXPECT_TRUE(std::get<0>(typed->Result()).empty());
    EXPECT_TRUE(All<>::Of({PromiseUtil::Success(), PromiseUtil::Success()})->IsResolved());
    // All::Of rejects an empty reference, whereas PromiseUtil::All passes over it.
    EXPECT_THROW(All<>::Of({PromiseUtil::Success(), Ref<Promise<>>()}), std::invalid_argument);
}

TEST(All, TypedKeepsInputOrderAndFirstFailureWins) {
    auto a = MakePromise<int>(), b = MakePromise<int>(), c = MakePromise<int>();
    auto all = All<int>::Of({a, b, c});
    // Settled in the order c, a, b, yet the values come out by input position.
    c->Resolve(3);
    a->Resolve(1);
    b->Resolve(2);
    EXPECT_EQ(std::get<0>(all->Result()), (std::vector<int>{1, 2, 3}));

    auto x = MakePromise<>(), y = MakePromise<>();
    auto failing = All<>::Of({x, y});
    x->ReportFail(plat::Error(std::runtime_error("first")));
    EXPECT_TRUE(failing->IsFailed());
    // The remaining input may still settle afterwards; neither the failed state nor the first
    // failure changes.
    y->Resolve();
    EXPECT_TRUE(failing->IsFailed());
    EXPECT_EQ(failing->Failure().What(), "first");
}

TEST(All, PromiseUtilSkipsMissingEntries) {
    auto p1 = MakePromise<>(), p2 = MakePromise<>();
    // Only p1 and p2 count, so the result waits for both and not for the gap between them.
    auto all = PromiseUtil::All({p1, Ref<Promise<>>(), p2});
    p1->Resolve();
    EXPECT_TRUE(all->IsPending());
    p2->Resolve();
    EXPECT_TRUE(all->IsResolved());
    // With every entry missing the list counts as empty and resolves at once.
    EXPECT_TRUE(PromiseUtil::All({Ref<Promise<>>(), Ref<Promise<>>()})->IsResolved());
}

TEST(All, LivesOnlyThroughItsInputs) {
    auto before = plat::Scope::LiveCountAll();
    {
        plat::Scope scope("test");
        plat::Scope::Use use(scope);
        auto input = MakePromise<>();
        {
            // The only local reference to the joined promise ends with this block, so from here on
            // just the input keeps it alive.
            auto all = All<>::Of({input});
        }
        // Two more live objects than before: the input and what it holds for the join.
        EXPECT_EQ(plat::Scope::LiveCountAll(), before + 2);
        input->Resolve();
    }
    // Once the input has resolved and the scope has ended, nothing may be left over, for instance
    // through a cycle between input and join.
    EXPECT_EQ(plat::Scope::LiveCountAll(), before);
}

}  // namespace

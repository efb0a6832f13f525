/*
 * Checks how a start promise combined from several requirements settles, and how executor
 * providers create, reuse or refuse executors for data objects. The start tests settle the
 * requirements by hand and count the callbacks that run. The executor tests bind data classes to
 * executor classes in an injection binder, then ask a provider by data object or by class and
 * name. Reuse depends on both the kind of provider and the mark on the executor class.
 */
#include <gtest/gtest.h>

#include "game/app/start_requirements.h"
#include "game/data/executor.h"

namespace Harrowdel::testing {
namespace {

TEST(StartPromiseTest, SettlesOnceAfterTheLastRequirementInAnyOrder) {
    for (std::vector<int> order : {std::vector<int>{0, 1, 2}, {2, 0, 1}, {1, 2, 0}}) {
        std::vector<plat::Ref<plat::Promise<>>> requirements;
        for (int i = 0; i < 3; ++i) requirements.push_back(plat::MakePromise<>());
        StartPromise start = CombineStartRequirements(requirements);
        auto owner = plat::New<plat::Object>();
        int resolved = 0;
        start->Then(owner.Get(), [&resolved] { ++resolved; });
        for (std::size_t i = 0; i < order.size(); ++i) {
            // Checked before each Resolve, so the last pass sees two of three settled. With the
            // order 2, 0, 1 the promise still waits for requirement 1.
            EXPECT_TRUE(start->IsPending()) << "pending while one requirement is";
            requirements[std::size_t(order[i])]->Resolve();
        }
        EXPECT_EQ(resolved, 1);
    }
}

TEST(StartPromiseTest, TheFirstFailureFailsItWithThatFailure) {
    std::vector<plat::Ref<plat::Promise<>>> requirements{plat::MakePromise<>(), plat::MakePromise<>()};
    StartPromise start = CombineStartRequirements(requirements);
    auto owner = plat::New<plat::Object>();
    std::string failure;
    int settled = 0;
    start->Fail(owner.Get(), [&failure](const plat::Error& error) { failure = error.What(); });
    start->Finally(owner.Get(), [&settled] { ++settled; });
    // The second requirement fails first, so the reported failure follows time and not place in
    // the list. The later failure must neither replace the text nor run Finally again.
    requirements[1]->ReportFail(plat::Error(std::runtime_error("no server time")));
    requirements[0]->ReportFail(plat::Error(std::runtime_error("later")));
    EXPECT_TRUE(start->IsFailed());
    EXPECT_EQ(failure, "no server time");
    EXPECT_EQ(settled, 1);
}

// Data classes and their executors.
struct IPhase : virtual IExecutable {};
struct RollPhase : plat::Object, IPhase {};
struct MovePhase : plat::Object, IPhase {};
struct IPhaseExecutor : virtual IExecutor {};
struct RollPhaseExecutor : AbstractExecutor<RollPhase>, IPhaseExecutor {};
// The SingletonAttribute base is what makes even the plain provider keep one instance of this
// class; RollPhaseExecutor has no such mark.
struct MarkedExecutor : AbstractExecutor<MovePhase>, IPhaseExecutor, SingletonAttribute {};
enum class Face { Sword, Shield };

TEST(ExecutorProviderTest, SingletonProvidersCacheByClassAndNameOthersAskTheBinder) {
    auto binder = plat::New<plat::InjectionBinder>();
    binder->Bind(typeid(RollPhase)).To<RollPhaseExecutor>();
    binder->Bind(typeid(RollPhase)).ToName(Face::Sword).To<RollPhaseExecutor>();
    binder->Bind(typeid(RollPhase)).ToName(Face::Shield).To<RollPhaseExecutor>();
    binder->Bind(typeid(MovePhase)).To<MarkedExecutor>();
    auto roll = plat::New<RollPhase>();
    auto roll2 = plat::New<RollPhase>();

    auto plain = plat::New<ExecutorProvider<IPhaseExecutor, IPhase>>(binder);
    auto first = plain->Executor(plat::Ref<IPhase>(roll));
    EXPECT_NE(first, plain->Executor(plat::Ref<IPhase>(roll))) << "no cache without a singleton mark";
    EXPECT_EQ(first->Executable(), plat::Ref<IExecutable>(roll));
    auto move = plat::New<MovePhase>();
    EXPECT_EQ(plain->Executor(plat::Ref<IPhase>(move)), plain->Executor(plat::Ref<IPhase>(move)))
        << "the executor class asks for one instance";
    EXPECT_FALSE(plain->Executor(plat::Ref<IPhase>()));
    // The one entry is the MovePhase executor. The unmarked roll executors were never stored, and
    // the empty reference added nothing.
    EXPECT_EQ(plain->CachedCount(), 1u) << "no data object changes nothing";

    auto single = plat::New<SingletonExecutorProvider<IPhaseExecutor, IPhase>>(binder);
    auto a = single->Executor(plat::Ref<IPhase>(roll));
    auto b = single->Executor(plat::Ref<IPhase>(roll2));
    EXPECT_EQ(a, b);
    // a and b are one object, so a caller still holding a now works on roll2 as well.
    EXPECT_EQ(b->Executable(), plat::Ref<IExecutable>(roll2)) << "re-targeted to the new data object";
    auto sword = single->Executor(typeid(RollPhase), Face::Sword);
    EXPECT_NE(sword, a);
    EXPECT_NE(sword, single->Executor(typeid(RollPhase), Face::Shield));
    // A bare enum value and a BindingName made from it must reach the same cache entry.
    EXPECT_EQ(sword, single->Executor(typeid(RollPhase), plat::BindingName(Face::Sword)));
    EXPECT_TRUE(single->ExecutorAs<RollPhaseExecutor>(plat::Ref<IPhase>(roll)));
    EXPECT_THROW(single->ExecutorAs<MarkedExecutor>(plat::Ref<IPhase>(roll)), std::bad_cast);
}

TEST(ExecutorProviderTest, AnUnboundClassFailsAndAWrongDataObjectIsRefused) {
    auto binder = plat::New<plat::InjectionBinder>();
    auto provider = plat::New<ExecutorProvider<IPhaseExecutor, IPhase>>(binder);
    EXPECT_THROW(provider->Executor(plat::Ref<IPhase>(plat::New<RollPhase>())), plat::InjectionError);
    // A failed lookup must leave no entry behind.
    EXPECT_EQ(provider->CachedCount(), 0u);
    auto executor = plat::New<RollPhaseExecutor>();
    // Both phases pass as IExecutable, so the mismatch shows only at run time, as an exception.
    EXPECT_THROW(executor->SetExecutable(plat::Ref<IExecutable>(plat::New<MovePhase>())), std::invalid_argument);
}

}  // namespace
}  // namespace Harrowdel::testing

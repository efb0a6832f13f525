/*
 * Checks how phases are intercepted, found in their order and announced to listeners, by calling
 * each object directly instead of playing a turn. The interceptor test settles promises by hand to
 * see when a phase may go on and which interceptors survive the run. The order test asks for
 * positions and neighbours across a sub list and a main list. The signal tests dispatch lifecycle
 * events themselves and read the outcome from what the listeners recorded, so the order of
 * registrations and dispatches matters in them.
 */
#include <gmock/gmock.h>

#include "switcher_fixture.h"

namespace Harrowdel::testing {
namespace {

using ::testing::ElementsAre;

// Hands out one pending promise per call.
class TogglePromise : public plat::Object, public PhaseInterceptor {
  public:
    // Kept in call order, so a test can settle each promise by its index.
    std::vector<plat::Ref<plat::IPromise<>>> promises;
    int calls = 0;
    plat::Ref<plat::IPromise<>> Intercept() override {
        ++calls;
        return promises.emplace_back(plat::MakePromise<>());
    }
};

TEST(PhaseInterceptTest, AnInterceptorActsOnTheNextRunOnlyAndAFailedOneStaysForTheNext) {
    auto phase = plat::New<TestPhase<1>>();
    EXPECT_TRUE(phase->Intercept()->IsResolved());

    auto interceptor = plat::New<TogglePromise>();
    phase->Add(plat::Ref<PhaseInterceptor>(interceptor));
    // Adding the same interceptor twice counts twice: each run asks it for two promises, 0 and 1
    // in the first run, 2 and 3 in the second.
    phase->Add(plat::Ref<PhaseInterceptor>(interceptor));
    auto first = phase->Intercept();
    EXPECT_EQ(interceptor->calls, 2);
    EXPECT_TRUE(first->IsPending());
    interceptor->promises[0]->Resolve();
    EXPECT_TRUE(first->IsPending());
    interceptor->promises[1]->ReportFail(std::runtime_error("declined"));
    EXPECT_TRUE(first->IsFailed());
    // One failure keeps both entries, including the one whose promise resolved, so the next run
    // asks both again.
    EXPECT_EQ(phase->InterceptorCount(), 2u);

    auto second = phase->Intercept();
    EXPECT_EQ(interceptor->calls, 4);
    interceptor->promises[2]->Resolve();
    interceptor->promises[3]->Resolve();
    EXPECT_TRUE(second->IsResolved());
    EXPECT_EQ(phase->InterceptorCount(), 0u);
    // The successful run emptied the list, so this one resolves at once and the call count stays
    // at 4.
    EXPECT_TRUE(phase->Intercept()->IsResolved());
    EXPECT_EQ(interceptor->calls, 4);
}

TEST(ExecutionOrderTest, QueriesUseThePhasesOwnListAndWrapAround) {
    auto order = plat::New<ExecutionOrder>();
    plat::Ref<Phase> sub = plat::New<TestPhase<1>>();
    plat::Ref<Phase> a = plat::New<TestPhase<2>>();
    plat::Ref<Phase> b = plat::New<TestPhase<3>>();
    plat::Ref<Phase> stray = plat::New<TestPhase<4>>();
    order->subPhases = {sub};
    order->phases = {a, b, a};
    EXPECT_EQ(order->GetPhase<TestPhase<2>>(), plat::Cast<TestPhase<2>>(a));
    // A base type matches too, and the sub list is searched before the main one: a would also fit,
    // but sub is returned.
    EXPECT_EQ(order->GetPhase<NumberedPhase>(), plat::Cast<NumberedPhase>(sub));
    EXPECT_TRUE(order->GetPhase<TestPhase<5>>().IsEmpty());
    EXPECT_EQ(order->IndexOf(plat::Ref<IPhase>(b)), 1);
    // An index counts within the phase's own list, so sub and a both stand at 0; -1 means the
    // phase is in neither.
    EXPECT_EQ(order->IndexOf(plat::Ref<IPhase>(sub)), 0);
    EXPECT_EQ(order->IndexOf(plat::Ref<IPhase>(stray)), -1);
    EXPECT_TRUE(order->IsBefore(plat::Ref<IPhase>(a), typeid(TestPhase<3>)));
    EXPECT_TRUE(order->IsAfter(plat::Ref<IPhase>(b), typeid(TestPhase<2>)));
    // A type passed as typeid must be the neighbour's exact class: b follows a but is a
    // TestPhase<3>. The template form below accepts a base type.
    EXPECT_FALSE(order->IsBefore(plat::Ref<IPhase>(a), typeid(NumberedPhase)));
    // A list of one wraps onto itself; the first phase's predecessor is the last.
    EXPECT_TRUE(order->IsBefore(plat::Ref<IPhase>(sub), typeid(TestPhase<1>)));
    EXPECT_TRUE(order->IsBefore<NumberedPhase>(plat::Ref<IPhase>(b)));
    EXPECT_FALSE(order->IsAfter(plat::Ref<IPhase>(stray), typeid(TestPhase<2>)));
}

class PhaseSignalsTest : public SwitcherFixture {
  protected:
    void Listen(std::string name, bool once) {
        signals->OnStart<TestPhase<1>>(script.Get(), [this, name](plat::Ref<IPhase>) { script->Add(name); }, once);
    }
    void StartOf(plat::Ref<IPhase> phase) { signals->Dispatch(phase, PhaseLifecycle::Start); }

    void SetUp() override {
        SwitcherFixture::SetUp();
        order->phases = {Make<1>()};
    }
};

// Seen records the phase's number and Other records -1, so one list shows both which method ran
// and in what order.
struct Listener : plat::Object {
    std::vector<int> seen;
    void Seen(plat::Ref<IPhase> phase) { seen.push_back(IdOf(phase)); }
    void Other(plat::Ref<IPhase>) { seen.push_back(-1); }
};

TEST_F(PhaseSignalsTest, OnceListenersRunOnceAndOthersEveryTime) {
    auto listener = plat::New<Listener>();
    signals->OnStart<TestPhase<1>>(listener.Get(), &Listener::Seen, true);
    signals->OnStart<TestPhase<1>>(listener.Get(), &Listener::Other);
    plat::Ref<IPhase> phase = plat::New<TestPhase<1>>();
    StartOf(phase);
    StartOf(phase);
    // The first dispatch gives 1 and -1; the second gives only -1, as the once listener is gone.
    EXPECT_THAT(listener->seen, ElementsAre(1, -1, -1));
    signals->Dispatch(phase, PhaseLifecycle::End);
    EXPECT_EQ(listener->seen.size(), 3u);
}

TEST_F(PhaseSignalsTest, TwoTypesRegisterTogetherAndAreRemovedTogether) {
    auto listener = plat::New<Listener>();
    // Same listener and method as the start registrations, but on the end event: removing those
    // must leave this one, which supplies the final 3.
    signals->OnEnd<TestPhase<3>>(listener.Get(), &Listener::Seen);
    signals->OnStart<TestPhase<1>, TestPhase<2>>(listener.Get(), &Listener::Seen);
    StartOf(plat::New<TestPhase<1>>());
    StartOf(plat::New<TestPhase<2>>());
    signals->EndOnStart<TestPhase<1>, TestPhase<2>>(listener.Get(), &Listener::Seen);
    StartOf(plat::New<TestPhase<1>>());
    StartOf(plat::New<TestPhase<2>>());
    signals->Dispatch(plat::New<TestPhase<3>>(), PhaseLifecycle::End);
    EXPECT_THAT(listener->seen, ElementsAre(1, 2, 3));
}

TEST_F(PhaseSignalsTest, OnlyTheFirstRegisteredMatchingTypeIsCalled) {
    auto listener = plat::New<Listener>();
    signals->OnStart<NumberedPhase>(listener.Get(), &Listener::Other);
    signals->OnStart<TestPhase<1>>(listener.Get(), &Listener::Seen);
    StartOf(plat::New<TestPhase<1>>());
    // The phase fits both registered types, but the base type came first and ends the search, so
    // Seen is not called.
    EXPECT_THAT(listener->seen, ElementsAre(-1));
}

TEST_F(PhaseSignalsTest, AListenerAddedDuringTheDispatchRunsInIt) {
    signals->OnStart<TestPhase<1>>(
        script.Get(),
        [this](plat::Ref<IPhase>) {
            script->Add("first");
            Listen("late", false);
        },
        true);
    StartOf(plat::New<TestPhase<1>>());
    StartOf(plat::New<TestPhase<1>>());
    // The first listener runs once and adds a lasting one under the type being dispatched, so
    // "late" appears in both rounds, each time ahead of "Start1".
    EXPECT_THAT(script->log, ElementsAre("first", "late", "Start1", "late", "Start1"));
}

}  // namespace
}  // namespace Harrowdel::testing

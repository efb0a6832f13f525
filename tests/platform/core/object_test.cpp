#include <gtest/gtest.h>

#include "platform/core/callback.h"
#include "platform/core/object.h"
#include "platform/core/promise.h"

namespace plat {
namespace {

struct Node : Object {
    Ref<Node> next;
    int hits = 0;
    void Hit() { ++hits; }
    void HitWith(int n) { hits += n; }
};

TEST(Ref, DestroyedObjectTestsFalseButStaysReadableUntilFreed) {
    Scope scope("test");
    Scope::Use use(scope);
    Ref<Node> node = New<Node>();
    node->hits = 3;
    node->Destroy();
    EXPECT_FALSE(node);
    EXPECT_EQ(node->hits, 3);
    Ref<Node> other = node;
    EXPECT_TRUE(other == node);
    scope.FreeAll();
    EXPECT_TRUE(node.IsFreed());
    EXPECT_THROW(node->hits++, StaleReference);
    EXPECT_THROW(Ref<Node>()->hits++, StaleReference);
    // The use names what was freed and where it lived.
    try {
        node->Hit();
        ADD_FAILURE() << "a freed object was used";
    } catch (const StaleReference& stale) {
        EXPECT_STREQ(stale.what(),
                     "use of a freed object: a plat::(anonymous namespace)::Node, freed with the scope test");
    }
}

TEST(Scope, CollectFreesUnreferencedAndScopeEndBreaksCycles) {
    auto scope = std::make_unique<Scope>("test");
    Scope::Use use(*scope);
    Ref<Node> a = New<Node>();
    Ref<Node> b = New<Node>();
    a->next = b;
    b->next = a;  // a cycle: only the end of the scope frees it
    New<Node>();  // dropped at once
    scope->Collect();
    EXPECT_EQ(scope->LiveCount(), 2u);
    a.Reset();
    b.Reset();
    scope->Collect();
    EXPECT_EQ(scope->LiveCount(), 2u);
    std::size_t before = Scope::LiveCountAll();
    scope.reset();
    EXPECT_EQ(Scope::LiveCountAll(), before - 2);
}

// A part of a tree: its parent holds it by a Ref, as a transform holds its children.
struct Part : Object {
    explicit Part(bool& freed) : freed(freed) {}
    ~Part() override { freed = true; }
    bool& freed;
    int value = 7;
};
struct Tree : Object {
    std::vector<Ref<Part>> parts;
};
// A view over the tree's parts, one held raw and one by a Ref.
struct PartView : Object {
    Part* raw = nullptr;
    Ref<Part> held;
};

TEST(Ref, KeepsAPartReadableWhereARawPointerDangles) {
    Scope kept("kept");
    Scope scene("scene");
    Ref<PartView> view = NewIn<PartView>(kept);
    bool rawFreed = false;
    bool heldFreed = false;
    {
        Scope::Use use(scene);
        Ref<Tree> tree = New<Tree>();
        tree->parts = {New<Part>(rawFreed), New<Part>(heldFreed)};
        view->raw = tree->parts[0].Peek();
        view->held = tree->parts[1];
        // The tree goes while something still holds the view: its parts are destroyed and dropped by their parent.
        for (auto& part : tree->parts) part->Destroy();
        tree->Destroy();
    }
    scene.Collect();
    EXPECT_TRUE(rawFreed) << "the raw pointer now names freed memory";
    EXPECT_FALSE(heldFreed);
    EXPECT_FALSE(view->held);
    EXPECT_EQ(view->held->value, 7);
    // The part's scope ends: a read through the Ref throws instead of touching freed memory.
    scene.FreeAll();
    EXPECT_TRUE(heldFreed);
    EXPECT_TRUE(view->held.IsFreed());
    EXPECT_THROW(view->held->value++, StaleReference);
}

TEST(Event, DispatchSurvivesListenersThatRemoveAndDestroy) {
    Scope scope("test");
    Scope::Use use(scope);
    Event<int> event;
    Ref<Node> a = New<Node>(), b = New<Node>();
    event.AddListener(a.Get(), [&, node = a.Get()](int n) {
        node->hits += n;
        event.RemoveListener(b.Get(), &Node::HitWith);
        node->Destroy();
    });
    event.AddListener(b.Get(), &Node::HitWith);
    event.AddListener(b.Get(), &Node::HitWith);  // the same callback is not added twice
    EXPECT_EQ(event.ListenerCount(), 2u);
    event.Dispatch(2);
    EXPECT_EQ(a->hits, 2);
    EXPECT_EQ(b->hits, 0);
    EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST(Event, ListenerOfAFreedOwnerIsDropped) {
    Event<> event;
    Ref<Node> keep;
    {
        Scope scope("short");
        Scope::Use use(scope);
        keep = New<Node>();
        event.AddListener(keep.Get(), &Node::Hit);
    }
    EXPECT_EQ(event.ListenerCount(), 0u);
    event.Dispatch();
    EXPECT_TRUE(keep.IsFreed());
}

TEST(Promise, SettlesOnceAndLateFailureWins) {
    Scope scope("test");
    Scope::Use use(scope);
    Ref<Node> owner = New<Node>();
    auto promise = MakePromise<int>();
    std::vector<std::string> seen;
    promise->Then(owner.Get(), [&](int v) { seen.push_back("then " + std::to_string(v)); }).Finally(owner.Get(), [&] {
        seen.push_back("finally");
    });
    promise->Resolve(4);
    promise->Resolve(5);
    promise->Then(owner.Get(), [&](int v) { seen.push_back("late " + std::to_string(v)); });
    promise->ReportFail(std::runtime_error("boom"));
    EXPECT_TRUE(promise->IsFailed());
    EXPECT_EQ(promise->Failure().What(), "boom");
    EXPECT_EQ(seen, (std::vector<std::string>{"then 4", "finally", "late 4"}));
}

TEST(Promise, FailureProgressAndResetReachTheValuelessListeners) {
    Scope scope("test");
    Scope::Use use(scope);
    Ref<Node> owner = New<Node>();
    auto promise = MakePromise<std::string>();
    std::vector<std::string> seen;
    auto log = [&](std::string what) { return [&seen, what] { seen.push_back(what); }; };
    promise->Then(owner.Get(), log("then"))
        .Fail(owner.Get(), [&](const Error& error) { seen.push_back("fail " + error.What()); })
        .Finally(owner.Get(), log("finally"))
        .Progress(owner.Get(), [&](float value) { seen.push_back("progress " + std::to_string(int(value * 10))); });
    promise->ReportProgress(0.5f);
    promise->ReportFail(std::runtime_error("lost"));
    // Listeners attached after the failure: Fail and Finally run at once, Then never; progress has nobody left.
    promise->Then(owner.Get(), log("late then"))
        .Fail(owner.Get(), log("late fail"))
        .Finally(owner.Get(), log("late finally"));
    promise->ReportProgress(1.0f);
    EXPECT_EQ(seen, (std::vector<std::string>{"progress 5", "fail lost", "finally", "late fail", "late finally"}));

    // A reset promise is pending again, without its failure or listeners, and resolves as a new one.
    seen.clear();
    promise->Reset();
    EXPECT_TRUE(promise->IsPending());
    EXPECT_FALSE(promise->Failure());
    promise->Then(owner.Get(), [&](const std::string& v) { seen.push_back("then " + v); });
    promise->Resolve("again");
    promise->ReportFail(std::runtime_error("after"));
    EXPECT_EQ(seen, (std::vector<std::string>{"then again"}));
    EXPECT_TRUE(promise->IsFailed());
}

TEST(Promise, ReattachingMovesTheListenerLast) {
    Scope scope("test");
    Scope::Use use(scope);
    Ref<Node> a = New<Node>(), b = New<Node>();
    auto promise = MakePromise<>();
    std::string order;
    auto first = [&] { order += "a"; };
    promise->Then(a.Get(), first);
    promise->Then(b.Get(), [&] { order += "b"; });
    promise->Then(a.Get(), first);
    promise->Resolve();
    EXPECT_EQ(order, "ba");
}

}  // namespace
}  // namespace plat

namespace plat {
namespace {

struct Slot : InjectSlot {
    Slot() { detail::RegisterInjectSlot(this); }
    const std::type_info& Type() const override { return typeid(int); }
    std::string_view Name() const override { return ""; }
};

struct Holder : Object {
    Slot own;
    std::unique_ptr<Slot> elsewhere = std::make_unique<Slot>();  // made during construction, outside the object
};

TEST(New, FilesOnlyTheSlotsInsideTheObject) {
    Scope scope("test");
    Scope::Use use(scope);
    Ref<Holder> holder = New<Holder>();
    ASSERT_EQ(holder->InjectSlots().size(), 1u);
    EXPECT_EQ(holder->InjectSlots()[0], &holder->own);
}

}  // namespace
}  // namespace plat

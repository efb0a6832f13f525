/*
 * Builds root and scene contexts in separate scopes and checks who sees which binding, who owns
 * what is made, and what ends with a context. A context offers a binder through Injection and ties
 * commands to signals through Commands; a MapBindings override fills them. Cross-context bindings
 * are visible from other contexts, and the first context holds a role that the next one made takes
 * over once the holder is destroyed or its view dies. That role is reached through a static call,
 * so the tests destroy their contexts before they end.
 */
#include "platform/inject/context.h"

#include <gtest/gtest.h>

#include "platform/inject/inject.h"

namespace plat {
namespace {

struct IShared {
    virtual ~IShared() = default;
    virtual std::string Where() const { return "root"; }
};
struct Shared : Object, IShared {};
struct SceneShared : Object, IShared {
    std::string Where() const override { return "scene"; }
};
struct SceneOnly : Object {};
struct RootOnly : Object {};
// Made per request from a cross-context binding: it sees the bindings of the context that asked.
struct Client : Object {
    // The root has no SceneOnly binding, so asking the root for a Client throws while asking the
    // scene works.
    Inject<SceneOnly> sceneService;
};

struct RootContext : Context {
    using Context::Context;
    void MapBindings() override {
        Injection().Bind<IShared>().To<Shared>().ToSingleton().CrossContext();
        Injection().Bind<Client>().CrossContext();
        Injection().Bind<RootOnly>().ToSingleton();
    }
};
struct SceneContext : Context {
    using Context::Context;
    void MapBindings() override { Injection().Bind<SceneOnly>().ToSingleton(); }
};

TEST(Context, CrossContextBindingsAreSharedAndShadowed) {
    Scope rootScope("root"), sceneScope("scene"), otherScope("other");
    Ref<RootContext> root = NewIn<RootContext>(rootScope);
    root->Start();
    ASSERT_TRUE(root->IsFirst());
    Ref<SceneContext> scene;
    {
        // Current only inside this block. The client made further down still belongs to
        // sceneScope, so the binder makes objects in its context's scope.
        Scope::Use use(sceneScope);
        scene = MakeContext<SceneContext>();
    }
    EXPECT_FALSE(scene->IsFirst());
    InjectionBinder& sceneBinder = scene->Injection();

    // A cross-context singleton is one instance, made in the scope that bound it.
    Ref<IShared> shared = sceneBinder.GetInstance<IShared>();
    EXPECT_EQ(shared, root->Injection().GetInstance<IShared>());
    EXPECT_EQ(&AsObject(shared.Get())->OwnerScope(), &rootScope);
    // A cross-context class binding makes its instance where it was asked for, with that context's bindings.
    Ref<Client> client = sceneBinder.GetInstance<Client>();
    EXPECT_EQ(&client->OwnerScope(), &sceneScope);
    EXPECT_TRUE(client->sceneService);
    EXPECT_THROW(root->Injection().GetInstance<Client>(), InjectionError);
    // The root's own bindings stay its own.
    EXPECT_FALSE(sceneBinder.HasBinding<RootOnly>());

    // A scene binding shadows the root's in that scene only.
    sceneBinder.Bind<IShared>().To<SceneShared>().ToSingleton();
    EXPECT_EQ(sceneBinder.GetInstance<IShared>()->Where(), "scene");
    EXPECT_EQ(root->Injection().GetInstance<IShared>()->Where(), "root");

    // A scene's cross-context binding reaches the root and other scenes, and goes with its context.
    sceneBinder.Bind<SceneOnly>("Exported").ToValue(New<SceneOnly>()).CrossContext();
    // A plain Context with no MapBindings override, so the named SceneOnly and the IShared it sees
    // come from the others.
    Ref<Context> other = NewIn<Context>(otherScope);
    EXPECT_TRUE(other->Injection().HasBinding<SceneOnly>("Exported"));
    EXPECT_TRUE(root->Injection().HasBinding<SceneOnly>("Exported"));
    scene->Destroy();
    EXPECT_FALSE(other->Injection().HasBinding<SceneOnly>("Exported"));
    EXPECT_TRUE(other->Injection().HasBinding<IShared>());

    // Without a first context the next context made takes the role.
    root->Destroy();
    // The context in otherScope is still alive but is not promoted; the role stays vacant until a
    // context is constructed.
    EXPECT_TRUE(Context::First().IsEmpty());
    EXPECT_FALSE(other->Injection().HasBinding<IShared>());
    Ref<Context> next = NewIn<Context>(otherScope);
    EXPECT_TRUE(next->IsFirst());
    next->Destroy();
    other->Destroy();
}

TEST(Context, FirstContextWhoseViewDiedIsReplaced) {
    Scope scope("test");
    Scope::Use use(scope);
    Ref<Object> view = New<SceneOnly>();
    Ref<Context> first = New<Context>(view);
    EXPECT_TRUE(first->IsFirst());
    // Ends the view and not the context: first is still referenced, yet loses the role once second
    // is made.
    view->Destroy();
    Ref<Context> second = New<Context>();
    EXPECT_TRUE(second->IsFirst());
    EXPECT_FALSE(first->IsFirst());
    second->Destroy();
    first->Destroy();
}

struct RolledSignal : Signal<int, std::string> {};
struct Journal : Object {
    std::vector<std::string> lines;
    std::vector<Ref<Object>> commands;  // held, so that no two commands share an address
};
// Execute's parameters match the signal's int and string; CountCommand, on the same signal, takes
// none.
struct RollCommand : Command {
    Inject<Journal> journal;
    void Execute(int faces, const std::string& who) {
        journal->lines.push_back(fmt::format("{} rolled {}", who, faces));
        journal->commands.emplace_back(this);
    }
};
struct CountCommand : Command {
    Inject<Journal> journal;
    void Execute() { journal->lines.push_back("count"); }
};
struct StartCommand : Command {
    Inject<Journal> journal;
    Inject<Context> context;
    // "too early" would mean that the start signal went out before the context counted as
    // launched.
    void Execute() { journal->lines.push_back(context->IsLaunched() ? "started" : "too early"); }
};

struct GameContext : Context {
    using Context::Context;
    void MapBindings() override {
        Injection().Bind<Journal>().ToSingleton();
        Commands().Bind<ContextStartSignal>().To<StartCommand>();
        // Two commands on one signal run in the order of these To calls, as the expected lines
        // show.
        Commands().Bind<RolledSignal>().To<RollCommand>().To<CountCommand>();
    }
};

TEST(Context, CommandsAreFreshPerDispatchAndGetTheSignalsArguments) {
    Scope scope("test");
    Scope::Use use(scope);
    // Manual launch maps the bindings but holds back the start signal, so the journal can be
    // fetched and found empty first.
    Ref<GameContext> context = MakeContext<GameContext>(Ref<Object>(), ContextStartup::ManualLaunch);
    Ref<Journal> journal = context->Injection().GetInstance<Journal>();
    EXPECT_TRUE(journal->lines.empty());
    context->Launch();
    // A second launch runs no second start command: "started" appears once.
    context->Launch();
    EXPECT_EQ(journal->lines, std::vector<std::string>{"started"});

    // The signal was bound as a singleton when its commands were.
    Ref<RolledSignal> rolled = context->Injection().GetInstance<RolledSignal>();
    rolled->Dispatch(3, "Ana");
    rolled->Dispatch(5, "Bo");
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"started", "Ana rolled 3", "count", "Bo rolled 5", "count"}));
    ASSERT_EQ(journal->commands.size(), 2u);
    EXPECT_NE(journal->commands[0], journal->commands[1]);
    EXPECT_EQ(&journal->commands[0]->OwnerScope(), &scope);

    // Replaces both earlier commands rather than adding to them; the signal object fetched before
    // stays in use.
    context->Recommand<RolledSignal>().To<CountCommand>();
    journal->lines.clear();
    rolled->Dispatch(1, "Cy");
    EXPECT_EQ(journal->lines, std::vector<std::string>{"count"});
    context->Destroy();
}

TEST(Context, SceneCommandsOnARootSignalEndWithTheScene) {
    Scope rootScope("root");
    // On the heap so that the scope can end before the test does, after its context.
    auto sceneScope = std::make_unique<Scope>("scene");
    Ref<Context> root = NewIn<Context>(rootScope);
    root->Injection().Bind<RolledSignal>().ToSingleton().CrossContext();
    root->Injection().Bind<Journal>().ToSingleton().CrossContext();
    Ref<Context> scene = NewIn<Context>(*sceneScope);
    // Attaches to the root's signal, which this context sees through the cross-context binding.
    // Dispatching on the root's object therefore runs a command in the scene.
    scene->Commands().Bind<RolledSignal>().To<RollCommand>();
    Ref<RolledSignal> rolled = root->Injection().GetInstance<RolledSignal>();
    Ref<Journal> journal = root->Injection().GetInstance<Journal>();
    rolled->Dispatch(6, "Di");
    ASSERT_EQ(journal->lines.size(), 1u);
    EXPECT_EQ(&journal->commands[0]->OwnerScope(), sceneScope.get());
    // The journal belongs to the root; clearing the list drops its references to scene commands
    // before the scene ends.
    journal->commands.clear();
    scene->Destroy();
    rolled->Dispatch(2, "Ed");
    sceneScope.reset();
    rolled->Dispatch(2, "Ed");
    EXPECT_EQ(journal->lines.size(), 1u);
    // The listener is removed and not just skipped.
    EXPECT_EQ(rolled->ListenerCount(), 0u);
    root->Destroy();
}

}  // namespace
}  // namespace plat

/*
 * Exercises InjectionBinder through the forms a binding can take, its names, late bindings,
 * failures and hooks. A key is a type plus an optional name; Bind opens a binding, To, ToValue or
 * ToProvider says where the instance comes from, and ToSingleton makes requests share it.
 * GetInstance finds the binding, makes or fetches the object, fills its Inject members from the
 * same binder and then runs PostConstruct. The two service classes return different ids, so a test
 * can see which binding answered.
 */
#include "platform/inject/injection_binder.h"

#include <gtest/gtest.h>

#include "platform/core/codec.h"
#include "platform/core/promise.h"
#include "platform/core/reflect.h"
#include "platform/inject/inject.h"

namespace plat {
namespace {

struct IService {
    virtual ~IService() = default;
    virtual int Id() const = 0;
};
struct IOther {
    virtual ~IOther() = default;
};
struct Service : Object, IService, IOther {
    int Id() const override { return 1; }
};
struct OtherService : Object, IService {
    int Id() const override { return 2; }
};
PLAT_REGISTER(Service, Object);
PLAT_REGISTER(OtherService, Object);

enum class FaceType { Sword, Shield };
// Gold has the same underlying value as FaceType::Shield, 1, so a name lookup that compared
// numbers alone would confuse them.
enum class DiceType { Plain, Gold };
PLAT_ENUM(FaceType, Sword, Shield);

class BinderTest : public ::testing::Test {
  protected:
    // Declaration order matters: the scope must exist before use makes it current, and be current
    // before New makes the binder. Destruction runs the other way round.
    Scope scope{"test"};
    Scope::Use use{scope};
    Ref<InjectionBinder> binder = New<InjectionBinder>();
};

TEST_F(BinderTest, BindingFormsHandOutTheRightInstances) {
    Ref<Service> value = New<Service>();
    // Counts provider calls: two requests take it to 2 when unshared and to 1 for a singleton.
    int made = 0;
    struct Case {
        const char* form;
        std::function<void(InjectionBinder&)> bind;
        bool shared;  // two requests give one instance
        int id;
    };
    const Case cases[] = {
        {"class", [](auto& b) { b.template Bind<IService>().template To<Service>(); }, false, 1},
        {"singleton", [](auto& b) { b.template Bind<IService>().template To<Service>().ToSingleton(); }, true, 1},
        {"value", [&](auto& b) { b.template Bind<IService>().ToValue(value); }, true, 1},
        {"raw pointer value", [&](auto& b) { b.template Bind<IService>().ToValue(value.Get()); }, true, 1},
        {"run-time class", [](auto& b) { b.template Bind<IService>().To(typeid(OtherService)); }, false, 2},
        {"run-time class singleton", [](auto& b) { b.Bind(typeid(IService)).To(typeid(OtherService)).ToSingleton(); },
         true, 2},
        {"provider",
         [&](auto& b) { b.template Bind<IService>().ToProvider([&] { return (++made, New<OtherService>()); }); }, false,
         2},
        {"provider singleton",
         [&](auto& b) {
             b.template Bind<IService>().ToProvider([&] { return (++made, New<OtherService>()); }).ToSingleton();
         },
         true, 2},
        {"later binding replaces",
         [](auto& b) {
             b.template Bind<IService>().template To<Service>();
             b.template Bind<IService>().template To<OtherService>().ToSingleton();
         },
         true, 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.form);
        // Gives each case a key without a binding. The first round has nothing to remove, so
        // Unbind must accept an absent key.
        binder->Unbind<IService>();
        made = 0;
        test.bind(*binder);
        Ref<IService> first = binder->GetInstance<IService>();
        Ref<IService> second = binder->GetInstance<IService>();
        ASSERT_TRUE(first);
        EXPECT_EQ(first->Id(), test.id);
        EXPECT_EQ(first == second, test.shared);
        if (std::string(test.form).starts_with("provider")) EXPECT_EQ(made, test.shared ? 1 : 2);
    }
    // A class bound without target binds itself; a type-erased lookup sees the same binding.
    binder->Bind<Service>().ToSingleton();
    EXPECT_EQ(binder->GetInstance(typeid(Service)), binder->GetInstance<Service>());
    binder->Unbind<Service>();
    EXPECT_FALSE(binder->HasBinding<Service>());
    EXPECT_TRUE(binder->TryGetInstance<Service>().IsEmpty());
}

TEST_F(BinderTest, KeysSharingABindingShareItsSingleton) {
    // Chained Bind calls put two keys on one binding, so To and ToSingleton apply to both.
    binder->Bind<IService>().Bind<IOther>().To<Service>().ToSingleton();
    Ref<IService> service = binder->GetInstance<IService>();
    Ref<IOther> other = binder->GetInstance<IOther>();
    // The two references have different interface types, so the objects behind them are compared
    // by identity and not by interface pointer.
    EXPECT_EQ(service.Identity(), other.Identity());
    // Rebinding one key leaves the other on the shared binding.
    binder->Bind<IService>().To<OtherService>();
    EXPECT_EQ(binder->GetInstance<IService>()->Id(), 2);
    EXPECT_EQ(binder->GetInstance<IOther>(), other);
}

// Three of the four members are named, by text, enum value and type. The name is part of the key,
// so the two IPromise members receive different objects.
struct NamedUser : Object {
    Inject<IPromise<>> start{"StartPromise"};
    Inject<IPromise<>> plain;
    Inject<IService> shield{FaceType::Shield};
    Inject<IService> byType{BindingName::Of<Service>()};
};

TEST_F(BinderTest, NamesAreTextEnumValuesTypesOrObjects) {
    Ref<Promise<>> plain = MakePromise<>(), start = MakePromise<>();
    binder->Bind<IPromise<>>().ToValue(plain);
    // Naming a binding after Bind hands the unnamed key back to the binding that held it.
    binder->Bind<IPromise<>>().ToValue(start).ToName("StartPromise");
    // The binding starts out unnamed and moves to its name with ToName. That is why no unnamed
    // IService binding is found further down.
    binder->Bind<IService>().To<Service>().ToName(FaceType::Sword);
    binder->Bind<IService>().To<OtherService>().ToName(FaceType::Shield);
    binder->Bind<IService>().To<OtherService>().ToName(BindingName::Of<Service>());
    binder->Bind<NamedUser>();

    Ref<NamedUser> user = binder->GetInstance<NamedUser>();
    EXPECT_EQ(user->start.Get(), start);
    EXPECT_EQ(user->plain.Get(), plain);
    EXPECT_EQ(user->shield->Id(), 2);
    EXPECT_EQ(user->byType->Id(), 2);
    EXPECT_EQ(binder->GetInstance<IService>(FaceType::Sword)->Id(), 1);
    // An enum value is told apart by its type, and an unnamed key is its own key.
    EXPECT_FALSE(binder->HasBinding<IService>(DiceType::Gold));
    EXPECT_FALSE(binder->HasBinding<IService>());

    // One particular object as the name.
    Ref<Service> quest = New<Service>();
    // The quest serves as the name and not as the instance; another Service, equal in class, does
    // not match.
    binder->Bind<IService>().To<Service>().ToName(quest);
    EXPECT_TRUE(binder->HasBinding<IService>(quest));
    EXPECT_FALSE(binder->HasBinding<IService>(New<Service>()));
    EXPECT_EQ(BindingName(FaceType::Shield).Describe(), "plat::(anonymous namespace)::FaceType::Shield");
}

// Data objects and the executors that serve them, chosen by the data object's run-time class.
struct Quest : Object {};
struct FetchQuest : Quest {};
struct SlayQuest : Quest {};
struct QuestExecutor : Object {
    virtual std::string Kind() const = 0;
};
struct FetchExecutor : QuestExecutor {
    std::string Kind() const override { return "fetch"; }
};
struct SlayExecutor : QuestExecutor {
    std::string Kind() const override { return "slay"; }
};

TEST_F(BinderTest, LooksUpByTheRunTimeClassOfADataObject) {
    binder->Bind<QuestExecutor>().To<FetchExecutor>().ToName(BindingName::Of<FetchQuest>());
    binder->Bind<QuestExecutor>().To<SlayExecutor>().ToName(BindingName::Of<SlayQuest>());
    std::vector<Ref<Quest>> quests{New<SlayQuest>(), New<FetchQuest>()};
    std::vector<std::string> kinds;
    // ClassOf sees through the Ref<Quest> to the derived class: the first quest is looked up as
    // SlayQuest.
    for (auto& quest : quests)
        kinds.push_back(binder->GetInstance<QuestExecutor>(BindingName::ClassOf(*quest))->Kind());
    EXPECT_EQ(kinds, (std::vector<std::string>{"slay", "fetch"}));
    // A fresh executor per request.
    EXPECT_NE(binder->GetInstance<QuestExecutor>(BindingName::Of<SlayQuest>()),
              binder->GetInstance<QuestExecutor>(BindingName::Of<SlayQuest>()));
    // A base class of the data is not its class.
    EXPECT_THROW(binder->GetInstance<QuestExecutor>(BindingName::Of<Quest>()), InjectionError);
    // The key itself may be a run-time type.
    const Quest& slay = *quests[0];
    // typeid on a reference to a polymorphic object gives its run-time class, so the key is
    // SlayQuest, not Quest.
    binder->Bind(typeid(slay)).ToValue(quests[0]);
    EXPECT_EQ(binder->GetInstance(typeid(SlayQuest)), quests[0]);
}

struct ChangingSceneSignal : Signal<> {};
struct Starter : Object {
    Inject<ChangingSceneSignal> changing;
    int stops = 0;
};

TEST_F(BinderTest, ValuesAreInjectedWhenFirstHandedOutAndBindingsMayComeLate) {
    // Made by New and not by the binder, so its signal member is empty until the first
    // GetInstance.
    Ref<Starter> starter = New<Starter>();
    binder->Bind<Starter>().ToValue(starter);  // bound before the signal that it needs
    binder->Bind<ChangingSceneSignal>().ToSingleton();
    EXPECT_FALSE(starter->changing);
    EXPECT_EQ(binder->GetInstance<Starter>(), starter);
    EXPECT_EQ(starter->changing.Get(), binder->GetInstance<ChangingSceneSignal>());

    // A binding written from a promise handler, after everything else, serves later requests.
    auto loaded = MakePromise<int>();
    // The handler is tied to starter and has run by the time Resolve returns, so the binding can
    // be used right after it.
    loaded->Then(starter.Get(),
                 [&](int id) { binder->Bind<IService>().ToValue(id == 2 ? New<OtherService>() : nullptr); });
    EXPECT_FALSE(binder->HasBinding<IService>());
    loaded->Resolve(2);
    EXPECT_EQ(binder->GetInstance<IService>()->Id(), 2);
}

struct IAudio {
    virtual ~IAudio() = default;
};
// The test binds IService but not the named IAudio, so making a Panel fails one level down, while
// its Hud is being filled.
struct Hud : Object {
    Inject<IService> service;
    Inject<IAudio> music{"Music"};
};
struct Panel : Object {
    Inject<Hud> hud;
};
struct Lenient : Object {
    InjectOptional<IAudio> audio;
    Inject<Provider<IService>> service;
    Inject<std::shared_ptr<std::vector<int>>> dice;
};

TEST_F(BinderTest, ErrorsNameTheKeyAndTheObjectBeingInjected) {
    binder->Bind<IService>().To<Service>();
    binder->Bind<Hud>();
    binder->Bind<Panel>();
    try {
        binder->GetInstance<Panel>();
        FAIL() << "an unbound key must fail";
    } catch (const InjectionError& error) {
        // The message carries the missing key with its name, the object whose member needed it and
        // the outer object being made.
        std::string text = error.what();
        EXPECT_NE(text.find("no binding for plat::(anonymous namespace)::IAudio named \"Music\""), std::string::npos)
            << text;
        EXPECT_NE(text.find("needed by plat::(anonymous namespace)::Hud"), std::string::npos) << text;
        EXPECT_NE(text.find("while making plat::(anonymous namespace)::Panel"), std::string::npos) << text;
    }
    // A bound object of another class than the key's.
    binder->Bind(typeid(IAudio), "Music").ToValue(New<Service>());
    // The key was given as typeid, which leaves the compiler nothing to check; that a Service is
    // no IAudio comes out when a Hud is requested.
    EXPECT_THROW(binder->GetInstance<Hud>(), InjectionError);

    // Optional members stay empty; values are held by value.
    auto dice = std::make_shared<std::vector<int>>(std::vector<int>{4, 6});
    binder->Bind<std::shared_ptr<std::vector<int>>>().ToValue(dice);
    binder->Bind<Provider<IService>>().ToValue(binder->ProviderOf<IService>());
    Ref<Lenient> lenient = New<Lenient>();
    // Calling a provider member that has not been injected throws instead of reaching an empty
    // provider.
    EXPECT_THROW(lenient->service(), StaleReference);
    binder->Inject(*lenient);
    EXPECT_FALSE(lenient->audio);
    EXPECT_EQ(lenient->service()->Id(), 1);
    EXPECT_TRUE(binder->ProviderOf<IAudio>()().IsEmpty());  // a provider may answer none
    lenient->dice->push_back(1);
    // Member and local share one vector: the numbers 4 and 6 plus the one pushed make three.
    EXPECT_EQ(dice->size(), 3u);
}

struct CycleB;
struct CycleA : Object {
    Inject<CycleB> b;
};
struct CycleB : Object {
    Inject<CycleA> a;
};
struct SelfNeeding : Object {
    Inject<SelfNeeding> again;
};

TEST_F(BinderTest, CircularDependencyIsAnError) {
    // CycleA cannot finish without CycleB, which asks for CycleA again before the first one is
    // done. Being singletons does not help, since neither instance is ready to hand out.
    binder->Bind<CycleA>().ToSingleton();
    binder->Bind<CycleB>().ToSingleton();
    try {
        binder->GetInstance<CycleA>();
        FAIL() << "a cycle must fail";
    } catch (const InjectionError& error) {
        EXPECT_NE(std::string(error.what())
                      .find("circular dependency: plat::(anonymous namespace)::CycleA -> "
                            "plat::(anonymous namespace)::CycleB -> "),
                  std::string::npos)
            << error.what();
    }
    binder->Bind<SelfNeeding>();
    // The shortest cycle, of length one; unshared, it would create instances without end if not
    // detected.
    EXPECT_THROW(binder->GetInstance<SelfNeeding>(), InjectionError);
    // The failed attempt leaves nothing half made behind: with the cycle cut, A is made.
    binder->Bind<CycleB>().ToValue(nullptr);
    Ref<CycleA> a = binder->GetInstance<CycleA>();
    EXPECT_TRUE(a && a->b.Get().IsEmpty());
}

struct Hooked : Object, IPostConstruct {
    Inject<IService> service;
    int seenId = 0;
    void PostConstruct() override { seenId = service->Id(); }
};
// No interface here: the binder finds PostConstruct by its presence in the class.
struct Detected : Object {
    Inject<IService> service;
    int seenId = 0;
    void PostConstruct() { seenId = service->Id(); }
};
struct BlurAware : Object {
    // Takes the owner and the method, as injection hands the instance to SetService.
    InjectSetter<IService> service{this, &BlurAware::SetService};
    std::vector<int> set;
    void SetService(Ref<IService> value) { set.push_back(value->Id()); }
};

TEST_F(BinderTest, PostConstructRunsAfterMembersAreFilled) {
    binder->Bind<IService>().To<Service>();
    binder->Bind<Hooked>();
    binder->Bind<Detected>();
    EXPECT_EQ(binder->GetInstance<Hooked>()->seenId, 1);
    EXPECT_EQ(binder->GetInstance<Detected>()->seenId, 1);
    // An existing object, injected twice: its members are filled again and its hook runs again.
    Ref<Hooked> existing = New<Hooked>();
    // New alone fills nothing and runs no hook. This pass sets seenId to 1, and the pass after the
    // rebinding sets it to 2.
    binder->Inject(existing);
    binder->Bind<IService>().To<OtherService>();
    binder->Inject(existing);
    EXPECT_EQ(existing->seenId, 2);
    // Inject returns the object it filled, so it can wrap New. SetService ran once, with the
    // OtherService bound by then.
    Ref<BlurAware> blur = binder->Inject(New<BlurAware>());
    EXPECT_EQ(blur->set, std::vector<int>{2});
}

}  // namespace
}  // namespace plat

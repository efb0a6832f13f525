/*
 * Builds a small scene with a context view, two injected views and their mediators, then checks
 * injection, mediation and teardown. The scene builder makes the context on the root object first.
 * A view beneath it and one outside it both end up in that context. The context's mappings decide
 * which mediator joins each view on its object. Most tests share one fixture that has already
 * loaded the scene and run a frame. The last test builds its own engine and counts live scopes.
 */
#include "platform/inject/view.h"

#include <gtest/gtest.h>

#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/scene/engine.h"

namespace plat {
namespace {

struct IAudio : Object {};
struct IScore : Object {
    int points = 0;
};
struct ILang : Object {};
struct LevelLoadedSignal : Signal<int> {};

struct IHudLike {
    virtual ~IHudLike() = default;
    virtual std::string Label() const = 0;
};

// Three services, two data fields and a listener: nothing beyond the declarations and the registration.
struct HudView : View, IHudLike {
    Inject<IAudio> audio;
    Inject<IScore> score;
    Inject<ILang> lang;
    // The listener is tied to this very object through `this`. It can name OnLoaded before its
    // declaration because default member initialisers see the whole class.
    Listen<LevelLoadedSignal> loaded{this, &HudView::OnLoaded};
    int faceSize = 3;
    float rollTime = 0.5f;

    // Holds each dispatched level in order, so a missed or doubled delivery shows up in a plain
    // comparison.
    std::vector<int> levels;
    void OnLoaded(int level) { levels.push_back(level); }
    std::string Label() const override { return "hud"; }
};
PLAT_REGISTER(HudView, View, faceSize, rollTime);

// No mapping of its own: it is mediated as the registered class it derives from.
struct CollapsingHudView : HudView {};
// The base named here is HudView, not View, and no fields are added. This link is what leads to
// HudMediator, since MapBindings never names this class.
PLAT_REGISTER(CollapsingHudView, HudView);

// Mapped to a mediator that sees it only through an interface.
struct BadgeView : View, IHudLike {
    std::string Label() const override { return "badge"; }
};

struct HudMediator : Mediator<HudView> {
    Inject<IScore> score;
    std::vector<std::string> steps;
    bool removed = false;
    void Awake() override { steps.push_back("awake"); }
    // Reads left to right and stops at the first empty value, so an unset view is not
    // dereferenced. "registered early" means that either the mediator or its view had not been
    // injected yet.
    void OnRegister() override { steps.push_back(score && view && view->score ? "registered" : "registered early"); }
    void OnRemove() override { removed = true; }
};
struct LabelMediator : Mediator<IHudLike> {
    std::string seen;
    // Copies the label during registration, so `view` must already be set by then. The call goes
    // through the interface, so the text tells which class is behind it.
    void OnRegister() override { seen = view->Label(); }
};

struct HudContext : Context {
    using Context::Context;
    void MapBindings() override {
        Injection().Bind<IAudio>().ToSingleton();
        Injection().Bind<IScore>().ToSingleton();
        Injection().Bind<ILang>().ToSingleton();
        // The signal has to be a singleton: the test dispatches on the instance it gets from the
        // injector, and that must be the one the view listens to.
        Injection().Bind<LevelLoadedSignal>().ToSingleton();
        Mediation().Bind<HudView>().To<HudMediator>();
        // The second type is how the mediator sees the view: BadgeView is the key, while
        // LabelMediator receives an IHudLike.
        Mediation().Bind<BadgeView, IHudLike>().To<LabelMediator>();
    }
};

struct HudContextView : ContextView {
    void Awake() override { SetContext(MakeContext<HudContext>(Ref<Object>(this))); }
};

class ViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.Scenes().Register("Level", [this](Scene&) {
            root = GameObject::Create("Root");
            root->AddComponent<HudContextView>();
            Ref<GameObject> child = GameObject::Create("Hud");
            // Parenting comes before AddComponent, so the view is already beneath the context view
            // when it is added.
            child->Transform().SetParent(&root->Transform());
            hud = child->AddComponent<HudView>();
            // Outside the context view's hierarchy: it joins the context set last.
            badge = GameObject::Create("Badge")->AddComponent<BadgeView>();
        });
        engine.Scenes().LoadScene("Level");
        engine.Frame();
        // A fatal failure in SetUp keeps the test body from running, so the tests may use `hud`
        // and `context` without checking them again.
        ASSERT_TRUE(hud && hud->IsRegistered());
        context = hud->Context();
    }

    // Declared first and therefore destroyed last, after the references below it have been let go.
    Engine engine;
    Ref<GameObject> root;
    Ref<HudView> hud;
    Ref<BadgeView> badge;
    Ref<Context> context;
};

TEST_F(ViewTest, ViewIsInjectedAndItsMediatorAttachedInjectedAndRegistered) {
    EXPECT_TRUE(hud->audio && hud->score && hud->lang);
    Ref<HudMediator> mediator = hud->GameObject().GetComponent<HudMediator>();
    ASSERT_TRUE(mediator);
    EXPECT_EQ(mediator->view, hud);
    // Compares addresses, not values: the view and its mediator were injected separately but must
    // share the singleton.
    EXPECT_EQ(mediator->score.Get(), hud->score.Get());
    EXPECT_EQ(mediator->steps, (std::vector<std::string>{"awake", "registered"}));

    context->Injection().GetInstance<LevelLoadedSignal>()->Dispatch(4);
    EXPECT_EQ(hud->levels, std::vector<int>{4});
    EXPECT_EQ(TypeOf<HudView>()->FindField("rollTime")->name, "rollTime");

    EXPECT_EQ(badge->Context(), context);
    Ref<LabelMediator> label = badge->GameObject().GetComponent<LabelMediator>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->seen, "badge");
}

TEST_F(ViewTest, ViewsMadeAtRunTimeGetTheirMediatorAtOnce) {
    Ref<GameObject> object = GameObject::Create("Late");
    object->Transform().SetParent(&root->Transform());
    object->AddComponent<CollapsingHudView>();
    Ref<HudMediator> mediator = object->GetComponent<HudMediator>();
    // No frame runs between AddComponent and this check, so the mediator must be attached during
    // the call itself.
    ASSERT_TRUE(mediator);
    EXPECT_EQ(mediator->steps, (std::vector<std::string>{"awake", "registered"}));

    // A later mapping replaces the earlier one for views that register afterwards.
    context->Remediate<HudView, IHudLike>().To<LabelMediator>();
    Ref<GameObject> other = GameObject::Create("Later");
    other->Transform().SetParent(&root->Transform());
    other->AddComponent<HudView>();
    // Without this check, a mapping that merely added a second mediator would pass too.
    EXPECT_FALSE(other->GetComponent<HudMediator>());
    ASSERT_TRUE(other->GetComponent<LabelMediator>());
    EXPECT_EQ(other->GetComponent<LabelMediator>()->seen, "hud");
}

TEST_F(ViewTest, RemovingTheViewRemovesItsMediatorAndTheContextViewItsContext) {
    Ref<HudMediator> mediator = hud->GameObject().GetComponent<HudMediator>();
    hud->DestroyImmediate();
    // OnRemove has run by the time DestroyImmediate returns, while the mediator can still be read
    // through its reference. After the next frame the same reference tests false.
    EXPECT_TRUE(mediator->removed);
    engine.Frame();
    EXPECT_FALSE(mediator);

    // Must be asked before the root goes, because destroying the root empties this reference even
    // though the fixture still holds it.
    EXPECT_TRUE(context->IsFirst());
    root->DestroyImmediate();
    EXPECT_FALSE(context);
    EXPECT_TRUE(Context::First().IsEmpty());
    EXPECT_TRUE(ContextView::LatestContext().IsEmpty());
}

// A context view kept across loads lives in the root scope, which never ends: destroying it must free it and its
// context rather than leave the two holding each other.
TEST(ContextViewLifetime, DestroyedKeptContextViewsAreFreed) {
    Engine engine;
    engine.Scenes().Register("Empty", [](Scene&) {});
    engine.Scenes().LoadScene("Empty");
    engine.Frame();
    // The baseline is taken after the scene has loaded, so the engine's own scopes are not
    // mistaken for leaks.
    std::size_t before = Scope::LiveCountAll();
    // Each round is held to the same baseline, so even one scope left behind by one round fails
    // the test.
    for (int i = 0; i < 3; ++i) {
        {
            // The inner block ends the local references and the scope use before the frame runs,
            // so they cannot keep anything alive when the scopes are counted.
            Ref<GameObject> object = GameObject::Create("Kept");
            object->KeepAcrossLoads();
            Ref<ContextView> view = object->AddComponent<ContextView>();
            Scope::Use use(view->OwnerScope());
            view->SetContext(MakeContext<Context>(Ref<Object>(view)));
            object->DestroyImmediate();
        }
        engine.Frame();
        EXPECT_EQ(Scope::LiveCountAll(), before);
    }
}

}  // namespace
}  // namespace plat

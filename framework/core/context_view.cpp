/*
 * Builds the context tree: one root context that outlives scene loads, and a context for each
 * scene view that draws on the root's resources. A scene view publishes its context as the active
 * one, and a sub-scene view adopts that instead of making its own. Contexts are started, which
 * sets up their bindings, before they are launched.
 */
#include "framework/core/context_view.h"

#include "platform/core/codec.h"
#include "platform/core/load_phases.h"
#include "platform/core/reflect.h"
#include "platform/scene/engine.h"

namespace kestrel::context {

PLAT_REGISTER(RootContextView, plat::ContextView);
PLAT_REGISTER(SubSceneContextView, plat::ContextView, startupScene);

namespace {

// Set by the first scene context that maps its bindings, and true from then on for the whole
// process.
bool firstSceneSet = false;

// Cleared when its scene view goes, so that it never keeps a dead scene's context.
plat::Ref<SceneContext>& ActiveSlot() {
    static auto* active = new plat::Ref<SceneContext>();  // outlives every scope, like the platform's first context
    return *active;
}

}  // namespace

plat::Ref<SceneContext> GameContextView::ActiveSceneContext() {
    plat::Ref<SceneContext>& active = ActiveSlot();
    // A stored handle that tests false is answered with an empty one.
    return active ? active : plat::Ref<SceneContext>();
}

void GameContextView::SetActiveSceneContext(const plat::Ref<SceneContext>& context) {
    ActiveSlot() = context;
}

plat::Ref<RootContext> RootContextView::Root() {
    // Made on first request, so Root may be called before or after Awake reaches it; later calls
    // return the same context.
    if (context_.IsEmpty()) {
        // The root context lives with the root object, across scene loads, not in the scene that woke it.
        plat::Scope::Use use(RootScope());
        context_ = CreateContext();
        SetContext(context_);
    }
    return context_;
}

plat::Ref<RootContext> RootContextView::CreateContext() {
    return plat::New<context::RootContext>(plat::Ref<RootContextView>(this));
}

// The three components are created first because the root context's bindings hand them out. The
// scope is set up next and stays in use while the context is made, started and launched.
void RootContextView::Awake() {
    resources_ = GameObject().GetOrAddComponent<io::ResourceManager>();
    starter_ = GameObject().GetOrAddComponent<context::CoroutineStarter>();
    appState_ = GameObject().GetOrAddComponent<context::AppState>();
    starter_->SetKeepAlive(true);
    AdoptFrameRateMeter();
    // The attribution plugin's callback object, when a scene holds one, lives on with the root as well.
    if (auto callbacks = plat::Engine::Current().Scenes().Find("AppsFlyerTrackerCallbacks"))
        callbacks->Transform().SetParent(&GameObject().Transform(), true);
    scope_ = std::make_unique<plat::Scope>(RootContext::Name);
    GameObject().KeepAcrossLoads(*scope_);
    plat::Scope::Use use(*scope_);
    auto context = Root();
    context->Start();
    context->Launch();
}

// A frame-rate meter anywhere in the loaded scenes lives on with the root. The meter belongs to the engine wrappers,
// which build on this layer, so it is found by its registered name.
void RootContextView::AdoptFrameRateMeter() {
    const plat::TypeInfo* meter = plat::TypeRegistry::Find(std::string_view("FpsMeter"));
    // When no type is registered under that name, there is no meter to look for.
    if (!meter) return;
    for (auto& scene : plat::Engine::Current().Scenes().LoadedScenes())
        for (auto& root : scene->RootObjects()) {
            if (!root) continue;
            for (auto& component : root->GetComponentsInChildren<plat::Component>(true)) {
                const plat::Component& found = *component;
                // Looked up by the object's runtime type, so a class derived from the meter also
                // passes the IsA test below.
                const plat::TypeInfo* type = plat::TypeRegistry::Find(typeid(found));
                if (!type || !type->IsA(*meter)) continue;
                // The whole game object moves, with its other components and children. The search
                // ends here, so at most one meter is adopted, and the walk doesn't go on over
                // objects that have just been moved.
                component->GameObject().Transform().SetParent(&GameObject().Transform(), true);
                return;
            }
        }
}

// Resources are unloaded while the view is still intact. The scope is handed to the engine to end,
// if there still is one, and the view's own hold on the context is dropped last.
void RootContextView::OnDestroy() {
    if (resources_.IsReadable()) resources_->UnloadAll();
    if (scope_ && plat::Engine::Exists()) plat::Engine::Current().EndScope(std::move(scope_));
    plat::ContextView::OnDestroy();
    context_.Reset();
}

RootContext::RootContext(plat::Ref<context::RootContextView> view) : GameContext(view) {
    if (view && view->HasGameObject()) view->GameObject().SetName(Name);
}

plat::Ref<RootContextView> RootContext::RootView() const {
    return plat::Cast<context::RootContextView>(plat::Ref<GameContextView>(ContextView()));
}

// Binds the root's components across contexts, which lets a scene context ask its own injection
// for them, as SceneContext::MapBindings does with the resource manager.
void RootContext::DoMapBindings() {
    auto view = RootView();
    if (!view) throw std::logic_error("a root context needs a root view");
    Injection()
        .Bind<IRootCoroutineStarter>()
        .ToValue(plat::Ref<IRootCoroutineStarter>(view->RootStarter()))
        .CrossContext();
    Injection()
        .Bind<io::IRootResourceManager>()
        .ToValue(plat::Ref<io::IRootResourceManager>(view->ResourceManager()))
        .CrossContext();
    Injection().Bind<IAppState>().ToValue(plat::Ref<IAppState>(view->AppState())).CrossContext();
}

bool SceneContext::FirstSceneSet() {
    return firstSceneSet;
}

void SceneContext::MapBindings() {
    // The first scene context to get here marks itself and sets the shared flag; a second finds
    // the flag set and stays unmarked, so DoLaunch calls FirstSceneLaunch for the first one only.
    if (!firstSceneSet) {
        firstSceneSet = true;
        isFirstScene_ = true;
    }
    auto view = ContextView();
    Injection().Bind<ICoroutineStarter>().ToValue(view->CoroutineStarter());
    Injection().Bind<io::IResourceManager>().ToValue(plat::Ref<io::IResourceManager>(view->ResourceManager()));
    // Relies on the root context's cross-context binding, so the root has to be started before a
    // scene.
    auto root = Injection().GetInstance<io::IRootResourceManager>();
    view->ResourceManager()->SetParent(plat::Ref<io::IResourceManager>(root));
    // The scene's own bindings come last and can build on the ones above.
    DoMapBindings();
}

void SceneContext::DoLaunch() {
    if (isFirstScene_) FirstSceneLaunch();
}

namespace detail {

// The resource manager gets its parent before the context exists, and the context becomes the
// active one before it starts, so code run by its bindings can already find it.
void SceneContextViewBase::Build(const plat::Ref<RootContextView>& root) {
    resources_ = GameObject().GetOrAddComponent<io::ResourceManager>();
    starter_ = GameObject().GetOrAddComponent<context::CoroutineStarter>();
    resources_->SetParent(plat::Ref<io::IResourceManager>(root->ResourceManager()));
    auto context = CreateContext();
    if (!context) throw std::logic_error("a scene view made no context");
    SetContext(context);
    SetActiveSceneContext(context);
    plat::LoadPhase phase("scene context bindings");
    context->Start();
}

void SceneContextViewBase::Start() {
    plat::LoadPhase phase("scene context launch");
    // Launching is a separate step from Build, and is skipped when no context was set.
    if (Context()) Context()->Launch();
}

void SceneContextViewBase::OnDestroy() {
    if (resources_.IsReadable()) resources_->UnloadAll();
    // Clears the slot only if it still holds this view's context; a scene that has since taken
    // over stays active. The check comes before the base class tears the view down.
    if (ActiveSlot() == Context()) ActiveSlot().Reset();
    plat::ContextView::OnDestroy();
}

}  // namespace detail

void SubSceneContextView::Awake() {
    // The owning scene must have published its context by now; with none active, this view is left
    // without one.
    if (auto active = ActiveSceneContext()) SetContext(active);
}

}  // namespace kestrel::context

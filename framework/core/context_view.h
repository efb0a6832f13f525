// Context views: the components that own the game's contexts. The root view lives on "RootContext", kept across
// scene loads; each scene has one scene view, which makes sure the root exists before it builds the scene's context.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "framework/core/app_state.h"
#include "framework/core/coroutine_starter.h"
#include "framework/core/game_context.h"
#include "framework/io/resource_manager.h"
#include "platform/inject/view.h"

namespace kestrel::context {

class SceneContext;

class GameContextView : public plat::ContextView {
  public:
    // The context made last by a scene view; it does not keep the context alive.
    static plat::Ref<SceneContext> ActiveSceneContext();

    virtual plat::Ref<io::ResourceManager> ResourceManager() const = 0;
    virtual plat::Ref<ICoroutineStarter> CoroutineStarter() const = 0;

  protected:
    static void SetActiveSceneContext(const plat::Ref<SceneContext>& context);
};

class RootContext;

class RootContextView : public GameContextView {
  public:
    plat::Ref<io::ResourceManager> ResourceManager() const override { return resources_; }
    plat::Ref<ICoroutineStarter> CoroutineStarter() const override { return starter_; }
    plat::Ref<context::AppState> AppState() const { return appState_; }
    plat::Ref<context::CoroutineStarter> RootStarter() const { return starter_; }
    // The view's context, made on first use.
    plat::Ref<context::RootContext> Root();
    // The lifetime of the root: the root object's tree, the context and everything it makes. It ends when the root
    // object is destroyed, so a restart frees the whole old root, cycles included.
    plat::Scope& RootScope() { return scope_ ? *scope_ : OwnerScope(); }

  protected:
    // Makes this view's root context; game roots return their own.
    virtual plat::Ref<context::RootContext> CreateContext();
    void Awake() override;
    void OnDestroy() override;

  private:
    void AdoptFrameRateMeter();
    plat::Ref<io::ResourceManager> resources_;
    plat::Ref<context::CoroutineStarter> starter_;
    plat::Ref<context::AppState> appState_;
    plat::Ref<context::RootContext> context_;
    std::unique_ptr<plat::Scope> scope_;
};

class RootContext : public GameContext {
  public:
    static constexpr const char* Name = "RootContext";

    // Names the view's object "RootContext".
    explicit RootContext(plat::Ref<RootContextView> view);
    // The view as a root view, or empty when it is of another kind.
    plat::Ref<context::RootContextView> RootView() const;

  protected:
    // The three root services, cross-context; a derived root calls this before its own bindings.
    void DoMapBindings() override;
};

class SceneContext : public GameContext {
  public:
    explicit SceneContext(plat::Ref<GameContextView> view) : GameContext(std::move(view)) {}
    bool IsFirstScene() const { return isFirstScene_; }
    // Whether the process has mapped its first scene context; a restart does not reset it.
    static bool FirstSceneSet();

  protected:
    void MapBindings() override;
    void DoLaunch() override;
    // Start-up that happens once per process, in its first scene.
    virtual void FirstSceneLaunch() {}

  private:
    bool isFirstScene_ = false;
};

namespace detail {
// The part of a scene view that does not depend on the root view's type.
class SceneContextViewBase : public GameContextView {
  public:
    plat::Ref<io::ResourceManager> ResourceManager() const override { return resources_; }
    plat::Ref<ICoroutineStarter> CoroutineStarter() const override { return starter_; }

  protected:
    // Makes the scene's context on this view.
    virtual plat::Ref<SceneContext> CreateContext() = 0;
    void Build(const plat::Ref<RootContextView>& root);
    void Start() override;
    void OnDestroy() override;

  private:
    plat::Ref<io::ResourceManager> resources_;
    plat::Ref<context::CoroutineStarter> starter_;
};
}  // namespace detail

// A scene's view; V is the game's root view, made on "RootContext" when no root exists yet.
template <class V>
class SceneContextView : public detail::SceneContextViewBase {
    static_assert(std::is_base_of_v<RootContextView, V>);

  protected:
    void Awake() override {
        plat::Ref<RootContextView> root = plat::Engine::Current().Scenes().FindFirst<RootContextView>();
        if (!root) root = plat::GameObject::Create(RootContext::Name)->template AddComponent<V>();
        Build(root);
    }
};

// The view of an additive scene without a context of its own: it joins the scene context made last.
class SubSceneContextView : public GameContextView {
  public:
    std::string startupScene;

    plat::Ref<io::ResourceManager> ResourceManager() const override {
        throw std::logic_error("a sub-scene has no resource manager of its own");
    }
    plat::Ref<ICoroutineStarter> CoroutineStarter() const override {
        throw std::logic_error("a sub-scene has no routine starter of its own");
    }

  protected:
    void Awake() override;
    void OnDestroy() override {}
};

}  // namespace kestrel::context

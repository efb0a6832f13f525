// The base of every context of the game: a fixed start-up (its view maps and launches it), eager singletons made at
// launch in registration order, and binding helpers so that a context's table reads as one list of calls.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "framework/core/executor_binding.h"
#include "framework/core/prefab_pool.h"
#include "framework/core/promise_util.h"
#include "framework/io/resource_manager.h"
#include "platform/core/callback.h"
#include "platform/inject/context.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace kestrel::context {

class GameContextView;

// A value looked up again on every call.
template <class T>
using Provider = plat::Provider<T>;

class GameContext : public plat::Context {
  public:
    // Every game context is mapped and launched by its view.
    explicit GameContext(plat::Ref<GameContextView> view);

    // The view that made this context.
    const plat::Ref<GameContextView>& ContextView() const { return contextView_; }

    // Creates the eager singletons, dispatches the start signal, then runs the launch hook.
    void Launch() override;

    template <class T>
    plat::Binding<T> Bind() {
        return Injection().Bind<T>();
    }
    // Binds the value that creator makes from wrapped, by value, and returns it.
    template <class I, class W, class F>
    auto BindCreated(W wrapped, F creator) {
        auto value = creator(std::move(wrapped));
        Injection().Bind<I>().ToValue(value);
        return value;
    }

    // The first active T over all loaded scenes, or empty. require is accepted and has no effect.
    template <class T>
    static plat::Ref<T> Find(bool require = false) {
        return plat::Engine::Current().Scenes().FindFirst<T>();
    }
    // Binds C to the first active T over the loaded scenes; nothing when none is found.
    template <class C, class T = C>
    std::optional<plat::Binding<C>> BindFound(plat::Ref<T>* out = nullptr, bool require = false) {
        plat::Ref<T> found = Find<T>(require);
        if (out) *out = found;
        if (!found) return std::nullopt;
        return Injection().Bind<C>().ToValue(plat::Ref<C>(found));
    }

    // Binds I to the first T on the view's object or below it; nothing (and an empty out) when none is found.
    template <class I, class T = I>
    std::optional<plat::Binding<I>> BindFromHierarchy(plat::Ref<T>* out = nullptr, bool includeInactive = false,
                                                      bool require = false) {
        plat::Ref<T> found = ViewObject().template GetComponentInChildren<T>(includeInactive);
        if (out) *out = found;
        if (!found) return std::nullopt;
        return Injection().Bind<I>().ToValue(plat::Ref<I>(found));
    }
    // Binds I to the I component of the descendant called name (to empty when it has none).
    template <class I>
    std::optional<plat::Binding<I>> BindFromHierarchy(std::string_view name) {
        plat::GameObject* child = FindDescendant(name);
        if (!child) return std::nullopt;
        return Injection().Bind<I>().ToValue(child->GetComponent<I>());
    }
    // Makes a value from the C component of the named descendant and binds it as I; when either is missing the
    // creator gets an empty Ref and nothing is bound.
    template <class C, class I, class F>
    auto BindFromHierarchy(std::string_view name, F creator) {
        plat::GameObject* child = FindDescendant(name);
        plat::Ref<C> component = child ? child->GetComponent<C>() : plat::Ref<C>();
        auto value = creator(component);
        if (component) Injection().Bind<I>().ToValue(value);
        return value;
    }
    // Binds the named descendant's object, made as an empty child of the view when asked to.
    std::optional<plat::Binding<plat::GameObject>> BindGameObjectFromHierarchy(std::string_view name,
                                                                               bool createIfNotExists = false);

    // Binds I to C as a singleton that is made at launch, in registration order.
    template <class I, class C = I>
    plat::Binding<I> BindEagerSingleton() {
        eagerSingletons_.push_back(typeid(I));
        return Injection().Bind<I>().template To<C>().ToSingleton();
    }
    void BindEagerSingleton(std::type_index from, std::type_index to);
    // Binds I to the one instance that make returns, made at launch in registration order like the others.
    template <class I, class F>
    plat::Binding<I> BindEagerProvider(F make) {
        eagerSingletons_.push_back(typeid(I));
        return Injection().Bind<I>().ToProvider(std::move(make)).ToSingleton();
    }
    template <class I>
    void UnbindEagerSingleton() {
        auto found = std::find(eagerSingletons_.begin(), eagerSingletons_.end(), std::type_index(typeid(I)));
        if (found != eagerSingletons_.end()) eagerSingletons_.erase(found);
        Injection().Unbind<I>();
    }
    const std::vector<std::type_index>& EagerSingletons() const { return eagerSingletons_; }

    template <class T>
    plat::Binding<Provider<T>> BindProvider(Provider<T> provider) {
        if (!provider) throw std::invalid_argument("BindProvider: the provider is empty");
        return Injection().Bind<Provider<T>>().ToValue(std::move(provider));
    }
    // Binds a provider of I that asks the binder on every call, and I to T.
    template <class I, class T>
    plat::Binding<I> BindProvider() {
        Injection().Bind<Provider<I>>().ToValue(Injection().template ProviderOf<I>());
        return Injection().Bind<I>().template To<T>();
    }
    // Binds a provider of I that searches the loaded scenes for a T on every call.
    template <class I, class T>
    plat::Binding<Provider<I>> BindHierarchyProvider() {
        return Injection().Bind<Provider<I>>().ToValue(Provider<I>([] { return plat::Ref<I>(Find<T>()); }));
    }
    template <class T>
    plat::Binding<Provider<T>> Reprovide(Provider<T> provider) {
        Injection().Unbind<Provider<T>>();
        return BindProvider<T>(std::move(provider));
    }
    template <class T>
    plat::Binding<T> Rebind() {
        Injection().Unbind<T>();
        return Injection().Bind<T>();
    }
    // Binds O to the very instance that I resolves to now.
    template <class I, class O>
    plat::Binding<O> BindMoreSpecific() {
        plat::Ref<O> instance = plat::Cast<O>(Injection().GetInstance<I>());
        if (!instance) throw plat::InjectionError("BindMoreSpecific: the instance is not of the more specific type");
        return Injection().Bind<O>().ToValue(instance);
    }
    template <class T>
    auto GetInstance(const plat::BindingName& name = {}) {
        return Injection().GetInstance<T>(name);
    }
    template <class T>
    plat::Ref<T> TryGetInstance() {
        return Injection().TryGetInstance<T>();
    }

    template <class V, class As = V>
    plat::MediationBinding Mediate() {
        return Mediation().Bind<V, As>();
    }
    template <class S>
    auto Command() {
        return Commands().Bind<S>();
    }

    // Adds a C to the view's own object and binds I to it.
    template <class I, class C>
    plat::Binding<I> BindComponent() {
        return Injection().Bind<I>().ToValue(plat::Ref<I>(ViewObject().AddComponent<C>()));
    }
    // Makes an object of its own for a C, under parent, and binds I to the component.
    template <class I, class C>
    plat::Binding<I> BindComponentWithGameObject(std::string name, plat::Transform* parent = nullptr,
                                                 bool dontDestroyOnLoad = false) {
        auto object = plat::GameObject::Create(std::move(name));
        if (parent) object->Transform().SetParent(parent, false);
        auto component = object->AddComponent<C>();
        if (dontDestroyOnLoad) object->KeepAcrossLoads();
        return Injection().Bind<I>().ToValue(plat::Ref<I>(component));
    }

    // Binds the function that makes the executor of each data object; chain To and For pairs on the result.
    template <class Exec, class Data>
    ExecutorBinding& BindExecutor(bool required) {
        auto binding = plat::New<ExecutorBinding>(plat::Ref<plat::InjectionBinder>(&Injection()), required);
        executorBindings_.push_back(binding);
        return binding->template BindFunction<Exec, Data>();
    }

    // Loads templates through the view's resource manager.
    PrefabInstanceProvider::Loader PrefabLoader() const;
    // Binds a pool of instances of the template at a packaged resource path.
    template <class I, class C>
    plat::Binding<IPrefabPool<I, C>> BindPrefabPool(std::string resource, std::string poolName) {
        auto provider = std::make_shared<PrefabInstanceProvider>(std::move(resource), PrefabLoader());
        return Injection().Bind<IPrefabPool<I, C>>().ToValue(
            plat::Ref<IPrefabPool<I, C>>(plat::New<PrefabPool<I, C>>(std::move(provider), std::move(poolName))));
    }
    // Binds a pool of instances of a live template component.
    template <class C>
    plat::Binding<IPrefabPool<C>> BindPrefabPool(const plat::Ref<C>& resource, std::string poolName,
                                                 PrefabPool<>::Parenter parenter = nullptr) {
        return Injection().Bind<IPrefabPool<C>>().ToValue(
            plat::Ref<IPrefabPool<C>>(plat::New<PrefabPool<C>>(resource, std::move(poolName), std::move(parenter))));
    }

    // Binds the promise of I to the live-feature service's promise of the record of class C; the action, when given,
    // runs once the record has loaded. The caller marks the binding cross-context where it wants that.
    template <class I, class C, class Service>
    plat::Binding<plat::Promise<plat::Ref<I>>> BindFeature(Service& service,
                                                           plat::Callback<const plat::Ref<I>&> action = {}) {
        auto promise = promise::PromiseUtil::ThenF(service.template Get<C>(),
                                                   [](const plat::Ref<C>& record) { return plat::Ref<I>(record); });
        if (!action.IsEmpty()) promise->Then(this, [action](const plat::Ref<I>& record) { action.Invoke(record); });
        return Injection().Bind<plat::Promise<plat::Ref<I>>>().ToValue(promise);
    }
    // The same for every record of class C, as a promise of the list.
    template <class I, class C, class Service>
    plat::Binding<plat::Promise<std::vector<plat::Ref<I>>>> BindFeatures(
        Service& service, plat::Callback<const std::vector<plat::Ref<I>>&> action = {}) {
        auto promise =
            promise::PromiseUtil::ThenF(service.template GetAll<C>(), [](const std::vector<plat::Ref<C>>& records) {
                return std::vector<plat::Ref<I>>(records.begin(), records.end());
            });
        if (!action.IsEmpty())
            promise->Then(this, [action](const std::vector<plat::Ref<I>>& records) { action.Invoke(records); });
        return Injection().Bind<plat::Promise<std::vector<plat::Ref<I>>>>().ToValue(promise);
    }
    // Binds a provider of I that answers empty until the bound promise of TFeature has resolved, and the feature
    // (empty when it is no I) from then on; it never waits.
    template <class TFeature, class I = TFeature>
    plat::Binding<Provider<I>> BindFeatureProvider() {
        auto promise = Injection().GetInstance<plat::Promise<plat::Ref<TFeature>>>();
        auto slot = std::make_shared<plat::Ref<I>>();
        promise::PromiseUtil::ThenF(promise,
                                    [slot](const plat::Ref<TFeature>& feature) { *slot = plat::Cast<I>(feature); });
        return Injection().Bind<Provider<I>>().ToValue(Provider<I>([slot] { return *slot; }));
    }

    // Loads the asset at a packaged resource path with the view's resource manager and binds it by value: an
    // Object under I, a record as a shared pointer of I.
    template <class I, class S = I>
    auto BindResource(const std::string& path, io::AssetPtr<S>* out = nullptr) {
        io::AssetPtr<S> asset = ViewResources()->template Load<S>(path).Resource();
        if (out) *out = asset;
        if constexpr (std::is_base_of_v<plat::Object, S>) {
            return Injection().Bind<I>().ToValue(plat::Ref<I>(asset));
        } else {
            return Injection().Bind<std::shared_ptr<I>>().ToValue(std::shared_ptr<I>(asset));
        }
    }
    // Makes one active instance of the template at path under parent and binds I to its C component.
    template <class I, class C = I>
    plat::Binding<I> BindPrefabInstance(const std::string& path, plat::Transform* parent, plat::Ref<C>* out = nullptr) {
        io::PrefabHandle<> handle = ViewResources()->LoadPrefab(path);
        plat::Ref<plat::GameObject> instance = handle.Get(true, parent);
        plat::Ref<C> component = instance ? instance->template GetComponent<C>() : plat::Ref<C>();
        if (out) *out = component;
        return Injection().Bind<I>().ToValue(plat::Ref<I>(component));
    }
    // A handle of the template resource in assetBundle (none when empty), shared by all who are handed it; with
    // preload the view's resource manager loads it at once.
    template <class I>
    std::shared_ptr<io::PrefabHandle<I>> CreatePrefabHandle(std::string resource, std::string assetBundle,
                                                            bool preload) {
        auto handle = std::make_shared<io::PrefabHandle<I>>(std::move(resource));
        handle->assetBundle = std::move(assetBundle);
        if (preload) ViewResources()->LoadPrefab(*handle);
        return handle;
    }
    template <class I>
    plat::Binding<std::shared_ptr<io::PrefabHandle<I>>> BindPrefabHandle(std::string resource, bool preload) {
        return Injection().Bind<std::shared_ptr<io::PrefabHandle<I>>>().ToValue(
            CreatePrefabHandle<I>(std::move(resource), {}, preload));
    }
    // Binds an already resolved promise of such a handle.
    template <class I>
    plat::Binding<plat::Promise<std::shared_ptr<io::PrefabHandle<I>>>> BindPrefabHandlePromise(std::string resource,
                                                                                               bool preload) {
        return BindPrefabHandlePromise<I>(std::move(resource), {}, preload);
    }
    template <class I>
    plat::Binding<plat::Promise<std::shared_ptr<io::PrefabHandle<I>>>> BindPrefabHandlePromise(std::string resource,
                                                                                               std::string assetBundle,
                                                                                               bool preload) {
        return Injection().Bind<plat::Promise<std::shared_ptr<io::PrefabHandle<I>>>>().ToValue(
            promise::PromiseUtil::Success(CreatePrefabHandle<I>(std::move(resource), std::move(assetBundle), preload)));
    }
    // Binds a provider of I that makes a new, injected instance of the template on every call, loading the
    // template on the first call unless preloaded.
    template <class I>
    plat::Binding<Provider<I>> BindPrefabProvider(std::string resource, bool preload, bool activate) {
        auto handle = std::make_shared<io::PrefabHandle<I>>(std::move(resource));
        plat::Ref<io::ResourceManager> resources = ViewResources();
        if (preload) resources->LoadPrefab(*handle);
        plat::Ref<plat::InjectionBinder> injector(&Injection());
        return Injection().Bind<Provider<I>>().ToValue(Provider<I>([handle, resources, injector, activate] {
            if (!handle->Loaded() && resources) resources->LoadPrefab(*handle);
            plat::Ref<I> instance = handle->GetTyped(activate, nullptr);
            if (instance) injector->Inject(instance);
            return instance;
        }));
    }

  protected:
    // Hooks of the start-up, in the order they run: core components, bindings, before launch, after launch.
    virtual void DoAddCoreComponents() {}
    virtual void DoMapBindings() {}
    virtual void PreLaunch() {}
    virtual void DoLaunch() {}

    void AddCoreComponents() override { DoAddCoreComponents(); }
    void OnDestroyed() override;
    void MapBindings() override { DoMapBindings(); }

    plat::GameObject& ViewObject() const;
    // The resource manager of the view that made this context.
    plat::Ref<io::ResourceManager> ViewResources() const;

  private:
    plat::GameObject* FindDescendant(std::string_view name) const;

    std::vector<std::type_index> eagerSingletons_;
    plat::Ref<GameContextView> contextView_;
    std::vector<plat::Ref<ExecutorBinding>> executorBindings_;
};

// The base of reusable binding tables that write into any injection binder: whether their bindings become singletons
// and whether they are seen by every context is decided once, when the table is made.
class Module {
  public:
    Module(plat::Ref<plat::InjectionBinder> injectionBinder, bool defaultSingletons, bool allCrossContext)
        : injectionBinder_(std::move(injectionBinder)),
          defaultSingletons_(defaultSingletons),
          allCrossContext_(allCrossContext) {
        if (injectionBinder_.IsEmpty()) throw std::invalid_argument("a module needs an injection binder");
    }
    virtual ~Module() = default;

  protected:
    // A new binding of T: a singleton when the table makes singletons and the binding may be one, cross-context when
    // the table is.
    template <class T>
    plat::Binding<T> Bind(bool canBeSingleton) {
        auto binding = injectionBinder_->Bind<T>();
        if (defaultSingletons_ && canBeSingleton) binding.ToSingleton();
        if (allCrossContext_) binding.CrossContext();
        return binding;
    }
    // Makes a C from the instances that the binder holds for Deps, in the order of C's constructor. The binder owns
    // the binding that holds the function, so it outlives every call.
    template <class C, class... Deps>
    auto Make() const {
        plat::InjectionBinder* binder = injectionBinder_.Get();
        return [binder] { return plat::New<C>(binder->GetInstance<Deps>()...); };
    }
    plat::InjectionBinder& Binder() const { return *injectionBinder_; }

  private:
    plat::Ref<plat::InjectionBinder> injectionBinder_;
    bool defaultSingletons_;
    bool allCrossContext_;
};

}  // namespace kestrel::context

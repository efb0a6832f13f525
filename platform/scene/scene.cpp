/*
 * Keeps the loaded scenes in load order, with one kept scene held apart from that list, and
 * changes them through a queue of operations. LoadSceneAsync and UnloadSceneAsync only append to
 * the queue; ProcessRequests later takes operations from the front and has Advance build or unload
 * the scene. Build runs the registered builder in the new scene's scope and then wakes the roots,
 * while Unload destroys the roots before it ends the scope. MergeScenes and Shutdown bypass the
 * queue and act at once.
 */
#include "platform/scene/scene.h"

#include "platform/core/load_phases.h"
#include "platform/core/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/layout_marks.h"

namespace plat {

namespace {

constexpr const char* kKeptSceneName = "KeepAcrossLoads";
// Progress of a load that has reached the front of the queue but is not let in; its builder has
// not run yet.
constexpr float kLoadedProgress = 0.9f;

// The first active object named by path: the first part anywhere (depth first), the rest as child names.
Ref<GameObject> FindInRoots(const std::vector<Ref<GameObject>>& roots, std::string_view path) {
    // A leading slash limits the first part to root objects. "/a/b/c" looks for a root "a" and
    // then its child path "b/c", while "a/b/c" may start at any active object.
    bool rootOnly = !path.empty() && path.front() == '/';
    if (rootOnly) path.remove_prefix(1);
    if (path.empty()) return {};
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    Ref<GameObject> found;
    auto matches = [&](const GameObject& object) {
        if (object.Name() != first) return Ref<GameObject>();
        if (rest.empty()) return Ref<GameObject>(const_cast<GameObject*>(&object));
        // When the name fits but the rest of the path is missing or inactive, the result is empty
        // and the search goes on to the next object of that name.
        Ref<GameObject> child = object.FindChild(rest);
        return child && child->ActiveInHierarchy() ? child : Ref<GameObject>();
    };
    for (const auto& root : roots) {
        if (!root || !root->ActiveInHierarchy()) continue;
        if (rootOnly) {
            found = matches(*root);
        } else {
            root->Walk(false, [&](const GameObject& object) {
                found = matches(object);
                return !found;
            });
        }
        if (found) return found;
    }
    return {};
}

}  // namespace

// A scope passed in is only borrowed, as the kept scene does with the root scope. Otherwise the
// scene owns a new one, and ownScope_ tells Unload that there is a scope to end.
Scene::Scene(SceneManager& manager, std::string name, Scope* scope) : manager_(&manager), name_(std::move(name)) {
    if (scope) {
        scope_ = scope;
    } else {
        ownScope_ = std::make_unique<Scope>("scene " + name_);
        scope_ = ownScope_.get();
    }
}

Scene::~Scene() = default;

bool Scene::IsKeptScene() const {
    return &manager_->KeptScene() == this;
}

// Returns a copy, so callers can destroy or move roots, which edits roots_, while they loop over
// the result.
std::vector<Ref<GameObject>> Scene::RootObjects() const {
    std::vector<Ref<GameObject>> result;
    for (auto& root : roots_)
        if (root) result.push_back(root);
    return result;
}

Ref<GameObject> Scene::Find(std::string_view path) const {
    return FindInRoots(roots_, path);
}

void Scene::AddRoot(GameObject& object, int index) {
    // An index outside the list appends: with three roots, 1 inserts before the second, while -1
    // and 3 both add at the end.
    auto at = index < 0 || index >= RootCount() ? roots_.end() : roots_.begin() + index;
    roots_.insert(at, Ref<GameObject>(&object));
    HierarchyChanged();
}

void Scene::RemoveRoot(GameObject& object) {
    std::erase_if(roots_, [&](const Ref<GameObject>& root) { return root.Peek() == &object; });
    HierarchyChanged();
}

int Scene::RootIndex(const GameObject& object) const {
    for (std::size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i].Peek() == &object) return static_cast<int>(i);
    return -1;
}

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
    Scope::Use use(Scope::Root());
    kept_ = New<Scene>(*this, kKeptSceneName, &Scope::Root());
    kept_->loaded_ = true;
    kept_->awake_ = true;
    // Objects made before the first load go to an empty first scene, which the first single load replaces.
    Ref<Scene> first = New<Scene>(*this, "Untitled", nullptr);
    first->loaded_ = true;
    first->awake_ = true;
    scenes_.push_back(first);
    HierarchyChanged();
    active_ = first;
}

SceneManager::~SceneManager() {
    Shutdown();
}

void SceneManager::Register(std::string name, std::function<void(Scene&)> builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

void SceneManager::LoadScene(std::string name, LoadMode mode) {
    LoadSceneAsync(std::move(name), mode, true);
}

Ref<SceneOperation> SceneManager::LoadSceneAsync(std::string name, LoadMode mode, bool allowActivation) {
    // Build looks the builder up without checking, so an unknown name has to be refused here.
    // Builders are only added or replaced until Shutdown, which empties the queue first.
    if (!IsRegistered(name)) throw std::invalid_argument(fmt::format("no scene is registered as \"{}\"", name));
    Scope::Use use(Scope::Root());
    Ref<SceneOperation> operation = New<SceneOperation>();
    operation->sceneName_ = name;
    operation->mode_ = mode;
    operation->allowActivation_ = allowActivation;
    operation->startFrame_ = engine_.Time().FrameCount();
    operation->completion_ = MakePromise<>();
    // Set when the load is asked for, so it can name a scene that is not built yet.
    lastLoaded_ = std::move(name);
    queue_.push_back(operation);
    return operation;
}

std::size_t SceneManager::DropHeldLoads() {
    return std::erase_if(queue_, [](const Ref<SceneOperation>& operation) {
        if (operation->unload_ || operation->allowActivation_) return false;
        operation->dropped_ = true;
        return true;
    });
}

// The name is not checked: if no such scene is loaded when its turn comes, the operation still
// completes.
Ref<SceneOperation> SceneManager::UnloadSceneAsync(std::string name) {
    Scope::Use use(Scope::Root());
    Ref<SceneOperation> operation = New<SceneOperation>();
    operation->sceneName_ = std::move(name);
    operation->unload_ = true;
    operation->startFrame_ = engine_.Time().FrameCount();
    operation->completion_ = MakePromise<>();
    queue_.push_back(operation);
    return operation;
}

void SceneManager::MergeScenes(std::string_view from, std::string_view into) {
    Ref<Scene> source = SceneByName(from);
    Ref<Scene> target = SceneByName(into);
    // The kept scene is not in scenes_, so SceneByName cannot find it and it can be neither source
    // nor target.
    if (!source || !target || source == target) throw std::invalid_argument("both scenes must be loaded and differ");
    for (auto& root : source->RootObjects()) {
        source->RemoveRoot(*root);
        root->MoveToScene(*target);
        target->AddRoot(*root);
    }
    Unload(*source);
}

bool SceneManager::IsLoaded(std::string_view name) const {
    return static_cast<bool>(SceneByName(name));
}

Ref<Scene> SceneManager::SceneByName(std::string_view name) const {
    // Names need not be unique, as one scene can be loaded additively twice; the one loaded first
    // wins.
    for (auto& scene : scenes_)
        if (scene && scene->loaded_ && scene->name_ == name) return scene;
    return {};
}

std::vector<Ref<Scene>> SceneManager::LoadedScenes() const {
    std::vector<Ref<Scene>> result;
    for (auto& scene : scenes_)
        if (scene && scene->loaded_) result.push_back(scene);
    return result;
}

std::vector<Ref<Scene>> SceneManager::AllScenes() const {
    std::vector<Ref<Scene>> result = LoadedScenes();
    if (kept_) result.push_back(kept_);
    return result;
}

// Falls back to the oldest loaded scene when the active one is gone, and to the kept scene when
// none is loaded, as in a single load between the unloads and the build.
Scene& SceneManager::ActiveScene() const {
    if (active_ && active_->loaded_) return *active_;
    for (auto& scene : scenes_)
        if (scene && scene->loaded_) return *scene;
    return *kept_;
}

void SceneManager::SetActiveScene(Scene& scene) {
    if (!scene.loaded_ || scene.IsKeptScene()) throw std::invalid_argument("only a loaded scene can be active");
    active_ = Ref<Scene>(&scene);
}

// Gives null for the root scope, since the kept scene is not in the searched list.
Scene* SceneManager::SceneOfScope(const Scope& scope) const {
    for (auto& scene : scenes_)
        if (scene && scene->loaded_ && scene->scope_ == &scope) return scene.Get();
    return nullptr;
}

Ref<GameObject> SceneManager::Find(std::string_view path) const {
    for (auto& scene : AllScenes())
        if (Ref<GameObject> found = scene->Find(path)) return found;
    return {};
}

void SceneManager::ProcessRequests() {
    // Hooks and builders run inside Advance; a call from one of them returns here instead of
    // starting the same operation again.
    if (processing_) return;
    processing_ = true;
    // An operation held at activation blocks the ones after it. Those asked for meanwhile wait for the next frame.
    std::size_t due = queue_.size();
    // The count is taken beforehand: with two operations queued, a third added by a sceneLoaded
    // handler stays for the next call. The empty check covers a queue that shrank meanwhile.
    while (due-- > 0 && !queue_.empty()) {
        Ref<SceneOperation> operation = queue_.front();
        if (!Advance(*operation)) break;
        // The operation leaves the queue before its promise resolves; the local reference keeps it
        // alive until then.
        queue_.erase(queue_.begin());
        operation->completion_->Resolve();
    }
    processing_ = false;
}

// Returns true when the operation is finished, and false only for a load still held at activation,
// which is tried again on the next call.
bool SceneManager::Advance(SceneOperation& operation) {
    if (operation.unload_) {
        LoadPhase phase("scene unload");
        if (Ref<Scene> scene = SceneByName(operation.sceneName_)) Unload(*scene);
        operation.progress_ = 1.0f;
        operation.done_ = true;
        return true;
    }
    operation.progress_ = std::max(operation.progress_, kLoadedProgress);
    if (!operation.allowActivation_) return false;
    if (operation.mode_ == LoadMode::Single) {
        LoadPhase phase("scene unload");
        // Handlers run while the old scenes and their objects still exist.
        beforeSingleLoad.Dispatch();
        // Loops over a copy, because Unload erases from scenes_.
        for (auto& scene : LoadedScenes()) Unload(*scene);
    }
    Ref<Scene> scene = Build(operation.sceneName_);
    // An additive load becomes active only when no loaded scene is.
    if (operation.mode_ == LoadMode::Single || !active_ || !active_->loaded_) active_ = scene;
    if (operation.mode_ == LoadMode::Single) engine_.Time().MarkLevelLoad();
    operation.scene_ = scene;
    operation.progress_ = 1.0f;
    operation.done_ = true;
    sceneLoaded.Dispatch(*scene, operation.mode_);
    return true;
}

Ref<Scene> SceneManager::Build(const std::string& name) {
    Ref<Scene> scene;
    {
        // The Scene object itself is made in the root scope, so it does not end with the object
        // scope it owns.
        Scope::Use use(Scope::Root());
        scene = New<Scene>(*this, name, nullptr);
    }
    // Marked loaded and listed before the builder runs, so lookups by name or scope already find
    // it during the build.
    scene->loaded_ = true;
    scenes_.push_back(scene);
    HierarchyChanged();
    // A copy, so a builder that registers its own name again does not replace the function being
    // run.
    auto builder = builders_.find(name)->second;
    try {
        LoadPhase phase("scene instantiation");
        Scope::Use use(scene->ObjectScope());
        builder(*scene);
    } catch (const std::exception& e) {
        // The scene stays loaded with whatever was built before the exception, and those objects
        // still wake below.
        Log(LogLevel::Error, "building scene {} failed: {}", name, e.what());
    }
    // Everything is in place: now the scene wakes, root by root, in hierarchy order.
    scene->awake_ = true;
    LoadPhase phase("scene wake");
    // Waking one root may destroy a later one, hence the check. Roots switched off themselves are
    // not activated.
    for (auto& root : scene->RootObjects())
        if (root && root->ActiveSelf()) root->ActivateTree();
    return scene;
}

void SceneManager::Unload(Scene& scene) {
    if (!scene.loaded_ || scene.IsKeptScene()) return;
    // Erasing the scene from scenes_ and resetting active_ could drop the last references while it
    // is still in use here.
    Ref<Scene> keep(&scene);
    sceneUnloading.Dispatch(scene);
    // The loaded flag is still set here, so code run by the teardown can still look the scene up.
    for (auto& root : scene.RootObjects()) root->DestroyImmediate();
    scene.loaded_ = false;
    scene.awake_ = false;
    std::erase_if(scenes_, [&](const Ref<Scene>& other) { return other.Peek() == &scene; });
    if (active_.Peek() == &scene) active_.Reset();
    // Routine frames can hold references to the scene's objects, so they go before the scope is
    // freed.
    engine_.FreeRoutinesOf(scene.ObjectScope());
    scene.roots_.clear();
    HierarchyChanged();
    // The scope ends here, between frames: whatever still refers into it now finds freed objects.
    if (scene.ownScope_) scene.ownScope_->FreeAll();
    scene.Object::Destroy();
}

// Can run twice, as the destructor calls it again: the second pass finds empty lists and no kept
// scene.
void SceneManager::Shutdown() {
    queue_.clear();
    for (auto& scene : LoadedScenes()) Unload(*scene);
    if (kept_) {
        // Unload refuses the kept scene, so its roots and routines are cleared by hand. The root
        // scope itself is not freed here.
        for (auto& root : kept_->RootObjects()) root->DestroyImmediate();
        kept_->roots_.clear();
        HierarchyChanged();
        engine_.FreeRoutinesOf(Scope::Root());
    }
    active_.Reset();
    scenes_.clear();
    kept_.Reset();
    builders_.clear();
}

}  // namespace plat

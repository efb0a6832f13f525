// Scenes and their loading.
//
// A scene is built by a builder registered under its name. Each loaded scene owns a Scope: its objects are made in
// it, and unloading the scene ends the scope between frames. Loads, unloads and activations asked for during a frame
// happen at its end. A single load runs, in order: the beforeSingleLoad hook (tweens cancel there), the unload of
// every other scene but the kept one, the swap to the new scene, and sceneLoaded.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/callback.h"
#include "platform/core/promise.h"
#include "platform/scene/game_object.h"

namespace plat {

class Engine;
class SceneManager;

enum class LoadMode { Single, Additive };

class Scene : public Object {
  public:
    Scene(SceneManager& manager, std::string name, Scope* scope);
    ~Scene() override;

    const std::string& Name() const { return name_; }
    // The scope that this scene's objects live in.
    Scope& ObjectScope() const { return *scope_; }
    // Loaded and not yet unloaded; the kept scene is always loaded.
    bool IsLoaded() const { return loaded_; }
    // Built and woken: objects made in it now wake as they are made.
    bool IsAwake() const { return awake_; }
    bool IsKeptScene() const;

    // The root objects in order.
    std::vector<Ref<GameObject>> RootObjects() const;
    int RootCount() const { return static_cast<int>(roots_.size()); }
    // A root object or descendant by name or path "a/b/c"; active objects only.
    Ref<GameObject> Find(std::string_view path) const;
    // The first T on an active object of the scene, depth first.
    template <class T>
    Ref<T> FindFirst() const {
        for (const auto& root : roots_)
            if (root)
                if (Ref<T> found = root->template GetComponentInChildren<T>(false)) return found;
        return {};
    }

    std::string Describe() const override { return "scene " + name_; }

  private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend class Engine;
    void AddRoot(GameObject& object, int index = -1);
    void RemoveRoot(GameObject& object);
    int RootIndex(const GameObject& object) const;

    SceneManager* manager_;
    std::string name_;
    std::unique_ptr<Scope> ownScope_;
    Scope* scope_;
    std::vector<Ref<GameObject>> roots_;
    bool loaded_ = false;
    bool awake_ = false;
};

// An asynchronous load or unload. Progress stops at 0.9 while activation is held; nothing of the scene wakes before.
class SceneOperation : public Object {
  public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool AllowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    // The scene loaded; empty until done and for unloads.
    const Ref<plat::Scene>& Scene() const { return scene_; }
    // Resolved once the operation is done.
    const Ref<Promise<>>& Completion() const { return completion_; }
    const std::string& SceneName() const { return sceneName_; }
    bool IsUnload() const { return unload_; }
    LoadMode Mode() const { return mode_; }
    // Taken out of the queue before it was let in: it never completes.
    bool IsDropped() const { return dropped_; }

  private:
    friend class SceneManager;
    std::string sceneName_;
    LoadMode mode_ = LoadMode::Single;
    bool unload_ = false;
    bool allowActivation_ = true;
    float progress_ = 0.0f;
    bool done_ = false;
    bool dropped_ = false;
    int startFrame_ = 0;
    Ref<plat::Scene> scene_;
    Ref<Promise<>> completion_;
};

class SceneManager {
  public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Registers how a scene is built. The builder runs inside the scene's scope; objects it makes wake after it
    // returns, in hierarchy order.
    void Register(std::string name, std::function<void(Scene&)> builder);
    bool IsRegistered(std::string_view name) const;

    // Loads at the end of this frame (or of the next one, between frames).
    void LoadScene(std::string name, LoadMode mode = LoadMode::Single);
    Ref<SceneOperation> LoadSceneAsync(std::string name, LoadMode mode = LoadMode::Single, bool allowActivation = true);
    Ref<SceneOperation> UnloadSceneAsync(std::string name);
    // Takes out of the queue every load still held at activation, which would block the loads asked for after it:
    // their scenes are never built, and they stay not done. A restart does this, as nobody is left to let them in.
    // Returns how many were dropped.
    std::size_t DropHeldLoads();
    // Moves every root object of one loaded scene into another, and unloads the emptied one.
    void MergeScenes(std::string_view from, std::string_view into);

    bool IsLoaded(std::string_view name) const;
    // The loaded scene of that name; empty when none.
    Ref<Scene> SceneByName(std::string_view name) const;
    // Loaded scenes in load order, without the kept scene.
    std::vector<Ref<Scene>> LoadedScenes() const;
    // The scene new objects go to when no scene's scope is current.
    Scene& ActiveScene() const;
    void SetActiveScene(Scene& scene);
    // The scene kept across loads; it lives in the root scope.
    Scene& KeptScene() const { return *kept_; }
    // The scene whose objects live in this scope, or null.
    Scene* SceneOfScope(const Scope& scope) const;
    // The name given to the last load call.
    const std::string& LastLoadedScene() const { return lastLoaded_; }

    // The first T on an active object over all loaded scenes, the kept one last.
    template <class T>
    Ref<T> FindFirst() const {
        for (const auto& scene : AllScenes())
            if (Ref<T> found = scene->template FindFirst<T>()) return found;
        return {};
    }
    // An active object by name or path, over all loaded scenes.
    Ref<GameObject> Find(std::string_view path) const;

    // Raised before a single load unloads the old scenes.
    Event<> beforeSingleLoad;
    // Raised for every scene that finished loading, single or additive, once its objects woke.
    Event<Scene&, LoadMode> sceneLoaded;
    // Raised for each scene about to be unloaded, before its objects are destroyed.
    Event<Scene&> sceneUnloading;

    // Engine side: runs the loads and unloads that are due. Called between frames.
    void ProcessRequests();
    // Unloads every scene and destroys the kept objects; the engine's end.
    void Shutdown();
    // Loaded scenes then the kept scene.
    std::vector<Ref<Scene>> AllScenes() const;

  private:
    Ref<Scene> Build(const std::string& name);
    void Unload(Scene& scene);
    bool Advance(SceneOperation& operation);

    Engine& engine_;
    std::map<std::string, std::function<void(Scene&)>, std::less<>> builders_;
    std::vector<Ref<Scene>> scenes_;
    Ref<Scene> kept_;
    Ref<Scene> active_;
    std::vector<Ref<SceneOperation>> queue_;
    std::string lastLoaded_;
    bool processing_ = false;
};

}  // namespace plat

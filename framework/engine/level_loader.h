// Scene loading with parameters handed to the next scene, held activation and the scene-change signal.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/core/coroutine_starter.h"
#include "platform/core/callback.h"
#include "platform/core/promise.h"
#include "platform/scene/scene.h"

namespace kestrel::engine {

using ChangingSceneSignal = kestrel::context::ChangingSceneSignal;

// A value handed from one scene to the next, processed there after its delay.
class ISceneParameter {
  public:
    virtual ~ISceneParameter() = default;
    virtual plat::Ref<plat::Promise<>> Process() = 0;
    virtual float Delay() const = 0;
};

// An asynchronous load with its activation held until Activate.
class AsyncSceneLoadHandle {
  public:
    static constexpr float FULL_PROGRESS_WITHOUT_ACTIVATION = 0.9f;

    AsyncSceneLoadHandle() = default;
    AsyncSceneLoadHandle(plat::Ref<plat::SceneOperation> op, plat::Ref<ChangingSceneSignal> changingScene,
                         bool isAdditive)
        : op_(std::move(op)), changingScene_(std::move(changingScene)), isAdditive_(isAdditive) {}

    const plat::Ref<plat::SceneOperation>& Operation() const { return op_; }
    // The engine's progress over 0.9, clamped to 0..1: a held load that finished loading shows 1.
    float Progress() const;
    bool IsReadyToActivate() const;
    // Announces a scene change (not for additive loads) and lets the load finish.
    void Activate();

  private:
    plat::Ref<plat::SceneOperation> op_;
    plat::Ref<ChangingSceneSignal> changingScene_;
    bool isAdditive_ = false;
};

class IEngineLevelLoader {
  public:
    virtual ~IEngineLevelLoader() = default;
    virtual plat::Event<std::string>& SceneLoaded() = 0;
    // Raised with the scene being left, by the synchronous non-additive Load only.
    virtual plat::Event<std::string>& ExitScene() = 0;
    virtual std::vector<std::string> AllLoadedScenes() const = 0;
    virtual const std::string& LastLoadedScene() const = 0;
    virtual void Load(const std::string& sceneName, bool additive,
                      std::vector<plat::Ref<ISceneParameter>> sceneParameters = {}) = 0;
    virtual const std::vector<plat::Ref<ISceneParameter>>& SceneParameters() const = 0;
    virtual AsyncSceneLoadHandle LoadAsync(const std::string& sceneName, bool additive, bool allowActivation,
                                           std::vector<plat::Ref<ISceneParameter>> sceneParameters = {}) = 0;
    // Like LoadAsync, but keeps the parameters already listed.
    virtual AsyncSceneLoadHandle LoadAsyncWithParams(const std::string& sceneName, bool additive, bool allowActivation,
                                                     std::vector<plat::Ref<ISceneParameter>> sceneParameters) = 0;
    virtual void Merge(const std::string& src, const std::string& dest) = 0;
    virtual void GetRootGameObjects(std::vector<plat::Ref<plat::GameObject>>& result, bool onlyFromActiveScene) = 0;
    virtual void GetRootGameObjects(std::vector<plat::Ref<plat::GameObject>>& result, const std::string& sceneName) = 0;
};

class EngineLevelLoader : public plat::Object, public IEngineLevelLoader {
  public:
    explicit EngineLevelLoader(plat::Ref<ChangingSceneSignal> changingSceneSignal);

    plat::Event<std::string>& SceneLoaded() override { return sceneLoaded_; }
    plat::Event<std::string>& ExitScene() override { return exitScene_; }
    std::vector<std::string> AllLoadedScenes() const override;
    const std::string& LastLoadedScene() const override { return lastLoadedScene_; }
    void Load(const std::string& sceneName, bool additive,
              std::vector<plat::Ref<ISceneParameter>> sceneParameters = {}) override;
    const std::vector<plat::Ref<ISceneParameter>>& SceneParameters() const override { return sceneParameters_; }
    AsyncSceneLoadHandle LoadAsync(const std::string& sceneName, bool additive, bool allowActivation,
                                   std::vector<plat::Ref<ISceneParameter>> sceneParameters = {}) override;
    AsyncSceneLoadHandle LoadAsyncWithParams(const std::string& sceneName, bool additive, bool allowActivation,
                                             std::vector<plat::Ref<ISceneParameter>> sceneParameters) override;
    void Merge(const std::string& src, const std::string& dest) override;
    void GetRootGameObjects(std::vector<plat::Ref<plat::GameObject>>& result, bool onlyFromActiveScene) override;
    void GetRootGameObjects(std::vector<plat::Ref<plat::GameObject>>& result, const std::string& sceneName) override;

    // Cancels every running tween before the scenes are replaced.
    static void RefreshTweenLib();

  private:
    void OnSceneLoaded(const std::string& name);

    plat::Ref<ChangingSceneSignal> changingSceneSignal_;
    std::vector<plat::Ref<ISceneParameter>> sceneParameters_;
    plat::Event<std::string> exitScene_;
    plat::Event<std::string> sceneLoaded_;
    std::string lastLoadedScene_;
};

}  // namespace kestrel::engine

/*
 * Loads scenes at once or through a handle that holds activation, and keeps the parameters meant
 * for the next scene. A non-additive change runs in one order on both paths: tweens are cancelled,
 * the change signal goes out, and only then may the scenes be swapped. The synchronous path does
 * this inside the load call, the asynchronous one when its handle is activated. An additive load
 * skips those steps but still updates the last loaded name.
 */
#include "framework/engine/level_loader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/scene/engine.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_engine.h"

namespace kestrel::engine {

namespace {
plat::SceneManager& Scenes() {
    return plat::Engine::Current().Scenes();
}

// Equal within the engine's approximate float comparison.
bool Approximately(float a, float b) {
    // The tolerance grows with the larger value, about 0.000001 near 1. The tiny floor keeps it
    // above zero, since the strict comparison below would otherwise call two zeros different.
    float tolerance =
        std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::min() * 8.0f);
    return std::fabs(b - a) < tolerance;
}
}  // namespace

float AsyncSceneLoadHandle::Progress() const {
    if (!op_) return 0.0f;
    // A held operation at 0.45 gives 0.5 and one at 0.9 gives 1; past 0.9 the clamp keeps it at 1.
    return std::clamp(op_->Progress() / FULL_PROGRESS_WITHOUT_ACTIVATION, 0.0f, 1.0f);
}

bool AsyncSceneLoadHandle::IsReadyToActivate() const {
    if (!op_) return false;
    return op_->AllowSceneActivation() || Approximately(Progress(), 1.0f);
}

void AsyncSceneLoadHandle::Activate() {
    // The operation's own flag marks it as activated, so a repeated call, even through a copied
    // handle, neither cancels tweens nor signals again.
    if (!op_ || op_->AllowSceneActivation()) return;
    if (!isAdditive_) {
        EngineLevelLoader::RefreshTweenLib();
        if (changingScene_) changingScene_->Dispatch();
    }
    op_->SetAllowSceneActivation(true);
}

EngineLevelLoader::EngineLevelLoader(plat::Ref<ChangingSceneSignal> changingSceneSignal)
    : changingSceneSignal_(std::move(changingSceneSignal)) {
    lastLoadedScene_ = Scenes().ActiveScene().Name();
    Scenes().sceneLoaded.AddListener(this, [this](plat::Scene& scene, plat::LoadMode) { OnSceneLoaded(scene.Name()); });
}

void EngineLevelLoader::OnSceneLoaded(const std::string& name) {
    sceneLoaded_.Dispatch(name);
}

void EngineLevelLoader::RefreshTweenLib() {
    plat::Tweens().CancelAll();
}

std::vector<std::string> EngineLevelLoader::AllLoadedScenes() const {
    std::vector<std::string> names;
    for (const auto& scene : Scenes().LoadedScenes()) names.push_back(scene->Name());
    return names;
}

void EngineLevelLoader::Load(const std::string& sceneName, bool additive,
                             std::vector<plat::Ref<ISceneParameter>> sceneParameters) {
    sceneParameters_ = std::move(sceneParameters);
    if (!additive) {
        RefreshTweenLib();
        // Must come before the name is overwritten below, or listeners would get the new scene's
        // name.
        exitScene_.Dispatch(lastLoadedScene_);
        if (changingSceneSignal_) changingSceneSignal_->Dispatch();
    }
    lastLoadedScene_ = sceneName;
    Scenes().LoadScene(sceneName, additive ? plat::LoadMode::Additive : plat::LoadMode::Single);
}

AsyncSceneLoadHandle EngineLevelLoader::LoadAsync(const std::string& sceneName, bool additive, bool allowActivation,
                                                  std::vector<plat::Ref<ISceneParameter>> sceneParameters) {
    // Clearing first turns the appending call below into a replacement. The new list came by
    // value, so passing in SceneParameters() survives this.
    sceneParameters_.clear();
    return LoadAsyncWithParams(sceneName, additive, allowActivation, std::move(sceneParameters));
}

AsyncSceneLoadHandle EngineLevelLoader::LoadAsyncWithParams(const std::string& sceneName, bool additive,
                                                            bool allowActivation,
                                                            std::vector<plat::Ref<ISceneParameter>> sceneParameters) {
    for (auto& parameter : sceneParameters) sceneParameters_.push_back(std::move(parameter));
    lastLoadedScene_ = sceneName;
    // Always requested with activation held, even when the caller allows it, so that Activate can
    // cancel tweens and signal before letting it finish.
    auto op = Scenes().LoadSceneAsync(sceneName, additive ? plat::LoadMode::Additive : plat::LoadMode::Single, false);
    AsyncSceneLoadHandle handle(op, changingSceneSignal_, additive);
    if (allowActivation) handle.Activate();
    return handle;
}

void EngineLevelLoader::Merge(const std::string& src, const std::string& dest) {
    Scenes().MergeScenes(src, dest);
}

void EngineLevelLoader::GetRootGameObjects(std::vector<plat::Ref<plat::GameObject>>& result, bool onlyFromActiveScene) {
    result.clear();
    if (onlyFromActiveScene) {
        for (auto& root : Scenes().ActiveScene().RootObjects()) result.push_back(root);
        return;
    }
    for (const auto& scene : Scenes().LoadedScenes())
        for (auto& root : scene->RootObjects()) result.push_back(root);
}

void EngineLevelLoader::GetRootGameObjects(std::vector<plat::Ref<plat::GameObject>>& result,
                                           const std::string& sceneName) {
    result.clear();
    // A name that finds no scene leaves the result empty.
    if (auto scene = Scenes().SceneByName(sceneName))
        for (auto& root : scene->RootObjects()) result.push_back(root);
}

}  // namespace kestrel::engine

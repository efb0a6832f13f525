/*
 * Clears away the earlier scenes, applies handed-over parameters, scrolls the menu and releases
 * the map's animations. Each routine ends only when its own work is done, either by awaiting
 * promises or by polling once per frame. Where polling waits on a promise callback, the two share
 * a heap-allocated flag that the callback flips.
 */
#include "game/app/meta/scene_startup_events.h"

#include <memory>

#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_system.h"

namespace Harrowdel {

plat::Ref<plat::Promise<>> SceneActivationStartup::Unload(const std::string& sceneName) {
    auto done = plat::MakePromise<>();
    plat::SceneManager& scenes = plat::Engine::Current().Scenes();
    if (!scenes.IsLoaded(sceneName)) {
        done->Resolve();
        return done;
    }
    plat::Ref<plat::SceneOperation> unload = scenes.UnloadSceneAsync(sceneName);
    if (!unload) {
        done->Resolve();
        return done;
    }
    // Finally runs on failure as well as success, so an unload that fails still resolves the
    // promise and cannot hold up the start.
    unload->Completion()->Finally(done.Get(), [done] { done->Resolve(); });
    return done;
}

plat::Routine SceneActivationStartup::DoMetaStart() {
    // Shared with the callbacks, which may outlive a routine stopped by a scene change.
    auto unloaded = std::make_shared<bool>(false);
    // Read before the unloads below: once the splash is gone this test could no longer tell the
    // two cases apart.
    if (plat::Engine::Current().Scenes().IsLoaded(*SplashSceneName))
        MetaUICanvas->SetScrollPosToRight();
    else
        MetaUICanvas->SetScrollPosToLeft();
    std::string splash = *SplashSceneName;
    Unload(*LoadingSceneName)->Then(this, [this, splash, unloaded] {
        Unload(splash)->Then(this, [unloaded] { *unloaded = true; });
    });
    StartIssueTracking();
    while (!*unloaded) co_await plat::NextFrame();
    StopIssueTracking();
}

plat::Routine SceneParamsStartup::DoMetaStart() {
    // A copy: processing a parameter may hand new ones to a later scene.
    std::vector<plat::Ref<kestrel::engine::ISceneParameter>> parameters = levelLoader->SceneParameters();
    // Strictly in sequence, so the delays add up: with 1 s and 2 s, the second Process starts no
    // sooner than 3 s in. Injection precedes Process so that the parameter has its dependencies by
    // then.
    for (auto& parameter : parameters) {
        if (!parameter) continue;
        co_await plat::WaitSeconds(parameter->Delay());
        injector->Inject(*plat::AsObject(parameter.Get()));
        co_await parameter->Process();
    }
}

plat::Routine MetaScrollStartup::DoMetaStart() {
    auto scrolling = std::make_shared<bool>(true);
    while (!plat::UiSystem::Current()) co_await plat::NextFrame();
    MetaUICanvas->ScrollToPosition(0.0f, plat::Ease::InOutCubic)->Then(this, [scrolling] { *scrolling = false; });
    while (*scrolling) co_await plat::NextFrame();
}

plat::Routine MapAnimationStartup::DoMetaStart() {
    // The block is lifted before the first poll, since held-back animations cannot finish while it
    // stands.
    mapView->SetBlockAnimation(false);
    StartIssueTracking();
    while (mapView->IsAnimating()) co_await plat::NextFrame();
    StopIssueTracking();
}

}  // namespace Harrowdel

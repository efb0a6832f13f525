/*
 * Keeps a shared count of boot screens on show and chains from one to the next. Awake raises the
 * count, Run waits, loads the following scene and destroys its own object, and Finish lowers the
 * count exactly once for each screen that woke.
 */
#include "game/app/splash/boot.h"

#include <algorithm>
#include <cctype>

#include "framework/backend/platform/one_sdk_api.h"
#include "game/data/game_settings.h"
#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace Harrowdel::Splash {

PLAT_REGISTER(Boot, plat::Component, skipFirstFrame, loadSplash, nextBootGlobal, nextBootChina, lifeTime);

namespace {
// An empty text counts as blank, since all_of is true for an empty range. The unsigned char
// parameter keeps isspace within its defined range for bytes above 127.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
}  // namespace

std::string Boot::NextScene(bool china, const std::string& nextChina, const std::string& nextGlobal) {
    std::string next = china ? nextChina : std::string();
    return IsBlank(next) ? nextGlobal : next;
}

void Boot::Awake() {
    ++bootCount_;
    counted_ = true;
}

void Boot::Start() {
    (void)StartRoutine(Run());
}

void Boot::OnDestroy() {
    // A boot screen whose scene is unloaded before it finished must not hold the splash for ever.
    Finish();
}

void Boot::Finish() {
    if (!counted_) return;
    counted_ = false;
    --bootCount_;
}

plat::Routine Boot::Run() {
    auto& scenes = plat::Engine::Current().Scenes();
    if (skipFirstFrame) co_await plat::NextFrame();
    if (loadSplash) scenes.LoadScene(kSplashScene, plat::LoadMode::Additive);
    if (lifeTime > 0.0f) co_await plat::WaitRealSeconds(lifeTime);
    while (!OneSDK::OneSDKApi::GetInstance().GetIsInitFinished()) co_await plat::EndOfFrame();
    std::string next = NextScene(GameSettings::IsChina, nextBootChina, nextBootGlobal);
    if (!next.empty()) {
        // The next scene loads and gets a frame before Finish, so that a boot screen in it can
        // wake first: the count goes 1, 2, 1 and does not touch 0 between two screens.
        scenes.LoadScene(next, plat::LoadMode::Additive);
        co_await plat::NextFrame();
    }
    Finish();
    // Destruction leads to OnDestroy and a second Finish, which counted_ turns into a no-op.
    GameObject().Destroy();
}

}  // namespace Harrowdel::Splash

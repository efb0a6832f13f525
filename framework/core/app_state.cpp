#include "framework/core/app_state.h"

#include "platform/core/reflect.h"
#include "platform/scene/engine.h"

namespace kestrel::context {

PLAT_REGISTER(AppState, plat::Component);

void AppState::Awake() {
    auto& engine = plat::Engine::Current();
    engine.ApplicationPause().AddListener(this, &AppState::OnPause);
    engine.ApplicationQuit().AddListener(this, &AppState::OnQuit);
}

void AppState::OnDestroy() {
    if (!plat::Engine::Exists()) return;
    auto& engine = plat::Engine::Current();
    engine.ApplicationPause().RemoveListenersOf(this);
    engine.ApplicationQuit().RemoveListenersOf(this);
}

void AppState::OnPause(bool paused) {
    if (paused) {
        if (suspended_) return;
        suspended_ = true;
        suspend_.Dispatch();
        return;
    }
    if (!suspended_) return;
    suspended_ = false;
    resume_.Dispatch(ResumeType::Default);
}

}  // namespace kestrel::context

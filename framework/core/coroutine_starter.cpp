/*
 * Guards a component's routines behind a check that the component and its object still exist, so
 * late calls from services end quietly or with a logged error.
 */
#include "framework/core/coroutine_starter.h"

#include "framework/core/log.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"

namespace kestrel::context {

PLAT_REGISTER(CoroutineStarter, plat::Component);

bool CoroutineStarter::Usable() const {
    // HasGameObject comes before GameObject(), so the object is asked for only when there is one.
    return !IsDestroyed() && HasGameObject() && !GameObject().IsDestroyed();
}

plat::RoutineHandle CoroutineStarter::Start(plat::Routine routine) {
    if (!Usable()) {
        debug::Log::Error("[CoroutineStarter] Unable to start coroutine.");
        return nullptr;
    }
    return StartRoutine(std::move(routine));
}

void CoroutineStarter::Stop(const plat::RoutineHandle& handle) {
    if (handle.IsEmpty() || !Usable()) return;
    StopRoutine(handle);
}

void CoroutineStarter::SetChangingScene(plat::Ref<ChangingSceneSignal> signal) {
    changingScene_ = std::move(signal);
    if (changingScene_) changingScene_->AddListener(this, &CoroutineStarter::OnChangingScene);
}

void CoroutineStarter::StopUnlessKeptAlive() {
    if (Usable() && !keepAlive_) StopAllRoutines();
}

void CoroutineStarter::OnChangingScene() {
    // keepAlive_ is read at dispatch, so a late SetKeepAlive still counts.
    if (!Usable() || keepAlive_) return;
    StopAllRoutines();
    // Detaching makes this a one-time stop: later dispatches leave newer routines alone.
    if (changingScene_) changingScene_->RemoveListener(this, &CoroutineStarter::OnChangingScene);
}

}  // namespace kestrel::context

/*
 * Passes the host's notifications on as application events, with one flag pairing each Suspend
 * with at most one default Resume.
 */
#include "framework/core/app_state.h"

#include "platform/core/reflect.h"
#include "platform/host/host.h"

namespace kestrel::context {

PLAT_REGISTER(AppState, plat::Component);

void AppState::Awake() {
    if (!plat::Host::Exists()) return;  // without a host (tests), the notifications are called directly
    auto& host = plat::Host::Current();
    host.suspending.AddListener(this, &AppState::OnPause);
    host.resumed.AddListener(this, &AppState::OnResume);
    host.quitting.AddListener(this, &AppState::OnQuit);
}

void AppState::OnDestroy() {
    // At teardown the host may be gone already, and then there is nothing to unsubscribe from.
    if (!plat::Host::Exists()) return;
    auto& host = plat::Host::Current();
    host.suspending.RemoveListenersOf(this);
    host.resumed.RemoveListenersOf(this);
    host.quitting.RemoveListenersOf(this);
}

void AppState::OnPause() {
    if (suspended_) return;
    // Set before the dispatch, so listeners see the new state and a nested pause is ignored.
    suspended_ = true;
    suspend_.Dispatch();
}

void AppState::OnResume() {
    if (!suspended_) return;
    suspended_ = false;
    resume_.Dispatch(ResumeType::Default);
}

}  // namespace kestrel::context

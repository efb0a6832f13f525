/*
 * Turns a reported request failure into a message on the loading overlay and remembers the request
 * behind it. The kind of error picks the text, with fatalErrorTime_ deciding between the default
 * and the retrying one. A request that gets through clears the list and hides the overlay, while
 * one given up for good hides it only when no unsettled request remains listed.
 */
#include "game/network/network_error_controller.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/scene/engine.h"

namespace Harrowdel {

namespace network = kestrel::network;

NetworkErrorController::NetworkErrorController(plat::Ref<ILoadingOverlay> loadingOverlay, plat::Ref<ILang> lang)
    : loadingOverlay_(std::move(loadingOverlay)), lang_(std::move(lang)) {}

// Real time of the engine, so that a held game clock does not stop the window and a virtual clock drives it.
double NetworkErrorController::Now() {
    // Without an engine the time stands at 0, so an open window does not run out.
    return plat::Engine::Exists() ? plat::Engine::Current().Time().RealtimeSinceStartup() : 0.0;
}

void NetworkErrorController::NetworkErrorOccured(network::INetworkPromiseBase& networkPromise,
                                                 const plat::Error& exception) {
    std::string text = exception.What();
    plat::WriteLog(plat::LogLevel::Info,
                   fmt::format("[NetworkErrorOccured] - Got error : {}", text.empty() ? "Something" : text));
    std::string message = lang_->NetworkErrorDefault();
    if (auto* maintenance = exception.As<network::MaintenanceBreakException>()) {
        auto left = maintenance->TimeSpan();
        // Both casts cut off the rest: 90 minutes left reads as 1 hour, 59 minutes as 59 minutes,
        // and a break already past its end as 0 minutes.
        auto hours = std::chrono::duration_cast<std::chrono::hours>(left).count();
        auto minutes = std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::minutes>(left).count());
        std::string duration =
            hours >= 1 ? lang_->Hours(static_cast<int>(hours)) : lang_->Minutes(static_cast<int>(minutes));
        Remember(networkPromise);
        Show(lang_->NetworkErrorMaintenance(duration));
        return;
    }
    auto* failure = exception.As<network::NetworkException>();
    // A 404 is logged but neither shown nor remembered.
    if (failure && failure->StatusCode() == 404) return;
    if (failure && failure->StatusCode() == 0) {
        Remember(networkPromise);
        Show(lang_->NetworkErrorRetrying());
        return;
    }
    if (!fatalErrorTime_) {
        fatalErrorTime_ = Now() + ErrorWindowSeconds;
        // The window lasts while the overlay is up; when it is down already, it closes again at once.
        loadingOverlay_->WaitUntilHidden()->Then(this, [this] { fatalErrorTime_.reset(); });
    }
    // The callback above may have closed the window already, so the empty case is tested before
    // the value is read. With the overlay up and a window opened at 100 s, an error at 105 s gets
    // the default text and one at 111 s the retrying text; later errors do not extend the window.
    if (!fatalErrorTime_ || *fatalErrorTime_ < Now()) message = lang_->NetworkErrorRetrying();
    Remember(networkPromise);
    Show(message);
}

void NetworkErrorController::Show(const std::string& message) {
    if (loadingOverlay_->IsVisible()) {
        loadingOverlay_->SetMessage(message);
        return;
    }
    loadingOverlay_->Show(plat::Ref<plat::Object>(this), false, message, std::nullopt, {});
}

void NetworkErrorController::Remember(network::INetworkPromiseBase& networkPromise) {
    auto* object = dynamic_cast<plat::Object*>(&networkPromise);
    if (!object) return;
    // A request can be reported more than once; it is listed once, so the single erase in
    // RequestFailed is enough.
    for (auto& held : reported_)
        if (held.Peek() == object) return;
    reported_.emplace_back(object);
}

void NetworkErrorController::RequestSent() {
    reported_.clear();
    if (loadingOverlay_->IsVisible()) loadingOverlay_->Hide(plat::Ref<plat::Object>(this));
}

// A request that will not be tried again no longer keeps the game waiting; the overlay stays only while another
// reported request is still being retried.
void NetworkErrorController::RequestFailed(network::INetworkPromiseBase& networkPromise) {
    auto* object = dynamic_cast<plat::Object*>(&networkPromise);
    auto it = std::find_if(reported_.begin(), reported_.end(), [&](auto& held) { return held.Peek() == object; });
    if (it == reported_.end()) return;
    reported_.erase(it);
    // Requests settled in the meantime are no longer retried, so they must not keep the overlay
    // up.
    std::erase_if(reported_, [](auto& held) {
        auto* promise = dynamic_cast<network::INetworkPromiseBase*>(held.Peek());
        return !promise || promise->IsSettled();
    });
    if (reported_.empty() && loadingOverlay_->IsVisible()) loadingOverlay_->Hide(plat::Ref<plat::Object>(this));
}

}  // namespace Harrowdel

// The game's network error handler: the monitors report the failures a player should notice and the requests that
// went through, and it answers with the loading overlay and a message, which holds the game until the connection
// returns.
#pragma once

#include <optional>
#include <vector>

#include "framework/backend/network/request_monitor.h"
#include "framework/engine/loading_overlay.h"
#include "game/localization/lang.h"

namespace Harrowdel {

class NetworkErrorController : public plat::Object, public kestrel::network::INetworkErrorHandler {
  public:
    // How long server errors show the default text before the retrying one.
    static constexpr double ErrorWindowSeconds = 10.0;

    NetworkErrorController(plat::Ref<ILoadingOverlay> loadingOverlay, plat::Ref<ILang> lang);

    void NetworkErrorOccured(kestrel::network::INetworkPromiseBase& networkPromise,
                             const plat::Error& exception) override;
    void RequestSent() override;
    void RequestFailed(kestrel::network::INetworkPromiseBase& networkPromise) override;

    // The end of the current error window in real seconds, or none.
    std::optional<double> FatalErrorTime() const { return fatalErrorTime_; }

  private:
    void Show(const std::string& message);
    void Remember(kestrel::network::INetworkPromiseBase& networkPromise);
    static double Now();

    plat::Ref<ILoadingOverlay> loadingOverlay_;
    plat::Ref<ILang> lang_;
    std::optional<double> fatalErrorTime_;
    // The requests whose failures put the overlay up, while they may still be retried.
    std::vector<plat::Ref<plat::Object>> reported_;
};

}  // namespace Harrowdel

// Renewal of the access token: every token that arrives starts a countdown of 100 minutes, at whose end the player
// logs in again. The token is taken to live two hours and renewed 20 minutes before; the expiry the server reports
// is not consulted.
#pragma once

#include "framework/backend/identity/authentication_service.h"
#include "framework/util/countdown.h"

namespace Harrowdel {

namespace network = kestrel::network;

class IRefreshAccessToken {
  public:
    virtual ~IRefreshAccessToken() = default;
    // Cancels the running countdown without its completion.
    virtual void Stop() = 0;
    // Logs in again at once.
    virtual void Refresh() = 0;
};

class RefreshAccessToken : public plat::Object, public IRefreshAccessToken {
  public:
    static constexpr double defaultExpirationTime = 2 * 60 * 60 * 1000.0;
    static constexpr double defaulTimeout = 20 * 60 * 1000.0;

    RefreshAccessToken(plat::Ref<kestrel::util::ICountdownService> countdownService,
                       plat::Ref<network::IAuthenticationService> authService,
                       plat::Ref<network::IAccessTokenProvider> accessTokenProvider);

    // Listens to the token holder; a token that arrived earlier starts the countdown at once.
    void Start();
    void PostConstruct() { Start(); }

    void Stop() override;
    void Refresh() override;

    // The running countdown, or null.
    const plat::Ref<kestrel::util::ICounter>& Counter() const { return counter_; }

  private:
    void Countdown(const network::OptionalText& token);

    plat::Ref<kestrel::util::ICountdownService> countdownService_;
    plat::Ref<network::IAuthenticationService> authService_;
    plat::Ref<network::IAccessTokenProvider> accessTokenProvider_;
    plat::Ref<kestrel::util::ICounter> counter_;
};

// For a game without a server: nothing to renew.
class OfflineRefreshAccessToken : public plat::Object, public IRefreshAccessToken {
  public:
    void Stop() override {}
    void Refresh() override {}
};

}  // namespace Harrowdel

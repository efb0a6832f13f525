#include "framework/backend/identity/refresh_access_token.h"

#include "framework/core/log.h"

namespace Harrowdel {

RefreshAccessToken::RefreshAccessToken(plat::Ref<kestrel::util::ICountdownService> countdownService,
                                       plat::Ref<network::IAuthenticationService> authService,
                                       plat::Ref<network::IAccessTokenProvider> accessTokenProvider)
    : countdownService_(std::move(countdownService)),
      authService_(std::move(authService)),
      accessTokenProvider_(std::move(accessTokenProvider)) {}

void RefreshAccessToken::Start() {
    accessTokenProvider_->AddListener(this, &RefreshAccessToken::Countdown);
}

void RefreshAccessToken::Stop() {
    if (!counter_) return;
    plat::Ref<kestrel::util::ICounter> counter = std::move(counter_);
    counter_ = nullptr;
    counter->Cancel(false);
}

// Every token, null included, restarts the countdown from its full length.
void RefreshAccessToken::Countdown(const network::OptionalText&) {
    Stop();
    auto length =
        kestrel::util::TimeSpan(static_cast<std::int64_t>((defaultExpirationTime - defaulTimeout) * 10'000.0));
    counter_ = countdownService_->Countdown(length, true, "", false);
    counter_->OnComplete(this, [this] {
        // The countdown has ended; none runs while the relogin is pending.
        counter_ = nullptr;
        Refresh();
    });
}

void RefreshAccessToken::Refresh() {
    auto relogin = authService_->Relogin();
    relogin->Then(this, [this](const std::string& token) { Countdown(token); });
    relogin->Fail(this, [](const plat::Error& error) {
        kestrel::debug::Log::ErrorFormat("failed to relogin (ex: {})", error.What());
    });
}

}  // namespace Harrowdel

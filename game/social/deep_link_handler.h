// The deferred deep link of an install that came from a campaign link: its campaign id and gender go to the
// analytics settings. Bound only in editions with the social network's login switched on.
#pragma once

#include <optional>
#include <string>

#include "framework/backend/analytics/analytics.h"
#include "platform/core/promise.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

using DeepLinkPromise = plat::Ref<plat::Promise<std::optional<std::string>>>;

// What the deep link handler asks of the social network's client.
class IFacebook {
  public:
    virtual ~IFacebook() = default;
    // The link the network reports for this install; resolves with none when there is no link.
    virtual DeepLinkPromise GetDeferredDeepLink() = 0;
};

class IDeepLinkHandler {
  public:
    virtual ~IDeepLinkHandler() = default;
    virtual void SetDeepLink(const std::string& url) = 0;
};

class DeepLinkHandler : public plat::Object, public IDeepLinkHandler {
  public:
    plat::Inject<IFacebook> Facebook;
    plat::Inject<kestrel::analytics::IAnalyticsSettings> AnalyticsSettings;

    // Asks for the deferred link once; no link and a failure both change nothing.
    void PostConstruct();
    void SetDeepLink(const std::string& url) override;
};

}  // namespace Harrowdel

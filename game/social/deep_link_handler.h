// The deferred deep link of an install that came from a campaign link: its campaign id and gender go to the
// analytics settings. Bound only in editions with the social network's login switched on.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/backend/analytics/analytics.h"
#include "platform/core/promise.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

using DeepLinkPromise = plat::Ref<plat::Promise<std::optional<std::string>>>;

// The social network's client: the deep link handler asks it for the install's link.
class IFacebook {
  public:
    virtual ~IFacebook() = default;
    virtual bool IsInitialized() const = 0;
    virtual std::optional<std::string> Token() const = 0;
    virtual const std::vector<std::string>& ReadPermissions() const = 0;
    virtual void SetReadPermissions(std::vector<std::string> permissions) = 0;
    virtual plat::Ref<plat::Promise<>> Init() = 0;
    // The link the network reports for this install; resolves with none when there is no link.
    virtual DeepLinkPromise GetDeferredDeepLink() = 0;
    virtual plat::Ref<plat::Promise<bool>> SendAppRequest(const std::string& message, const std::string& title,
                                                          const std::string& data) = 0;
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

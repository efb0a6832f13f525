/*
 * Reads marketing values from a link's arguments, whether the link came from the deferred lookup
 * that PostConstruct starts or straight from a caller.
 */
#include "game/social/deep_link_handler.h"

#include "framework/util/text.h"

namespace Harrowdel {

void DeepLinkHandler::PostConstruct() {
    auto link = Facebook->GetDeferredDeepLink();
    link->Then(this, [this](const std::optional<std::string>& url) {
        if (url) SetDeepLink(*url);
    });
    link->Fail(this, [](const plat::Error&) {});
}

void DeepLinkHandler::SetDeepLink(const std::string& url) {
    auto arguments = kestrel::util::Url::ParseArguments(url);
    if (auto found = arguments.find("ga-campaign-id"); found != arguments.end())
        AnalyticsSettings->SetMarketingCampaignId(found->second);
    if (auto found = arguments.find("gender"); found != arguments.end()) {
        // A value that ParseGender does not recognise leaves the gender setting untouched, while
        // the campaign id is passed on as it stands.
        if (auto gender = kestrel::analytics::AnalyticsSettings::ParseGender(found->second))
            AnalyticsSettings->SetGender(*gender);
    }
}

}  // namespace Harrowdel

/*
 * Passes links to DeepLinkHandler, either directly or as the deferred link of a fake network, and
 * checks which query values arrive in AnalyticsSettings. The settings expose each value as a
 * promise; Apply reads those already resolved and leaves the others empty.
 */
#include "game/social/deep_link_handler.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/resolved_promise.h"

namespace Harrowdel {
namespace {

namespace analytics = kestrel::analytics;

// Only GetDeferredDeepLink matters here: its promise stays open until a test settles it. The other
// members give fixed answers, and the promise from SendAppRequest is never settled.
struct Network : plat::Object, IFacebook {
    DeepLinkPromise link = plat::MakePromise<std::optional<std::string>>();
    DeepLinkPromise GetDeferredDeepLink() override { return link; }
    bool IsInitialized() const override { return true; }
    std::optional<std::string> Token() const override { return std::nullopt; }
    const std::vector<std::string>& ReadPermissions() const override { return permissions; }
    void SetReadPermissions(std::vector<std::string> value) override { permissions = std::move(value); }
    plat::Ref<plat::Promise<>> Init() override { return plat::ResolvedPromise(); }
    plat::Ref<plat::Promise<bool>> SendAppRequest(const std::string&, const std::string&, const std::string&) override {
        return plat::MakePromise<bool>();
    }
    std::vector<std::string> permissions;
};

struct Applied {
    std::optional<std::string> campaign;
    std::optional<analytics::Gender> gender;
};

// The callbacks write into a local variable, so this sees only what was resolved before the call,
// and the settings must not be resolved after it returns. A value that was never set stays
// nullopt.
Applied Apply(const plat::Ref<analytics::AnalyticsSettings>& settings) {
    Applied applied;
    settings->MarketingId()->Then(settings.Get(), [&](const std::string& id) { applied.campaign = id; });
    settings->Gender()->Then(settings.Get(), [&](analytics::Gender g) { applied.gender = g; });
    return applied;
}

TEST(DeepLinkHandlerTest, QueryValuesReachTheAnalyticsSettings) {
    struct Case {
        const char* url;
        std::optional<std::string> campaign;
        std::optional<analytics::Gender> gender;
    };
    // The scheme and host play no part, so "x?" is enough. Of a repeated key the last value
    // counts, a key without "=" gives an empty campaign and not an absent one, and the gender is
    // matched in either case, with an unknown word setting nothing.
    const Case cases[] = {
        {"harrowdel://open?ga-campaign-id=summer&gender=FEMALE", "summer", analytics::Gender::Female},
        {"harrowdel://open?gender=other", std::nullopt, std::nullopt},
        {"harrowdel://nothing-here", std::nullopt, std::nullopt},
        {"x?ga-campaign-id=a&ga-campaign-id=b", "b", std::nullopt},
        {"x?ga-campaign-id&gender=male", "", analytics::Gender::Male},
    };
    for (const Case& c : cases) {
        // New settings for each case, so no value from the case before can be read.
        auto settings = plat::New<analytics::AnalyticsSettings>();
        auto handler = plat::New<DeepLinkHandler>();
        handler->AnalyticsSettings.Set(settings);
        handler->SetDeepLink(c.url);
        Applied applied = Apply(settings);
        EXPECT_EQ(applied.campaign, c.campaign) << c.url;
        EXPECT_EQ(applied.gender, c.gender) << c.url;
    }
}

TEST(DeepLinkHandlerTest, TheDeferredLinkIsAppliedAndItsAbsenceOrFailureChangesNothing) {
    // Outcome 0 delivers a link, 1 resolves without one, and 2 fails.
    for (int outcome = 0; outcome < 3; ++outcome) {
        auto network = plat::New<Network>();
        auto settings = plat::New<analytics::AnalyticsSettings>();
        auto handler = plat::New<DeepLinkHandler>();
        handler->Facebook.Set(network);
        handler->AnalyticsSettings.Set(settings);
        // Runs after both dependencies are set and before the promise is settled, so the handler
        // has to apply a link that arrives later.
        handler->PostConstruct();
        if (outcome == 0) network->link->Resolve(std::string("app://x?ga-campaign-id=spring"));
        if (outcome == 1) network->link->Resolve(std::nullopt);
        if (outcome == 2) network->link->ReportFail(plat::Error(std::runtime_error("no network")));
        Applied applied = Apply(settings);
        EXPECT_EQ(applied.campaign, outcome == 0 ? std::optional<std::string>("spring") : std::nullopt) << outcome;
    }
}

}  // namespace
}  // namespace Harrowdel

// The integration asset as packaged, link opening with fallbacks, toasts, and the ad providers of this edition.
#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/backend/platform/integration.h"
#include "framework/backend/platform/video_ads.h"
#include "platform/doc/asset_database.h"
#include "platform/scene/engine.h"
#include "tests/support/assert_filled.h"

namespace kestrel {
namespace {

// HARROWDEL_ROOT names the root of the tree. When it is not set, getenv gives null, which a path
// must not be built from, so the current directory stands in.
std::filesystem::path Content() {
    const char* root = std::getenv("HARROWDEL_ROOT");
    return std::filesystem::path(root ? root : ".") / "content";
}

TEST(Integration, ThePackagedAssetLoadsAndRatesThroughItsPackageId) {
    plat::Engine engine;
    plat::AssetDatabase assets(Content());
    auto integration = assets.LoadObject<integration::Integration>(integration::Integration::kAssetName);
    ASSERT_TRUE(integration);
    EXPECT_EQ(integration->BundleIdentifier(), "com.harrowdel.cn");
    // The AppsFlyer id has to equal the package id, and the rating link below ends in that same
    // id, so a changed package id shows up in all three checks.
    EXPECT_EQ(integration->AppsFlyerAppId(), integration->BundleIdentifier());
    EXPECT_EQ(integration->RateURL(), "market://details?id=com.harrowdel.cn");
    EXPECT_EQ(integration->FacebookAppIndex(), 0);
}

TEST(UrlOpener, TriesEachLinkUntilOneOpens) {
    std::vector<std::string> tried;
    // Each link is noted before it is judged, so `tried` holds failed attempts too. Only an https
    // link counts as opened.
    UrlOpener::SetOpener([&](const std::string& link) {
        tried.push_back(link);
        return link.starts_with("https:");
    });
    std::vector<bool> results;
    auto record = [&](bool opened) { results.push_back(opened); };
    UrlOpener::Open(std::vector<std::string>{"fb://page/1", "https://example.org/page", "never"}, record);
    UrlOpener::Open(std::vector<std::string>{"fb://page/1"}, record);
    UrlOpener::Open(std::vector<std::string>{}, record);
    // The first call stops at its second link, so "never" is not tried. The second call runs out
    // of links after one, and the empty list reports false without asking the opener.
    EXPECT_EQ(tried, (std::vector<std::string>{"fb://page/1", "https://example.org/page", "fb://page/1"}));
    EXPECT_EQ(results, (std::vector<bool>{true, false, false}));
    // The opener is shared and the one above refers to the local `tried`, so it is replaced before
    // the test returns.
    UrlOpener::SetOpener([](const std::string&) { return false; });
}

TEST(ToastHelper, QueuesShortAndLongToasts) {
    // The queue is shared by the whole process; toasts left by an earlier test would come out
    // first.
    ToastPlugin::ToastHelper::Queue().Clear();
    ToastPlugin::ToastHelper::ShowToast("Copied", false);
    ToastPlugin::ToastHelper::ShowToast("Copied for long", true);
    auto first = ToastPlugin::ToastHelper::Queue().Next();
    auto second = ToastPlugin::ToastHelper::Queue().Next();
    ASSERT_FILLED(first);
    ASSERT_FILLED(second);
    EXPECT_EQ(first->text, "Copied");
    EXPECT_EQ(first->seconds, plat::kToastShort);
    EXPECT_EQ(second->seconds, plat::kToastLong);
}

TEST(VideoAds, TheDummyFollowsItsModeAndTheChannelProviderNeverShows) {
    plat::Engine engine;
    using Mode = ads::IDummyVideoAds::WatchMode;
    struct Case {
        Mode mode;
        bool ready;
        const char* failure;  // null: the show resolves
        // The availability values the listener should see, in order; empty when nothing was ever
        // announced.
        std::vector<bool> events;
    };
    const Case cases[] = {
        {Mode::WatchCompletely, true, nullptr, {true, false}},
        {Mode::Skip, true, "Ad failed!", {true, false}},
        {Mode::FailToWatch, true, "Ad failed!", {true, false}},
        {Mode::FailToLoad, false, "No advertisement ready.", {}},
    };
    for (const Case& c : cases) {
        auto ads = plat::New<ads::DummyVideoAds>(c.mode);
        struct Seen : plat::Object {
            std::vector<bool> events;
        };
        auto seen = plat::New<Seen>();
        // The listener goes on before Show, since the change to false comes from the ad being used
        // up, even when watching it fails.
        ads->AdAvailabilityChanged().AddListener(
            seen.Get(), [s = seen.Get()](ads::AdAvailabilityChangedArgs args) { s->events.push_back(args.available); });
        EXPECT_EQ(ads->IsReady(), c.ready);
        auto shown = ads->Show();
        if (c.failure) {
            ASSERT_TRUE(shown->IsFailed());
            EXPECT_EQ(shown->Failure().What(), c.failure);
        } else {
            EXPECT_TRUE(shown->IsResolved());
        }
        EXPECT_EQ(seen->events, c.events);
    }
    auto one = plat::New<ads::DummyVideoAds>(Mode::WatchCompletely);
    auto other = plat::New<ads::DummyVideoAds>(Mode::WatchCompletely);
    one->SetBlock(true);
    EXPECT_FALSE(other->IsReady()) << "blocking one blocks them all";
    // The block outlives both objects, so it is lifted again for whatever runs next.
    one->SetBlock(false);

    auto channel = plat::New<Harrowdel::OneSDK::OneSDKAdsImpl>();
    EXPECT_FALSE(channel->IsReady());
    // Show reports the lack of an ad through a failed promise and does not throw.
    EXPECT_TRUE(channel->Show("FortuneTeller")->IsFailed());
}

}  // namespace
}  // namespace kestrel

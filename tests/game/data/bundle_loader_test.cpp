// Loading content bundles: the attempts, stalls, waits and mirrors of a location that keeps failing, on the
// engine's own clock, and the ways of reading assets out of a loaded bundle.
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "framework/core/coroutine_starter.h"
#include "game/data/board_records.h"
#include "game/data/bundle_loader.h"
#include "game/data/tile_occupant_settings.h"
#include "platform/core/log.h"
#include "platform/device/atomic_file.h"
#include "platform/scene/engine.h"

namespace {

using namespace kestrel::livefeature;
using kestrel::network::RetryPolicy;

// What the next requests of a location do: fail with an error, hang without progress, deliver nothing, or deliver
// the folder.
enum class Outcome { Error, Stall, Empty, Deliver };

struct FakeRequest : IBundleRequest {
    Outcome outcome;
    std::filesystem::path folder;
    FakeRequest(Outcome outcome, std::filesystem::path folder) : outcome(outcome), folder(std::move(folder)) {}
    bool IsDone() const override { return outcome == Outcome::Empty || outcome == Outcome::Deliver; }
    std::string Error() const override { return outcome == Outcome::Error ? "connection refused" : ""; }
    float Progress() const override { return outcome == Outcome::Stall ? 0.25f : 1.0f; }
    std::filesystem::path Folder() const override { return outcome == Outcome::Deliver ? folder : ""; }
};

// A source that records when each location was asked for, on the test's clock.
struct FakeSource : IBundleSource {
    const double* clock;
    std::filesystem::path folder;
    std::map<std::string, std::vector<Outcome>> script;  // per location, the outcome of each request in turn
    std::vector<std::pair<std::string, double>> asked;
    bool ready = true;
    std::vector<std::string> kept;

    bool CacheReady() const override { return ready; }
    std::unique_ptr<IBundleRequest> Request(const std::string& url, const std::string& cacheName, Hash128) override {
        asked.emplace_back(url, *clock);
        auto& outcomes = script[url];
        Outcome outcome = outcomes.empty() ? Outcome::Error : outcomes.front();
        if (outcomes.size() > 1) outcomes.erase(outcomes.begin());
        return std::make_unique<FakeRequest>(outcome, folder);
    }
    void KeepOnlyVersion(const std::string& cacheName, Hash128) override { kept.push_back(cacheName); }
};

class BundleLoaderTest : public testing::Test {
  protected:
    void SetUp() override {
        BundleLoader::ForgetLoaded();
        folder = std::filesystem::temp_directory_path() / ("bundle_loader_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        plat::WriteFileAtomically(folder / "a.yaml", "type: CascadeRule\n");
        plat::WriteFileAtomically(folder / "b.yaml", "type: OccupantSpawnSettings\nmaxOccupants: 3\n");
        plat::WriteFileAtomically(folder / "c.yaml", "type: CascadeRule\n");
        engine = std::make_unique<plat::Engine>(plat::EngineOptions{[this] { return now; }});
        auto root = plat::GameObject::Create("Root");
        root->KeepAcrossLoads();
        starter = root->AddComponent<kestrel::context::CoroutineStarter>();
        starter->SetKeepAlive(true);
        source = std::make_shared<FakeSource>();
        source->clock = &now;
        source->folder = folder;
        loader = plat::New<BundleLoader>(source);
        loader->CoroutineStarter.Set(plat::Ref<kestrel::context::IRootCoroutineStarter>(starter));
    }
    void TearDown() override {
        loader = {};
        starter = {};
        engine.reset();
        BundleLoader::ForgetLoaded();
        std::filesystem::remove_all(folder);
    }
    // Frames of a tenth of a second until the promise settles or the time is up.
    void RunUntilSettled(const IBundleLoader::BundlePromise& promise, double seconds) {
        for (double end = now + seconds; promise->IsPending() && now < end;) {
            now += 0.1;
            engine->Frame();
        }
    }
    AssetBundleData Entry(std::vector<std::string> mirrors = {}) {
        AssetBundleData entry("levels/forest", "https://a/forest", Hash128::Parse("0123456789abcdef0123456789abcdef"),
                              "Android", 4000);
        entry.assetUrls = std::move(mirrors);
        return entry;
    }

    double now = 0.0;
    std::filesystem::path folder;
    std::unique_ptr<plat::Engine> engine;
    plat::Ref<kestrel::context::CoroutineStarter> starter;
    std::shared_ptr<FakeSource> source;
    plat::Ref<BundleLoader> loader;
};

template <class P>
auto ValueOf(const P& promise) {
    return std::get<0>(promise->Result());
}

std::vector<double> TimesOf(const FakeSource& source, const std::string& url) {
    std::vector<double> times;
    for (const auto& [asked, at] : source.asked)
        if (asked == url) times.push_back(at);
    return times;
}

// Three tries of the location with waits of 1 and 2 seconds, one log naming the mirror, three of the mirror, then
// the failure names the mirror.
TEST_F(BundleLoaderTest, EachLocationGetsThePolicysAttemptsThenTheMirrorsThenItFails) {
    plat::ExpectLoggedError attempts("AssetBundle load failed (error: connection refused");
    plat::ExpectLoggedError handover(
        "AssetBundle download (https://a/forest) failed with error: connection refused. "
        "Attempt from https://b/forest");
    auto promise = loader->LoadBundle(Entry({"https://b/forest"}), RetryPolicy::Three());
    RunUntilSettled(promise, 20.0);
    ASSERT_TRUE(promise->IsFailed());
    EXPECT_EQ(promise->Failure().What(),
              "AssetBundle download (https://b/forest) failed with error: connection refused");
    EXPECT_EQ(attempts.Seen(), 6);
    EXPECT_EQ(handover.Seen(), 1);

    auto primary = TimesOf(*source, "https://a/forest");
    auto mirror = TimesOf(*source, "https://b/forest");
    ASSERT_EQ(primary.size(), 3u);
    ASSERT_EQ(mirror.size(), 3u);
    EXPECT_NEAR(primary[1] - primary[0], 1.0, 0.11);
    EXPECT_NEAR(primary[2] - primary[1], 2.0, 0.11);
    EXPECT_NEAR(mirror[0], primary[2], 1e-9);  // the mirror is asked at once
}

// A request that hangs, or one that ends without a bundle, is a failed attempt; the progress is reported in bytes
// and goes back to 0 before the next attempt.
TEST_F(BundleLoaderTest, StallsAndEmptyAnswersAreFailedAttempts) {
    source->script["https://a/forest"] = {Outcome::Stall, Outcome::Empty, Outcome::Deliver};
    plat::ExpectLoggedError stalled(
        "AssetBundle load failed (error: no progress for 7 seconds, url: https://a/forest)");
    plat::ExpectLoggedError empty("the request delivered no bundle, url: https://a/forest");
    auto promise = loader->LoadBundle(Entry(), RetryPolicy::Three());
    std::vector<float> progress;
    auto watcher = plat::New<plat::Object>();
    promise->Progress(watcher.Get(), [&progress](float bytes) { progress.push_back(bytes); });
    RunUntilSettled(promise, 6.5);
    EXPECT_TRUE(promise->IsPending());  // still within the stall time
    EXPECT_EQ(source->asked.size(), 1u);
    RunUntilSettled(promise, 6.0);
    ASSERT_TRUE(promise->IsResolved());
    EXPECT_EQ(stalled.Seen(), 1);
    EXPECT_EQ(empty.Seen(), 1);
    auto times = TimesOf(*source, "https://a/forest");
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[1], 8.0, 0.21);   // 7 seconds of stall, then a wait of 1
    EXPECT_NEAR(times[2], 10.0, 0.21);  // the empty answer at once, then a wait of 2
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.front(), 1000.0f);
    EXPECT_NE(std::find(progress.begin(), progress.end(), 0.0f), progress.end());
}

TEST_F(BundleLoaderTest, ADeliveredBundleIsKeptAndAskedForAgainWithoutARequest) {
    source->script["https://a/forest"] = {Outcome::Error, Outcome::Deliver};
    plat::ExpectLoggedError failed("AssetBundle load failed");
    auto promise = loader->LoadBundle(Entry(), RetryPolicy::Three());
    RunUntilSettled(promise, 5.0);
    ASSERT_TRUE(promise->IsResolved());
    auto bundle = ValueOf(promise);
    EXPECT_EQ(bundle->DownloadedFrom(), 0);
    EXPECT_EQ(bundle->Url(), "https://a/forest");
    EXPECT_EQ(bundle->Size(), 4000u);
    EXPECT_EQ(source->kept, std::vector<std::string>{"levels_forest"});  // older versions dropped
    EXPECT_TRUE(loader->IsCached(Entry()));

    std::size_t requests = source->asked.size();
    auto again = loader->LoadBundle(Entry(), nullptr);
    ASSERT_TRUE(again->IsResolved());
    EXPECT_EQ(ValueOf(again), bundle);
    EXPECT_EQ(bundle->DownloadedFrom(), -1);
    EXPECT_EQ(source->asked.size(), requests);
}

// The cache gets a second to become ready; the first request goes out then, ready or not.
TEST_F(BundleLoaderTest, TheFirstRequestWaitsForTheCacheAtMostASecond) {
    source->ready = false;
    source->script["https://a/forest"] = {Outcome::Deliver};
    auto promise = loader->LoadBundle(Entry(), nullptr);
    EXPECT_TRUE(source->asked.empty());
    RunUntilSettled(promise, 3.0);
    ASSERT_TRUE(promise->IsResolved());
    ASSERT_EQ(source->asked.size(), 1u);
    EXPECT_NEAR(source->asked[0].second, 1.0, 0.11);
}

TEST(BundleLoaderNamesTest, CacheNamesAndTheLoadWithoutARoutine) {
    EXPECT_EQ(BundleLoader::CacheName("levels/forest/hard"), "levels_forest_hard");
    EXPECT_FALSE(
        plat::New<BundleLoader>()->IsCached(AssetBundleData("levels", "https://a/levels", Hash128{}, "Android", 1)));
    // Without a routine to wait on, a load that must wait fails at once instead of hanging.
    plat::ExpectLoggedError failed("AssetBundle load failed");
    auto promise = plat::New<BundleLoader>()->LoadBundle("missing", "/no/such/folder", Hash128{}, RetryPolicy::Three());
    ASSERT_TRUE(promise->IsFailed());
    EXPECT_NE(promise->Failure().What().find("AssetBundle download (/no/such/folder)"), std::string::npos);
}

// A packaged bundle missing at its location loads from the first mirror that has it, within the call.
TEST_F(BundleLoaderTest, APackagedBundleFallsBackToAMirrorFolderAtOnce) {
    plat::ExpectLoggedError missing("AssetBundle load failed (error: no bundle folder at the location");
    plat::ExpectLoggedError handover(". Attempt from ");
    AssetBundleData entry("levels", "/no/such/folder", Hash128{}, "Android", 10);
    entry.assetUrls = {"/no/other/folder", "file://" + folder.string()};
    auto promise = plat::New<BundleLoader>()->LoadBundle(entry, nullptr);
    ASSERT_TRUE(promise->IsResolved());
    EXPECT_EQ(ValueOf(promise)->DownloadedFrom(), 2);
    EXPECT_EQ(missing.Seen(), 2);
    EXPECT_EQ(ValueOf(promise)->GetAllAssetNames().size(), 3u);
}

TEST_F(BundleLoaderTest, AssetsAreReadOneByOneAllOfAKindOrWithTheirSubAssets) {
    source->script["https://a/forest"] = {Outcome::Deliver};
    auto promise = loader->LoadBundle(Entry(), nullptr);
    ASSERT_TRUE(promise->IsResolved());
    auto& bundle = *ValueOf(promise);

    EXPECT_EQ(bundle.LoadAllAssets<Harrowdel::CascadeRule>().size(), 2u);
    auto settings = bundle.LoadAllAssets<Harrowdel::OccupantSpawnSettings>();
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0]->maxOccupants, 3);

    auto request = bundle.LoadAssetAsync<Harrowdel::OccupantSpawnSettings>("b");
    ASSERT_TRUE(request->IsResolved());
    EXPECT_EQ(ValueOf(request), settings[0]);  // one shared instance
    auto none = bundle.LoadAssetAsync<Harrowdel::CascadeRule>("missing");
    ASSERT_TRUE(none->IsResolved());
    EXPECT_FALSE(ValueOf(none));

    EXPECT_EQ(bundle.LoadAssetWithSubAssets<Harrowdel::CascadeRule>("a").size(), 1u);
    EXPECT_TRUE(bundle.LoadAssetWithSubAssets<Harrowdel::CascadeRule>("b").empty());  // another class
}

}  // namespace

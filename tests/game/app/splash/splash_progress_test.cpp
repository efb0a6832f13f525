// The splash bar's arithmetic: weighted parts that only rise, byte counts in one unit, the font precache's steps
// and the download prompt's threshold.
#include <gtest/gtest.h>

#include "framework/backend/network/network_exception.h"
#include "game/app/splash/splash_mediator.h"
#include "game/app/splash/splash_progress_view.h"

namespace Harrowdel::Splash {
namespace {

// Set keeps the highest value seen and caps it at 1: after 0.4, a 0.2 changes nothing, and 1.7 is
// stored as 1.0. An index outside the table, such as 99, is ignored and does not add a part to the
// six.
TEST(WeightedProgress, PartsOnlyRiseAndStayWithinOne) {
    WeightedProgress progress;
    progress.Init(kProgressWeights);
    progress.Set(CACHE, 0.4f);
    progress.Set(CACHE, 0.2f);
    EXPECT_FLOAT_EQ(progress.Part(CACHE), 0.4f);
    progress.Set(CACHE, 1.7f);
    EXPECT_FLOAT_EQ(progress.Part(CACHE), 1.0f);
    progress.Set(99, 1.0f);
    EXPECT_EQ(progress.Count(), 6u);
}

// The target is the sum of part times weight, divided by the sum of the weights. The weights add
// up to 12.2, with 1 for authentication and 10 for the live features, so finishing one alone gives
// about 0.082 or 0.820.
TEST(WeightedProgress, TargetIsTheWeightedMean) {
    struct Case {
        int part;
        float expected;
    };
    for (const Case& c : std::vector<Case>{{AUTHENTICATION, 1.0f / 12.2f}, {LIVEFEATURES, 10.0f / 12.2f}}) {
        WeightedProgress progress;
        progress.Init(kProgressWeights);
        progress.Set(c.part, 1.0f);
        EXPECT_NEAR(progress.Target(), c.expected, 1e-5f) << c.part;
    }
    WeightedProgress all;
    all.Init(kProgressWeights);
    for (int part = 0; part < 6; ++part) all.Set(part, 1.0f);
    EXPECT_FLOAT_EQ(all.Target(), 1.0f);
    // The bar holds at the player's load: authentication at 0.75 of its weight.
    WeightedProgress held;
    held.Init(kProgressWeights);
    held.Set(AUTHENTICATION, 0.75f);
    // 0.75 of a weight of 1 over 12.2 is about 0.061.
    EXPECT_NEAR(held.Target(), 0.75f / 12.2f, 1e-5f);
}

TEST(ByteFormatter, ChoosesTheUnitOnceAndLooksItsTextUpOnce) {
    std::vector<std::string> lookups;
    ByteFormatter format([&](const std::string& key) {
        lookups.push_back(key);
        return key == "DownloadUnitMB" ? std::string("MB") : std::string("kB");
    });
    // 1572864 / 1048576 is 1.5. The next amount is below one megabyte, so it is divided by 1024
    // and shown as 512.0 kB.
    EXPECT_EQ(format.Format(1572864).text, "1.5 MB");
    EXPECT_EQ(format.Format(524288).text, "512.0 kB");
    ByteFormatter::Formatted total = format.Format(2 * 1024 * 1024);
    EXPECT_EQ(total.unit, "MB");
    // A unit passed in overrides the choice by size: 307200 bytes would be kilobytes on their own,
    // but are shown as 0.29 MB rounded to 0.3, to match the total.
    EXPECT_EQ(format.Format(300 * 1024, total.unit).text, "0.3 MB");
    // The unit is an identifier, "KB", while the looked-up text is "kB"; it is the identifier that
    // goes back into Format.
    EXPECT_EQ(format.Format(900 * 1024).unit, "KB");
    EXPECT_EQ(format.Format(450 * 1024, "KB").text, "450.0 kB");
    // Six calls need only two lookups, in order of first use, so each unit's text is kept after
    // its first lookup.
    EXPECT_EQ(lookups, (std::vector<std::string>{"DownloadUnitMB", "DownloadUnitKB"}));
}

TEST(FontPrecacheSteps, OneStepPerSizeThenOne) {
    std::vector<FontPrecacheDef> defs{{"Vollkorn", "abc", 10, 12}, {"WenKai", "开始", 20, 20}};
    // Sizes are counted with both ends: 10 to 12 gives three and 20 to 20 gives one. Four steps
    // start at 0/4, 1/4, 2/4 and 3/4, and the closing 1 follows.
    EXPECT_EQ(FontPrecacheSteps(defs), (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(FontPrecacheSteps({}), (std::vector<float>{1.0f}));
}

TEST(DownloadPrompt, OnlyAboveTheThreshold) {
    constexpr std::uint64_t kMegabyte = 1024 * 1024;
    EXPECT_FALSE(DownloadNeedsPrompt(50 * kMegabyte, 50.0f));
    // 64 bytes are about 0.00006 MB, still enough for a float near 50 to differ from 50, so the
    // strict comparison sees it.
    EXPECT_TRUE(DownloadNeedsPrompt(50 * kMegabyte + 64, 50.0f));
    EXPECT_FALSE(DownloadNeedsPrompt(0, 0.0f));
}

// Only the dates count: midnight on the first day is in although the start says 18:30, and 23:59
// on the last day is in although the end says 06:00.
TEST(Festival, BothEndsIncludedByDate) {
    using plat::DateTime;
    DateTime start = DateTime::FromCivil(2024, 2, 1, 18, 30);
    DateTime end = DateTime::FromCivil(2024, 2, 5, 6, 0);
    EXPECT_FALSE(IsFestivalDay(start, end, DateTime::FromCivil(2024, 1, 31, 23, 59)));
    EXPECT_TRUE(IsFestivalDay(start, end, DateTime::FromCivil(2024, 2, 1, 0, 0)));
    EXPECT_TRUE(IsFestivalDay(start, end, DateTime::FromCivil(2024, 2, 5, 23, 59)));
    EXPECT_FALSE(IsFestivalDay(start, end, DateTime::FromCivil(2024, 2, 6, 0, 0)));
}

// A progress of 0 picks the first-time flow, loaded in place of the splash; from 1 on, the meta
// scene is loaded beside it.
TEST(NextScene, FirstTimeFlowAloneUntilTutorialProgress) {
    EXPECT_EQ(ChooseNextScene(0).name, kFirstTimeFlowScene);
    EXPECT_FALSE(ChooseNextScene(0).additive);
    EXPECT_EQ(ChooseNextScene(1).name, kMetaScene);
    EXPECT_TRUE(ChooseNextScene(1).additive);
}

// A blocked version goes to the update gate; a maintenance break says how long; anything else is tried again.
TEST(StartupFault, BlockedVersionMaintenanceAndTheRest) {
    using Kind = StartupFault::Kind;
    EXPECT_EQ(ClassifyStartupFault(plat::Error(kestrel::network::UpdateRequiredException("blocked")), nullptr).kind,
              Kind::UpdateRequired);
    StartupFault maintenance = ClassifyStartupFault(
        plat::Error(kestrel::network::MaintenanceBreakException("break", 0, 20 * 60 * 1000)), nullptr);
    EXPECT_EQ(maintenance.kind, Kind::Maintenance);
    // With a null second argument the message is the bare text key.
    EXPECT_EQ(maintenance.message, "NetworkErrorMaintenance");
    // The last entry is an empty error: a fault that carries nothing is retried as well.
    for (const plat::Error& error :
         {plat::Error(kestrel::network::NetworkException(500)), plat::Error(kestrel::network::NetworkException(401)),
          plat::Error(kestrel::network::TooManyRequestsException(3)), plat::Error()})
        EXPECT_EQ(ClassifyStartupFault(error, nullptr).kind, Kind::Retry) << error.What();
}

}  // namespace
}  // namespace Harrowdel::Splash

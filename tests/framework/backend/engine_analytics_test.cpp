// The engine-analytics wrapper: what each operation prepares, first presses once per meta visit.
#include <gtest/gtest.h>

#include "framework/backend/analytics/engine_analytics.h"
#include "framework/backend/analytics/error_analytics.h"
#include "framework/backend/platform/store.h"
#include "framework/engine/level_loader.h"
#include "platform/core/log.h"
#include "platform/scene/engine.h"

namespace Harrowdel {
namespace {

// The wrapper is built with no level loader here, so these operations have to prepare their events
// without one. Nothing is read from a backend: LastEvent gives the name prepared last and Data its
// parameters.
TEST(RunewardEngineAnalytics, PreparesEachEventWithItsData) {
    plat::Engine engine;
    auto analytics = plat::New<RunewardEngineAnalytics>(nullptr);
    // Each pair is the time passed in and the Time expected: 0.2 is raised to 0.5, 75 is cut to
    // 60, and 3 lies between the bounds and passes unchanged.
    for (auto [seconds, prepared] : {std::pair{0.2f, 0.5f}, std::pair{75.0f, 60.0f}, std::pair{3.0f, 3.0f}}) {
        analytics->LevelLoadPerformance(seconds);
        EXPECT_EQ(analytics->LastEvent(), "Performance.LevelLoad");
        EXPECT_EQ(std::any_cast<float>(analytics->Data().at("Time")), prepared);
    }
    analytics->FTUEProgressed(false);
    analytics->FTUEProgressed(false);
    EXPECT_EQ(analytics->FtueStep(), 2);
    // True starts the step count again: after two calls with false the step is 2, and this call
    // gives 1 rather than 3.
    analytics->FTUEProgressed(true);
    EXPECT_EQ(std::any_cast<int>(analytics->Data().at("Step")), 1);

    analytics->PurchaseCompleted(kestrel::payments::Product("pouch", "Pouch", "6 RMB", 6.0, "RMB", true));
    EXPECT_EQ(analytics->LastEvent().rfind("Custom.Revenue.Android.", 0), 0u);
    // std::any_cast wants the exact stored type. The product's price is given as the double 6.0
    // but stored as a float, so a cast to double would throw.
    EXPECT_EQ(std::any_cast<float>(analytics->Data().at("Price")), 6.0f);
    analytics->OSVersion(33);
    EXPECT_EQ(analytics->LastEvent(), "Platform.OSVersion.Android");
    EXPECT_EQ(std::any_cast<std::string>(analytics->Data().at("Version")), "33");
}

TEST(RunewardEngineAnalytics, AMetaButtonIsReportedOncePerMetaVisit) {
    plat::Engine engine;
    auto loader = plat::New<kestrel::engine::EngineLevelLoader>(nullptr);
    auto analytics = plat::New<RunewardEngineAnalytics>(plat::Ref<kestrel::engine::IEngineLevelLoader>(loader));
    int reports = 0;
    auto press = [&] {
        // Prepares another event first, so that LastEvent no longer holds the name left by the
        // previous press. Without it, a press that reports nothing would still be counted.
        analytics->SetCustomSegment("none");
        analytics->MetaButtonPressed(MetaButtonType::Calendar);
        reports += analytics->LastEvent() == "Custom.MetaButtonPressed";
    };
    press();
    press();
    // Loading Meta does not make the button reportable again, so the third press adds nothing.
    // Loading Main does, and the fourth press brings the count to 2.
    loader->SceneLoaded().Dispatch("Meta");
    press();
    EXPECT_EQ(reports, 1);
    loader->SceneLoaded().Dispatch("Main");
    press();
    EXPECT_EQ(reports, 2);
}

TEST(RunewardEngineAnalytics, LevelReportsNameMapLevelsByThePlayersMode) {
    plat::Engine engine;
    std::optional<EngineAnalyticsSources::Level> selected;
    std::optional<ProgressionMode> mode;
    // Both sources capture by reference and are asked at the time of a report, so the test changes
    // mode and selected between calls without building a new wrapper.
    auto analytics = plat::New<RunewardEngineAnalytics>(
        nullptr, EngineAnalyticsSources{[&] { return selected; }, [&] { return mode; }});
    auto last = [&] { return analytics->LastEvent(); };

    analytics->LevelFailed(LevelType::Sagamap, 7);
    EXPECT_EQ(last(), "") << "nothing before the player has loaded";
    mode = ProgressionMode::Hard;
    selected = EngineAnalyticsSources::Level{LevelType::Sagamap, 12};
    // Only the level type is passed to LevelStarted, so the 12 must come from the selected source,
    // and the Hard suffix from the mode source.
    analytics->LevelStarted(LevelType::Sagamap);
    EXPECT_EQ(last(), "Custom.LevelStartHard");
    EXPECT_EQ(std::any_cast<int>(analytics->Data().at("Level")), 12) << "the selected level's number";

    mode = ProgressionMode::Normal;
    analytics->LevelFailed(LevelType::Sagamap, 7);
    EXPECT_EQ(last(), "Custom.LevelFailNormal");
    analytics->LevelCompleted(LevelType::Sagamap, 7, true, false);
    EXPECT_EQ(last(), "Custom.LevelCompleteNormal");
    // The last argument alone differs from the call before and adds the FirstTime ending.
    analytics->LevelCompleted(LevelType::Sagamap, 7, true, true);
    EXPECT_EQ(last(), "Custom.LevelCompleteNormal.FirstTime");
    // Neither the daily failure nor the Titan start prepares an event, so LastEvent still holds
    // the name from the completion above. The selected type is changed too, because a start reads
    // the selection.
    analytics->LevelFailed(LevelType::DailyEvent, 3);
    selected->type = LevelType::Titan;
    analytics->LevelStarted(LevelType::Titan);
    EXPECT_EQ(last(), "Custom.LevelCompleteNormal.FirstTime") << "only map levels are reported";

    // Tutorial completions leave the level names aside and go to the FTUE events, and the first
    // one also moves the step count to 1.
    analytics->LevelCompleted(LevelType::Tutorial, 1, true, true);
    EXPECT_EQ(last(), "Custom.FTUEProgressed");
    EXPECT_EQ(analytics->FtueStep(), 1);
    analytics->LevelCompleted(LevelType::Tutorial, 2, false, true);
    EXPECT_EQ(last(), "Custom.FTUECompleted");
    mode = ProgressionMode::Tutorial;
    analytics->LevelFailed(LevelType::Sagamap, 7);
    EXPECT_EQ(last(), "Custom.FTUECompleted") << "the tables name Normal and Hard only";
}

TEST(ErrorAnalytics, LogsTheReportAsAnException) {
    // Must exist before Send so that it sees the error. The expected text shows {0} replaced by
    // the argument and "ERROR: " put in front, and Message keeps that same full text.
    plat::ExpectLoggedError logged("ERROR: [PurchaseHandler] Pre-sync failed (id: pouch)");
    ErrorAnalytics::Send("[PurchaseHandler] Pre-sync failed (id: {0})", "pouch");
    EXPECT_EQ(logged.Seen(), 1);
    EXPECT_EQ(ErrorAnalytics::Shared().Message(), "ERROR: [PurchaseHandler] Pre-sync failed (id: pouch)");
}

}  // namespace
}  // namespace Harrowdel

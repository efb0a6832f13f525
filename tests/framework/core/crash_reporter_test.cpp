/*
 * Checks log filtering and the crash report built on top of it. Messages are fed straight into the
 * reporter's HandleLog, which ignores, shows or replaces a report according to its type, the
 * filters and what is already showing. Log level, sinks and the reporter instance are shared
 * beyond a single object, so the order of set-up and restoring matters.
 */
#include "framework/core/crash_reporter.h"

#include <gtest/gtest.h>

#include "framework/core/log.h"
#include "platform/core/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"
#include "tests/framework/core/clocked_engine_test.h"

namespace {

using namespace kestrel::debug;

TEST(Log, ThresholdDropsLowLevelsButNeverExceptions) {
    std::vector<std::string> seen;
    int sink = plat::AddLogSink([&](const plat::LogRecord& r) { seen.push_back(r.message); });
    Log::SetLogLevel(Log::Level::Error);
    Log::Info("[Test] hidden");
    Log::WarningFormat("[Test] {}", "hidden");
    {
        plat::ExpectLoggedError expected("[Test]");
        Log::Exception(std::runtime_error("[Test] shown"));
        Log::ErrorFormat("[Test] {} {}", "filled", 2);
    }
    // The level is global, so it is put back for later tests. The sink is removed as well because
    // it captures the local vector.
    Log::SetLogLevel(Log::Level::Debug);
    plat::RemoveLogSink(sink);
    ASSERT_EQ(seen.size(), 2u);
    // An exception's text may be wrapped in more detail, so it is searched for, while the
    // formatted error must match in full.
    EXPECT_NE(seen[0].find("[Test] shown"), std::string::npos);
    EXPECT_EQ(seen[1], "[Test] filled 2");
}

using ReporterTest = kestrel::test::ClockedEngineTest<>;

TEST_F(ReporterTest, SevereReportsReplacePlainErrorsAndFreeze) {
    auto reporter = plat::GameObject::Create("Reporter")->AddComponent<CrashReporter>();
    // A second reporter destroys itself on creation and leaves Instance pointing at the first.
    auto second = plat::GameObject::Create("Second")->AddComponent<CrashReporter>();
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_EQ(CrashReporter::Instance(), reporter.Get());
    std::vector<std::string> reported;
    reporter->SetOnReport([&](const std::string& text) { reported.push_back(text); });

    reporter->HandleLog("plain", "", LogType::Error);
    EXPECT_FALSE(reporter->IsShowing());
    reporter->reportErrors = true;
    // Filters are regular expressions matched against the message: "^ignored" drops "ignored
    // error" but lets "plain" through.
    reporter->filters = {"^ignored"};
    reporter->HandleLog("ignored error", "", LogType::Error);
    EXPECT_FALSE(reporter->IsShowing());
    reporter->HandleLog("plain", "at a", LogType::Error);
    EXPECT_EQ(reporter->Message(), "plain");
    // The flag covers a single exception. "skipped" uses it up, so "boom" right after it is
    // reported and takes the place of the plain error.
    CrashReporter::SkipNextException = true;
    reporter->HandleLog("skipped", "", LogType::Exception);
    EXPECT_EQ(reporter->Message(), "plain");
    reporter->HandleLog("boom", "at b", LogType::Exception);
    EXPECT_EQ(reporter->Message(), "boom");
    EXPECT_EQ(engine->Time().TimeScale(), 0.0f);
    reporter->Close();  // a severe report stays
    EXPECT_TRUE(reporter->IsShowing());
    // By this point the callback has received just the plain report, as message, line break and
    // stack, although "boom" is the one on screen.
    EXPECT_EQ(reported, std::vector<std::string>{"plain\nat a"});
    EXPECT_NE(reporter->ReportText().find("<b>TYPE:</b>\nException"), std::string::npos);
}

// The report covers the screen with its text; a plain error's close button takes it away, a severe report has none.
TEST_F(ReporterTest, TheReportShowsItsTextAndOnlyAPlainErrorCanBeClosed) {
    engine->Scenes().Register("Crash", [](plat::Scene&) {});
    engine->Scenes().LoadScene("Crash");
    engine->Frame();
    auto reporter = plat::GameObject::Create("Reporter")->AddComponent<CrashReporter>();
    reporter->reportErrors = true;
    reporter->HandleLog("plain", "at a", LogType::Error);
    ASSERT_TRUE(reporter->ReportLabel());
    EXPECT_TRUE(reporter->ReportLabel()->GameObject().ActiveInHierarchy());
    EXPECT_EQ(reporter->ReportLabel()->Content(), reporter->ReportText());
    ASSERT_TRUE(reporter->CloseButton()->GameObject().ActiveInHierarchy());
    reporter->CloseButton()->onClick.Dispatch();
    EXPECT_FALSE(reporter->IsShowing());
    EXPECT_FALSE(reporter->ReportLabel()->GameObject().ActiveInHierarchy());

    reporter->HandleLog("boom", "at b", LogType::Exception);
    EXPECT_TRUE(reporter->ReportLabel()->GameObject().ActiveInHierarchy());
    EXPECT_NE(reporter->ReportLabel()->Content().find("boom"), std::string::npos);
    // ActiveSelf shows that the button itself is switched off, rather than hidden through an
    // inactive parent.
    EXPECT_FALSE(reporter->CloseButton()->GameObject().ActiveSelf());
}

}  // namespace

// The analytics framework: event objects fresh until the flags arrive and reused after, ordered parameters, handlers
// that buffer until the flags arrive and drop what their platform does not receive or what was not real money.
#include <gtest/gtest.h>

#include "framework/backend/analytics/analytics.h"
#include "platform/scene/engine.h"

namespace kestrel::analytics {
namespace {

// A platform without an entry has nothing enabled. The sets are read at each call, so a test can
// fill them through its own reference after the handlers exist.
struct Flags : plat::Object, IAnalyticsFlags {
    std::map<std::string, std::set<std::string>> enabled;
    bool IsEnabled(const std::string& platform, const std::string& eventId) const override {
        auto found = enabled.find(platform);
        return found != enabled.end() && found->second.count(eventId);
    }
};

// Names no id itself, yet the tests expect "LevelStarted" from Id(), the same text the flags list,
// so renaming the type means changing those strings too.
struct LevelStarted : BaseProgressEvent {
    void Send(int score) {
        // The parameter hides the inherited field; without `this->` it would only be assigned to
        // itself.
        this->score = score;
        SetParam("score", static_cast<std::int32_t>(score));
        Dispatch();
    }
};
struct IAPCompleted : BaseBusinessEvent {
    void Send(payments::PurchaseEnvironment env) {
        // Set before Dispatch, because handlers decide by the environment whether the purchase is
        // passed on.
        environment = env;
        Dispatch();
    }
};
struct Tapped : BaseEvent {
    // Declaring the keys up front fixes their places: button at 0 and count at 1, with any
    // undeclared key after them.
    Tapped() { createKeys({"button", "count"}); }
    void Send(std::string button, std::optional<int> count) {
        SetParam("button", button);
        // With no count the parameter is left alone, so a reused event still carries the count of
        // an earlier send.
        if (count) SetParam("count", static_cast<std::int32_t>(*count));
        Dispatch();
    }
};

// Serves only as the type argument of an experiment event that the test expects to be dropped, so
// its texts reach no expectation.
struct ExperimentName {
    std::string Name() const { return "n"; }
    std::string Group() const { return "g"; }
};

// Records what reaches each family.
struct RecordingHandler : AbstractAnalyticsHandler {
    using AbstractAnalyticsHandler::AbstractAnalyticsHandler;
    std::vector<std::string> sent;
    void sendProgressEvent(const IProgressEvent& event) override {
        // The score is recorded as well, so that two buffered sends of one event type can be told
        // apart.
        sent.push_back("progress " + event.Id() + " " + std::to_string(event.Score()));
    }
    void sendBusinessEvent(const IBusinessEvent& event) override { sent.push_back("business " + event.Id()); }
    void sendTechEvent(const ITechEvent& event) override { sent.push_back("tech " + event.Id()); }
    void sendDesignEvent(const IEvent& event) override { sent.push_back("design " + event.Id()); }
};

class AnalyticsTest : public ::testing::Test {
  protected:
    // Declared first and so destroyed last: the promise, flags and analytics below are released
    // while the engine still exists.
    plat::Engine engine;
    AnalyticsFlagsPromise flagsPromise = plat::MakePromise<plat::Ref<IAnalyticsFlags>>();
    plat::Ref<Flags> flags = plat::New<Flags>();
    plat::Ref<Analytics> analytics = plat::New<Analytics>(flagsPromise);
};

TEST_F(AnalyticsTest, EventsAreFreshUntilTheFlagsArriveAndReusedAfter) {
    auto first = analytics->Get<LevelStarted>();
    // Separate objects matter while events are buffered: a shared one would have its values
    // overwritten by the next send.
    EXPECT_NE(first, analytics->Get<LevelStarted>());
    EXPECT_EQ(first->Id(), "LevelStarted");
    EXPECT_EQ(first->EventType(), EventType::Progress);
    flagsPromise->Resolve(plat::Ref<IAnalyticsFlags>(flags));
    auto cached = analytics->Get<LevelStarted>();
    EXPECT_EQ(cached, analytics->Get<LevelStarted>());

    // A later send sets fewer values: the others stay from before, and keys keep their places.
    auto tapped = analytics->Get<Tapped>();
    // Traced through the one reused object: energy and 3, then diamonds with 3 kept, then extra
    // added as the third entry.
    tapped->Send("energy", 3);
    analytics->Get<Tapped>()->Send("diamonds", std::nullopt);
    analytics->Get<Tapped>()->SetParam("extra", true);
    const auto& data = analytics->Get<Tapped>()->Data();
    ASSERT_EQ(data.size(), 3u);
    EXPECT_EQ(data[0].key, "button");
    EXPECT_EQ(std::get<std::string>(data[0].value), "diamonds");
    EXPECT_EQ(std::get<std::int32_t>(data[1].value), 3);
    EXPECT_EQ(data[2].key, "extra");
}

TEST_F(AnalyticsTest, HandlersBufferUntilTheFlagsArriveThenKeepOnlyTheirPlatformsRealEvents) {
    auto handler = plat::New<RecordingHandler>(plat::Ref<IAnalytics>(analytics), flagsPromise, "Vellum");
    flags->enabled["Vellum"] = {"LevelStarted", "IAPCompleted", "BundleDownloadEvent", "Tapped"};
    // Enabled for another platform only, so dropping this event shows that the lookup goes by the
    // handler's own platform.
    flags->enabled["Other"] = {"ExperimentEvent"};

    analytics->Get<LevelStarted>()->Send(1);
    analytics->Get<LevelStarted>()->Send(2);
    EXPECT_TRUE(handler->sent.empty()) << "held until the flags arrive";
    // Resolving delivers the held events at once and in order; no engine frame is run before the
    // check.
    flagsPromise->Resolve(plat::Ref<IAnalyticsFlags>(flags));
    EXPECT_EQ(handler->sent, (std::vector<std::string>{"progress LevelStarted 1", "progress LevelStarted 2"}));

    handler->sent.clear();
    // Of these three purchases only the Production one is expected below, so an undefined
    // environment counts as not real.
    analytics->Get<IAPCompleted>()->Send(payments::PurchaseEnvironment::Sandbox);
    analytics->Get<IAPCompleted>()->Send(payments::PurchaseEnvironment::Undefined);
    analytics->Get<IAPCompleted>()->Send(payments::PurchaseEnvironment::Production);
    analytics->Get<BundleDownloadEvent>()->Send(1, 12);
    analytics->Get<ExperimentEvent>()->Send<ExperimentName>(nullptr);
    analytics->Get<Tapped>()->Send("shop", 1);
    EXPECT_EQ(handler->sent,
              (std::vector<std::string>{"business IAPCompleted", "tech BundleDownloadEvent", "design Tapped"}));
    // The reused event still holds its last send, Send(1, 12), whose first argument comes back as
    // the float 1.0.
    auto download = analytics->Get<BundleDownloadEvent>();
    ASSERT_NE(download->FloatParam(), nullptr);
    EXPECT_EQ(download->FloatParam()->key, "UrlIndex");
    EXPECT_EQ(std::get<float>(download->FloatParam()->value), 1.0f);
}

TEST(AnalyticsSettings, GenderIsReadWithoutRegardToCase) {
    EXPECT_EQ(AnalyticsSettings::ParseGender("FeMale"), Gender::Female);
    EXPECT_EQ(AnalyticsSettings::ParseGender("male"), Gender::Male);
    // An unknown word gives no value rather than a default gender.
    EXPECT_EQ(AnalyticsSettings::ParseGender("other"), std::nullopt);
}

}  // namespace
}  // namespace kestrel::analytics

/*
 * Drives the countdown service by hand: the fixture owns the clock value, and each simulated frame
 * moves that clock and updates the service by the same amount. Counters are found again by name
 * and flags, report their remaining time as text to registered handlers, and leave the service
 * when they complete, are cancelled or lose their scene. Much of the care goes into handlers that
 * call back into the service while it is walking its counters. The later cases cover the server
 * clock, the text formatters and the cache of localized units.
 */
#include <gtest/gtest.h>

#include "framework/util/countdown.h"
#include "framework/util/counter_units.h"

namespace kestrel::util {
namespace {

using namespace std::chrono_literals;

struct Listener : plat::Object {
    std::vector<std::string> texts;
    int completes = 0;
    void OnText(const std::string& text) { texts.push_back(text); }
    void OnDone() { ++completes; }
};

class CountdownTest : public ::testing::Test {
  protected:
    // The scope is created and put in use before any plat::New below runs; members are built in
    // this order.
    plat::Scope scope{"test"};
    plat::Scope::Use use{scope};
    double now = 100;
    // The lambda reads the fixture's now on each call, so changing that field moves the service's
    // clock.
    plat::Ref<CountdownService> service = plat::New<CountdownService>(nullptr, [this] { return now; });
    plat::Ref<Listener> listener = plat::New<Listener>();

    plat::Ref<ICounter> Watch(TimeSpan duration, bool cross = false, const std::string& name = {},
                              bool repeat = false) {
        auto counter = service->Countdown(duration, cross, name, repeat);
        // Registering sends the current text at once, which is why the expected lists begin with a
        // text before any frame.
        counter->OnRemainingTimeChanged(listener.Get(), &Listener::OnText);
        counter->OnComplete(listener.Get(), &Listener::OnDone);
        return counter;
    }
    void Frame(float seconds) {
        // Clock and frame time must advance together; a clock that moves alone stands for time
        // spent away.
        now += seconds;
        service->Update(seconds);
    }
};

TEST_F(CountdownTest, DefaultTexts) {
    struct Case {
        int ms;
        const char* text;
    };
    // Seconds are rounded up: 65.5 s shows 6 s after the minute, and 59.5 s becomes a full minute.
    // The hour form is chosen from the unrounded time, so one millisecond under an hour gives
    // "60min 0s".
    for (Case c : {Case{65'500, "1min 6s"}, Case{59'500, "1min 0s"}, Case{45'000, "45s"}, Case{3'600'000, "1h 0min"},
                   Case{3'599'999, "60min 0s"}, Case{90'000'000, "1d 1h"}}) {
        listener->texts.clear();
        Watch(std::chrono::milliseconds(c.ms));
        EXPECT_EQ(listener->texts, std::vector<std::string>{c.text}) << c.ms;
    }
}

TEST_F(CountdownTest, SendsTextWhenTheShownValueChangesAndCompletesOnce) {
    Watch(2500ms);
    Frame(0.6f);  // 1900
    Frame(0.9f);  // 1000: still shows 1 second more
    Frame(0.1f);  // 900
    Frame(1.0f);  // -100
    Frame(1.0f);  // ended: nothing more
    EXPECT_EQ(listener->texts, (std::vector<std::string>{"3s", "2s", "1s", "0s"}));
    EXPECT_EQ(listener->completes, 1);
    // A finished counter that does not repeat is removed from the service.
    EXPECT_EQ(service->CounterCount(), 0u);

    listener->texts.clear();
    Watch(3000ms);
    Frame(0.016f);
    // Sending follows the whole seconds left, which drop from 3 to 2 at 2984 ms, while the text
    // rounds up. That is why the same text arrives twice.
    EXPECT_EQ(listener->texts, (std::vector<std::string>{"3s", "3s"}));
}

// In 32-bit float milliseconds a four-day countdown loses 16.7 ms frames to rounding and runs almost twice as fast.
TEST_F(CountdownTest, LongCountdownsMoveByTheFrameTime) {
    auto counter = service->Countdown(96h);
    // 600 frames of a sixtieth of a second make 10 s. The tolerance of 2 ms leaves room for
    // rounding of the float frame time.
    for (int i = 0; i < 600; ++i) Frame(1.0f / 60.0f);
    EXPECT_NEAR(static_cast<double>(counter->RemainingMS()), 345'600'000.0 - 10'000.0, 2.0);
    // Ten weeks are 6,048,000,000 ms, more than a 32-bit integer can hold.
    auto week = service->Countdown(24h * 7 * 10);
    for (int i = 0; i < 60; ++i) Frame(1.0f / 60.0f);
    EXPECT_NEAR(static_cast<double>(week->RemainingMS()), 6'048'000'000.0 - 1'000.0, 2.0);
}

TEST_F(CountdownTest, ResumeCountsTheRealTimeAway) {
    auto counter = service->Countdown(1h);
    Frame(1.0f);
    // The clock jumps without an Update, so these 600 s are missing from the next frame's time and
    // have to come from the resume event.
    now += 600;
    plat::Event<int> resume;
    service->ListenToResume(resume);
    resume.Dispatch(0);
    Frame(0.016f);
    EXPECT_NEAR(static_cast<double>(counter->RemainingMS()), 3'600'000.0 - 1000.0 - 600'016.0, 2.0);
}

TEST_F(CountdownTest, NamesAndFlagsFindCounters) {
    auto a = service->Countdown(10s, false, "energy");
    // The existing counter is returned and the 99 s are ignored: it still has its 10 s.
    EXPECT_TRUE(service->Countdown(99s, false, "energy") == a);
    EXPECT_EQ(a->RemainingMS(), 10'000);
    // The cross-scene flag is part of the match, so the same name with another flag gives a
    // separate counter. Unnamed counters are never shared.
    EXPECT_FALSE(service->Countdown(10s, true, "energy") == a);
    EXPECT_FALSE(service->Countdown(10s) == service->Countdown(10s));
    // Just after a cancel the name finds a new counter, not the dead one.
    a->Cancel();
    EXPECT_FALSE(service->Countdown(10s, false, "energy") == a);
}

TEST_F(CountdownTest, RepeatingCounterRestartsWithoutItsHandlers) {
    auto counter = Watch(1s, false, "daily", true);
    Frame(1.5f);
    EXPECT_EQ(listener->completes, 1);
    EXPECT_EQ(service->CounterCount(), 1u);  // ended but still registered
    // Asking again under the same name restarts the kept counter with the new duration, but
    // handlers have to be registered anew.
    EXPECT_TRUE(service->Countdown(5s, false, "daily", true) == counter);
    EXPECT_EQ(counter->RemainingMS(), 5000);
    Frame(6.0f);
    EXPECT_EQ(listener->completes, 1);  // its old handlers are gone
}

struct Reentrant : plat::Object {
    plat::Ref<CountdownService> service;
    plat::Ref<ICounter> counter;
    int completes = 0;
    plat::Ref<ICounter> foundByName;
    void ForceAgain() {
        ++completes;
        counter->ForceUpdate();
    }
    void Restart() {
        ++completes;
        // Asks for the name of the counter that is completing, so the service restarts that very
        // counter while its handler runs.
        service->Countdown(std::chrono::seconds(5), false, "loop", true);
    }
    void LookUp() { foundByName = service->Countdown(std::chrono::seconds(5), false, "once"); }
};

// The counter is ended before its completion handlers run.
TEST_F(CountdownTest, CompletionHandlersSeeTheCounterEnded) {
    auto user = plat::New<Reentrant>();
    user->service = service;
    user->counter = service->Countdown(1s);
    user->counter->OnComplete(user.Get(), &Reentrant::ForceAgain);
    Frame(2.0f);
    EXPECT_EQ(user->completes, 1);  // ForceUpdate from the handler does not complete it again

    auto loop = service->Countdown(1s, false, "loop", true);
    loop->OnComplete(user.Get(), &Reentrant::Restart);
    Frame(2.0f);
    // One completion comes from ForceAgain and one from Restart, as both handlers count in the
    // same object.
    EXPECT_EQ(user->completes, 2);
    // The full 5000 shows that the frame which ended the counter neither shortens the new run nor
    // ends it after the handler returns.
    EXPECT_EQ(loop->RemainingMS(), 5000);  // restarted by its own handler and still running
    Frame(1.0f);
    EXPECT_EQ(loop->RemainingMS(), 4000);

    auto once = service->Countdown(1s, false, "once");
    once->OnComplete(user.Get(), &Reentrant::LookUp);
    Frame(2.0f);
    EXPECT_TRUE(user->foundByName);
    // A counter that does not repeat can no longer be found by its name once it is completing, so
    // the handler gets a new one.
    EXPECT_FALSE(user->foundByName == once);
    EXPECT_EQ(user->foundByName->RemainingMS(), 5000);
}

TEST_F(CountdownTest, SceneChangeEndsSceneBoundCountersOnly) {
    auto scene = Watch(10s);
    auto cross = service->Countdown(10s, true);
    plat::Event<> changingScene;
    service->ListenToSceneChanges(changingScene);
    changingScene.Dispatch();
    // Leaving the scene drops the counter without telling its completion handlers.
    EXPECT_EQ(listener->completes, 0);
    EXPECT_EQ(service->CounterCount(), 1u);
    Frame(1.0f);
    EXPECT_EQ(cross->RemainingMS(), 9000);
    // The reference keeps the object readable, but the service no longer counts it down.
    EXPECT_EQ(scene->RemainingMS(), 10000);
}

struct SceneChanger : plat::Object {
    // Borrowed pointer: the event lives in the test body and must outlast the dispatch.
    plat::Event<>* changingScene = nullptr;
    void Leave() { changingScene->Dispatch(); }
};

// A completion handler that changes the scene removes counters under the walk: every counter left is counted down
// once in that frame, not twice and not never.
TEST_F(CountdownTest, ASceneChangeFromAHandlerLeavesTheWalkWhole) {
    plat::Event<> changingScene;
    service->ListenToSceneChanges(changingScene);
    auto changer = plat::New<SceneChanger>();
    changer->changingScene = &changingScene;
    auto first = service->Countdown(10s, true);
    auto sceneBound = service->Countdown(10s);
    auto leaving = service->Countdown(1s);
    leaving->OnComplete(changer.Get(), &SceneChanger::Leave);
    auto last = service->Countdown(10s, true);
    Frame(2.0f);
    EXPECT_EQ(service->CounterCount(), 2u);
    EXPECT_EQ(first->RemainingMS(), 8000);
    EXPECT_EQ(last->RemainingMS(), 8000);
    // Still the full 10 s: it was removed by the scene change before the walk counted it down.
    EXPECT_EQ(sceneBound->RemainingMS(), 10000);
}

struct Thrower : plat::Object {
    int calls = 0;
    void OnText(const std::string&) {
        ++calls;
        // The exception must stay inside the counter, or the listener registered after this one
        // would miss its texts.
        throw std::runtime_error("broken view");
    }
};

TEST_F(CountdownTest, HandlersAndValues) {
    auto thrower = plat::New<Thrower>();
    auto counter = service->Countdown(2500ms);
    counter->OnRemainingTimeChanged(thrower.Get(), &Thrower::OnText);
    counter->OnRemainingTimeChanged(listener.Get(), &Listener::OnText);
    counter->ForceUpdate();
    EXPECT_EQ(thrower->calls, 1);  // dropped after its first throw
    // One text came on registration and one from ForceUpdate, despite the failing handler.
    EXPECT_EQ(listener->texts.size(), 2u);
    counter->RemoveTimeChanged(listener.Get(), &Listener::OnText);
    counter->ForceUpdate();
    EXPECT_EQ(listener->texts.size(), 2u);

    EXPECT_EQ(counter->RemainingSeconds(), 2);
    auto concrete = plat::StaticCast<Counter>(counter);
    concrete->SetRemainingMS(1500);
    // Halves go to the even number: 2.5 s and 1.5 s both give 2. Milliseconds are cut off instead,
    // so 999.9 reads 999.
    EXPECT_EQ(counter->RemainingSeconds(), 2);
    concrete->SetRemainingMS(999.9);
    EXPECT_EQ(counter->RemainingMS(), 999);
    counter->SetFormatter(std::make_shared<DigitalCounterFormatter>());
    // Passing null brings back the default formatter rather than leaving the counter without one.
    counter->SetFormatter(nullptr);
    EXPECT_TRUE(std::dynamic_pointer_cast<DefaultCounterFormatter>(counter->Formatter()));
    counter->Cancel(true);
    EXPECT_EQ(service->Countdown(1s, false, "")->RemainingMS(), 1000);
}

struct FixedServerClock : IServerClock {
    std::int64_t millis = 1'800'000'000'000;
    // Derived from the same field as CurrentMillis, so both views of the clock agree.
    DateTime CurrentTime() const override { return TimeUtil::UnixTimestampToDateTime(millis); }
    std::int64_t CurrentMillis() const override { return millis; }
};

TEST_F(CountdownTest, CountdownsAgainstTheServerClock) {
    auto clock = std::make_shared<FixedServerClock>();
    auto timed = plat::New<CountdownService>(clock, [this] { return now; });
    // The fixture's service was built without a server clock, so a countdown to a point in time is
    // refused.
    EXPECT_THROW(service->CountdownTo(UtcNow()), std::logic_error);
    // An energy refill of 300 s, last refilled 1000 s ago, with three refills done since.
    auto energy = timed->CountdownSince(1200s, clock->millis - 1'000'000);
    energy->SetFormatter(std::make_shared<ScaledCounterFormatter>(40));
    energy->OnRemainingTimeChanged(listener.Get(), &Listener::OnText);
    EXPECT_EQ(listener->texts, std::vector<std::string>{"3<size=30>min</size> 20<size=30>s</size>"});
    auto until = timed->CountdownTo(TimeUtil::UnixTimestampToDateTime(clock->millis + 90'000));
    EXPECT_EQ(until->RemainingMS(), 90'000);
}

TEST(CounterFormatter, Forms) {
    EXPECT_EQ(DigitalCounterFormatter().Format(5, "min", 3, "s"), "05:03");
    // The digital form ignores the units, pads to two digits and fills in zero minutes for a lone
    // value.
    EXPECT_EQ(DigitalCounterFormatter().Format(3, "s"), "00:03");
    EXPECT_EQ(ScaledCounterFormatter(40).Format(5, "min", 3, "s"), "5<size=30>min</size> 3<size=30>s</size>");
    // The second argument is added to the font size for the unit: 40 - 20 = 20. Left out, it takes
    // off 10.
    EXPECT_EQ(ScaledCounterFormatter(40, -20).Format(3, "s"), "3<size=20>s</size>");
    // A leading zero value is dropped and the short form used, unlike in GetTimeString below.
    EXPECT_EQ(CounterFormatterUtil::Format(0, "min", 3, "s", DefaultCounterFormatter()), "3s");
}

struct CountingTexts : Harrowdel::IUnitTexts {
    std::string language = "xx";
    // Counts fetches, so that cached answers can be told from new ones; mutable because Get is
    // const.
    mutable int gets = 0;
    bool blank = false;
    std::string Language() const override { return language; }
    std::string Get(std::string_view key) const override {
        ++gets;
        if (blank) return {};
        // Cuts the first 11 characters off the key; a shorter key would make substr throw.
        return language + ":" + std::string(key.substr(11));
    }
};

TEST(TimeString, UsesLocalizedUnitsAndAlwaysTheFourValueForm) {
    using namespace Harrowdel::CounterFormatterUtil;
    Harrowdel::EnglishUnitTexts english;
    EXPECT_EQ(GetTimeString(45s, nullptr, english), "0min 45s");
    EXPECT_EQ(GetTimeString(0s, nullptr, english), "0min 0s");
    // Negative time is shown as zero.
    EXPECT_EQ(GetTimeString(-5s, nullptr, english), "0min 0s");
    EXPECT_EQ(GetTimeString(53h, nullptr, english), "2d 5h");
    EXPECT_EQ(GetTimeString(3h + 4min, nullptr, english), "3h 4min");
    CountingTexts texts;
    EXPECT_EQ(GetTimeString(45s, nullptr, texts), "0xx:Minute 45xx:Second");
    GetTimeString(45s, nullptr, texts);
    // One fetch each for minute and second: the repeated call is answered from the cache.
    EXPECT_EQ(texts.gets, 2);
    texts.language = "zh";
    EXPECT_EQ(LocalizeUnit(Harrowdel::CounterUnit::Second, texts), "zh:Second");
    // A change of language makes the cached second stale, so it is fetched again.
    EXPECT_EQ(texts.gets, 3);
    // A unit whose text came back empty is fetched again.
    texts.blank = true;
    EXPECT_EQ(LocalizeUnit(Harrowdel::CounterUnit::Day, texts), "");
    texts.blank = false;
    EXPECT_EQ(LocalizeUnit(Harrowdel::CounterUnit::Day, texts), "zh:Day");
    // The blank answer cost one fetch and was not kept, and the retry cost another.
    EXPECT_EQ(texts.gets, 5);
}

}  // namespace
}  // namespace kestrel::util

#include "framework/util/countdown.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace kestrel::util {

namespace {

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double WholeMilliseconds(TimeSpan span) {
    // Cut to the millisecond, as the countdowns count.
    return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(span).count());
}

// Calls each handler in order; one that throws is dropped and the walk goes on with the one moved into its place.
// Handlers whose owner is gone are dropped too.
template <class List, class... Args>
void CallEach(List& handlers, bool dropThrowing, const Args&... args) {
    for (std::size_t i = 0; i < handlers.size();) {
        auto handler = handlers[i];
        bool ok = true;
        try {
            ok = handler.Invoke(args...);
        } catch (...) {
            ok = !dropThrowing;
        }
        if (ok) {
            ++i;
            continue;
        }
        // The list may have changed under the call: drop the handler where it is now.
        auto found = std::ranges::find_if(handlers, [&](const auto& h) { return h.Key() == handler.Key(); });
        if (found != handlers.end()) {
            i = static_cast<std::size_t>(found - handlers.begin());
            handlers.erase(found);
        }
    }
}

template <class List>
void RemoveFirst(List& handlers, const plat::CallbackKey& key) {
    auto found = std::ranges::find_if(handlers, [&](const auto& h) { return h.Key() == key; });
    if (found != handlers.end()) handlers.erase(found);
}

}  // namespace

Counter::Counter(double durationMS, bool crossContext, std::string name, bool repeat,
                 std::shared_ptr<ICounterValueExtractor> valueExtractor)
    : crossContext_(crossContext),
      name_(std::move(name)),
      repeat_(repeat),
      duration_(durationMS),
      remainingTimeMS_(durationMS),
      valueExtractor_(std::move(valueExtractor)),
      formatter_(std::make_shared<DefaultCounterFormatter>()) {}

int Counter::RemainingSeconds() const {
    return static_cast<int>(std::nearbyint(static_cast<double>(RemainingMS()) / 1000.0));
}

void Counter::SetRemainingMS(double remainingMS) {
    remainingTimeMS_ = remainingMS;
    forceNextUpdate_ = true;
}

void Counter::SetFormatter(std::shared_ptr<ICounterFormatter> formatter) {
    formatter_ = formatter ? std::move(formatter) : std::make_shared<DefaultCounterFormatter>();
}

void Counter::Reset(double durationMS) {
    duration_ = durationMS;
    remainingTimeMS_ = durationMS;
    ended_ = false;
    onUpdate_.clear();
    onComplete_.clear();
}

void Counter::Cancel(bool callOnComplete) {
    plat::Ref<Counter> keep(this);
    ended_ = true;
    if (callOnComplete) RunCompletion(false);
    onUpdate_.clear();
    onComplete_.clear();
}

void Counter::AddTimeChanged(plat::Callback<const std::string&> handler) {
    onUpdate_.push_back(std::move(handler));
    Update(0, true);
}

void Counter::AddComplete(plat::Callback<> handler) {
    onComplete_.push_back(std::move(handler));
}
void Counter::RemoveTimeChangedKey(const plat::CallbackKey& key) {
    RemoveFirst(onUpdate_, key);
}
void Counter::RemoveOnCompleteKey(const plat::CallbackKey& key) {
    RemoveFirst(onComplete_, key);
}

void Counter::RunCompletion(bool dropThrowing) {
    // The walk runs on a copy when throwing handlers are only skipped, so that the list itself stays as it is.
    if (dropThrowing) {
        CallEach(onComplete_, true);
    } else {
        auto handlers = onComplete_;
        CallEach(handlers, false);
    }
}

bool Counter::Update(double deltaTimeMS, bool forceUpdate) {
    if (ended_) return false;
    plat::Ref<Counter> keep(this);
    double previous = remainingTimeMS_;
    remainingTimeMS_ -= deltaTimeMS;
    SendText(previous, forceUpdate || forceNextUpdate_);
    if (remainingTimeMS_ > 0) return true;
    // Ended before the handlers run: a handler that updates or looks up this counter sees it finished, and one that
    // restarts it keeps it running.
    ended_ = true;
    RunCompletion(true);
    return !ended_;
}

void Counter::SendText(double previous, bool force) {
    CounterUnits units = valueExtractor_->Extract(remainingTimeMS_);
    if (std::floor(remainingTimeMS_ / units.minorUnitMS) < std::floor(previous / units.minorUnitMS) || force) {
        int majorValue = static_cast<int>(std::trunc(remainingTimeMS_ / units.majorUnitMS));
        int minorValue =
            static_cast<int>(std::ceil((remainingTimeMS_ - units.majorUnitMS * majorValue) / units.minorUnitMS));
        if (units.minorUnitMS * minorValue == units.majorUnitMS) {
            minorValue = 0;
            ++majorValue;
        }
        std::shared_ptr<ICounterFormatter> formatter = formatter_;
        std::string text = majorValue < 1 ? formatter->Format(minorValue, units.minorUnit)
                                          : formatter->Format(majorValue, units.majorUnit, minorValue, units.minorUnit);
        CallEach(onUpdate_, true, text);
    }
    forceNextUpdate_ = false;
}

std::string Counter::Describe() const {
    return name_.empty() ? Object::Describe() : name_;
}

CountdownService::CountdownService(std::shared_ptr<IServerClock> serverTime, std::function<double()> realtime)
    : serverTime_(std::move(serverTime)), realtime_(realtime ? std::move(realtime) : SteadySeconds) {}

const std::shared_ptr<ICounterValueExtractor>& CountdownService::ValueExtractor() {
    if (!valueExtractor_) valueExtractor_ = std::make_shared<DefaultCounterValueExtractor>();
    return valueExtractor_;
}

plat::Ref<Counter> CountdownService::Find(const std::string& name, bool crossContext) const {
    if (name.empty()) return nullptr;
    for (const auto& counter : counters_)
        if (counter->CrossContext() == crossContext && counter->Name() == name &&
            (!counter->Ended() || counter->Repeat()))
            return counter;
    return nullptr;
}

plat::Ref<ICounter> CountdownService::Countdown(TimeSpan duration, bool crossContext, const std::string& name,
                                                bool repeat) {
    plat::Ref<Counter> counter = Find(name, crossContext);
    if (!counter) {
        plat::Scope::Use use(OwnerScope());
        counter = plat::New<Counter>(WholeMilliseconds(duration), crossContext, name, repeat, ValueExtractor());
        counters_.push_back(counter);
    } else if (counter->Repeat()) {
        counter->Reset(WholeMilliseconds(duration));
    }
    if (!started_) {
        started_ = true;
        previousRealtime_ = realtime_();
    }
    return counter;
}

plat::Ref<ICounter> CountdownService::CountdownSince(TimeSpan duration, std::int64_t since, bool crossContext,
                                                     const std::string& name, bool repeat) {
    if (!serverTime_) throw std::logic_error("[CountdownService] no server clock is set");
    std::int64_t elapsedMS = serverTime_->CurrentMillis() - since;
    return Countdown(duration - TimeSpan(elapsedMS * kTicksPerMillisecond), crossContext, name, repeat);
}

plat::Ref<ICounter> CountdownService::CountdownTo(DateTime dateTime, bool crossContext, const std::string& name,
                                                  bool repeat) {
    if (!serverTime_) throw std::logic_error("[CountdownService] no server clock is set");
    return Countdown(Between(serverTime_->CurrentTime(), dateTime), crossContext, name, repeat);
}

void CountdownService::ModifyAll(TimeSpan mod) {
    for (const auto& counter : counters_)
        counter->SetRemainingMS(static_cast<double>(counter->RemainingMS()) + WholeMilliseconds(mod));
}

void CountdownService::Update(float deltaSeconds) {
    if (!started_) return;
    if (counters_.empty()) {
        started_ = false;
        return;
    }
    double now = realtime_();
    double delta = resumed_ ? now - previousRealtime_ : static_cast<double>(deltaSeconds);
    previousRealtime_ = now;
    plat::Ref<CountdownService> keep(this);
    // From the last counter down, over the counters registered when the frame began. Handlers may add counters (they
    // wait for the next frame), cancel or reset them, or change the scene, which takes scene-bound counters out of
    // the list: a counter that left the list is passed over, and none is counted down twice.
    walk_.assign(counters_.begin(), counters_.end());
    for (auto at = walk_.rbegin(); at != walk_.rend(); ++at) {
        plat::Ref<Counter> counter = *at;
        if (std::ranges::find(counters_, counter) == counters_.end()) continue;
        bool running = counter->Update(delta * 1000.0);
        sceneHasChanged_ = false;
        auto found = std::ranges::find(counters_, counter);
        if (found != counters_.end() && !running && !counter->Repeat()) counters_.erase(found);
    }
    walk_.clear();
    resumed_ = false;
}

void CountdownService::OnSceneChanging() {
    sceneHasChanged_ = true;
    std::vector<plat::Ref<Counter>> ending;
    for (const auto& counter : counters_)
        if (!counter->CrossContext()) ending.push_back(counter);
    std::erase_if(counters_, [](const auto& counter) { return !counter->CrossContext(); });
    for (const auto& counter : ending) counter->Cancel(false);
}

}  // namespace kestrel::util

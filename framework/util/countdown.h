// Countdowns driven by frame time: each counter sends its remaining time as text whenever the shown value changes
// and runs its completion handlers once it reaches zero. Named counters are found again by later screens;
// scene-bound ones end with their scene, cross-context ones live for the whole run.
//
// Remaining time is kept in double milliseconds, so week-long countdowns still move by single frames.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/util/counter_format.h"
#include "framework/util/time_values.h"
#include "platform/core/callback.h"
#include "platform/core/object.h"

namespace kestrel::util {

class ICounter {
  public:
    virtual ~ICounter() = default;

    // Ends the counter; with callOnComplete its completion handlers run first (a throwing one is skipped). Both
    // handler lists are emptied.
    virtual void Cancel(bool callOnComplete = false) = 0;
    // Sends the current text now.
    virtual void ForceUpdate() = 0;
    // Remaining time truncated to whole milliseconds.
    virtual std::int64_t RemainingMS() const = 0;
    // Whole milliseconds over 1000, halves to even.
    virtual int RemainingSeconds() const = 0;
    virtual const std::shared_ptr<ICounterFormatter>& Formatter() const = 0;
    // Null installs a new default formatter.
    virtual void SetFormatter(std::shared_ptr<ICounterFormatter> formatter) = 0;

    // Adds a text handler and sends it the current text at once.
    template <class O, class M>
    ICounter& OnRemainingTimeChanged(O* owner, M&& method) {
        AddTimeChanged(plat::Callback<const std::string&>(owner, std::forward<M>(method)));
        return *this;
    }
    template <class O, class M>
    ICounter& OnComplete(O* owner, M&& method) {
        AddComplete(plat::Callback<>(owner, std::forward<M>(method)));
        return *this;
    }
    // Removes the first handler with this owner and method.
    template <class O, class M>
    void RemoveTimeChanged(O* owner, const M& method) {
        RemoveTimeChangedKey(plat::detail::MakeKey(owner, method));
    }
    template <class O, class M>
    void RemoveOnComplete(O* owner, const M& method) {
        RemoveOnCompleteKey(plat::detail::MakeKey(owner, method));
    }

  protected:
    virtual void AddTimeChanged(plat::Callback<const std::string&> handler) = 0;
    virtual void AddComplete(plat::Callback<> handler) = 0;
    virtual void RemoveTimeChangedKey(const plat::CallbackKey& key) = 0;
    virtual void RemoveOnCompleteKey(const plat::CallbackKey& key) = 0;
};

// The clock of the server, for countdowns to a date; the backend's server time service implements it.
class IServerClock {
  public:
    virtual ~IServerClock() = default;
    virtual DateTime CurrentTime() const = 0;
    virtual std::int64_t CurrentMillis() const = 0;
};

class ICountdownService {
  public:
    virtual ~ICountdownService() = default;
    // A new counter, or the registered one of that name and flag: a repeating one is restarted with the new
    // duration and loses its handlers, a running one is returned untouched.
    virtual plat::Ref<ICounter> Countdown(TimeSpan duration, bool crossContext = false, const std::string& name = {},
                                          bool repeat = false) = 0;
    // The duration less the time since since (Unix milliseconds) on the server clock.
    virtual plat::Ref<ICounter> CountdownSince(TimeSpan duration, std::int64_t since, bool crossContext = false,
                                               const std::string& name = {}, bool repeat = false) = 0;
    virtual plat::Ref<ICounter> CountdownTo(DateTime dateTime, bool crossContext = false, const std::string& name = {},
                                            bool repeat = false) = 0;
    // Moves every counter by mod, in whole milliseconds.
    virtual void ModifyAll(TimeSpan mod) = 0;
    virtual const std::shared_ptr<ICounterValueExtractor>& ValueExtractor() = 0;
    virtual void SetValueExtractor(std::shared_ptr<ICounterValueExtractor> extractor) = 0;
};

class Counter : public plat::Object, public ICounter {
  public:
    Counter(double durationMS, bool crossContext, std::string name, bool repeat,
            std::shared_ptr<ICounterValueExtractor> valueExtractor);

    void Cancel(bool callOnComplete = false) override;
    void ForceUpdate() override { Update(0, true); }
    std::int64_t RemainingMS() const override { return static_cast<std::int64_t>(remainingTimeMS_); }
    int RemainingSeconds() const override;
    // Sets the remaining time and sends the text at the next update.
    void SetRemainingMS(double remainingMS);
    const std::shared_ptr<ICounterFormatter>& Formatter() const override { return formatter_; }
    void SetFormatter(std::shared_ptr<ICounterFormatter> formatter) override;

    const std::string& Name() const { return name_; }
    bool Repeat() const { return repeat_; }
    bool CrossContext() const { return crossContext_; }
    bool Ended() const { return ended_; }
    const std::string& MajorFormat() const { return majorFormat_; }
    void SetMajorFormat(std::string format) { majorFormat_ = std::move(format); }
    const std::string& MinorFormat() const { return minorFormat_; }
    void SetMinorFormat(std::string format) { minorFormat_ = std::move(format); }

    // Restarts with a new duration and no handlers.
    void Reset(double durationMS);
    // Counts down by delta; answers whether the counter still runs. An ended counter does nothing.
    bool Update(double deltaTimeMS, bool forceUpdate = false);
    std::string Describe() const override;

  protected:
    void AddTimeChanged(plat::Callback<const std::string&> handler) override;
    void AddComplete(plat::Callback<> handler) override;
    void RemoveTimeChangedKey(const plat::CallbackKey& key) override;
    void RemoveOnCompleteKey(const plat::CallbackKey& key) override;

  private:
    void SendText(double previous, bool force);
    void RunCompletion(bool dropThrowing);

    bool crossContext_;
    std::string name_;
    bool repeat_;
    std::vector<plat::Callback<const std::string&>> onUpdate_;
    std::vector<plat::Callback<>> onComplete_;
    double duration_;
    bool forceNextUpdate_ = false;
    double remainingTimeMS_;
    bool ended_ = false;
    std::shared_ptr<ICounterValueExtractor> valueExtractor_;
    std::string majorFormat_;
    std::string minorFormat_;
    std::shared_ptr<ICounterFormatter> formatter_;
};

class CountdownService : public plat::Object, public ICountdownService {
  public:
    // realtime gives seconds on a clock that keeps running while the application is suspended.
    explicit CountdownService(std::shared_ptr<IServerClock> serverTime = nullptr,
                              std::function<double()> realtime = nullptr);

    plat::Ref<ICounter> Countdown(TimeSpan duration, bool crossContext = false, const std::string& name = {},
                                  bool repeat = false) override;
    plat::Ref<ICounter> CountdownSince(TimeSpan duration, std::int64_t since, bool crossContext = false,
                                       const std::string& name = {}, bool repeat = false) override;
    plat::Ref<ICounter> CountdownTo(DateTime dateTime, bool crossContext = false, const std::string& name = {},
                                    bool repeat = false) override;
    void ModifyAll(TimeSpan mod) override;
    const std::shared_ptr<ICounterValueExtractor>& ValueExtractor() override;
    void SetValueExtractor(std::shared_ptr<ICounterValueExtractor> extractor) override {
        valueExtractor_ = std::move(extractor);
    }

    // One frame: every counter counts down by the frame's unscaled time, or by the real time since the last frame
    // after a resume. The root context calls it from a frame step.
    void Update(float deltaSeconds);
    // The scene is about to change: scene-bound counters end without their completion handlers.
    void OnSceneChanging();
    // The application came back: the next update counts the real time spent away.
    void OnResumed() { resumed_ = true; }
    // The service lives for the whole run: it hears every scene change and every resume, and never stops listening.
    void ListenToSceneChanges(plat::Event<>& changingScene) {
        changingScene.AddListener(this, &CountdownService::OnSceneChanging);
    }
    template <class... Args>
    void ListenToResume(plat::Event<Args...>& resume) {
        resume.AddListener(this, [this](Args...) { OnResumed(); });
    }

    std::size_t CounterCount() const { return counters_.size(); }

  private:
    plat::Ref<Counter> Find(const std::string& name, bool crossContext) const;

    std::shared_ptr<IServerClock> serverTime_;
    std::function<double()> realtime_;
    std::vector<plat::Ref<Counter>> counters_;
    // The counters of the frame being walked.
    std::vector<plat::Ref<Counter>> walk_;
    bool started_ = false;
    bool resumed_ = false;
    bool sceneHasChanged_ = false;
    double previousRealtime_ = 0;
    std::shared_ptr<ICounterValueExtractor> valueExtractor_;
};

}  // namespace kestrel::util

// Live events: designer-authored messages and events that run for the periods of their timing. The service polls
// them on the server clock, starts each through its executor once its period is active and the player qualifies,
// and completes it when the period is over.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/backend/identity/server_time.h"
#include "framework/core/coroutine_starter.h"
#include "game/data/deep_link.h"
#include "game/data/dialog_color.h"
#include "game/data/event_timing.h"
#include "game/data/notifications_feature.h"
#include "game/data/player_facts.h"
#include "game/data/runeward_live_feature.h"
#include "platform/core/promise.h"

namespace Harrowdel {

enum class WelcomeDialogMode { Always = 0, Once = 1, Never = 2 };

// Read-only access to one event, apart from Notification(), which hands out a mutable reference. A
// caller holding only a LiveEventPtr can therefore change the notification that every other holder
// of the event sees.
class ILiveEvent {
  public:
    virtual ~ILiveEvent() = default;
    virtual const std::string& Id() const = 0;
    virtual bool ActivateOnStartOnly() const = 0;
    virtual const std::string& Title() const = 0;
    virtual const std::string& Description() const = 0;
    virtual const MessageTextColor& TitleColor() const = 0;
    virtual const MessageTextColor& DescriptionColor() const = 0;
    virtual const std::string& ButtonText() const = 0;
    virtual const ::Harrowdel::DialogColor& DialogColor() const = 0;
    virtual WelcomeDialogMode DialogMode() const = 0;
    virtual DeepLink Link() const = 0;
    virtual const IEventTiming& Timing() const = 0;
    // The time is an argument and the event reads no clock itself, so the caller chooses the
    // clock. Use one time value for related calls, or the status and the period may describe
    // different moments.
    virtual EventStatus GetStatus(DateTime time) const = 0;
    virtual int GetCurrentPeriod(DateTime time) const = 0;
    virtual int MaximumProgress() const = 0;
    virtual int MinimumProgress() const = 0;
    virtual int MinimumLogins() const = 0;
    virtual NotificationDef& Notification() = 0;
};

using LiveEventPtr = std::shared_ptr<ILiveEvent>;

// The data behind ILiveEvent. Most getters return references into these public fields, so a
// reference is valid only as long as the event lives, and a changed field shows through it at
// once.
struct LiveEvent : ILiveEvent {
    LiveEvent();

    const std::string& Id() const override { return id; }
    bool ActivateOnStartOnly() const override { return activateOnStartOnly; }
    const std::string& Title() const override { return title; }
    const std::string& Description() const override { return description; }
    const MessageTextColor& TitleColor() const override { return titleColor; }
    const MessageTextColor& DescriptionColor() const override { return descriptionColor; }
    const std::string& ButtonText() const override { return buttonText; }
    const ::Harrowdel::DialogColor& DialogColor() const override { return dialogColor; }
    WelcomeDialogMode DialogMode() const override { return dialogMode; }
    DeepLink Link() const override { return link; }
    const IEventTiming& Timing() const override { return timing; }
    // Status and period come from the timing alone. Progress and login minimums play no part here,
    // so an active status does not mean that this player qualifies; the service has separate
    // checks for that.
    EventStatus GetStatus(DateTime time) const override { return timing.GetStatus(time); }
    int GetCurrentPeriod(DateTime time) const override { return timing.GetCurrentPeriod(time); }
    int MaximumProgress() const override { return maximumProgress; }
    int MinimumProgress() const override { return minimumProgress; }
    int MinimumLogins() const override { return minimumLogins; }
    NotificationDef& Notification() override { return notification; }
    const std::string& Icon() const { return icon; }

    std::string id;  // a fresh GUID unless the content names one
    bool activateOnStartOnly = false;
    std::string title;
    std::string description;
    std::string buttonText;
    MessageTextColor titleColor;
    MessageTextColor descriptionColor;
    ::Harrowdel::DialogColor dialogColor;
    EventTiming timing;
    std::string icon;  // a baked sprite name
    WelcomeDialogMode dialogMode = WelcomeDialogMode::Always;
    DeepLink link = DeepLink::Shop;
    int minimumProgress = 0;
    int maximumProgress = 0;
    int minimumLogins = 0;
    NotificationDef notification;
};

class ILiveEventFeature {
  public:
    virtual ~ILiveEventFeature() = default;
    // A new list of the record's events.
    virtual std::vector<LiveEventPtr> LiveEvents() const = 0;
};

// A single settings record that carries a list of events. The service works with ILiveEventFeature
// and does not need this class, while the RunewardLiveFeature base makes it loadable and
// translatable like other records.
class LiveEventFeature : public RunewardLiveFeature, public ILiveEventFeature {
  public:
    // A vector of pointers to LiveEvent does not convert to a vector of pointers to ILiveEvent, so
    // the elements have to be converted into a new list. Adding to or removing from the result
    // leaves liveEvents unchanged.
    std::vector<LiveEventPtr> LiveEvents() const override;

    std::vector<std::shared_ptr<LiveEvent>> liveEvents;
};

// Raised with true when an event starts and with false when it ends.
class LiveEventSignal : public plat::Signal<LiveEventPtr, bool> {};

using PlayerFactsPtr = std::shared_ptr<const IPlayerFacts>;
using PlayerFactsPromise = plat::Ref<plat::Promise<PlayerFactsPtr>>;
using DonePromise = plat::Ref<plat::Promise<>>;

class ILiveEventExecutor {
  public:
    virtual ~ILiveEventExecutor() = default;
    virtual int Period() const = 0;
    virtual DonePromise Start(int period) = 0;
    virtual DonePromise Complete() = 0;
    virtual LiveEventPtr Event() const = 0;
    virtual bool IsMessage() const = 0;
    virtual bool Started() const = 0;
    virtual bool Completed() const = 0;
    virtual bool HasBeenRead() const = 0;
    virtual bool IsEvent() const = 0;
    virtual plat::Ref<plat::Promise<std::string>> OpenDialog() = 0;
    virtual plat::Event<>& OnComplete() = 0;
};

using LiveEventExecutorRef = plat::Ref<ILiveEventExecutor>;

// The executor kept for an event's class; the root adapts its executor provider to this face.
class ILiveEventExecutorProvider {
  public:
    virtual ~ILiveEventExecutorProvider() = default;
    virtual LiveEventExecutorRef Executor(const LiveEventPtr& event) = 0;
};

// The non-generic part of every live-event executor: its start and completion, held back until the player record
// has loaded.
class LiveEventExecutorBase : public plat::Object, public ILiveEventExecutor {
  public:
    // Takes a promise of the player record, so an executor can be created before the record has
    // loaded. PlayerRecord() can be null until then.
    LiveEventExecutorBase(PlayerFactsPromise playerPromise, plat::Ref<LiveEventSignal> liveEventSignal);

    int Period() const override { return period_; }
    DonePromise Start(int period) override;
    DonePromise Complete() override;
    bool IsMessage() const override { return true; }
    // Tests that a start promise exists, not that it has resolved. Code that needs the start to be
    // finished must wait on the promise returned by Start().
    bool Started() const override { return !startPromise_.IsEmpty(); }
    // As with Started(), this turns true once the completion promise exists, which alone does not
    // say that the promise has resolved.
    bool Completed() const override { return !completePromise_.IsEmpty(); }
    bool HasBeenRead() const override;
    // Paired with IsMessage(): by default an executor is a message and not an event. The two are
    // independent virtuals, so an executor that changes one must consider the other as well.
    bool IsEvent() const override { return false; }
    plat::Event<>& OnComplete() override { return onComplete_; }

  protected:
    // The hooks for subclasses are empty rather than pure, so an executor overrides just the step
    // it needs. Start() and Complete() are the public entry points; they hand out the promises and
    // take care of the waiting.
    virtual void DoStart() {}
    virtual void DoComplete(const LiveEventPtr&) {}
    const PlayerFactsPtr& PlayerRecord() const { return player_; }

  private:
    void OnPlayer(const PlayerFactsPtr& player);
    void End();

    // Separate flags for start and end, so that both can be on hold at once while the player
    // record is loading.
    bool startPending_ = false;
    bool endPending_ = false;
    // These two handles are also the state behind Started() and Completed(). Assigning or clearing
    // one changes the answer, so no extra boolean has to be kept in step.
    DonePromise startPromise_;
    DonePromise completePromise_;
    PlayerFactsPtr player_;
    // Reads 0 until a period is stored. Ask Started() to learn whether a start has been requested,
    // rather than testing this number.
    int period_ = 0;
    plat::Ref<LiveEventSignal> liveEventSignal_;
    PlayerFactsPromise playerPromise_;
    plat::Event<> onComplete_;
};

// The base of an executor of events of type E; concrete executors supply the dialog.
template <class E>
class LiveEventExecutor : public LiveEventExecutorBase {
  public:
    using LiveEventExecutorBase::LiveEventExecutorBase;

    // Null until SetExecutable() has been called, so an executor must be given its event before it
    // is used. The conversion to LiveEventPtr is what requires E to derive from ILiveEvent; the
    // result shares ownership with event_.
    LiveEventPtr Event() const override { return event_; }
    // The data object this executor runs.
    void SetExecutable(std::shared_ptr<E> event) { event_ = std::move(event); }
    // The same object as Event(), but with its concrete type, so a dialog can reach members that
    // ILiveEvent lacks, such as LiveEvent::Icon().
    const std::shared_ptr<E>& TypeExecutable() const { return event_; }

  private:
    std::shared_ptr<E> event_;
};

// One started occurrence of an event, for one period.
class UniqueLiveEvent : public plat::Object {
  public:
    // The period is stored here as well as in the executor because the two can diverge: the
    // executor's value is set by Start(), while an occurrence has no way to change its own.
    UniqueLiveEvent(LiveEventExecutorRef executor, int period);

    const LiveEventExecutorRef& Executor() const { return executor_; }
    int Period() const { return period_; }
    // Passes the occurrence itself, so one handler can serve many occurrences and still know which
    // has finished. The executor's own OnComplete() carries no argument.
    plat::Event<plat::Ref<UniqueLiveEvent>>& OnComplete() { return onComplete_; }

  private:
    void OnExecutorComplete();

    LiveEventExecutorRef executor_;
    int period_;
    plat::Event<plat::Ref<UniqueLiveEvent>> onComplete_;
};

using LiveEventStart = plat::Event<LiveEventExecutorRef, int>;
using LiveEventFeaturesPromise = plat::Ref<plat::Promise<std::vector<plat::Ref<ILiveEventFeature>>>>;
using ServerTimePromise = plat::Ref<plat::Promise<plat::Ref<kestrel::network::IServerTime>>>;

class ILiveEventService {
  public:
    virtual ~ILiveEventService() = default;
    virtual std::vector<plat::Ref<UniqueLiveEvent>> StartedEvents() const = 0;
    virtual std::vector<LiveEventExecutorRef> Scheduled() const = 0;
    virtual LiveEventStart& OnEvent() = 0;
    virtual bool ProgressRequirement(const ILiveEvent& event) const = 0;
    virtual DonePromise Available() = 0;
    virtual void Start() = 0;
};

class LiveEventService : public plat::Object, public ILiveEventService {
  public:
    // Records, server time and player arrive as promises, but the matching fields hold plain
    // values. Those fields can be empty until the promises deliver, so whatever reads them has to
    // run after that. The scene signal is not kept as a field.
    LiveEventService(plat::Ref<kestrel::context::IRootCoroutineStarter> routines,
                     plat::Ref<ILiveEventExecutorProvider> executors, LiveEventFeaturesPromise records,
                     ServerTimePromise serverTime, PlayerFactsPromise player,
                     plat::Ref<kestrel::context::ChangingSceneSignal> changingScene);

    // Returns a copy of the list, as Scheduled() does, so a caller can loop over it while the
    // service changes its own. The occurrences themselves are shared, not copied.
    std::vector<plat::Ref<UniqueLiveEvent>> StartedEvents() const override { return started_; }
    std::vector<LiveEventExecutorRef> Scheduled() const override { return scheduled_; }
    LiveEventStart& OnEvent() override { return onEvent_; }
    bool ProgressRequirement(const ILiveEvent& event) const override;
    // Each caller gets the same promise, whether it asks before or after the promise resolves.
    DonePromise Available() override { return available_; }
    void Start() override;

    // The routine's first step: the executors of every event, those still to run or running scheduled.
    void Schedule(DateTime now);
    // One pass of the poll at that time; the routine runs one every 0.1 s.
    void Pass(DateTime now);

  private:
    bool LoginsRequirement(const ILiveEvent& event) const;
    bool CanStart(const ILiveEvent& event) const;
    bool TryStart(const plat::Ref<UniqueLiveEvent>& occurrence);
    void StartExecutor(const LiveEventExecutorRef& executor, int period);
    void OnOccurrenceComplete(const plat::Ref<UniqueLiveEvent>& occurrence);
    // The routine behind Start(). Schedule() and Pass() take the time as an argument and are
    // public, so the same steps can also be driven at chosen times without this routine.
    plat::Routine Run();

    plat::Ref<kestrel::context::IRootCoroutineStarter> routines_;
    plat::Ref<ILiveEventExecutorProvider> executors_;
    std::vector<plat::Ref<ILiveEventFeature>> records_;
    plat::Ref<kestrel::network::IServerTime> serverTime_;
    PlayerFactsPtr player_;
    LiveEventStart onEvent_;
    std::vector<plat::Ref<UniqueLiveEvent>> pending_;
    std::vector<plat::Ref<UniqueLiveEvent>> started_;
    // Holds executors, whereas pending_, started_ and passivated_ hold occurrences. An entry here
    // stands for an event as a whole, an entry there for one period of it.
    std::vector<LiveEventExecutorRef> scheduled_;
    std::vector<plat::Ref<UniqueLiveEvent>> passivated_;
    DonePromise available_;
};

}  // namespace Harrowdel

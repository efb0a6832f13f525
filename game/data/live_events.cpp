/*
 * Runs timed live events: polls their status, starts and completes their executors, and tells
 * listeners about both. Once the records, server time and player are available, the service lists
 * executors as scheduled and then makes a pass about every tenth of a second. An active event gets
 * an occurrence, which waits as pending until the player meets its conditions and then counts as
 * started. When its status leaves active, the executor completes, and its completion signal
 * travels through the occurrence back to the service, which drops it. Passive occurrences are kept
 * aside until their event is scheduled or active again.
 */
#include "game/data/live_events.h"

#include <algorithm>

#include "framework/core/promise_util.h"
#include "platform/core/reflect.h"
#include "platform/device/guid.h"

namespace Harrowdel {

PLAT_ENUM(WelcomeDialogMode, Always, Once, Never);
PLAT_ENUM(DeepLink, Shop, FortuneTeller, RateDialog, Credits, Options, DiceBag, Level, TimeMachine, FirstPurchase);
PLAT_RECORD(LiveEvent, id, activateOnStartOnly, title, description, buttonText, titleColor, descriptionColor,
            dialogColor, timing, icon, dialogMode, link, minimumProgress, maximumProgress, minimumLogins, notification);
PLAT_REGISTER(LiveEventFeature, RunewardLiveFeature, liveEvents);

// A new event gets a fresh id, which the read check later uses together with the period.
LiveEvent::LiveEvent() : id(plat::NewGuid()) {}

// Builds a new vector of interface pointers, so a caller can change the list without touching the
// feature's own.
std::vector<LiveEventPtr> LiveEventFeature::LiveEvents() const {
    return std::vector<LiveEventPtr>(liveEvents.begin(), liveEvents.end());
}

LiveEventExecutorBase::LiveEventExecutorBase(PlayerFactsPromise playerPromise,
                                             plat::Ref<LiveEventSignal> liveEventSignal)
    : liveEventSignal_(std::move(liveEventSignal)), playerPromise_(std::move(playerPromise)) {
    playerPromise_->Then(this, &LiveEventExecutorBase::OnPlayer);
}

void LiveEventExecutorBase::OnPlayer(const PlayerFactsPtr& player) {
    player_ = player;
    // Replays a start that was asked for before the player was known. The period was stored then,
    // and the start promise already handed out is the one resolved now.
    if (startPending_) Start(period_);
    if (endPending_) Complete();
}

// Returns one promise for the whole run: a call before the player is known only records the period
// and marks the start as pending. Forgetting the completion promise makes the next completion
// create its own.
DonePromise LiveEventExecutorBase::Start(int period) {
    period_ = period;
    if (startPromise_.IsEmpty()) startPromise_ = plat::MakePromise<>();
    startPending_ = true;
    completePromise_ = {};
    DonePromise promise = startPromise_;
    if (playerPromise_->IsResolved()) {
        startPending_ = false;
        DoStart();
        promise->Resolve();
        // Comes after the start work and the resolved promise, so listeners see an event that is
        // already running.
        liveEventSignal_->Dispatch(Event(), true);
    }
    return promise;
}

DonePromise LiveEventExecutorBase::Complete() {
    // Nothing was started, so there is nothing to end and no signal goes out.
    if (startPromise_.IsEmpty()) return kestrel::promise::PromiseUtil::Success();
    // A completion asked for while the end waits for the player keeps its promise.
    if (completePromise_.IsEmpty() || !endPending_) completePromise_ = plat::MakePromise<>();
    DonePromise promise = completePromise_;
    if (startPending_) {
        // The start work never ran, so the completion work is skipped and only the bookkeeping and
        // signals of the end follow.
        End();
    } else if (!playerPromise_->IsResolved()) {
        endPending_ = true;
    } else {
        DoComplete(Event());
        End();
    }
    return promise;
}

void LiveEventExecutorBase::End() {
    startPending_ = false;
    endPending_ = false;
    // The local reference keeps the promise alive while its handlers run, even if one of them
    // resets the member.
    DonePromise complete = completePromise_;
    complete->Resolve();
    // Cleared before the two signals, so a listener that starts the executor again gets a new
    // promise, and one that completes it again gets an immediate success.
    startPromise_ = {};
    liveEventSignal_->Dispatch(Event(), false);
    onComplete_.Dispatch();
}

// Reads as unread while the player or the event is absent.
bool LiveEventExecutorBase::HasBeenRead() const {
    LiveEventPtr event = Event();
    return player_ && event && player_->HasReadMessage(event->Id(), period_);
}

UniqueLiveEvent::UniqueLiveEvent(LiveEventExecutorRef executor, int period)
    : executor_(std::move(executor)), period_(period) {
    executor_->OnComplete().AddListener(this, &UniqueLiveEvent::OnExecutorComplete);
}

// Adds the occurrence to the executor's bare completion signal, so the service knows which entry
// to drop.
void UniqueLiveEvent::OnExecutorComplete() {
    onComplete_.Dispatch(plat::Ref<UniqueLiveEvent>(this));
}

LiveEventService::LiveEventService(plat::Ref<kestrel::context::IRootCoroutineStarter> routines,
                                   plat::Ref<ILiveEventExecutorProvider> executors, LiveEventFeaturesPromise records,
                                   ServerTimePromise serverTime, PlayerFactsPromise player,
                                   plat::Ref<kestrel::context::ChangingSceneSignal> changingScene)
    : routines_(std::move(routines)), executors_(std::move(executors)) {
    records->Then(this, [this](const std::vector<plat::Ref<ILiveEventFeature>>& list) { records_ = list; });
    serverTime->Then(this, [this](const plat::Ref<kestrel::network::IServerTime>& time) { serverTime_ = time; });
    player->Then(this, [this](const PlayerFactsPtr& record) { player_ = record; });
    // Listeners do not survive a scene change; those in the next scene have to subscribe again.
    if (changingScene) changingScene->AddListener(this, [this] { onEvent_.RemoveAllListeners(); });
    available_ = kestrel::promise::PromiseUtil::All(std::vector<DonePromise>{
        kestrel::promise::PromiseUtil::Done(records), kestrel::promise::PromiseUtil::Done(serverTime),
        kestrel::promise::PromiseUtil::Done(player)});
}

bool LiveEventService::ProgressRequirement(const ILiveEvent& event) const {
    if (!player_) return false;
    int total = player_->ProgressionValue().GetTotalProgress(ProgressionMode::Normal);
    if (total < event.MinimumProgress()) return false;
    // A maximum that is not above the minimum means no upper limit. With 10 and 0 any total from
    // 10 up passes; with 10 and 20 only 10 to 20 does, both ends included.
    return event.MinimumProgress() >= event.MaximumProgress() || total <= event.MaximumProgress();
}

bool LiveEventService::LoginsRequirement(const ILiveEvent& event) const {
    return player_ && player_->LoginCount() >= event.MinimumLogins();
}

bool LiveEventService::CanStart(const ILiveEvent& event) const {
    return ProgressRequirement(event) && LoginsRequirement(event);
}

// Returns false without side effects when the event is missing or the player does not qualify, so
// it can be retried on each pass.
bool LiveEventService::TryStart(const plat::Ref<UniqueLiveEvent>& occurrence) {
    LiveEventExecutorRef executor = occurrence->Executor();
    LiveEventPtr event = executor->Event();
    if (!event || !CanStart(*event)) return false;
    executor->Start(occurrence->Period());
    started_.push_back(occurrence);
    // The listener is attached before the event is announced, so a completion caused by an
    // announcement listener still removes the entry.
    occurrence->OnComplete().AddListener(this, &LiveEventService::OnOccurrenceComplete);
    onEvent_.Dispatch(executor, occurrence->Period());
    return true;
}

void LiveEventService::OnOccurrenceComplete(const plat::Ref<UniqueLiveEvent>& occurrence) {
    occurrence->OnComplete().RemoveListener(this, &LiveEventService::OnOccurrenceComplete);
    std::erase(started_, occurrence);
}

void LiveEventService::StartExecutor(const LiveEventExecutorRef& executor, int period) {
    auto occurrence = plat::New<UniqueLiveEvent>(executor, period);
    pending_.push_back(occurrence);
    bool startOnly = executor->Event() && executor->Event()->ActivateOnStartOnly();
    // A start-only event gets this single attempt; others that fail stay pending and are tried
    // again on later passes.
    if (TryStart(occurrence) || startOnly) std::erase(pending_, occurrence);
}

void LiveEventService::Pass(DateTime now) {
    // Each step walks a copy: starting and completing change the lists it reads.
    std::vector<plat::Ref<UniqueLiveEvent>> touched;
    for (const auto& occurrence : std::vector(pending_))
        if (TryStart(occurrence)) touched.push_back(occurrence);
    std::erase_if(pending_, [&](const auto& o) { return std::ranges::find(touched, o) != touched.end(); });

    // Runs before the scheduled list is walked, so a passive event that has become active is
    // started again in this same pass.
    for (const auto& occurrence : std::vector(passivated_)) {
        EventStatus status = occurrence->Executor()->Event()->GetStatus(now);
        if (status == EventStatus::Scheduled || status == EventStatus::Active) {
            scheduled_.push_back(occurrence->Executor());
            std::erase(passivated_, occurrence);
        }
    }

    for (const auto& occurrence : std::vector(started_)) {
        const LiveEventExecutorRef& executor = occurrence->Executor();
        // Active entries skip the rest of the loop body; the other states fall through to the
        // completion below, after being filed for a later return unless the event is over.
        switch (executor->Event()->GetStatus(now)) {
            case EventStatus::Active:
                continue;
            case EventStatus::Passive:
                passivated_.push_back(occurrence);
                break;
            case EventStatus::Scheduled:
                scheduled_.push_back(executor);
                break;
            case EventStatus::Completed:
                break;
        }
        executor->Complete();
        // Completing usually removes the entry already through the occurrence's signal; erasing it
        // again is harmless.
        std::erase(started_, occurrence);
    }

    std::vector<LiveEventExecutorRef> startedExecutors;
    for (const auto& executor : std::vector(scheduled_)) {
        LiveEventPtr event = executor->Event();
        if (event->GetStatus(now) != EventStatus::Active) continue;
        StartExecutor(executor, event->GetCurrentPeriod(now));
        startedExecutors.push_back(executor);
    }
    // Executors leave the list even if the player did not qualify, since their occurrence now
    // waits in the pending list or was dropped.
    std::erase_if(scheduled_,
                  [&](const auto& e) { return std::ranges::find(startedExecutors, e) != startedExecutors.end(); });
}

// Takes in events that are scheduled or active at this moment and skips those for which no
// executor is provided.
void LiveEventService::Schedule(DateTime now) {
    for (const auto& record : records_) {
        for (const LiveEventPtr& event : record->LiveEvents()) {
            LiveEventExecutorRef executor = executors_->Executor(event);
            if (!executor) continue;
            EventStatus status = event->GetStatus(now);
            if (status == EventStatus::Scheduled || status == EventStatus::Active) scheduled_.push_back(executor);
        }
    }
}

void LiveEventService::Start() {
    routines_->Start(Run());
}

plat::Routine LiveEventService::Run() {
    // The coroutine holds its own reference, so the service stays alive across the suspensions.
    plat::Ref<LiveEventService> self(this);
    // Nothing can be polled before the records, the clock and the player are known.
    while (self->available_->IsPending()) co_await plat::NextFrame();
    // If one of the three sources fails, the routine ends and no event is scheduled.
    if (self->available_->IsFailed()) co_return;
    DateTime now = self->serverTime_->CurrentTime();
    self->Schedule(now);
    // The first pass follows at once with the same time, so events already active need not wait
    // for the first interval.
    self->Pass(now);
    while (true) {
        co_await plat::WaitSeconds(0.1f);
        self->Pass(self->serverTime_->CurrentTime());
    }
}

}  // namespace Harrowdel

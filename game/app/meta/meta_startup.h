// The meta scene's start-up: a fixed list of small steps that run one after another, as frame-stepped routines,
// every time "Meta" is entered. The runner watches each step with a 3-second countdown while the step marks a wait
// as tracked, and leaves a line in the device's local data when such a wait lasts too long; lines of a start-up that
// never finished travel to the server in the player record at the next start.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/coroutine_starter.h"
#include "framework/core/game_context.h"
#include "framework/util/countdown.h"
#include "game/player/inventory.h"
#include "game/player/local/local_device_data.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "platform/core/callback.h"
#include "platform/core/promise.h"
#include "platform/inject/inject.h"
#include "platform/scene/routine.h"

namespace Harrowdel {

class IMetaStartupEvent {
  public:
    virtual ~IMetaStartupEvent() = default;
    // Raised with the event's class name (without namespace) and the wait's id ("" for none).
    virtual plat::Event<std::string, std::string>& OnIssueTrackingStarted() = 0;
    virtual plat::Event<>& OnIssueTrackingEnded() = 0;
    // True from the first step of the event's routine until that routine has ended.
    virtual bool Running() const = 0;
    virtual plat::Routine StartRoutine() = 0;
};

// The events of one visit, in binding order; each event appends itself once it is made.
using MetaStartupEventList = std::vector<plat::Ref<IMetaStartupEvent>>;
using MetaStartupEvents = std::shared_ptr<MetaStartupEventList>;

// The base of every start-up step.
class MetaStartupEvent : public plat::Object, public IMetaStartupEvent {
  public:
    plat::Inject<MetaStartupEvents> StartUpEvents;

    plat::Event<std::string, std::string>& OnIssueTrackingStarted() override { return trackingStarted_; }
    plat::Event<>& OnIssueTrackingEnded() override { return trackingEnded_; }
    bool Running() const override { return running_; }
    // Runs DoMetaStart as it stands. A step that throws is logged and ends the event, so that the start-up goes on
    // to the steps that hand the screen to the player.
    plat::Routine StartRoutine() override;

    void PostConstruct();

  protected:
    virtual plat::Routine DoMetaStart() = 0;
    void StartIssueTracking(const std::string& id = {});
    void StopIssueTracking();

  private:
    plat::Event<std::string, std::string> trackingStarted_;
    plat::Event<> trackingEnded_;
    bool running_ = false;
};

class IMetaStartup {
  public:
    virtual ~IMetaStartup() = default;
    // Resolved once, after the last event has ended.
    virtual plat::Ref<plat::Promise<>> Completed() const = 0;
    virtual void Execute() = 0;
};

// The issue log line of an event: its class name, "/", and the wait's id or "-".
std::string MetaStartupIssueLine(const std::string& eventClass, const std::string& id);
// Appends lines to a record's log, keeping the newest five.
void AppendIssueLogs(std::vector<std::string>& log, const std::vector<std::string>& lines);

class MetaStartup : public plat::Object, public IMetaStartup {
  public:
    static constexpr float kIssueSeconds = 3.0f;
    static constexpr std::size_t kKeptIssueLogs = 5;

    plat::Inject<ILocalDeviceData> localDeviceData;
    plat::Inject<kestrel::context::ICoroutineStarter> coroutineStarter;
    plat::Inject<MetaStartupEvents> starupEvents;
    plat::Inject<kestrel::util::ICountdownService> countdownService;
    // The synced player record, once loaded; absent in a game that has no player loader bound.
    plat::InjectOptional<plat::Promise<SyncedPlayer>> playerPromise;

    MetaStartup();
    plat::Ref<plat::Promise<>> Completed() const override { return completed_; }
    void Execute() override;

  private:
    plat::Routine Run();
    void MoveLeftoverIssueLogs();
    void MoveIssueLogsInto(const SyncedPlayer& player);
    void OnTrackingStarted(const std::string& eventClass, const std::string& id);
    void OnTrackingEnded();

    plat::Ref<plat::Promise<>> completed_;
    plat::Ref<kestrel::util::ICounter> issueCounter_;
};

// Binds the runner and the events of the meta scene, in the order they run.
class MetaStartupBinder {
  public:
    explicit MetaStartupBinder(kestrel::context::GameContext& context) : context_(context) {}

    void Install();
    template <class T>
    void BindEvent(bool bind = true) {
        if (bind) context_.BindEagerSingleton<T>();
    }

  private:
    kestrel::context::GameContext& context_;
};

}  // namespace Harrowdel

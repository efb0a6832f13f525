// The notification bridge: local notifications handed to the platform on one channel, dropped until the player has
// reached the level at which the game asks to register.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/coroutine_starter.h"
#include "framework/core/data_provider.h"
#include "platform/core/promise.h"
#include "platform/device/local_notifications.h"

namespace kestrel::notifications {

// AndroidMobileNotifications passes on the title and body; its icons and channel come from the
// object itself, not from this record.
struct LocalNotification {
    std::string title;
    std::string body;
    std::optional<std::string> subtitle;
    int badgeNumber = 0;
    std::optional<std::string> category;
};

struct MobileNotificationsSettings {
    bool registerForRemoteNotifications = false;
};

struct RemoteNotification {
    std::string identifier;
};

using Clock = std::chrono::system_clock;

// Register comes before Schedule: in the implementations here scheduling has no effect until
// authorization is granted, and Register is what starts the routine for that.
class IMobileNotifications {
  public:
    virtual ~IMobileNotifications() = default;
    virtual util::IDataProvider<std::optional<RemoteNotification>>& RemoteNotificationProvider() = 0;
    virtual void SetSettings(const MobileNotificationsSettings& settings) = 0;
    virtual void Register() = 0;
    virtual void Clear() = 0;
    virtual void Schedule(const LocalNotification& notification, Clock::duration timeUntilTrigger) = 0;
    virtual void Schedule(const LocalNotification& notification, Clock::time_point triggerTime) = 0;
    virtual plat::Ref<plat::Promise<std::vector<std::uint8_t>>> GetDeviceToken() = 0;
};

// Holds the rules common to the platforms and leaves the device work to the Do hooks. Public calls
// come in here, Register runs at most once, and Schedule reaches DoSchedule only after
// GrantAuthorization. A subclass therefore overrides the hooks rather than the public methods, or
// it loses these checks.
class BaseMobileNotifications : public plat::Object, public IMobileNotifications {
  public:
    explicit BaseMobileNotifications(plat::Ref<context::IRootCoroutineStarter> coroutineStarter);

    // The provider is held by this object, so don't keep the reference beyond the object's life.
    util::IDataProvider<std::optional<RemoteNotification>>& RemoteNotificationProvider() override {
        return *remoteNotificationProvider_;
    }
    void SetSettings(const MobileNotificationsSettings& settings) override { settings_ = settings; }
    const MobileNotificationsSettings& Settings() const { return settings_; }
    void Register() override;
    // Not gated by authorization, unlike Schedule: the hook runs even before Register.
    void Clear() override { DoClear(); }
    void Schedule(const LocalNotification& notification, Clock::duration timeUntilTrigger) override;
    void Schedule(const LocalNotification& notification, Clock::time_point triggerTime) override;
    // Each caller gets the same promise, which stays pending until a subclass calls
    // SetDeviceToken; it may be asked for before Register.
    plat::Ref<plat::Promise<std::vector<std::uint8_t>>> GetDeviceToken() override { return deviceTokenPromise_; }
    bool Authorized() const { return authorized_; }

  protected:
    // Runs as a routine started by Register. An override has to call GrantAuthorization, after
    // setting up whatever its DoSchedule depends on; this base version ends without granting.
    virtual plat::Routine DoRequestAuthorization();
    virtual void DoSchedule(const LocalNotification&, Clock::time_point) {}
    virtual void DoClear() {}
    // One-way: nothing here takes the grant back.
    void GrantAuthorization() { authorized_ = true; }
    void SetDeviceToken(std::vector<std::uint8_t> token);

  private:
    plat::Ref<context::IRootCoroutineStarter> coroutineStarter_;
    plat::Ref<plat::Promise<std::vector<std::uint8_t>>> deviceTokenPromise_;
    plat::Ref<util::DataProvider<std::optional<RemoteNotification>>> remoteNotificationProvider_;
    MobileNotificationsSettings settings_;
    // Says that registering was asked for, not that it was granted: the routine may still be under
    // way, or may end without a grant.
    bool registerCalled_ = false;
    bool authorized_ = false;
};

// One channel, "Default Channel", whose id is the product name without white space.
class AndroidMobileNotifications : public BaseMobileNotifications {
  public:
    // The copy kept of what was handed to the platform at registration; its id goes into each
    // notification scheduled later.
    struct Channel {
        std::string id;
        std::string name;
        std::string description;
        int importance = 3;
    };

    // `platform` is the device's notification service; it must outlive this object.
    AndroidMobileNotifications(plat::Ref<context::IRootCoroutineStarter> coroutineStarter,
                               plat::LocalNotifications& platform, std::string productName);

    // Affects only notifications scheduled afterwards; until it is called both names are empty.
    void SetIconNames(std::string small, std::string large);
    // Empty until the authorization routine has run.
    const std::optional<Channel>& RegisteredChannel() const { return channel_; }

  protected:
    plat::Routine DoRequestAuthorization() override;
    void DoSchedule(const LocalNotification& notification, Clock::time_point triggerTime) override;
    void DoClear() override;

  private:
    plat::LocalNotifications& platform_;
    std::string productName_;
    std::optional<Channel> channel_;
    std::string smallIcon_;
    std::string largeIcon_;
};

// Takes the same calls but delivers nothing: the inherited routine never grants authorization, so
// Schedule drops what it is given, and the inherited hooks are empty.
class DummyMobileNotifications : public BaseMobileNotifications {
    using BaseMobileNotifications::BaseMobileNotifications;
};

// The older notification interface; nothing implements it in this edition.
struct Notification {
    Notification(std::string title, std::string body, std::string action, int badgeNumber)
        : title(std::move(title)), body(std::move(body)), action(std::move(action)), badgeNumber(badgeNumber) {}
    // Two strings mean body and action, not title and body: ("Ready", "Play", 1) gives an empty
    // title, the body "Ready", the action "Play" and the badge number 1.
    Notification(std::string body, std::string action, int badgeNumber)
        : Notification("", std::move(body), std::move(action), badgeNumber) {}
    std::string title;
    std::string body;
    std::string action;
    int badgeNumber = 0;
};

// Local and remote notifications are cleared by separate calls here, where IMobileNotifications
// has a single Clear.
class INotifications {
  public:
    virtual ~INotifications() = default;
    virtual plat::Ref<plat::Promise<std::vector<std::uint8_t>>> GetDeviceToken() = 0;
    virtual void Register(bool remote) = 0;
    virtual void UnregisterRemote() = 0;
    virtual void ClearLocal() = 0;
    virtual void ClearRemote() = 0;
    virtual void Schedule(const Notification& notification, Clock::duration timeUntilTrigger) = 0;
    virtual void Schedule(const Notification& notification, Clock::time_point triggerTime) = 0;
};

// The device's notification service of this run.
plat::LocalNotifications& DeviceNotifications();

}  // namespace kestrel::notifications

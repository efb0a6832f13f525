/*
 * Gates local notifications behind an authorization step and passes them to the device's service.
 * Register starts the authorization routine once; the Android version registers its channel there
 * and then grants, after which Schedule forwards to DoSchedule. Until that grant, scheduling has
 * no effect.
 */
#include "framework/backend/platform/mobile_notifications.h"

#include <algorithm>
#include <cctype>

namespace kestrel::notifications {

plat::LocalNotifications& DeviceNotifications() {
    static plat::LocalNotifications notifications;
    return notifications;
}

BaseMobileNotifications::BaseMobileNotifications(plat::Ref<context::IRootCoroutineStarter> coroutineStarter)
    : coroutineStarter_(std::move(coroutineStarter)),
      deviceTokenPromise_(plat::MakePromise<std::vector<std::uint8_t>>()),
      remoteNotificationProvider_(plat::New<util::DataProvider<std::optional<RemoteNotification>>>()) {}

void BaseMobileNotifications::Register() {
    if (registerCalled_) return;
    // Set before the routine starts, so a second call, even one made while it runs, starts no
    // other.
    registerCalled_ = true;
    coroutineStarter_->Start(DoRequestAuthorization());
}

void BaseMobileNotifications::Schedule(const LocalNotification& notification, Clock::duration timeUntilTrigger) {
    // Without authorization the notification is dropped, not kept for later. The delay is turned
    // into a fixed wall-clock time at this moment.
    if (authorized_) DoSchedule(notification, Clock::now() + timeUntilTrigger);
}

void BaseMobileNotifications::Schedule(const LocalNotification& notification, Clock::time_point triggerTime) {
    if (authorized_) DoSchedule(notification, triggerTime);
}

plat::Routine BaseMobileNotifications::DoRequestAuthorization() {
    co_return;
}

void BaseMobileNotifications::SetDeviceToken(std::vector<std::uint8_t> token) {
    // Only the first token counts; once the promise is settled, later ones are ignored.
    if (deviceTokenPromise_->IsPending()) deviceTokenPromise_->Resolve(std::move(token));
}

AndroidMobileNotifications::AndroidMobileNotifications(plat::Ref<context::IRootCoroutineStarter> coroutineStarter,
                                                       plat::LocalNotifications& platform, std::string productName)
    : BaseMobileNotifications(std::move(coroutineStarter)), platform_(platform), productName_(std::move(productName)) {}

void AndroidMobileNotifications::SetIconNames(std::string small, std::string large) {
    smallIcon_ = std::move(small);
    largeIcon_ = std::move(large);
}

plat::Routine AndroidMobileNotifications::DoRequestAuthorization() {
    std::string id = productName_;
    // The lambda takes unsigned char because isspace is undefined for negative char values, which
    // bytes of a non-ASCII name can be. "My Game" gives the id "MyGame".
    id.erase(std::remove_if(id.begin(), id.end(), [](unsigned char c) { return std::isspace(c); }), id.end());
    channel_ = Channel{id, "Default Channel", "Game notifications", 3};
    platform_.RegisterChannel({channel_->id, channel_->name, channel_->description, channel_->importance});
    // Comes last, so that once Schedule lets anything through, the channel is registered and
    // channel_ is filled.
    GrantAuthorization();
    co_return;
}

void AndroidMobileNotifications::DoSchedule(const LocalNotification& notification, Clock::time_point triggerTime) {
    plat::LocalNotification platform;
    platform.title = notification.title;
    platform.text = notification.body;
    platform.fireTime = triggerTime;
    platform.channel = channel_ ? channel_->id : "";
    platform.smallIcon = smallIcon_;
    platform.largeIcon = largeIcon_;
    platform_.Schedule(std::move(platform));
}

void AndroidMobileNotifications::DoClear() {
    platform_.CancelAll();
}

}  // namespace kestrel::notifications

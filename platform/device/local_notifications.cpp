/*
 * Keeps scheduled notifications in a vector sorted by fire time, and channels in a second one with
 * unique ids. Schedule() goes through Cancel() first, so an id is in the list at most once.
 */
#include "platform/device/local_notifications.h"

#include <algorithm>

#include "platform/core/log.h"

namespace plat {

int LocalNotifications::Schedule(LocalNotification notification) {
    if (notification.id == 0) {
        notification.id = nextId_;
        for (const LocalNotification& other : scheduled_) notification.id = std::max(notification.id, other.id + 1);
    }
    // Stays above the ids used so far, so a cancelled id is not handed out again: after an
    // explicit 7 the next automatic id is 8.
    nextId_ = std::max(nextId_, notification.id + 1);
    Cancel(notification.id);
    auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(notification.fireTime - std::chrono::system_clock::now());
    Log(LogLevel::Info, "Notification {} '{}' scheduled in {} s", notification.id, notification.title, seconds.count());
    int id = notification.id;
    // upper_bound places it after entries with the same fire time, so equal times keep the order
    // in which they were scheduled.
    auto at = std::upper_bound(scheduled_.begin(), scheduled_.end(), notification,
                               [](const auto& a, const auto& b) { return a.fireTime < b.fireTime; });
    scheduled_.insert(at, std::move(notification));
    return id;
}

bool LocalNotifications::Cancel(int id) {
    return std::erase_if(scheduled_, [id](const LocalNotification& n) { return n.id == id; }) > 0;
}

void LocalNotifications::CancelAll() {
    if (!scheduled_.empty()) Log(LogLevel::Info, "All {} notifications cancelled", scheduled_.size());
    scheduled_.clear();
}

// The pointer is good only until the list next changes.
const LocalNotification* LocalNotifications::Find(int id) const {
    auto at = std::find_if(scheduled_.begin(), scheduled_.end(), [id](const auto& n) { return n.id == id; });
    return at == scheduled_.end() ? nullptr : &*at;
}

void LocalNotifications::RegisterChannel(NotificationChannel channel) {
    std::erase_if(channels_, [&](const NotificationChannel& c) { return c.id == channel.id; });
    channels_.push_back(std::move(channel));
}

}  // namespace plat

// Notifications that the device shows later, when the game is not in front. On the desktop they are only kept
// and logged, so that the game's scheduling can be seen and tested.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace plat {

struct LocalNotification {
    int id = 0;  // 0: the list picks a fresh one
    std::string title;
    std::string text;
    std::chrono::system_clock::time_point fireTime;
    std::string channel;
    std::string data;  // given back to the game when the player taps it
    // Icon resources of the app package; empty leaves the platform's own.
    std::string smallIcon;
    std::string largeIcon;
};

// A channel that notifications are posted on; the player may silence each in the device's settings.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // the platform's default importance
};

class LocalNotifications {
  public:
    // Adds the notification, replacing one with the same id; returns its id.
    int Schedule(LocalNotification notification);
    bool Cancel(int id);
    void CancelAll();
    const LocalNotification* Find(int id) const;
    // Adds the channel, replacing one with the same id.
    void RegisterChannel(NotificationChannel channel);
    const std::vector<NotificationChannel>& Channels() const { return channels_; }
    // The scheduled notifications, soonest first.
    const std::vector<LocalNotification>& Scheduled() const { return scheduled_; }

  private:
    std::vector<LocalNotification> scheduled_;
    std::vector<NotificationChannel> channels_;
    int nextId_ = 1;
};

}  // namespace plat

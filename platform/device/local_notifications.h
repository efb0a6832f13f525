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
};

class LocalNotifications {
  public:
    // Adds the notification, replacing one with the same id; returns its id.
    int Schedule(LocalNotification notification);
    bool Cancel(int id);
    void CancelAll();
    const LocalNotification* Find(int id) const;
    // The scheduled notifications, soonest first.
    const std::vector<LocalNotification>& Scheduled() const { return scheduled_; }

  private:
    std::vector<LocalNotification> scheduled_;
    int nextId_ = 1;
};

}  // namespace plat

// What the start of a timed level names in its started event: the activity it belongs to (the day's daily level,
// the running special or recurring event, the chosen adventure) and the player's progress in it. The level scene
// binds each to its feature's service; the start command reads them without knowing those services.
#pragma once

#include <string>

namespace Harrowdel {

class ILevelActivity {
  public:
    virtual ~ILevelActivity() = default;
    // False when nothing of the activity runs now, and the started event is not sent.
    virtual bool StartedActivity(std::string& name, int& progress) = 0;
};

// Today's daily level: its weekday's name and the progress on it today.
class IDailyLevelActivity : public virtual ILevelActivity {};
// The special event running: its short id and the progress kept under it.
class ISpecialEventActivity : public virtual ILevelActivity {};
// The week's event: its id and its progression.
class IRecurringEventActivity : public virtual ILevelActivity {};
// The adventure chosen in the hub: its name; the progress is the player record's under that name.
class ISideMissionActivity : public virtual ILevelActivity {};

}  // namespace Harrowdel

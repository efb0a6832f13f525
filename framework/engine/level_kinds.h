// The progression modes and the kinds of level. They are the game's own definitions, kept here because the
// framework's music choice reads them and the framework cannot see the game's folders.
#pragma once

namespace Harrowdel {

// Levels completed per mode; a mode's value is also the index of its progress slice.
enum class ProgressionMode { Normal = 0, Hard = 1, Tutorial = 2 };

// The kind of play a selected level is started for.
enum class LevelType {
    Tutorial = 0,
    Sagamap = 1,
    Tournament = 2,
    TimeMachine = 3,
    DailyEvent = 4,
    SpecialEvent = 5,
    RecurringEvent = 6,
    Adventure = 7,
    Titan = 8,
    Test = 9
};

}  // namespace Harrowdel

// The analytics events of a level's progress and the design events keyed by a level: the level key ("03L07"), the
// started, failed and completed events of map levels, and the episode completion.
#pragma once

#include <string>

#include "framework/backend/analytics/game_events.h"
#include "game/data/episode_list.h"

namespace Harrowdel {

// The key of a level within its slice: the episode part ("03", or the given episode's short key), "L", and the
// level part (the given index, or the root level's index in the episode's level list), in two digits each. Empty
// when no slice holds the level.
std::string GetLevelKey(IEpisodeList& episodes, const LevelRef& level, const IEpisode* episode = nullptr,
                        int levelIndex = -1);

std::string NameOf(ProgressionMode mode);

// The progress event shared by a level's start, failure and completion.
class BaseLevelEvent : public analytics::BaseProgressEvent {
  protected:
    // Fills and dispatches the event; sends nothing for a level that no episode holds.
    void Send(IEpisodeList& episodes, const LevelRef& level, ProgressionMode mode, analytics::ProgressionStatus status,
              int score, bool grind, int autoPlayRolls);
};

class LevelStarted : public BaseLevelEvent {
  public:
    void Send(IEpisodeList& episodes, const LevelRef& level, ProgressionMode mode, bool grind) {
        BaseLevelEvent::Send(episodes, level, mode, analytics::ProgressionStatus::Start, 0, grind, 0);
    }
};

// The score is the number of monsters left that count for the level's end.
class LevelFailed : public BaseLevelEvent {
  public:
    void Send(IEpisodeList& episodes, const LevelRef& level, ProgressionMode mode, int score, bool grind,
              int autoPlayRolls) {
        BaseLevelEvent::Send(episodes, level, mode, analytics::ProgressionStatus::Fail, score, grind, autoPlayRolls);
    }
};

// The score is the health left.
class LevelCompleted : public BaseLevelEvent {
  public:
    void Send(IEpisodeList& episodes, const LevelRef& level, ProgressionMode mode, bool firstTime, int score,
              bool grind, int autoPlayRolls) {
        BaseLevelEvent::Send(
            episodes, level, mode,
            firstTime ? analytics::ProgressionStatus::FirstTimeComplete : analytics::ProgressionStatus::Complete, score,
            grind, autoPlayRolls);
    }
};

class EpisodeCompleted : public analytics::BaseProgressEvent {
  public:
    void Send(IEpisodeList& episodes, const LevelRef& level);
};

class BaseDiceUsedDesignEvent : public BaseDesignEvent {
  public:
    BaseDiceUsedDesignEvent() : BaseDesignEvent({LEVEL, "Dice"}) {}
    void Send(const std::string& diceType, float diceLevel, IEpisodeList& episodes, const LevelRef& level);
};

class BaseLevelFailedPhaseEvent : public BaseDesignEvent {
  public:
    BaseLevelFailedPhaseEvent() : BaseDesignEvent({LEVEL, "ENEMIES"}) {}
    void Send(IEpisodeList& episodes, const LevelRef& level, int enemyCount);
};

class BaseLevelCompletedEvent : public BaseDesignEvent {
  public:
    BaseLevelCompletedEvent() : BaseDesignEvent({LEVEL}) {}
    void Send(IEpisodeList& episodes, const LevelRef& level, const IEpisode* episode, int levelIndex);
};

}  // namespace Harrowdel

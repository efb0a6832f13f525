/*
 * Builds the analytics events about levels and dispatches them. Each Send first places the level
 * in the episode list, then fills the event's fields or parameters and dispatches last, since the
 * dispatch has to see them all. Progress events need an episode and are dropped without one.
 * Design events identify the level by its key instead and are still sent when that key is empty.
 */
#include "game/data/level_events.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <stdexcept>

#include "game/data/game_settings.h"

namespace Harrowdel {

namespace {

// The root level's position in the episode's level list; -1 when it is not listed.
int RootIndex(const IEpisode& episode, const LevelRef& level) {
    // Searching for the root gives every stage of a chain the same index.
    const LevelRef root = level->RootLevel();
    const std::vector<LevelRef> levels = episode.Levels();
    auto found = std::find(levels.begin(), levels.end(), root);
    return found == levels.end() ? -1 : static_cast<int>(found - levels.begin());
}

}  // namespace

std::string NameOf(ProgressionMode mode) {
    static constexpr std::array names = {"Normal", "Hard", "Tutorial"};
    // The names stand in the order of the enum's values, so a new mode needs its name at the
    // matching place. A value past the table is reported as its number.
    const auto index = static_cast<std::size_t>(mode);
    return index < names.size() ? names[index] : std::to_string(index);
}

std::string GetLevelKey(IEpisodeList& episodes, const LevelRef& level, const IEpisode* episode, int levelIndex) {
    if (!level) return {};
    try {
        // The slice lookup runs even when the caller gives both episode and index, so a level
        // outside the slices has an empty key in that case too.
        IEpisodeListSlice& slice = episodes.GetSlice(level);
        int episodeIndex = -1;
        EpisodeRef holder = slice.EpisodeByLevel(level, episodeIndex);
        const std::string episodePart = episode ? episode->ShortKey() : fmt::format("{:02}", episodeIndex);
        // An index of 0 or more is taken as given; the default of -1 asks for the root's place in
        // the list. Episode index 3 and level index 7 give "03L07".
        const int index = levelIndex >= 0 ? levelIndex : RootIndex(*holder, level);
        return fmt::format("{}L{:02}", episodePart, index);
    } catch (const std::runtime_error&) {
        // A level outside the map's slices (a standalone or test level) has no key.
        return {};
    }
}

void BaseLevelEvent::Send(IEpisodeList& episodes, const LevelRef& level, ProgressionMode mode,
                          analytics::ProgressionStatus status, int score, bool grind, int autoPlayRolls) {
    if (!level) return;
    int episodeIndex = -1;
    EpisodeRef episode;
    try {
        // The lookup comes before any field is set, so a level without an episode leaves the event
        // as it was.
        episode = episodes.EpisodeOf(level, episodeIndex);
    } catch (const std::runtime_error&) {
        // Analytics never stop a level: a level no episode holds is not reported.
        return;
    }
    progression = status;
    world = fmt::format("{:02}", episodeIndex);
    // Later stages share the map number of the chain's first, which alone carries it.
    const int mapNumber = level->RootLevel()->SagaMapNumber();
    // The parameter hides the event's own level field, hence this->. Map number 12 gives "0012"
    // for a single level and "0012_1" for the stage with index 1 of a chain.
    this->level = level->HasSubLevels() ? fmt::format("{:04}_{}", mapNumber, level->SubLevelIndex())
                                        : fmt::format("{:04}", mapNumber);
    this->score = score;
    SetParam("isTutorial", episode->TutorialEpisode());
    SetParam("playmode", NameOf(mode));
    SetParam("grind", grind);
    SetParam("clientVersion", GameSettings::ShortVersionString());
    SetParam("autoPlayRolls", static_cast<std::int32_t>(autoPlayRolls));
    Dispatch();
}

void EpisodeCompleted::Send(IEpisodeList& episodes, const LevelRef& level) {
    if (!level) return;
    int episodeIndex = -1;
    try {
        // Only the index is wanted here, so the returned episode is ignored. Index 3 becomes
        // "EP03", while the level events write the same episode as "03".
        episodes.EpisodeOf(level, episodeIndex);
    } catch (const std::runtime_error&) {
        return;
    }
    progression = analytics::ProgressionStatus::Complete;
    world = fmt::format("EP{:02}", episodeIndex);
    Dispatch();
}

void BaseDiceUsedDesignEvent::Send(const std::string& diceType, float diceLevel, IEpisodeList& episodes,
                                   const LevelRef& level) {
    SetParam(LEVEL, GetLevelKey(episodes, level));
    SetParam("Dice", diceType);
    setFloatParam("DiceLevel", diceLevel);
    Dispatch();
}

void BaseLevelFailedPhaseEvent::Send(IEpisodeList& episodes, const LevelRef& level, int enemyCount) {
    // The parameter names set here are the ones the constructor passes to BaseDesignEvent, so the
    // two places must change together.
    SetParam(LEVEL, GetLevelKey(episodes, level));
    SetParam("ENEMIES", EnemyGroup(enemyCount));
    Dispatch();
}

void BaseLevelCompletedEvent::Send(IEpisodeList& episodes, const LevelRef& level, const IEpisode* episode,
                                   int levelIndex) {
    SetParam(LEVEL, GetLevelKey(episodes, level, episode, levelIndex));
    setFloatParam("TreasuresCollectedSoFar", 0.0f);
    Dispatch();
}

}  // namespace Harrowdel

// What the level's start keeps of one run to the next: the merged override lists, the progress its started event
// names, and the energy sink of a new attempt.
#include <gtest/gtest.h>

#include "game/app/level/level_start.h"

namespace {

using namespace Harrowdel;

// Leaves alwaysOverride at its default, so a set flag in a result comes from the merge itself.
OccupantOverride OverrideOf(const std::string& occupant) {
    OccupantOverride entry;
    entry.occupantHandle = TileOccupantSettingsHandle(occupant);
    return entry;
}

// Marks an entry that has alwaysOverride set with "!", so one list comparison checks both the
// order and the flag.
std::vector<std::string> Names(const std::vector<OccupantOverride>& list) {
    std::vector<std::string> names;
    for (const auto& entry : list) names.push_back(entry.occupantHandle.Name() + (entry.alwaysOverride ? "!" : ""));
    return names;
}

TEST(LevelStartOverrides, TheRunsOwnComeFirstAlwaysWinAndShadowTheEpisodesOfTheSameOccupant) {
    std::vector<OccupantOverride> into;
    std::vector<OccupantOverride> run{OverrideOf("moss_slime")};
    // The run's moss_slime goes in first, then crate and rock. The episode's moss_slime is dropped
    // because the list already holds that occupant.
    MergeOccupantOverrides(into, run, {OverrideOf("crate"), OverrideOf("moss_slime"), OverrideOf("rock")});
    EXPECT_EQ(Names(into), (std::vector<std::string>{"moss_slime!", "crate", "rock"}));
    // The merge sets the flag on the caller's run list too, not just on the copy in the merged
    // list.
    EXPECT_TRUE(run.front().alwaysOverride);
}

TEST(LevelStartOverrides, ASecondStartInTheSceneAppendsToWhatTheFirstLeft) {
    std::vector<OccupantOverride> into;
    std::vector<OccupantOverride> run;
    MergeOccupantOverrides(into, run, {OverrideOf("crate")});
    // The same target list is passed again without clearing. Its crate blocks the second crate,
    // and rock is appended behind it.
    MergeOccupantOverrides(into, run, {OverrideOf("crate"), OverrideOf("rock")});
    // An occupant the list already overrides is not taken again.
    EXPECT_EQ(Names(into), (std::vector<std::string>{"crate", "rock"}));
}

TEST(LevelStartProgress, AnAdventureReadsItsSideMissionWithoutStoringAnything) {
    Player player;
    player.sideMissions.push_back({std::string("fire"), 4});
    // A different number under the same name shows which store is read: the answer must be the
    // side mission's 4, not this 9.
    player.progression.EventProgression["fire"] = 9;
    EXPECT_EQ(SideMissionProgress(player, "fire"), 4);
    EXPECT_EQ(SideMissionProgress(player, "water"), 0);
    EXPECT_EQ(player.sideMissions.size(), 1u);
    // Looking up a missing name through operator[] would insert it, so the absence of "water"
    // proves the read left the map alone.
    EXPECT_FALSE(player.progression.EventProgression.contains("water"));
}

TEST(LevelStartProgress, ATitanAttemptIsCountedOnItsOwnRecordAddedWhenMissing) {
    Player player;
    player.allTitanAttempts.push_back({std::string("Fire"), 2});
    EXPECT_EQ(CountTitanAttempt(player, "Fire"), 3);
    // A titan without a record gets a new one at the end of the list, and this attempt already
    // counts, so the result is 1 and not 0.
    EXPECT_EQ(CountTitanAttempt(player, "Water"), 1);
    ASSERT_EQ(player.allTitanAttempts.size(), 2u);
    EXPECT_EQ(player.allTitanAttempts[1].name, std::optional<std::string>("Water"));
}

TEST(LevelRestart, EachLevelTypeSpendsItsAttemptOnItsOwnSink) {
    // Titan, Sagamap and Tutorial share the plain PLAY sink, while the other five types have one
    // of their own.
    const std::pair<LevelType, ResourceSink> cases[] = {
        {LevelType::Tournament, ResourceSink::PLAYTOURNAMENT},
        {LevelType::DailyEvent, ResourceSink::PLAYDAILYLEVEL},
        {LevelType::SpecialEvent, ResourceSink::SPECIALEVENT},
        {LevelType::RecurringEvent, ResourceSink::RECURRINGEVENT},
        {LevelType::Adventure, ResourceSink::SIDEMISSION},
        {LevelType::Titan, ResourceSink::PLAY},
        {LevelType::Sagamap, ResourceSink::PLAY},
        {LevelType::Tutorial, ResourceSink::PLAY},
    };
    for (const auto& [type, sink] : cases) EXPECT_EQ(RestartSink(type), sink) << static_cast<int>(type);
}

}  // namespace

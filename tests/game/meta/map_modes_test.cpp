// When the map plays the advance for the last level result, the hard-mode teams by level, and the switch of the
// player's mode.
#include <gtest/gtest.h>

#include "game/app/meta_recorder.h"
#include "game/meta/map/map_mediator.h"
#include "game/meta/modes/hard_mode.h"

namespace Harrowdel {
namespace {

// Feeds a MetaRecorder the calls that surround a level and asks ShouldAdvance whether the map
// should play its advance. The answer depends on the recorded result, the type of the level, the
// mode being shown and the progress in that mode. The hard-mode tests need no recorder: they check
// how level numbers fall into teams of five levels and how each team's positioner keeps its own
// slot for a die.
plat::Ref<LevelMeta> Level(int number) {
    auto level = plat::New<LevelMeta>();
    level->SetSagaMapNumber(number);
    return level;
}

class AdvanceTest : public testing::Test {
  protected:
    // The other collaborators are null, since these tests only select levels and record results.
    plat::Ref<MetaRecorder> recorder =
        plat::New<MetaRecorder>(nullptr, nullptr, plat::New<LevelParameters>(nullptr, 1.0f, std::nullopt, std::nullopt),
                                nullptr, nullptr, nullptr);
    plat::Ref<LevelMeta> first = Level(1);
    plat::Ref<LevelMeta> second = Level(2);

    // What the level's end does on a win: the result, then the selection of the next level.
    void Win(const plat::Ref<LevelMeta>& level, const plat::Ref<LevelMeta>& next, bool firstTime,
             LevelType type = LevelType::Sagamap) {
        // The order matters: the result is recorded for the level selected before it, and the
        // selection that follows must not wipe it out. One selection after a win still advances; a
        // second one without a new result does not.
        recorder->SelectLevel(type, level, nullptr, 0, nullptr);
        recorder->RecordResult(true, firstTime);
        recorder->SelectLevel(type, next, nullptr, 0, nullptr);
    }
};

TEST_F(AdvanceTest, AFreshFirstWinAdvancesOnce) {
    Win(first, second, true);
    // Progress counts from zero, so 0 means that level 1 is the last one won.
    EXPECT_TRUE(ShouldAdvance(*recorder, ProgressionMode::Normal, 0));
    // The player presses the next level and leaves it through the pause menu: no result is recorded, and the old
    // win must not be drawn again.
    recorder->SelectLevel(LevelType::Sagamap, second, nullptr, 0, nullptr);
    EXPECT_FALSE(ShouldAdvance(*recorder, ProgressionMode::Normal, 0));
}

TEST_F(AdvanceTest, OtherResultsNeverAdvance) {
    struct Case {
        const char* what;
        bool firstTime;
        LevelType type;
        ProgressionMode mode;
        int progress;
    };
    // Apart from the replay, these are first wins, so the refusal must come from the type, the
    // mode or the progress.
    const Case cases[] = {
        {"a replayed level", false, LevelType::Sagamap, ProgressionMode::Normal, 3},
        {"a daily level", true, LevelType::DailyEvent, ProgressionMode::Normal, 0},
        {"the tutorial's last win seen on the normal map", true, LevelType::Tutorial, ProgressionMode::Normal, 0},
        {"a mode whose first level is not won", true, LevelType::Sagamap, ProgressionMode::Normal, -1},
        {"the hard counter before hard mode", true, LevelType::Sagamap, ProgressionMode::Hard, -2},
    };
    // The cases share one recorder, and each win replaces the result of the case before.
    for (const Case& c : cases) {
        Win(first, second, c.firstTime, c.type);
        EXPECT_FALSE(ShouldAdvance(*recorder, c.mode, c.progress)) << c.what;
    }
    // No next level is selected after the loss, so the result itself has to stop the advance.
    recorder->SelectLevel(LevelType::Sagamap, first, nullptr, 0, nullptr);
    recorder->RecordResult(false, false);
    EXPECT_FALSE(ShouldAdvance(*recorder, ProgressionMode::Normal, 0)) << "a loss";
}

TEST(HardModeTeams, EveryFiveLevelsShareATeam) {
    // The pairs sit on both sides of each border and match (level - 1) / 5 in whole numbers: 5
    // gives 4 / 5 = 0 and 6 gives 5 / 5 = 1.
    const std::pair<int, int> cases[] = {{1, 0}, {5, 0}, {6, 1}, {10, 1}, {11, 2}, {15, 2}, {16, 3}};
    for (auto [level, set] : cases) EXPECT_EQ(HardModeSetIndex(level), set) << "level " << level;
    auto service = plat::New<HardModeService>();
    // Levels count from 1, so 0 belongs to no team and is refused with an exception.
    EXPECT_THROW(service->GetPositioner(0), std::invalid_argument);
    // The references are compared, so levels 6 and 10 must get the very same object and not two
    // alike.
    EXPECT_EQ(service->GetPositioner(6), service->GetPositioner(10)) << "one positioner per team";
    EXPECT_NE(service->GetPositioner(5), service->GetPositioner(6));
    EXPECT_EQ(service->RequiredProgress(), INT_MAX) << "locked while the record has not arrived";
}

TEST(HardModeTeams, APositionerKeepsOneSlotPerTeam) {
    // Both positioners write to this one die. Its slot in team 0 must not overwrite its slot in
    // team 1.
    Dice die("fire_imp", 1, 0);
    auto first = plat::New<HardModeDicePositioner>(0);
    auto second = plat::New<HardModeDicePositioner>(1);
    // -1 is also the answer for a die that was never placed.
    EXPECT_EQ(first->GetPosition(die), -1);
    first->SetPosition(die, 2);
    second->SetPosition(die, 4);
    EXPECT_EQ(first->GetPosition(die), 2);
    EXPECT_EQ(second->GetPosition(die), 4);
    first->SetPosition(die, -1);
    EXPECT_EQ(first->GetPosition(die), -1) << "a negative slot takes the die out of the team";
    EXPECT_EQ(second->GetPosition(die), 4);
}

}  // namespace
}  // namespace Harrowdel

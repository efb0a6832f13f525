// The records: the progress condition in the level's sense, when a record is due in the turn, the catalogue, the
// forced rolls' identity and where a completion is written.
#include <gtest/gtest.h>

#include "game/level/core/phase_kinds.h"
#include "game/player/player.h"
#include "game/tutorials/level/level_tutorials.h"
#include "game/tutorials/level/tutorial_records.h"
#include "game/tutorials/tutorial.h"

namespace Harrowdel::testing {
namespace {

// Checks the tutorial records as plain data, with no engine or scene: each test fills in a record,
// a catalogue or a player and compares the answers. The two phase classes exist because a turn
// stores the types of its phases, so the due test needs two distinct classes to tell "before" from
// "after". In that test one turn object is built up step by step, and each check depends on the
// changes made before it.
class RollPhaseAsset : public Phase, public virtual IRollPhase {};
class HealthPhaseAsset : public Phase, public virtual IHealthPhase {};

TEST(TutorialRecords, ProgressConditionInTheLevel) {
    struct Case {
        RequireProgress require;
        ProgressionMode mode;
        int level;
        bool holds;
    };
    // Level 5 in Normal mode is the reference. With the exact flag on, 5 holds and 6 does not;
    // with it off the level is a lower bound, so 6 holds and 4 does not. The first row has no
    // requirement and holds even for level 7 in Hard.
    const Case cases[] = {
        {{}, ProgressionMode::Hard, 7, true},  // off: everywhere
        {{true, 5, ProgressionMode::Normal}, ProgressionMode::Normal, 5, true},
        {{true, 5, ProgressionMode::Normal}, ProgressionMode::Normal, 6, false},
        {{false, 5, ProgressionMode::Normal}, ProgressionMode::Normal, 6, true},
        {{false, 5, ProgressionMode::Normal}, ProgressionMode::Normal, 4, false},
        {{true, 5, ProgressionMode::Normal}, ProgressionMode::Hard, 5, false},  // another mode never holds
        {{false, 1, ProgressionMode::Tutorial}, ProgressionMode::Tutorial, 3, true},
    };
    for (const Case& c : cases) {
        auto record = plat::New<InGameTutorial>();
        record->requireProgress = c.require;
        EXPECT_EQ(TutorialEligible(*record, c.mode, c.level), c.holds)
            << "level " << c.level << " exactly " << c.require.requireExactly;
        // The requirement is also asked directly, so that the record's check and the requirement's
        // own cannot drift apart.
        EXPECT_EQ(c.require.HoldsInLevel(c.mode, c.level), c.holds);
    }
}

TEST(TutorialRecords, DueBetweenItsPhasesAndAfterItsTurns) {
    auto roll = plat::New<RollPhaseAsset>();
    auto locks = plat::New<HealthPhaseAsset>();
    auto record = plat::New<InGameTutorial>();
    record->mustBeBefore = roll;
    record->minTurnCount = 2;
    // One turn is below the minimum of 2, so the record is not due yet. At 2 it becomes due, which
    // makes the minimum inclusive.
    TutorialTurn turn{.turns = 1, .phases = {}};
    EXPECT_FALSE(TutorialDue(*record, turn));
    turn.turns = 2;
    EXPECT_TRUE(TutorialDue(*record, turn));
    // Another roll phase asset of the same class counts: phases are compared by class.
    turn.phases.push_back(typeid(RollPhaseAsset));
    EXPECT_FALSE(TutorialDue(*record, turn));

    // The roll phase is already in the turn, so with this condition left in place the record could
    // not become due again and the last check would fail.
    record->mustBeBefore.Reset();
    record->mustBeAfter = locks;
    EXPECT_FALSE(TutorialDue(*record, turn));
    // The record must come after a health phase. The roll phase alone did not satisfy that; adding
    // this type does.
    turn.phases.push_back(typeid(HealthPhaseAsset));
    EXPECT_TRUE(TutorialDue(*record, turn));
}

TEST(TutorialRecords, ForceRollsAreNewListsOfTheSameRolls) {
    auto record = plat::New<RollTutorial>();
    // Both rolls are default-made, yet their entries must differ, while entry 0 of one list must
    // equal entry 0 of the other. An entry thus tells which roll of the record it is, whichever
    // list it came from.
    record->forceRolls.resize(2);
    auto first = record->ForceRolls();
    auto second = record->ForceRolls();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NE(&first, &second);
    EXPECT_EQ(first[0], second[0]);
    EXPECT_EQ(first[1], second[1]);
    EXPECT_NE(first[0], first[1]);
}

TEST(TutorialRecords, CatalogueListsInItsOrderAndFindsByClass) {
    auto catalogue = plat::New<AvailableTutorials>();
    auto start = plat::New<LevelStartTutorial>();
    auto roll = plat::New<RollTutorial>();
    auto lock = plat::New<LockingTutorial>();
    catalogue->tutorials = {start, roll, lock};
    // The list starts with an entry in it to show that the call replaces the contents: the result
    // must be 3 entries, not 4.
    std::vector<plat::Ref<ITutorial>> list{plat::Ref<ITutorial>(lock)};
    catalogue->GetInGameTutorials(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], plat::Ref<ITutorial>(start));
    EXPECT_EQ(catalogue->GetInGameTutorial<IPartialLevelTutorial>(), plat::Ref<IPartialLevelTutorial>(roll));
    // Asking for a class that no listed record has gives an empty reference, so a caller has to
    // check it before use.
    EXPECT_FALSE(catalogue->GetInGameTutorial<ISkillTutorial>().IsReadable());
    // None of the three records is a meta tutorial, so the same list must come back empty, with
    // the earlier results cleared out.
    catalogue->GetMetaTutorials(list);
    EXPECT_TRUE(list.empty());
}

TEST(TutorialRecords, DefaultsAndTheDummyState) {
    auto record = plat::New<Tutorial>();
    EXPECT_FALSE(record->RequireProgress().Require());
    EXPECT_FLOAT_EQ(record->Dim().Duration(), 0.33f);
    EXPECT_FLOAT_EQ(record->Dim().Color().a, 0.5f);
    EXPECT_EQ(record->HandLayer(), nullptr);
    // A name that matches no layer gives null, just as an unset name does, so callers need to
    // handle only one case.
    record->handLayer = "NoSuchLayer";
    EXPECT_EQ(record->HandLayer(), nullptr);
    EXPECT_FALSE(plat::New<DummyTutorialState>()->TutorialActive());
}

TEST(TutorialRecords, CompletionAfterTheLevelWaitsInTheTemporaryList) {
    Player player;
    // The last argument picks the list: true puts the name in the temporary one, false in the
    // permanent one. The final check shows that a completion counts as done while it is still only
    // in the temporary list.
    tutorial_detail::RecordCompletion(player, "LockingTutorial", true);
    tutorial_detail::RecordCompletion(player, "RollTutorial", false);
    EXPECT_EQ(player.completedTutorials, std::vector<std::string>{"RollTutorial"});
    EXPECT_EQ(player.CompletedTempTutorials, std::vector<std::string>{"LockingTutorial"});
    EXPECT_TRUE(player.IsTutorialCompleted("LockingTutorial"));
}

}  // namespace
}  // namespace Harrowdel::testing

// The level's record: locks spent and given back within their bounds, always announced; the target and its signal;
// replaced dice; and the counter's log of hits on the player and of destroyed monsters.
#include <gtest/gtest.h>

#include "game/level/board/game_recorder.h"
#include "tests/game/level/board/board_fixture.h"

namespace Harrowdel::testing {
namespace {

class GameRecorderTest : public BoardFixture {
  protected:
    void SetUp() override {
        // The base fixture goes first, as the listeners below are registered on its recorder.
        BoardFixture::SetUp();
        // Both objects are wired by hand instead of through a binder, so every signal and
        // dependency is set before the matching PostConstruct runs.
        counter = plat::New<GameCounter>();
        counter->occupantDestroyedSignal.Set(destroyed);
        counter->rollEndSignal.Set(plat::New<RollEndSignal>());
        counter->damageSignal.Set(damage);
        counter->PostConstruct();
        game = plat::New<GameRecorder>();
        game->levelReadySignal.Set(ready);
        game->diceLockedSignal.Set(locked);
        game->targetSignal.Set(targets);
        game->counter.Set(plat::Ref<IGameCounter>(counter));
        game->dice.Set(std::make_shared<std::vector<plat::Ref<IDiceView>>>());
        game->PostConstruct();
        // Only the size of the change is kept; the flag sent with it is ignored.
        locked->AddListener(recorder.Get(), [this](int change, bool) { changes.push_back(change); });
        targets->AddListener(recorder.Get(),
                             [this](const MonsterWrapper& wrapper) { shown.push_back(wrapper.monster); });
    }
    void Ready(int locks, int maxLocks, bool disableLocking = false) {
        auto level = plat::New<LevelMeta>();
        level->SetLocks(locks);
        level->SetMaxLocks(maxLocks);
        level->disableLocking = disableLocking;
        ready->Dispatch(level);
    }

    plat::Ref<OccupantDestroyedSignal> destroyed = plat::New<OccupantDestroyedSignal>();
    plat::Ref<DamageSignal> damage = plat::New<DamageSignal>();
    plat::Ref<LevelReadySignal> ready = plat::New<LevelReadySignal>();
    plat::Ref<DiceLockedSignal> locked = plat::New<DiceLockedSignal>();
    plat::Ref<TargetSignal> targets = plat::New<TargetSignal>();
    plat::Ref<GameCounter> counter;
    plat::Ref<GameRecorder> game;
    std::vector<int> changes;
    std::vector<plat::Ref<IMonsterView>> shown;
};

TEST_F(GameRecorderTest, LocksOutsideTheirBoundsAreRefusedWholeButAlwaysAnnounced) {
    // A positive amount spends locks and a negative one gives them back; change is the announced
    // difference in locks left, so it has the opposite sign.
    struct Case {
        int amount;
        bool ignoreMax;
        int left;
        int change;
    };
    // Two usable locks of at most three.
    for (const Case& c : {Case{1, false, 1, -1}, Case{3, false, 2, 0}, Case{-2, false, 2, 0}, Case{-2, true, 4, 2}}) {
        SCOPED_TRACE(c.amount);
        // Dispatching a new level puts the count back to 2 of 3 for each case. Spending 3 would
        // leave -1 and giving back 2 would leave 4, so both are refused with a change of 0; with
        // ignoreMax the 4 is accepted and +2 announced.
        Ready(2, 3);
        // Cleared after the level is ready, so that only what UseLocks announces is compared.
        changes.clear();
        game->UseLocks(c.amount, false, c.ignoreMax);
        EXPECT_EQ(game->Locks(), c.left);
        EXPECT_EQ(changes, std::vector<int>{c.change});
    }
    Ready(2, 3, true);
    changes.clear();
    // With locking disabled by the level the call does nothing at all: unlike a refused amount, it
    // is not even announced as 0.
    game->UseLocks(1, true, false);
    EXPECT_EQ(game->Locks(), 2);
    EXPECT_TRUE(changes.empty());
}

TEST_F(GameRecorderTest, AClearedTargetIsNeverPlayerChosenAndEveryChangeIsAnnounced) {
    plat::Ref<IMonsterView> monster(PlaceMonster({1, 8}, 2, 0));
    game->SetTarget(monster, true);
    EXPECT_TRUE(game->PlayerTargeted());
    // The flag still says the player chose, but without a monster it is overridden.
    game->SetTarget(nullptr, true);
    EXPECT_FALSE(game->PlayerTargeted());
    // Clearing is announced too, with a wrapper that holds no monster, so listeners must cope with
    // null.
    EXPECT_EQ(shown, (std::vector<plat::Ref<IMonsterView>>{monster, nullptr}));
    Ready(0, 0);
    EXPECT_FALSE(game->Target());
    // After a level becomes ready the damage context exists and starts out with cascading on.
    EXPECT_TRUE(game->DamageContext()->Cascade());
}

TEST_F(GameRecorderTest, TheCounterLogsHitsAndHealsAndCountsOnlyMonstersAndItems) {
    plat::Ref<MonsterView> monster = PlaceMonster({1, 8}, 2, 0);
    // Destroyed monsters are tallied by this short id, so it is set before the signal is sent.
    plat::Cast<MonsterSettings>(monster->Settings())->shortId = "GR";
    plat::Ref<ITileOccupantView> rock = Place({2, 8});
    destroyed->Dispatch(plat::Ref<ITileOccupantView>(monster), {});
    // A plain occupant is neither a monster nor an item, so it must leave both tallies as they
    // are.
    destroyed->Dispatch(rock, {});
    damage->Dispatch(3, plat::Ref<ITileOccupantView>(monster), true);
    // A heal is logged in the same list as a hit, with a negative amount and here no source.
    damage->Dispatch(-2, nullptr, false);
    EXPECT_EQ(*counter->MonstersCounter().Get("GR"), 1);
    EXPECT_TRUE(counter->ItemsCounter().empty());
    ASSERT_EQ(counter->GetPlayerDamageEvents().size(), 2u);
    EXPECT_EQ(counter->GetPlayerDamageEvents()[1].Damage(), -2);
    EXPECT_FALSE(counter->GetPlayerDamageEvents()[1].Source());

    // Having nothing to release or to flush is an ordinary case, reported as false.
    EXPECT_FALSE(game->ReleaseReplaced(nullptr));
    EXPECT_FALSE(game->FlushLoot());
}

}  // namespace
}  // namespace Harrowdel::testing

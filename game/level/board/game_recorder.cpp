/*
 * Counts what happens in play and holds the state that the level's other code reads and changes.
 * The counter is fed by signals and hands its totals over in CollectStatistics. The recorder takes
 * its lock limits from the level when that is ready, and announces target and lock changes through
 * signals of its own.
 */
#include "game/level/board/game_recorder.h"

#include "game/dice/dice_view.h"
#include "game/level/core/monster_view.h"
#include "game/player/player_records.h"

namespace Harrowdel {

void GameCounter::PostConstruct() {
    occupantDestroyedSignal->AddListener(this, &GameCounter::OnOccupantDestroyed);
    rollEndSignal->AddListener(this, &GameCounter::OnRoll);
    damageSignal->AddListener(this, &GameCounter::OnPlayerDamageTaken);
}

void GameCounter::OnRoll(const std::vector<plat::Ref<IDiceView>>& dice) {
    for (const auto& die : dice) {
        plat::Ref<IFaceView> face = die->ResultFace();
        if (!face.IsReadable()) continue;
        // A die counts once per roll end, either as locked or as rolled: five dice with two locked
        // add two to the locks and three to the rolls.
        if (die->Is(DiceState::Locked))
            ++diceLockCounter_[face->Type()];
        else
            ++rollCounter_[face->Type()];
    }
}

void GameCounter::OnOccupantDestroyed(const plat::Ref<ITileOccupantView>& occupant,
                                      const std::vector<plat::Ref<ITileOccupantView>>&) {
    // Occupants that are neither monsters nor items are not counted.
    if (plat::Cast<IMonsterView>(occupant).IsReadable())
        ++monstersCounter_[occupant->ShortId()];
    else if (plat::Cast<IItemView>(occupant).IsReadable())
        ++itemsCounter_[occupant->ShortId()];
}

void GameCounter::OnPlayerDamageTaken(const DamagePlayerPayload& payload) {
    playerDamageLog_.emplace_back(payload.Attacker(), payload.Damage());
}

namespace {

std::vector<std::pair<FaceType, int>> ByFace(const plat::OrderedMap<FaceType, int>& counts) {
    return {counts.begin(), counts.end()};
}

}  // namespace

// The counters are only read here and keep their values, so a later call passes the earlier counts
// again.
void GameCounter::CollectStatistics(PlayerStatistics& statistics) const {
    PlayerStatistics::Add(statistics.Monsters, monstersCounter_);
    PlayerStatistics::Add(statistics.Items, itemsCounter_);
    PlayerStatistics::Add(statistics.Skills, diceSkillUseCounter_);
    PlayerStatistics::Add(statistics.Locking, ByFace(diceLockCounter_));
    PlayerStatistics::Add(statistics.Rolls, ByFace(rollCounter_));
}

void GameRecorder::PostConstruct() {
    // The record starts with the cascade's context: damage that no phase or skill claims comes from falling.
    damageContext_ = plat::New<Harrowdel::DamageContext>();
    levelReadySignal->AddListener(this, &GameRecorder::OnLevelReady);
}

void GameRecorder::OnLevelReady(const plat::Ref<LevelMeta>& level) {
    replacements_.clear();
    collectables_.clear();
    // Emptied directly and not through SetTarget, so no target signal goes out here.
    target_.Reset();
    playState_ = LevelPlayState();
    playState_.maxLocks = level->MaxLocks();
    playState_.usableLocks = level->Locks();
    level_ = level;
}

void GameRecorder::SetTarget(const plat::Ref<IMonsterView>& monster, bool playerTargeted) {
    target_ = monster;
    // Clearing the target also clears the player's claim on it, whatever the caller passed.
    playerTargeted_ = playerTargeted && monster;
    targetSignal->Dispatch(MonsterWrapper{target_});
}

void GameRecorder::Replace(const plat::Ref<IDiceView>& die, const plat::Ref<IDiceView>& by) {
    // A die has at most one entry, so replacing A by B and then A by C leaves only A with C.
    for (auto& entry : replacements_) {
        if (entry.first == die) {
            entry.second = by;
            return;
        }
    }
    replacements_.emplace_back(die, by);
}

plat::Ref<IDiceView> GameRecorder::ReleaseReplaced(const plat::Ref<IDiceView>& replacedBy) {
    for (auto it = replacements_.begin(); it != replacements_.end(); ++it) {
        if (it->second == replacedBy) {
            // Copied out first, because erasing the entry invalidates the iterator.
            plat::Ref<IDiceView> replaced = it->first;
            replacements_.erase(it);
            return replaced;
        }
    }
    return {};
}

// A negative amount gives locks back. The change is taken whole or not at all: with 2 usable of 3,
// using 1 leaves 1, using 3 is refused, and giving back 2 makes 4 only with ignoreMax.
void GameRecorder::UseLocks(int amount, bool display, bool ignoreMax) {
    if (!level_.IsReadable() || level_->DisableLocking()) return;
    const int old = playState_.usableLocks;
    const int next = old - amount;
    if ((next >= 0 && next <= playState_.maxLocks) || (ignoreMax && next >= 0)) playState_.usableLocks = next;
    // Sent for a refused change too, with a difference of 0.
    diceLockedSignal->Dispatch(playState_.usableLocks - old, display);
}

bool GameRecorder::FlushLoot() {
    if (loot_.Empty()) return false;
    // The loot must be handed over before it is cleared.
    inventoryController->Add(loot_, ResourceSource::LOOT);
    loot_.Clear();
    return true;
}

}  // namespace Harrowdel

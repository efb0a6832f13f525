/*
 * Plays a level from its script in place of the player's touches. OnLevel keeps the level, and
 * OnPhase then picks the turn at index rolls_ whenever a roll phase starts. A turn either asks the
 * cheat for the win or sets the forced faces, fires its skills through ExecuteSkills and rolls.
 * Once the script has run out, the roller goes on with unforced rolls.
 */
#include "game/cheats/auto_roller.h"

#include <fmt/format.h>

#include "framework/core/game_context.h"
#include "framework/core/log.h"
#include "game/app/level/level_strategies.h"
#include "game/level/core/phase_kinds.h"
#include "game/level/core/player_skill.h"
#include "platform/core/reflect.h"
#include "platform/core/resolved_promise.h"
#include "platform/tween/tween_driver.h"

namespace Harrowdel::Cheat {

PLAT_REGISTER(AutoRoller, BatchSwipeRoller);

namespace {

using kestrel::debug::Log;

// Level parameters that name this roller get it as the level's only one.
const bool kRegistered = [] {
    // Runs during static initialisation, so the name is registered before any level asks for it.
    RegisterLevelStrategy(LevelStrategyRole::DiceRoller, "AutoRoller", [](plat::Context& context) {
        auto& game = dynamic_cast<kestrel::context::GameContext&>(context);
        // The usual roller goes first, along with its interface binding, so that only this one is
        // left to answer for ISwipeRoller.
        game.UnbindEagerSingleton<SwipeRollerWithAutoPlay>();
        game.Injection().Unbind<ISwipeRollerWithAutoPlay>();
        game.BindEagerSingleton<AutoRoller>().Bind<ISwipeRoller>();
    });
    return true;
}();

}  // namespace

void AutoRoller::OnLevel(plat::Ref<IEpisode>, plat::Ref<LevelMeta> level, std::shared_ptr<Player>) {
    level_ = std::move(level);
}

void AutoRoller::OnPhase(plat::Ref<IPhase> phase, PhaseLifecycle lifecycle) {
    BatchSwipeRoller::OnPhase(phase, lifecycle);
    if (winning_ && lifecycle == PhaseLifecycle::Resume && plat::Cast<IRollPhase>(phase) &&
        ender->LevelEnder->Victory()) {
        // The cheat has cleared the board and given the roll phase back: a roll ends the turn, and the level ends
        // on the win. It is no scripted roll, so the count stays.
        winning_ = false;
        (void)Roll(true);
        return;
    }
    // From here on only the start of a phase counts; otherwise a resumed roll phase would play a
    // second turn.
    if (lifecycle != PhaseLifecycle::Start) return;
    // A new game begins, possibly on the same level, so the script starts over from its first
    // turn.
    if (plat::Cast<IFirstTurnPhase>(phase)) {
        rolls_ = 0;
        warned_ = false;
        winning_ = false;
        return;
    }
    if (!plat::Cast<IRollPhase>(phase)) return;
    std::vector<ExecuteSkill> entries;
    const std::vector<Harrowdel::Rolls>* script = level_ ? &level_->GetRolls() : nullptr;
    // With three scripted turns, rolls_ runs through 0, 1 and 2, and the fourth roll phase takes
    // the other branch.
    if (script && rolls_ < static_cast<int>(script->size())) {
        const Harrowdel::Rolls& turn = (*script)[static_cast<std::size_t>(rolls_)];
        if (turn.AutoWin()) {
            // Once the phase has started: the cheat yields the phase it clears the board in.
            const float timeScale = level_->ChangeTime() + 1.0f;
            winning_ = true;
            plat::Tweens().DelayedCall(0.0f, this, [this, timeScale] { ender->Win(timeScale); });
            return;
        }
        SetForceRoll(std::make_shared<Harrowdel::ForceRoll>(turn.GetForceRoll()));
        for (const ExecuteSkill& entry : turn.ExecuteSkills())
            if (entry.execute) entries.push_back(entry);
    } else {
        // Occupants still on the board after the last scripted turn mean the script did not finish
        // the level. It is logged once a game, not at each further roll.
        if (!warned_ && gridController->Exists(IGridController::Filter<ITileOccupantView>{})) {
            Log::Error(fmt::format("Level {0} not completed after autoroller finished!",
                                   level_ ? level_->LevelName() : std::string()));
            warned_ = true;
        }
        // Clears the last turn's forced faces, which would otherwise carry over into the
        // unscripted rolls.
        SetForceRoll(nullptr);
    }
    if (entries.empty()) {
        RollDice();
        return;
    }
    // The dice are rolled only after the shots are done, since the skills belong to the turn
    // before the roll.
    ExecuteSkills(std::move(entries))->Then(this, [this] { RollDice(); });
}

void AutoRoller::RollDice() {
    (void)Roll(true);
    ++rolls_;
}

plat::Ref<plat::Promise<>> AutoRoller::ExecuteSkills(std::vector<ExecuteSkill> skillExecutions) {
    auto done = plat::MakePromise<>();
    Fire(std::move(skillExecutions), done);
    return done;
}

// Handles the first entry and calls itself with the rest once the die is released, so shots never
// overlap. The same promise travels along and resolves when the list is empty.
void AutoRoller::Fire(std::vector<ExecuteSkill> entries, plat::Ref<plat::Promise<>> done) {
    if (entries.empty()) {
        done->Resolve();
        return;
    }
    const ExecuteSkill entry = entries.front();
    entries.erase(entries.begin());
    const DiceViews* list = LevelDice();
    // An index outside the level's dice ends the whole sequence, dropping the later entries too.
    // The promise still resolves, so the turn goes on to its roll.
    if (!list || entry.diceIndex < 0 || entry.diceIndex >= static_cast<int>(list->size())) {
        done->Resolve();
        return;
    }
    plat::Ref<IDiceView> die = (*list)[static_cast<std::size_t>(entry.diceIndex)];
    if (!die->Skill() || !die->Charged()) {
        done->Resolve();
        return;
    }
    diceExaminer->Press(die);
    diceExaminer->Examine(die)->Then(this, [this, die, entry, entries, done] {
        // Kept as a closure because it runs either at once or after the cancelled attempt. Aiming
        // comes before the release, which is what lets the skill go.
        auto shoot = [this, entry, entries, done] {
            Aim(entry);
            diceExaminer->Release()->Then(this, [this, entries, done] { Fire(entries, done); });
        };
        if (!entry.cancel) {
            shoot();
            return;
        }
        // Aimed off once: the skill is let go without a target and the die examined again before the shot.
        if (auto tileSkill = plat::Cast<IPlayerTileSkillExecutor>(diceExaminer->SkillExecutor()))
            tileSkill->Move(plat::Ref<ITileView>());
        diceExaminer->Release()->Then(this, [this, die, shoot] {
            diceExaminer->Press(die);
            diceExaminer->Examine(die)->Then(this, shoot);
        });
    });
}

void AutoRoller::Aim(const ExecuteSkill& entry) {
    auto tileSkill = plat::Cast<IPlayerTileSkillExecutor>(diceExaminer->SkillExecutor());
    if (!tileSkill) return;
    // Distance is counted back from the grid's height: on a grid 9 high, a distance of 2 gives row
    // 7.
    const int row = gridController->Height() - entry.targetDistance;
    tileSkill->Move(gridController->GetTile({entry.targetColumn, row}));
}

}  // namespace Harrowdel::Cheat

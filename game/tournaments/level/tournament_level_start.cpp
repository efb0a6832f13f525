/*
 * Runs the ordinary level start and then restores the run's state once, when the level reports
 * ready. DoExecute only arms the one-time listener; OnLevelReady reads the run from the player's
 * data and passes on damage, skill charges and locks, in that order. Charges go out through
 * ChargeSkill as signals, at the level TournamentStartCharge works out.
 */
#include "game/tournaments/level/tournament_level_start.h"

#include <algorithm>

#include "game/app/level/level_strategies.h"
#include "game/level/board/level_creator.h"
#include "platform/inject/context.h"

namespace Harrowdel {

namespace {

const bool kStrategies = [] {
    RegisterLevelStrategy(LevelStrategyRole::StartCommand, "TournamentLevelStartCommand", [](plat::Context& context) {
        context.Commands().Bind<StartSignal>().To<TournamentLevelStartCommand>();
    });
    return true;
}();

}  // namespace

// An index outside Charges counts as a stored charge of 0. For example, slot 1 with 2 stored and a
// ChargeMagic of 3 starts at 3, while with 5 stored it keeps 5.
int TournamentStartCharge(const TournamentProgress& run, int index) {
    const int stored =
        index >= 0 && index < static_cast<int>(run.Charges.size()) ? run.Charges[static_cast<std::size_t>(index)] : 0;
    int floor = 0;
    if (index == 0) floor = run.ChargeSpirit;
    if (index == 1) floor = run.ChargeMagic;
    if (index == 2) floor = run.ChargeLuck;
    return std::max(stored, floor);
}

void TournamentLevelStartCommand::DoExecute(Harrowdel::Player& player) {
    LevelSceneStartCommand::DoExecute(player);
    LevelReady->AddOnce(this, &TournamentLevelStartCommand::OnLevelReady);
}

void TournamentLevelStartCommand::OnLevelReady() {
    // Without player data this returns before the flag is set, so nothing is marked as restored.
    if (restored_ || !Player->Data()) return;
    restored_ = true;
    const TournamentProgress& run = Player->Data()->tournamentProgress;
    // The leg starts with the health the last one ended with.
    if (run.Damage > 0) {
        HealthBar->Modify(run.Damage);
        HealthBar->UpdateHealth();
    }
    for (int index = 0; index < static_cast<int>(run.Charges.size()); ++index)
        ChargeSkill(index, TournamentStartCharge(run, index));
    // Exactly the run's locks are usable, in a level that allows locking.
    if (GameRecorder->Locks() != run.Locks) GameRecorder->UseLocks(GameRecorder->Locks() - run.Locks, true, false);
}

// A charge below 1 sends no signal, and a slot without an indicator or dice is skipped, because
// the payload needs the dice to name its target.
void TournamentLevelStartCommand::ChargeSkill(int index, int charge) {
    if (charge < 1) return;
    plat::Ref<ISkillChargeIndicator> indicator = DiceContainer->GetIndicator(index);
    if (!indicator || !indicator->Dice()) return;
    SkillChargePayload payload;
    payload.dice = indicator->Dice();
    payload.chargeTo = charge;
    payload.execute = true;
    payload.activate = true;
    payload.animate = false;
    SkillCharged->Dispatch(payload);
}

}  // namespace Harrowdel

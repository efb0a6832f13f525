#include "game/level/phases/defend_phase.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(DefendPhase, Phase, monsterAttackDelay);

plat::Routine DefendPhaseExecutor::DoStart(plat::Ref<IDefendPhase> phase) {
    const IBattleRules::Monsters attackers = battleRules->Attackers();
    defences_.clear();
    for (const auto& monster : attackers) {
        auto defence = std::make_shared<Defence>(battleRules->MonsterAttackStrength(monster, false), monster);
        defences_.push_back(defence);
        plat::Ref<DefendPhaseExecutor> self(this);
        monsterAttacker->AttackPlayer(
            monster, [self, defence] { return self->OnDamage(defence); },
            [defence] { return !defence->IgnoreAttack(); });
        const float delay = phase->MonsterAttackDelay();
        if (delay > 0.0f) co_await plat::WaitSeconds(delay);
    }
    // A monster that dies before its blow lands (a reflected hit, a skill) never finishes its strike: its effect
    // stops with it, so only the living are waited for.
    co_await plat::WaitUntil(this, [this] {
        for (const auto& defence : defences_)
            if (!defence->Processed() && !defence->Monster()->Dead()) return false;
        return true;
    });
}

plat::Ref<plat::IPromise<>> DefendPhaseExecutor::OnDamage(const std::shared_ptr<Defence>& defence) {
    damaged->Dispatch(defence->Damage(), plat::Ref<ITileOccupantView>(defence->Monster()), true);
    defence->SetProcessed(true);
    return {};
}

}  // namespace Harrowdel

// One monster's attack played out, with the damage timed to the moment its effect lands.
#pragma once

#include "game/level/core/health_bar.h"
#include "game/level/core/monster_attacker.h"
#include "game/level/core/occupant_creator.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

// Prepares the target of an attack, then plays it through one shared path that raises the attacker
// and lowers it again after the damage.
class MonsterAttacker : public plat::Object, public IMonsterAttacker {
  public:
    plat::Inject<IOccupantSorter> occupantSorter;
    // Aimed at by targeting effects when the player is attacked.
    plat::Inject<IHealthBar> healthBar;

    plat::Ref<plat::IPromise<>> AttackMonster(const plat::Ref<IMonsterView>& attacker,
                                              const plat::Ref<IMonsterView>& target, MonsterDamage onDamage) override;
    plat::Ref<plat::IPromise<>> AttackPlayer(const plat::Ref<IMonsterView>& attacker, OnDamage onDamage,
                                             std::function<bool()> filter) override;
    using IMonsterAttacker::AttackPlayer;

  private:
    // An empty filter lets the first landing step through.
    plat::Ref<plat::IPromise<>> Attack(const plat::Ref<IMonsterView>& attacker, OnDamage onDamage,
                                       std::function<bool()> filter);
    // Must run once per attack, because it undoes the raise made by Attack.
    void DoDamage(const OnDamage& onDamage, const plat::Ref<plat::IPromise<>>& promise,
                  const plat::Ref<IMonsterView>& attacker);
};

}  // namespace Harrowdel

// Plays one monster's attack and times the damage to the attack effect: the damage callback runs when the effect
// reaches its target, and the attack counts as finished once both the callback's work and the effect are over.
#pragma once

#include <functional>

#include "game/level/core/level_views_fwd.h"
#include "platform/core/object.h"
#include "platform/core/promise.h"

namespace Harrowdel {

class IMonsterAttacker {
  public:
    // What the caller does when the blow lands; an empty promise means there is nothing to wait for.
    using OnDamage = std::function<plat::Ref<plat::IPromise<>>()>;
    using MonsterDamage = std::function<plat::Ref<plat::IPromise<>>(const plat::Ref<IMonsterView>&)>;

    virtual ~IMonsterAttacker() = default;
    virtual plat::Ref<plat::IPromise<>> AttackMonster(const plat::Ref<IMonsterView>& attacker,
                                                      const plat::Ref<IMonsterView>& target,
                                                      MonsterDamage onDamage) = 0;
    // The blow lands only when the filter (none accepts) lets it through at the landing moment.
    virtual plat::Ref<plat::IPromise<>> AttackPlayer(const plat::Ref<IMonsterView>& attacker, OnDamage onDamage,
                                                     std::function<bool()> filter = {}) = 0;

    // The typed form: the payload is handed back to the callbacks.
    template <class P>
    plat::Ref<plat::IPromise<>> AttackPlayer(const plat::Ref<IMonsterView>& attacker, P payload,
                                             std::function<plat::Ref<plat::IPromise<>>(const P&)> onDamage,
                                             std::function<bool(const P&)> filter = {}) {
        OnDamage land;
        if (onDamage) land = [payload, onDamage] { return onDamage(payload); };
        std::function<bool()> accept;
        if (filter) accept = [payload, filter] { return filter(payload); };
        return AttackPlayer(attacker, std::move(land), std::move(accept));
    }
};

}  // namespace Harrowdel

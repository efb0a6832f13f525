/*
 * Holds the parts of an area attack that do not depend on the skill's type: finding what a
 * direction loses, counting damage moments and telling when a hit is over. The executor template
 * divides the epicentre's damage by the phase count and polls PendingHit each frame until no hit
 * is waiting.
 */
#include "game/level/skills/area_attack.h"

#include <charconv>
#include <cmath>

#include "game/effects/targeting_effect.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(AreaAttack, GridTargetingSkill, requireMonster, targetMonster, damageEachTile, damageDelay);
PLAT_RECORD(DamageReduction, direction, reduction, enabled, useEpicenter);
PLAT_REGISTER(AreaAttackLevel, GridPlayerSkillLevel, epicenterDamage, damageReductions, limitDamageRange);

const DamageReduction* AreaAttackLevel::GetReduction(kestrel::geom::Direction direction) const {
    for (const DamageReduction& reduction : damageReductions.list)
        if (reduction.Direction() == direction) return &reduction;
    return nullptr;
}

bool AreaAttackLevel::ValidDirection(kestrel::geom::Direction direction) const {
    const DamageReduction* reduction = GetReduction(direction);
    // Only the first record naming a direction counts: if it is disabled, a later enabled one for
    // the same direction is not looked at.
    return reduction && reduction->Enabled();
}

bool IsDamageEvent(IEventEffect& effect) {
    return static_cast<bool>(plat::Cast<EventPayloadDamage>(effect.Payload()));
}

int CountDamagePhases(const plat::Ref<IEffect>& effect) {
    if (!effect) return 0;
    // The filter passes its predicate to no nested effect, so each payload is tested here.
    std::vector<plat::Ref<IEventEffect>> events;
    effect->Filter<IEventEffect>(events);
    int count = 0;
    for (const auto& event : events)
        if (event && IsDamageEvent(*event)) ++count;
    return count;
}

void PlayRecipientEffects(const plat::Ref<IEffect>& effect, const plat::Ref<plat::GameObject>& object) {
    // A null effect also casts to null, so the test below covers it.
    auto* targeting = dynamic_cast<ITargetingEffect*>(effect.Peek());
    if (!targeting || !object) return;
    for (const ComboItem& item : targeting->RecipientEffects())
        if (plat::Ref<IEffect> played = item.Effect()) played->Play(object);
}

std::string ShortNumber(float value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    if (error != std::errc()) return std::to_string(value);
    return std::string(buffer, end);
}

int RoundEven(float value) {
    // Under the default rounding mode, which nearbyint follows, 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(value));
}

bool PendingHit::Waiting() const {
    if (!killed) return false;
    if (!killed->IsResolved()) return true;
    // Resolved to false means the target survived, so there is no departure to wait for.
    if (!std::get<0>(killed->Result())) return false;
    // A killed occupant holds up the attack until it is detached or its reference can no longer be
    // read.
    return occupant.IsReadable() && occupant && occupant->State() != OccupantState::Detached;
}

}  // namespace Harrowdel

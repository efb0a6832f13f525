#include "game/data/board_records.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_ENUM(FaceType, Sword, Shield, Star, Lightning, Empty, Random, Loot, Spiral);
PLAT_ENUM(ElementType, NoElement, Fire, Water, Earth, Air, Chaos);
PLAT_RECORD(ForcedFace, face, highlight);
PLAT_RECORD(ForceRoll, force, faces, explicitDice);
PLAT_RECORD(ExecuteSkill, execute, cancel, diceIndex, targetColumn, targetDistance);
PLAT_RECORD(FortunesFavor, enabled, fire, earth, water, air, chaos);
PLAT_RECORD(DiceTemplate, diceName);
PLAT_RECORD(HealthSkillInvocation, healthPercentage, armorPercentage, skill);
PLAT_REGISTER(CascadeRule, plat::Object, acceleration, initialSpeed, maxSpeed, delay);
PLAT_REGISTER(Loot, plat::Object, amount);
PLAT_REGISTER(Recipe, plat::Object, ingredients);
PLAT_REGISTER(MonsterSkill, plat::Object, charge);
PLAT_REGISTER(OccupantSpawnSettings, plat::Object, minOccupants, maxOccupants);
PLAT_REGISTER(DefaultChallenge, plat::Object);

std::vector<ElementType> FortunesFavor::Elements() const {
    std::vector<ElementType> favoured;
    if (fire) favoured.push_back(ElementType::Fire);
    if (water) favoured.push_back(ElementType::Water);
    if (earth) favoured.push_back(ElementType::Earth);
    if (air) favoured.push_back(ElementType::Air);
    if (chaos) favoured.push_back(ElementType::Chaos);
    return favoured;
}

}  // namespace Harrowdel

/*
 * Strikes the whole front row, the one at height minus 1, whichever tile was chosen. modifyTarget
 * moves the target to the right end and hands back the left end to aim at, while GetAffectedArea
 * lists the row's cells for the shared area attack. The texts switch between a single damage
 * number and a range.
 */
#include "game/level/skills/cleave.h"

#include "game/localization/lang_base.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

using CleaveBase = AreaAttackOf<CleaveLevel>;
PLAT_REGISTER(CleaveLevel, AreaAttackLevel);
PLAT_REGISTER(CleaveBase, AreaAttack, levels);
PLAT_REGISTER(Cleave, CleaveBase);

std::string Cleave::GetSkillName(kestrel::ILangBase& lang) const {
    return lang.Get("CleaveSkill");
}

std::string Cleave::GetDescription(kestrel::ILangBase& lang, int level) const {
    const CleaveLevel* record = Stage(level);
    if (!record) return {};
    const auto& range = record->EpicenterDamage();
    // Damage of 5 to 5 is shown as one number, 5 to 8 as two.
    if (range.Min() >= range.Max()) return lang.Get("CleaveSkillDescription", {range.ToIntString()});
    return lang.Get("CleaveSkillDescription2", {RoundEven(range.Min()), RoundEven(range.Max())});
}

std::string Cleave::GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const {
    const CleaveLevel* record = Stage(level);
    const CleaveLevel* previous = Stage(level - 1);
    if (!record || !previous) return lang.Get("EvoNotAvailable");
    const auto& range = record->EpicenterDamage();
    const auto& before = previous->EpicenterDamage();
    // Both ends get their own gain: going from 4–6 to 5–9 passes 5, 9, 1 and 3.
    if (range.Min() < range.Max())
        return lang.Get("CleaveSkillDescription2NextStep",
                        {RoundEven(range.Min()), RoundEven(range.Max()), RoundEven(range.Min() - before.Min()),
                         RoundEven(range.Max() - before.Max())});
    return lang.Get("CleaveSkillDescriptionNextStep", {range.ToIntString(), RoundEven(range.Min() - before.Min())});
}

// On a board 6 wide and 8 high, target becomes (5, 7) and (0, 7) is returned. If the right tile is
// missing, target stays as it was; if the left one is missing, target itself is aimed at.
GameObjectRef CleaveExecutor::modifyTarget(const plat::Ref<ITileView>&) {
    const int front = gridController->Height() - 1;
    if (plat::Ref<ITileView> right = gridController->GetTile(Coordinate::Get(gridController->Width() - 1, front)))
        target = right;
    plat::Ref<ITileView> left = gridController->GetTile(Coordinate::Get(0, front));
    return GameObjectRef(&(left ? left : target)->GameObject());
}

void CleaveExecutor::GetAffectedArea(Coordinate, AffectedArea& result) {
    // The caller's container is emptied first, so cells from an earlier call do not stay in the
    // area.
    result.clear();
    std::vector<Coordinate>& cells = result[1.0f];
    const int front = gridController->Height() - 1;
    for (int x = 0; x < gridController->Width(); ++x) cells.push_back(Coordinate::Get(x, front));
}

void CleaveExecutor::onExecute(const plat::Ref<ITileOccupantView>& occupant, int, int) {
    // Plays the activation effect at the occupant; an empty reference is skipped.
    if (occupant)
        PlayRecipientEffects(plat::Ref<IEffect>(Skill()->ActivateEffect()), GameObjectRef(&occupant->GameObject()));
}

}  // namespace Harrowdel

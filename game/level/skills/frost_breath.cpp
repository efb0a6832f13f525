/*
 * Drives the frost back through the board one row at a time and supplies the skill's texts.
 * ExecuteSkill starts DamageNextRow on the front row with the die as source. That plays the row's
 * effect and leaves FrostAttack to run at the damage moment, which freezes, attacks and then calls
 * DamageNextRow for the row behind, now without a die. The chain stops at kRows rows or at the
 * board's back edge.
 */
#include "game/level/skills/frost_breath.h"

#include <algorithm>
#include <memory>

#include "game/localization/lang_base.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

using FrostBreathBase = AreaAttackOf<FrostBreathLevel>;
PLAT_REGISTER(FrostBreathLevel, AreaAttackLevel, stun);
PLAT_REGISTER(FrostBreathBase, AreaAttack, levels);
PLAT_REGISTER(FrostBreath, FrostBreathBase, areaWidth, areaHeight);

std::string FrostBreath::GetSkillName(kestrel::ILangBase& lang) const {
    return lang.Get("FrostBreathSkill");
}

std::string FrostBreath::GetDescription(kestrel::ILangBase& lang, int level) const {
    const FrostBreathLevel* record = Stage(level);
    if (!record) return {};
    const auto& range = record->EpicenterDamage();
    // A range without spread is shown as one figure, otherwise both ends are rounded and shown.
    if (range.Min() >= range.Max()) return lang.Get("FrostBreathSkillDescriptionAdvanced", {range.RandomIntValue()});
    return lang.Get("FrostBreathSkillDescriptionAdvanced2", {RoundEven(range.Min()), RoundEven(range.Max())});
}

std::string FrostBreath::GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const {
    const FrostBreathLevel* record = Stage(level);
    if (level < 4 || !record) return lang.Get("EvoNotAvailable");
    const auto& range = record->EpicenterDamage();
    return lang.Get("FrostBreathSkillDescriptionBasicNextStep", {RoundEven(range.Min()), RoundEven(range.Max())});
}

// On a board 6 wide with a band of 3, aiming at column 5 starts the band at 3. A band wider than
// the board starts at 0. Applying it to its own result changes nothing, so DamageNextRow can pass
// an already shifted column through again.
int FrostBreathExecutor::BandStart(int column) const {
    return std::max(0, std::min(column, gridController->Width() - Skill()->AreaWidth()));
}

void FrostBreathExecutor::GetAffectedArea(Coordinate location, AffectedArea& result) {
    result.clear();
    std::vector<Coordinate>& cells = result[1.0f];
    const int x0 = BandStart(location.x);
    const int front = gridController->Height() - 1;
    // The preview stops at row 0 when the board has fewer rows than AreaHeight.
    for (int row = 0; row < Skill()->AreaHeight() && front - row >= 0; ++row)
        for (int x = x0; x < x0 + Skill()->AreaWidth(); ++x) cells.push_back(Coordinate::Get(x, front - row));
}

void FrostBreathExecutor::ExecuteSkill() {
    if (targeter) targeter->Remove(plat::Ref<ITouchCallback<ITileView>>(this));
    ClearOutline();
    const int column = target ? gridController->GetLocation(target).x : 0;
    DamageNextRow(Coordinate::Get(BandStart(column), gridController->Height() - 1), dice);
}

// A non-null die marks the front row: the die alone is the source, aimed at the first tile with
// the others as further targets. With a null die each column has its own source tile.
void FrostBreathExecutor::DamageNextRow(Coordinate cell, const plat::Ref<IDiceView>& die) {
    const int distance = gridController->GetDistance(cell);
    const int x0 = BandStart(cell.x);
    const int row = cell.y;
    plat::Ref<ITileView> first = gridController->GetTile(Coordinate::Get(x0, row));
    if (!first) {
        // No such row on this board: the breath ends with the row before it.
        AfterSkill();
        return;
    }
    GameObjects further;
    GameObjects sources;
    for (int x = x0; x < x0 + Skill()->AreaWidth(); ++x) {
        plat::Ref<ITileView> tile = gridController->GetTile(Coordinate::Get(x, row));
        if (!tile) continue;
        if (x > x0) further.push_back(GameObjectRef(&tile->GameObject()));
        if (die) continue;
        // Later rows are breathed from the tile nearer the player in the same column.
        if (plat::Ref<ITileView> source = gridController->GetTile(Coordinate::Get(x, row + 1))) {
            TargetOn(source->GameObject(), GameObjectRef(&tile->GameObject()));
            sources.push_back(GameObjectRef(&source->GameObject()));
        }
    }
    if (die) {
        TargetOn(die->GameObject(), GameObjectRef(&first->GameObject()), &further);
        sources.push_back(GameObjectRef(&die->GameObject()));
    }
    target = first;
    plat::Ref<Effect> effect = Skill()->ActivateEffect();
    // With no effect or no source, InvokeAttack receives a null effector.
    plat::Ref<IEffector> effector = effect && !sources.empty() ? effect->Play(sources) : plat::Ref<IEffector>();
    // The last row, or a board too shallow for another, ends the skill.
    const bool last = distance >= kRows || !gridController->GetTile(Coordinate::Get(x0, row - 1));
    // Each source reports its own steps: the row attacks once, at the first damage moment of any of them.
    auto attacked = std::make_shared<bool>(false);
    InvokeAttack(
        effector, first,
        [this, attacked](const plat::Ref<IEffector>& row, const plat::Ref<ITileView>& tile, bool cascade) {
            if (*attacked) return;
            *attacked = true;
            FrostAttack(row, tile, cascade);
        },
        last);
}

// The tile must be the band's first, because the freeze loop counts its columns from there. A
// stage without stun skips only the freeze.
void FrostBreathExecutor::FrostAttack(const plat::Ref<IEffector>& effector, const plat::Ref<ITileView>& tile,
                                      bool cascade) {
    const Coordinate at = gridController->GetLocation(tile);
    const IFrostBreathLevel* level = GetLevel<IFrostBreathLevel>();
    if (level && level->Stun()) {
        // The freeze comes before the row's hits.
        for (int x = at.x; x < at.x + Skill()->AreaWidth(); ++x) {
            plat::Ref<ITileView> band = gridController->GetTile(Coordinate::Get(x, at.y));
            if (!band || band->Empty()) continue;
            plat::Ref<IMonsterView> monster = plat::Cast<IMonsterView>(band->Occupant());
            // A monster lying across several band columns is met once per column, and the check
            // skips it once it is stunned.
            if (monster && !monster->Stunned()) monster->Stun(StunCause::Skill, false);
        }
    }
    Attack(effector, tile, cascade);
    // The empty die makes the next row draw its sources from this row's tiles.
    if (!cascade) DamageNextRow(Coordinate::Get(at.x, at.y - 1), {});
}

}  // namespace Harrowdel

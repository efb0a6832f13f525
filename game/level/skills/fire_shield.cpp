/*
 * Runs a two-step skill, shield first and fire second, and supplies its texts. ExecuteSkill plays
 * the defence effect from the die; the effect's target moment leads to AddShields and its
 * completion to Burn, which hands over to the inherited area attack. The flags shielded_ and
 * burning_ let each step through once, whichever path reaches it. Targeting and outline always
 * cover the whole front row, so the aimed tile does not change the area shown.
 */
#include "game/level/skills/fire_shield.h"

#include <algorithm>

#include "framework/io/resource_manager.h"
#include "game/localization/lang_base.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(FireShieldLevel, AreaAttackLevel, shields);
PLAT_REGISTER(AreaAttackOf<FireShieldLevel>, AreaAttack, levels);
PLAT_REGISTER(FireShield, AreaAttackOf<FireShieldLevel>, defenceEffect);

using kestrel::geom::Coordinate;

std::string FireShield::GetSkillName(kestrel::ILangBase& lang) const {
    return lang.Get("FireShieldSkill");
}

// The shield count is part of the text key, so a stage with 2 shields needs a text named
// FireShieldSkillDescription2. The cast drops any fraction of the minimum damage.
std::string FireShield::GetDescription(kestrel::ILangBase& lang, int level) const {
    const FireShieldLevel* stage = Stage(level);
    if (!stage) return {};
    return lang.Get("FireShieldSkillDescription" + std::to_string(stage->shields),
                    {static_cast<int>(stage->epicenterDamage.min)});
}

std::string FireShield::GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const {
    // The key comes from the stage being left: going from 1 shield to 2 reads
    // FireShieldSkillDescription1NextStep.
    const FireShieldLevel* before = Stage(level - 1);
    if (!before || !Stage(level)) return lang.Get("EvoNotAvailable");
    return lang.Get("FireShieldSkillDescription" + std::to_string(before->shields) + "NextStep");
}

// An empty handle gives a null reference, which ExecuteSkill takes as the cue to run both steps at
// once.
plat::Ref<Effect> FireShield::DefenceEffect() const {
    return defenceEffect.IsEmpty() ? plat::Ref<Effect>() : plat::Ref<Effect>(defenceEffect.Get());
}

void FireShield::LoadResources(kestrel::io::IResourceManager& resources) {
    PlayerSkill::LoadResources(resources);
    if (!defenceEffect.IsEmpty() && !defenceEffect.IsLoaded()) defenceEffect.Get();
}

bool FireShieldExecutor::ValidTarget(const plat::Ref<ITileView>& tile) {
    // The grid test must come before ValidDistance, which rejects a tile that has no grid tile.
    if (!tile) return false;
    // The health bar stands outside the grid and is always a target.
    if (!tile->GridTile()) return true;
    return ValidDistance(tile);
}

void FireShieldExecutor::GetTargets(std::vector<plat::Ref<IHighlightable>>& result, bool includeUntargetable) {
    result.clear();
    std::vector<plat::Ref<ITileView>> tiles;
    const int front = gridController->Height() - 1;
    for (int x = 0; x < gridController->Width(); ++x) {
        plat::Ref<ITileView> tile = gridController->GetTile(Coordinate::Get(x, front));
        // With extras on, a wide occupant's other tiles are already in the list when the loop
        // reaches them. For an occupant on columns 0 and 1, column 0 adds both tiles and column 1
        // is skipped.
        if (!ValidTarget(tile) || std::find(tiles.begin(), tiles.end(), tile) != tiles.end()) continue;
        tiles.push_back(tile);
        if (includeUntargetable) AddExtrasToTiles(tiles, tile);
    }
    if (plat::Ref<IGridView> grid = GridView())
        if (plat::Ref<ITileView> bar = grid->HealthBarTile()) tiles.push_back(bar);
    for (const auto& tile : tiles) result.push_back(plat::Ref<IHighlightable>(tile));
}

void FireShieldExecutor::GetAffectedArea(Coordinate, AffectedArea& result) {
    result.clear();
    std::vector<Coordinate>& row = result[1.0f];
    const int front = gridController->Height() - 1;
    for (int x = 0; x < gridController->Width(); ++x) row.push_back(Coordinate::Get(x, front));
}

// Draws from the board size alone and does not go through GetAffectedArea. On a board 8 high the
// cells lie in rows 8 and 7.
void FireShieldExecutor::UpdateOutline() {
    if (!outlineView) return;
    std::vector<Coordinate> cells;
    const int height = gridController->Height();
    // The row just in front of the board joins the front row, so the outline reaches the health bar.
    for (int x = 0; x < gridController->Width(); ++x) cells.push_back(Coordinate::Get(x, height));
    for (int x = 0; x < gridController->Width(); ++x) cells.push_back(Coordinate::Get(x, height - 1));
    outlineView->Outline(1.0f, true, true, cells);
}

// Ignores the tile passed in, which may be the health bar. As a side effect target becomes the
// right end of the front row, while the object returned belongs to the left end.
GameObjectRef FireShieldExecutor::modifyTarget(const plat::Ref<ITileView>&) {
    const int front = gridController->Height() - 1;
    target = gridController->GetTile(Coordinate::Get(gridController->Width() - 1, front));
    plat::Ref<ITileView> left = gridController->GetTile(Coordinate::Get(0, front));
    return GameObjectRef(&left->GameObject());
}

void FireShieldExecutor::ExecuteSkill() {
    if (healthBar) healthBar->TargetShieldFromDice(*dice);
    plat::Ref<Effect> defence = Skill()->DefenceEffect();
    plat::Ref<IEffector> effector =
        defence ? defence->Play(plat::Ref<plat::GameObject>(&dice->GameObject())) : plat::Ref<IEffector>();
    ClearOutline();
    if (!effector) {
        AddShields();
        Burn();
        return;
    }
    effector->When(EffectLifecycle::InvokeTarget).Once(this, [this] { AddShields(); });
    effector->OnComplete(this, [this] { Burn(); });
}

void FireShieldExecutor::AddShields() {
    if (shielded_) return;
    // The flag is set before the level and health bar are checked, so a call that grants nothing
    // still uses up the one chance.
    shielded_ = true;
    const IFireShieldLevel* level = GetLevel<IFireShieldLevel>();
    if (!level || !healthBar) return;
    // A team defence of 5 with a stage of 2 shields adds 10.
    healthBar->AddShields(battleRules->Defence() * level->Shields(), false);
}

void FireShieldExecutor::Burn() {
    // The completion hook hears both an end and a cancel; the fire starts once.
    if (burning_) return;
    burning_ = true;
    // The qualified call reaches the inherited attack; an unqualified one would re-enter the
    // override above and play the shield again.
    AreaBase::ExecuteSkill();
}

void FireShieldExecutor::onExecute(const plat::Ref<ITileOccupantView>& occupant, int, int) {
    PlayRecipientEffects(plat::Ref<IEffect>(Skill()->ActivateEffect()),
                         plat::Ref<plat::GameObject>(&occupant->GameObject()));
}

}  // namespace Harrowdel

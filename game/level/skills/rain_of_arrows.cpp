/*
 * Showers the visible monsters with arrows that are planned in full before the first one flies,
 * and builds the skill's texts. ExecuteSkill starts RainRoutine, which takes the list from Plan;
 * Plan calls CreateDamages once per volley on one shared list of tiles, so later volleys take
 * account of earlier ones. The routine then launches the arrows one after another through
 * LaunchArrow, and Hit applies the planned damage. When the count of finished arrows reaches the
 * size of the plan, the phase is yielded and the skill resumes.
 */
#include "game/level/skills/rain_of_arrows.h"

#include <algorithm>

#include "framework/util/collections.h"
#include "framework/util/random.h"
#include "game/localization/lang_base.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(RainOfArrowsLevel, AreaAttackLevel, extraTargets);
PLAT_REGISTER(AreaAttackOf<RainOfArrowsLevel>, AreaAttack, levels);
PLAT_REGISTER(RainOfArrows, AreaAttackOf<RainOfArrowsLevel>, nameKey, lastShotEffect, randomStart, divideAttack,
              attackDelay);

using kestrel::geom::Coordinate;

namespace {

// Languages whose description names the number of volleys before the damage.
bool VolleysFirst(const std::string& language) {
    return language == "de" || language == "ko" || language == "ja" || language == "zh" || language == "zhTW";
}

}  // namespace

plat::Ref<IMonsterView> RainDamage::Monster() const {
    // The plan stores the tile and not the monster, so the answer can change between planning,
    // launch and landing.
    if (!tile || tile->Empty()) return {};
    return plat::Cast<IMonsterView>(tile->Occupant());
}

std::string RainOfArrows::GetSkillName(kestrel::ILangBase& lang) const {
    return lang.Get(nameKey.empty() ? std::string("RainOfArrowsSkill") : nameKey);
}

std::string RainOfArrows::GetDescription(kestrel::ILangBase& lang, int level) const {
    const RainOfArrowsLevel* stage = Stage(level);
    if (!stage) return {};
    const int volleys = stage->extraTargets + 1;
    const std::string damage = stage->epicenterDamage.ToIntString();
    if (VolleysFirst(lang.Language())) return lang.Get("RainOfArrowsSkillDescription", {volleys, damage});
    return lang.Get("RainOfArrowsSkillDescription", {damage, volleys});
}

// Needs the stage before as well, to show the gain: going from 1 extra target to 3 gives 4 volleys
// and an increase of 2.
std::string RainOfArrows::GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const {
    const RainOfArrowsLevel* now = Stage(level);
    const RainOfArrowsLevel* before = Stage(level - 1);
    if (!now || !before) return lang.Get("EvoNotAvailable");
    const int volleys = now->extraTargets + 1;
    const int increase = now->extraTargets - before->extraTargets;
    const std::string damage = now->epicenterDamage.ToIntString();
    if (VolleysFirst(lang.Language()))
        return lang.Get("RainOfArrowsSkillDescriptionNextStep", {volleys, increase, damage});
    return lang.Get("RainOfArrowsSkillDescriptionNextStep", {damage, volleys, increase});
}

plat::Ref<Effect> RainOfArrows::LastShotEffect() const {
    // An empty handle gives no effect, which makes LaunchArrow fall back to the ordinary one.
    return lastShotEffect.IsEmpty() ? plat::Ref<Effect>() : plat::Ref<Effect>(lastShotEffect.Get());
}

void RainOfArrows::LoadResources(kestrel::io::IResourceManager& resources) {
    if (!lastShotEffect.IsEmpty() && !lastShotEffect.IsLoaded()) lastShotEffect.Get();
    PlayerSkill::LoadResources(resources);
}

// The tile aimed at only has to be on the grid; what decides is that at least one monster is
// visible. Plan gathers the monsters again when the skill runs.
bool RainOfArrowsExecutor::ValidTarget(const plat::Ref<ITileView>& tile) {
    if (!tile || !tile->GridTile()) return false;
    std::vector<plat::Ref<ITileView>> monsters;
    VisibleMonsterTiles(monsters);
    return !monsters.empty();
}

void RainOfArrowsExecutor::GetAffectedArea(Coordinate, AffectedArea& result) {
    result.clear();
    std::vector<plat::Ref<ITileView>> tiles;
    gridController->GetVisibleTiles(tiles, {}, false);
    GetExtrasForTiles(tiles);
    std::vector<Coordinate>& cells = result[1.0f];
    for (const auto& tile : tiles) cells.push_back(tile->Coordinate());
}

// Lists tiles, not monsters: one that covers four visible tiles appears four times and is that
// much likelier to be drawn.
void RainOfArrowsExecutor::VisibleMonsterTiles(std::vector<plat::Ref<ITileView>>& result) const {
    gridController->GetVisibleTiles(
        result,
        [](const plat::Ref<ITileView>& tile) {
            return tile && !tile->Empty() && static_cast<bool>(plat::Cast<IMonsterView>(tile->Occupant()));
        },
        false);
}

void RainOfArrowsExecutor::ExecuteSkill() {
    // The die is aimed anew for every arrow, so the grid layer's firing is not run.
    if (targeter) targeter->Remove(plat::Ref<ITouchCallback<ITileView>>(this));
    coroutineStarter->Start(RainRoutine());
}

// Compares by identity, so arrows aimed at different tiles of one large monster add up.
int RainOfArrowsExecutor::DamageTo(const plat::Ref<IMonsterView>& monster, const std::vector<RainDamage>& arrows) {
    int total = 0;
    for (const RainDamage& arrow : arrows)
        if (arrow.Monster().Identity() == monster.Identity()) total += arrow.Damage();
    return total;
}

// One roll covers the whole volley. If the total comes to 10 and the share of each of 4 arrows to
// 3, the arrows get 3, 3, 3 and then 1, because the last is cut to what is left of the total.
void RainOfArrowsExecutor::CreateDamages(std::vector<RainDamage>& arrows, const IRainOfArrowsLevel& level,
                                         std::vector<plat::Ref<ITileView>>& validTiles) {
    if (validTiles.empty()) return;
    // At least one arrow, which also keeps the division below from dividing by zero.
    const int divide = std::max(1, Skill()->DivideAttack());
    const int steps = level.EpicenterDamage().RandomIntValue(kestrel::util::PlayRandom());
    const int arrowDamage = battleRules->BarStepsToDamage(static_cast<float>(steps) / static_cast<float>(divide));
    const int total = battleRules->BarStepsToDamage(static_cast<float>(steps));
    int sum = 0;
    for (int i = 0; i < divide && !validTiles.empty(); ++i) {
        plat::Ref<ITileView> tile = random->SelectFrom(validTiles);
        const int damage = sum + arrowDamage > total ? total - sum : arrowDamage;
        arrows.emplace_back(tile, damage);
        plat::Ref<IMonsterView> monster = arrows.back().Monster();
        // The sum includes earlier volleys. For a monster with 2 armour and 5 health, arrows of 3
        // bring it to 3, 6 and then 9, so the third reaches 7 and closes the volley; its arrows
        // not yet drawn are dropped.
        if (monster && DamageTo(monster, arrows) >= monster->Armor() + monster->Health()) {
            // The plan kills it: none of its tiles is drawn again, and this volley ends here.
            std::vector<Coordinate> cells;
            monster->GetAllLocation(cells);
            for (Coordinate cell : cells) {
                plat::Ref<ITileView> covered = gridController->GetTile(cell);
                validTiles.erase(std::remove(validTiles.begin(), validTiles.end(), covered), validTiles.end());
            }
            break;
        }
        sum += damage;
    }
}

// Has to run before any arrow lands, since it weighs the planned damage against the monsters'
// present health and armour. The first volley stands outside the loop, so a stage with no extra
// targets still fires once. The volleys stop early when the plan leaves no tile to draw.
std::vector<RainDamage> RainOfArrowsExecutor::Plan() {
    std::vector<RainDamage> arrows;
    const IRainOfArrowsLevel* level = GetLevel<IRainOfArrowsLevel>();
    std::vector<plat::Ref<ITileView>> valid;
    VisibleMonsterTiles(valid);
    if (!level || valid.empty()) return arrows;
    CreateDamages(arrows, *level, valid);
    for (int i = 0; i < level->ExtraTargets() && !valid.empty(); ++i) CreateDamages(arrows, *level, valid);
    if (arrows.empty()) return arrows;
    if (Skill()->RandomStart()) {
        kestrel::util::Collections::Shuffle(arrows, kestrel::util::PlayRandom());
    } else {
        // The first planned arrow flies first; the others follow in any order.
        RainDamage first = arrows.front();
        // The first arrow was copied out, so it survives the erase and goes back to the front
        // after the shuffle.
        arrows.erase(arrows.begin());
        kestrel::util::Collections::Shuffle(arrows, kestrel::util::PlayRandom());
        arrows.insert(arrows.begin(), first);
    }
    return arrows;
}

plat::Routine RainOfArrowsExecutor::RainRoutine() {
    // The routine keeps the executor alive while its arrows fly.
    plat::Ref<RainOfArrowsExecutor> self(this);
    ClearOutline();
    std::vector<RainDamage> arrows = Plan();
    // Shared with the effects' completion callbacks, which raise it while this routine waits.
    auto completed = std::make_shared<int>(0);
    for (std::size_t i = 0; i < arrows.size(); ++i) {
        const RainDamage& arrow = arrows[i];
        plat::Ref<IMonsterView> monster = arrow.Monster();
        if (!monster || monster->State() == OccupantState::Detached || monster->FullHealth() <= 0) {
            // Its monster went before it flew: it counts as landed, without the wait.
            ++*completed;
            continue;
        }
        plat::Ref<IEffector> effector = LaunchArrow(arrow, i + 1 == arrows.size());
        if (effector) {
            effector->OnComplete(this, [completed] { ++*completed; });
        } else {
            // With no effect there is no completion to wait for, so the arrow is counted here;
            // otherwise the wait below would not end.
            ++*completed;
        }
        co_await plat::WaitSeconds(Skill()->AttackDelay());
    }
    while (*completed < static_cast<int>(arrows.size())) co_await plat::NextFrame();
    // An empty plan comes straight here, so the phase is yielded even when nothing flew. The free
    // function is written with its full scope because the member Resume would hide it.
    phaseYielded->Dispatch(::Harrowdel::Resume(this, [this] { Resume(); }), {});
}

plat::Ref<IEffector> RainOfArrowsExecutor::LaunchArrow(const RainDamage& arrow, bool isLast) {
    (void)TargetOn(dice->GameObject(), arrow.Tile()->SkillTarget());
    // Only the last arrow of the plan asks for the last-shot effect, and it takes the ordinary one
    // when none is set.
    plat::Ref<Effect> effect = isLast ? Skill()->LastShotEffect() : plat::Ref<Effect>();
    if (!effect) effect = Skill()->ActivateEffect();
    plat::Ref<IEffector> effector =
        effect ? effect->Play(plat::Ref<plat::GameObject>(&dice->GameObject())) : plat::Ref<IEffector>();
    // The callback holds its own copy of the arrow, so it does not lean on the routine's list.
    InvokeAttack(
        effector, arrow.Tile(),
        [this, arrow](const plat::Ref<IEffector>&, const plat::Ref<ITileView>&, bool) { Hit(arrow); }, true);
    return effector;
}

void RainOfArrowsExecutor::Hit(const RainDamage& arrow) {
    // An arrow whose tile was emptied meanwhile falls on nothing.
    plat::Ref<IMonsterView> monster = arrow.Monster();
    if (!monster || monster->State() == OccupantState::Detached) return;
    // Deals the damage fixed in the plan, without a new roll, to whichever monster stands on the
    // tile now.
    gridController->DamageOccupant(plat::Ref<ITileOccupantView>(monster), arrow.Tile()->Coordinate(), arrow.Damage(),
                                   true, true);
}

}  // namespace Harrowdel

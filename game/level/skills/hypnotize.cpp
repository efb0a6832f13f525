/*
 * Builds the skill's texts and effects from its level records and runs the cast as a chain of
 * promises. ExecuteSkill waits for StunEffect, then for AttackEffect, and only then stuns the
 * monster and hands the turn on. AttackEffect settles the damage and the victim first, then steps,
 * strikes and steps back. Each stage hands its successor a promise, so a path that left one
 * unresolved would hold up the cast. The injected services may be absent, and most are tested
 * before use.
 */
#include "game/level/skills/hypnotize.h"

#include <algorithm>

#include "framework/core/promise_util.h"
#include "game/localization/lang_base.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(HypnotizeLevel, PlayerSkillLevel, extraDamage);
PLAT_REGISTER(GridTargetingSkillOf<HypnotizeLevel>, GridTargetingSkill, levels);
PLAT_REGISTER(Hypnotize, GridTargetingSkillOf<HypnotizeLevel>, attackTween, attackReturnTween,
              meleeAttackRecipientEffect, attackMoveAmount, confusion);

namespace {

using kestrel::promise::PromiseUtil;

// Gives an empty reference for a handle that is unset or not loaded yet, so asking for an effect
// here never starts a load; Load below does that ahead of time.
plat::Ref<Effect> Loaded(const EffectHandle& handle) {
    if (handle.IsEmpty() || !handle.IsLoaded()) return {};
    return plat::Ref<Effect>(handle.Get());
}

void Load(EffectHandle& handle) {
    if (!handle.IsEmpty() && !handle.IsLoaded()) handle.Get();
}

// Resolves the promise when the tween ends, or when what it moves goes away first.
void ResolveWhenDone(plat::Tween& tween, const plat::Ref<plat::Promise<>>& promise) {
    // Both callbacks hold the promise by value, which keeps it alive until the tween is finished
    // with it.
    tween.OnComplete(promise.Get(), [promise] { promise->Resolve(); }).OnOwnerDestroyed(promise.Get(), [promise] {
        promise->Resolve();
    });
}

}  // namespace

plat::Ref<Effect> Hypnotize::Confusion() const {
    return Loaded(confusion);
}

plat::Ref<Effect> Hypnotize::MeleeAttackRecipientEffect() const {
    return Loaded(meleeAttackRecipientEffect);
}

std::string Hypnotize::GetSkillName(kestrel::ILangBase& lang) const {
    return lang.Get("HypnotizeSkill");
}

std::string Hypnotize::GetDescription(kestrel::ILangBase& lang, int level) const {
    const HypnotizeLevel* stage = Stage(level);
    if (!stage) return {};
    // The figure shown is the largest blow: with extraDamage 2 and MaxBaseDamage 3 the text says
    // 5, though a one-cell monster strikes for 3.
    return lang.Get("HypnotizeSkillDescription", {stage->ExtraDamage() + MaxBaseDamage});
}

std::string Hypnotize::GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const {
    const HypnotizeLevel* stage = Stage(level);
    // The first level has no predecessor to compare with, so it gets the "not available" text as
    // well. With extraDamage 2 before and 4 now, the text shows 7 and a gain of 2.
    const HypnotizeLevel* previous = Stage(level - 1);
    if (!stage || !previous) return lang.Get("EvoNotAvailable");
    return lang.Get("HypnotizeSkillDescriptionNextStep",
                    {stage->ExtraDamage() + MaxBaseDamage, stage->ExtraDamage() - previous->ExtraDamage()});
}

void Hypnotize::LoadResources(kestrel::io::IResourceManager& resources) {
    GridTargetingSkill::LoadResources(resources);
    Load(confusion);
    Load(meleeAttackRecipientEffect);
}

// ---- the executor ----

int HypnotizeExecutor::GetBaseDamage(ITileOccupantView& occupant) {
    std::vector<Coordinate> cells;
    occupant.GetAllLocation(cells);
    // A monster on four cells counts as 3, one on two cells as 2.
    return std::min(static_cast<int>(cells.size()), Hypnotize::MaxBaseDamage);
}

bool HypnotizeExecutor::ValidTarget(const plat::Ref<ITileView>& tile) {
    // The family's check comes first, since the tile is dereferenced only once that has passed.
    if (!GridPlayerSkillExecutor::ValidTarget(tile) || tile->Empty()) return false;
    MonsterRef monster = plat::Cast<IMonsterView>(tile->Occupant());
    // A monster without attack strength would have no blow to strike, so it cannot be aimed at.
    return monster && monster->CanBeStunned(StunCause::Skill) && monster->AttackStrength() > 0;
}

std::vector<plat::Ref<ITileView>> HypnotizeExecutor::GetTargetTiles(bool includeExtras) {
    std::vector<plat::Ref<ITileView>> tiles;
    GetValidTiles(tiles, includeExtras);
    return tiles;
}

void HypnotizeExecutor::GetTargets(std::vector<plat::Ref<IHighlightable>>& result, bool includeExtras) {
    GetValidTargets(result, includeExtras);
}

void HypnotizeExecutor::GetAffectedArea(Coordinate, AffectedArea& result) {
    // Cleared before the test, so an absent or invalid target leaves an empty area and not the one
    // from an earlier aim.
    result.clear();
    if (!target || !ValidTarget(target)) return;
    GetTargetOccupantArea(result);
}

bool HypnotizeExecutor::IsHittable(const plat::Ref<ITileOccupantView>& occupant) {
    // Looser than ValidTarget: whoever is struck needs health only, not an attack or the ability
    // to be stunned.
    return occupant.IsReadable() && occupant->FullHealth() > 0;
}

bool HypnotizeExecutor::ContainsHittable(Coordinate cell) const {
    return IsHittable(gridController->GetOccupant(cell));
}

bool HypnotizeExecutor::IsCoordinateVisibleAndHittable(Coordinate cell) const {
    return gridController->IsVisible(cell, false) && ContainsHittable(cell);
}

void HypnotizeExecutor::ExecuteSkill() {
    ClearOutline();
    MonsterRef monster = target ? plat::Cast<IMonsterView>(target->Occupant()) : MonsterRef();
    // StunEffect and its flight start from the die without testing it, so a missing die ends the
    // skill here.
    if (!monster || !dice) {
        AfterSkill();
        return;
    }
    // The stun waits for the attack's promise. AttackEffect answers with a resolved promise when
    // there is nothing to strike, so the stun and the end of the skill follow in that case too.
    StunEffect(monster)->Then(this, [this, monster] {
        AttackEffect(monster)->Then(this, [this, monster] {
            monster->Stun(StunCause::Skill, false);
            if (!phaseYielded) {
                AfterSkill();
                return;
            }
            phaseYielded->Dispatch(Resume(this, [this] { AfterSkill(); }), plat::Ref<IPhase>());
        });
    });
}

plat::Ref<plat::Promise<>> HypnotizeExecutor::StunEffect(const MonsterRef& monster) {
    auto charmed = plat::MakePromise<>();
    TargetOn(dice->GameObject(), monster->Effectee());
    plat::Ref<Effect> activate = Skill() ? Skill()->ActivateEffect() : plat::Ref<Effect>();
    // The charm takes hold once, when the flight reaches the monster; without a flight it takes hold at once.
    auto taken = std::make_shared<bool>(false);
    // Two callbacks may call this, the one for reaching the target and the one for the effect's
    // end; the shared flag lets the first win. The promise resolves when the confusion effect is
    // over.
    auto takeHold = [this, taken, monster, charmed] {
        if (*taken) return;
        *taken = true;
        monster->Refresh(true);
        Play(Skill()->Confusion(), monster->Effectee())->Then(charmed.Get(), [charmed] { charmed->Resolve(); });
    };
    if (!activate) {
        takeHold();
        return charmed;
    }
    plat::Ref<IEffector> played = activate->Play(GameObjectRef(&dice->GameObject()));
    played->When(EffectLifecycle::InvokeTarget).Once(this, takeHold);
    // An effect that ends without reaching its target still lets the cast go on.
    played->Promise()->Then(this, takeHold);
    return charmed;
}

plat::Ref<plat::Promise<>> HypnotizeExecutor::AttackEffect(const MonsterRef& monster) {
    // Tested again because the charm has played since the target was chosen, and the monster may
    // have gone meanwhile.
    if (monster->AttackStrength() < 1 || !monster->Attached()) return PromiseUtil::Success();
    const HypnotizeLevel* stage = GetLevel<HypnotizeLevel>();
    // An extraDamage of 2 and a monster on four cells give 2 + 3 = 5 bar steps, which the battle
    // rules turn into damage.
    int steps = (stage ? stage->ExtraDamage() : 0) + GetBaseDamage(*monster);
    int damage = battleRules ? battleRules->BarStepsToDamage(static_cast<float>(steps)) : 0;

    std::vector<Coordinate> own;
    monster->GetAllLocation(own);
    std::vector<Coordinate> candidates;
    // Range 1 looks only at orthogonal neighbours of the whole monster; any other range draws from
    // the tiles the skill lists.
    if (monster->AttackRange() == 1) {
        std::vector<Coordinate> around;
        Coordinate::GetAdjacentOrthogonal(own, around);
        for (Coordinate cell : around)
            if (IsCoordinateVisibleAndHittable(cell)) candidates.push_back(cell);
    } else {
        // One cell for each other occupant, so a large monster is drawn no more often than a small one.
        std::vector<plat::Ref<ITileOccupantView>> counted;
        for (const auto& tile : GetTargetTiles(true)) {
            plat::Ref<ITileOccupantView> occupant = tile->Occupant();
            if (!IsHittable(occupant)) continue;
            if (std::find(counted.begin(), counted.end(), occupant) != counted.end()) continue;
            counted.push_back(occupant);
            candidates.push_back(tile->Coordinate());
        }
    }
    // The ranged list can include the charmed monster itself; taking out its own cells keeps it
    // from being drawn as its own victim.
    std::erase_if(candidates, [&](Coordinate cell) { return std::find(own.begin(), own.end(), cell) != own.end(); });
    if (candidates.empty() || !randomizer) return PromiseUtil::Success();

    Coordinate drawn = randomizer->SelectFrom(candidates);
    MonsterRef attacked = plat::Cast<IMonsterView>(gridController->GetOccupant(drawn));
    // A hittable occupant need not be a monster. If the draw falls on another kind, the attack is
    // skipped and the cast goes on.
    if (!attacked || !monsterAttacker) return PromiseUtil::Success();

    plat::Ref<plat::GameObject> effectee = monster->Effectee();
    // Read before the step starts, as the return tween needs the place the monster left.
    glm::vec3 home = effectee ? effectee->Transform().LocalPosition() : glm::vec3(0.0f);
    bool movedToAttack = false;
    auto stepped = plat::MakePromise<>();
    if (monster->AttackRange() == 1 && effectee) {
        std::vector<Coordinate> theirs;
        attacked->GetAllLocation(theirs);
        std::optional<kestrel::geom::Direction> direction = Coordinate::GetOrthogonalDirection(own, theirs);
        if (!direction) {
            plat::Log(plat::LogLevel::Error, "[Hypnotize] Unable to find a position where to move for the attack");
            // Without a direction the monster strikes from where it stands, and movedToAttack
            // stays false so no return is played.
            stepped->Resolve();
        } else {
            movedToAttack = true;
            float amount = Skill()->AttackMoveAmount();
            // Grid y and local y run opposite ways: an amount of 0.5 in grid direction (0, 1)
            // gives (0, -0.5, 0).
            glm::vec3 to(amount * static_cast<float>(kestrel::geom::X(*direction)),
                         -amount * static_cast<float>(kestrel::geom::Y(*direction)), 0.0f);
            plat::Tween step = Skill()->AttackTween().MoveLocal(*effectee, to);
            ResolveWhenDone(step, stepped);
        }
    } else {
        stepped->Resolve();
    }

    auto ended = plat::MakePromise<>();
    stepped->Then(this, [this, monster, attacked, damage, movedToAttack, home, ended] {
        if (monster->Melee()) Play(Skill()->MeleeAttackRecipientEffect(), GameObjectRef(&attacked->GameObject()));
        monsterAttacker
            ->AttackMonster(monster, attacked,
                            [this, damage](const MonsterRef& struck) { return Damage(struck, damage); })
            ->Then(this, [this, monster, movedToAttack, home, ended] {
                // Asked for again, since the object may have gone during the attack; then there is
                // nothing to move back and the promise resolves at once.
                plat::Ref<plat::GameObject> effectee = monster->Effectee();
                if (!movedToAttack || !effectee) {
                    ended->Resolve();
                    return;
                }
                plat::Tween back = Skill()->AttackReturnTween().MoveLocal(*effectee, home);
                ResolveWhenDone(back, ended);
            });
    });
    return ended;
}

// Called back by the monster attacker for whoever it strikes. The bool of the damage promise is
// dropped, as the attack only has to wait for it.
plat::Ref<plat::Promise<>> HypnotizeExecutor::Damage(const MonsterRef& monster, int damage) {
    plat::Ref<plat::IPromise<bool>> dealt =
        gridController->DamageOccupantP(plat::Ref<ITileOccupantView>(monster), Coordinate::NONE, damage, true, true);
    return PromiseUtil::Done(dealt);
}

}  // namespace Harrowdel

/*
 * Runs a two-part attack from the die: first random damage sparks, then stuns on random monsters,
 * up to the stage's target count for each part. ExecuteSkill only starts the DoSpark routine,
 * which spaces the shots in time, changes the die's glow and particles, and resumes the phase at
 * the end. Damage and Stun each launch one effect and return its effector. The shared waiting
 * counter holds the number of effects still running, and the phase may resume only when it is back
 * at zero.
 */
#include "game/level/skills/spark.h"

#include <algorithm>

#include "framework/io/resource_manager.h"
#include "framework/util/collections.h"
#include "game/localization/lang_base.h"
#include "platform/core/reflect.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"

namespace Harrowdel {

PLAT_REGISTER(SparkLevel, AreaAttackLevel, targets);
PLAT_REGISTER(AreaAttackOf<SparkLevel>, AreaAttack, levels);
PLAT_REGISTER(Spark, AreaAttackOf<SparkLevel>, attackDelay, stunDelay, attackDuration, sparkSmoking, diceBurning,
              diceSmoking, glowGradient, smokePuff);

using kestrel::geom::Coordinate;

namespace {

// Only an empty handle gives a null reference here; any other goes through Get(), whether or not
// it was loaded before.
plat::Ref<Effect> Loaded(const EffectHandle& handle) {
    return handle.IsEmpty() ? plat::Ref<Effect>() : plat::Ref<Effect>(handle.Get());
}

// Each monster once, on its first tile, except one aimed at cell by cell, which stays listed on every tile.
void UniqueDamageable(const std::vector<plat::Ref<ITileView>>& source, std::vector<plat::Ref<ITileView>>& result) {
    result.clear();
    std::vector<plat::Ref<ITileOccupantView>> seen;
    for (const auto& tile : source) {
        plat::Ref<ITileOccupantView> occupant = tile->Occupant();
        // A monster listed once is as likely to be drawn as a smaller one. One that covers four
        // tiles gives one entry without sub-targets, but four entries with them.
        if (!occupant->HasSubTargets()) {
            if (std::find(seen.begin(), seen.end(), occupant) != seen.end()) continue;
            seen.push_back(occupant);
        }
        result.push_back(tile);
    }
}

// Each monster once, on its first tile.
void UniqueStunnable(const std::vector<plat::Ref<ITileView>>& source, std::vector<plat::Ref<ITileView>>& result) {
    result.clear();
    std::vector<plat::Ref<ITileOccupantView>> seen;
    for (const auto& tile : source) {
        plat::Ref<ITileOccupantView> occupant = tile->Occupant();
        if (std::find(seen.begin(), seen.end(), occupant) != seen.end()) continue;
        seen.push_back(occupant);
        result.push_back(tile);
    }
}

}  // namespace

std::string Spark::GetSkillName(kestrel::ILangBase& lang) const {
    return lang.Get("SparkSkill");
}

std::string Spark::GetDescription(kestrel::ILangBase& lang, int level) const {
    const SparkLevel* stage = Stage(level);
    // A level without a stage still gets a text, with 0 as its number.
    return lang.Get("SparkSkillDescription", {stage ? stage->targets : 0});
}

std::string Spark::GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const {
    const SparkLevel* now = Stage(level);
    const SparkLevel* before = Stage(level - 1);
    if (!now || !before) return lang.Get("EvoNotAvailable");
    return lang.Get("SparkSkillDescriptionNextStep", {now->targets, now->targets - before->targets});
}

plat::Ref<Effect> Spark::SparkSmoking() const {
    return Loaded(sparkSmoking);
}

plat::Ref<Effect> Spark::SmokePuff() const {
    return Loaded(smokePuff);
}

void Spark::LoadResources(kestrel::io::IResourceManager& resources) {
    PlayerSkill::LoadResources(resources);
    if (!sparkSmoking.IsEmpty() && !sparkSmoking.IsLoaded()) sparkSmoking.Get();
    if (!diceBurning.Empty()) resources.LoadPrefab(diceBurning);
    if (!diceSmoking.Empty()) resources.LoadPrefab(diceSmoking);
    if (!smokePuff.IsEmpty() && !smokePuff.IsLoaded()) smokePuff.Get();
}

// Any one of health, armor or a possible stun is enough, so an occupant that can only be stunned
// still counts as a target.
bool SparkExecutor::CanAffectTarget(const plat::Ref<ITileOccupantView>& occupant) {
    if (!occupant) return false;
    return occupant->Health() > 0 || occupant->Armor() > 0 ||
           (occupant->CanBeStunned(StunCause::Skill) && !occupant->Stunned());
}

void SparkExecutor::AffectableTiles(std::vector<plat::Ref<ITileView>>& result) const {
    gridController->GetVisibleTiles(
        result,
        [](const plat::Ref<ITileView>& tile) { return tile && !tile->Empty() && CanAffectTarget(tile->Occupant()); },
        false);
}

void SparkExecutor::GetTargets(std::vector<plat::Ref<IHighlightable>>& result, bool includeUntargetable) {
    std::vector<plat::Ref<ITileView>> tiles;
    AffectableTiles(tiles);
    if (includeUntargetable) GetExtrasForTiles(tiles);
    SetHighlightables(tiles, result);
}

// The chosen tile only has to belong to the grid and may be empty. What decides is whether some
// visible tile can be affected, since the sparks pick their own targets.
bool SparkExecutor::ValidTarget(const plat::Ref<ITileView>& tile) {
    if (!tile || !tile->GridTile()) return false;
    std::vector<plat::Ref<ITileView>> tiles;
    AffectableTiles(tiles);
    return !tiles.empty();
}

// The coordinate is ignored because the area is the same wherever the player aims. All cells go
// into a single group under the key 1.0.
void SparkExecutor::GetAffectedArea(Coordinate, AffectedArea& result) {
    result.clear();
    std::vector<plat::Ref<ITileView>> tiles;
    AffectableTiles(tiles);
    GetExtrasForTiles(tiles);
    std::vector<Coordinate>& cells = result[1.0f];
    for (const auto& tile : tiles) cells.push_back(gridController->GetLocation(tile));
}

void SparkExecutor::ExecuteSkill() {
    // The die does not aim at the chosen tile: every spark aims on its own.
    if (targeter) targeter->Remove(plat::Ref<ITouchCallback<ITileView>>(this));
    ClearOutline();
    coroutineStarter->Start(DoSpark());
}

void SparkExecutor::DamageableTiles(std::vector<plat::Ref<ITileView>>& result) const {
    std::vector<plat::Ref<ITileView>> visible;
    gridController->GetVisibleTiles(
        visible,
        [](const plat::Ref<ITileView>& tile) {
            if (!tile || tile->Empty()) return false;
            plat::Ref<IMonsterView> monster = plat::Cast<IMonsterView>(tile->Occupant());
            // Armor alone is enough, so a monster with no health but some armor can still be hit.
            return monster && (monster->Health() >= 1 || monster->Armor() > 0);
        },
        false);
    UniqueDamageable(visible, result);
}

void SparkExecutor::StunnableTiles(std::vector<plat::Ref<ITileView>>& result) const {
    std::vector<plat::Ref<ITileView>> visible;
    gridController->GetVisibleTiles(
        visible,
        [](const plat::Ref<ITileView>& tile) {
            if (!tile || tile->Empty()) return false;
            plat::Ref<IMonsterView> monster = plat::Cast<IMonsterView>(tile->Occupant());
            // Stricter than the damage pool: the monster must have health left, as armor alone
            // does not qualify it for a stun.
            return monster && monster->MaxHealth() >= 1 && monster->Health() >= 1 &&
                   monster->CanBeStunned(StunCause::Skill) && !monster->Stunned();
        },
        false);
    UniqueStunnable(visible, result);
}

// Draws up to count sparks at random from its own copy of the pool. The same tile can be drawn
// again until its monster is covered, and fewer sparks come back if the pool runs dry first.
std::vector<RainDamage> SparkExecutor::AssignSparks(std::vector<plat::Ref<ITileView>> damageable, int count) {
    std::vector<RainDamage> sparks;
    const int damage = battleRules->BarStepsToDamage(1.0f);
    while (!damageable.empty() && count > 0) {
        plat::Ref<ITileView> tile = random->SelectFrom(damageable);
        sparks.emplace_back(tile, damage);
        --count;
        plat::Ref<IMonsterView> monster = sparks.back().Monster();
        // Without a monster there is no health to count against, so the tile is removed after one
        // spark.
        if (!monster) {
            damageable.erase(std::find(damageable.begin(), damageable.end(), tile));
            continue;
        }
        // Adds up everything planned for this monster on all its tiles, the new spark included.
        // With 10 damage a spark and a full health of 25, the sums are 10, 20 and 30, so the tile
        // leaves the pool after the third spark.
        int planned = 0;
        for (const RainDamage& spark : sparks)
            if (spark.Monster().Identity() == monster.Identity()) planned += spark.Damage();
        // No more sparks than cover what it has left; a monster of separate targets keeps its other tiles.
        if (monster->FullHealth() <= planned) damageable.erase(std::find(damageable.begin(), damageable.end(), tile));
    }
    return sparks;
}

void SparkExecutor::SetGlow(float value) {
    if (!dice) return;
    if (auto material = dice->Material()) {
        material->SetColor("_GlowColor", Skill()->GlowGradient().Evaluate(value));
    }
}

void SparkExecutor::Glow(float from, float to, float duration) {
    plat::tween::Value(plat::Tweens(), this, from, to, duration, [this](float value) {
        // The die owns the tween, and SetGlow checks the die and its material again at each step.
        SetGlow(value);
    }).SetOwner(&dice->GameObject());
}

// Stops the system and destroys its object only after the last particles have faded. The reference
// is tested again after each wait because the object may have gone in the meantime.
plat::Routine SparkExecutor::HaltAndDestroyParticles(plat::Ref<plat::ParticleSystem> particles) {
    if (!particles) co_return;
    particles->Stop();
    while (particles && particles->IsAlive()) co_await plat::NextFrame();
    if (particles) particles->GameObject().Destroy();
}

// Launches one spark and returns its effector, which may be null; DoSpark needs it to know when
// the spark has ended.
plat::Ref<IEffector> SparkExecutor::Damage(const RainDamage& spark) {
    (void)TargetOn(dice->GameObject(), spark.Tile()->SkillTarget());
    plat::Ref<Effect> effect = Skill()->ActivateEffect();
    plat::Ref<IEffector> effector =
        effect ? effect->Play(plat::Ref<plat::GameObject>(&dice->GameObject())) : plat::Ref<IEffector>();
    plat::Ref<IMonsterView> monster = spark.Monster();
    const int damage = spark.Damage();
    const plat::Ref<ITileView> tile = spark.Tile();
    InvokeAttack(
        effector, tile,
        [this, monster, damage, tile](const plat::Ref<IEffector>&, const plat::Ref<ITileView>&, bool) {
            // A monster that has left the board meanwhile takes nothing.
            if (!monster || monster->State() == OccupantState::Detached) return;
            gridController->DamageOccupant(plat::Ref<ITileOccupantView>(monster), tile->Coordinate(), damage, true,
                                           true);
        },
        true);
    return effector;
}

plat::Ref<IEffector> SparkExecutor::Stun(const plat::Ref<IMonsterView>& monster) {
    // Both the hit and the end of the smoke call land, so this shared flag makes sure that the
    // stun and the puff happen only once.
    auto landed = std::make_shared<bool>(false);
    auto land = [this, monster, landed] {
        if (*landed) return;
        *landed = true;
        if (!monster || monster->State() == OccupantState::Detached) return;
        monster->Stun(StunCause::Skill, false);
        Play(Skill()->SmokePuff(), monster->Effectee());
    };
    (void)TargetOn(dice->GameObject(), monster->Effectee());
    plat::Ref<Effect> smoke = Skill()->SparkSmoking();
    plat::Ref<IEffector> effector =
        smoke ? smoke->Play(plat::Ref<plat::GameObject>(&dice->GameObject())) : plat::Ref<IEffector>();
    // With no smoke to wait for, the stun lands at once, and the null result tells DoSpark that
    // there is no effect to count.
    if (!effector) {
        land();
        return effector;
    }
    effector->When(EffectLifecycle::InvokeTarget).Once(this, land);
    // A smoke that never reaches its target still stuns as it ends.
    effector->OnComplete(this, land);
    return effector;
}

plat::Routine SparkExecutor::DoSpark() {
    // The routine keeps the executor alive while its sparks fly.
    plat::Ref<SparkExecutor> self(this);
    const ISparkLevel* level = GetLevel<ISparkLevel>();
    const int targets = level ? level->Targets() : 0;
    std::vector<plat::Ref<ITileView>> damageables;
    DamageableTiles(damageables);
    kestrel::util::Collections::Shuffle(damageables, kestrel::util::PlayRandom());
    *waiting = 0;

    plat::GameObject& die = dice->GameObject();
    const float attackDelay = Skill()->AttackDelay();
    Glow(0.0f, 1.0f, attackDelay);
    plat::Ref<plat::ParticleSystem> burning;
    if (!Skill()->DiceBurning().Empty()) burning = Skill()->DiceBurning().GetTyped(true, &die.Transform());
    // The pool was gathered before this pause, so a monster may leave the board before its spark
    // lands; the handler in Damage checks for that.
    co_await plat::WaitSeconds(attackDelay);

    std::vector<RainDamage> damages = AssignSparks(std::move(damageables), targets);
    // The callbacks hold their own reference to the counter, so they can still count down without
    // going through the executor.
    auto waits = waiting;
    for (const RainDamage& spark : damages) {
        // Counted before the launch, so the number is already right if the effect ends early. A
        // null effector takes the count straight back.
        ++*waits;
        if (plat::Ref<IEffector> effector = Damage(spark)) {
            effector->OnComplete(this, [waits] { --*waits; });
        } else {
            --*waits;
        }
        co_await plat::WaitSeconds(Skill()->AttackDuration());
    }

    // Started as a separate routine, so the burning particles can fade while the stun part goes
    // on.
    coroutineStarter->Start(HaltAndDestroyParticles(burning));
    plat::Ref<plat::ParticleSystem> smoking;
    if (!Skill()->DiceSmoking().Empty()) smoking = Skill()->DiceSmoking().GetTyped(true, &die.Transform());
    Glow(1.0f, 0.25f, attackDelay * 0.5f);
    co_await plat::WaitSeconds(Skill()->StunDelay());

    // Gathered only now, so monsters killed or stunned by this point are left out.
    std::vector<plat::Ref<ITileView>> stunnables;
    StunnableTiles(stunnables);
    kestrel::util::Collections::Shuffle(stunnables, kestrel::util::PlayRandom());
    // Cuts the shuffled list to the target count but never lengthens it: with 3 targets, 5 tiles
    // become 3 and 2 stay 2. The lower bound of 0 keeps a negative count from turning into a huge
    // unsigned size.
    stunnables.resize(std::min(stunnables.size(), static_cast<std::size_t>(std::max(0, targets))));
    for (const auto& tile : stunnables) {
        plat::Ref<IMonsterView> monster = plat::Cast<IMonsterView>(tile->Occupant());
        if (!monster) continue;
        ++*waits;
        if (plat::Ref<IEffector> effector = Stun(monster)) {
            effector->OnComplete(this, [waits] { --*waits; });
        } else {
            --*waits;
        }
        co_await plat::WaitSeconds(Skill()->AttackDuration());
    }

    // Fades the rest of the glow in half the attack delay, so a delay of 1 second gives half a
    // second.
    Glow(0.25f, 0.0f, attackDelay * 0.5f);
    coroutineStarter->Start(HaltAndDestroyParticles(smoking));
    while (*waits > 0) co_await plat::NextFrame();
    // Reached only when each counted spark and smoke has reported its end, so the phase does not
    // move on while one is still in flight.
    phaseYielded->Dispatch(::Harrowdel::Resume(this, [this] { Resume(); }), {});
}

}  // namespace Harrowdel

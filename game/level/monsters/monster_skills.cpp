/*
 * Backs the skill assets with their description texts, their effect lookups and the loading of
 * what they need before they fire. A description scales or rounds the designer's numbers and hands
 * them to the language table, either under a fixed key or under a key the caller passes in. The
 * loading methods run the base class first, then touch effect handles and load prefabs or occupant
 * settings, so the effect getters can hand out a reference later. Executing a skill is not done
 * here. The one count that changes during play, the titan's, is kept on its skill and taken back
 * to the start through TitanSkillLevelState.
 */
#include "game/level/monsters/monster_skills.h"

#include <algorithm>

#include <cmath>
#include <cstdlib>

#include "game/level/core/battle_rules.h"
#include "game/level/core/occupant_view.h"
#include "game/localization/lang_base.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

// Each registration names a class, its base and the fields that belong to the asset, so a new
// designer field has to be added here as well as in the header.
PLAT_REGISTER(LightningBolt, MonsterSkill, damage, invoke);
PLAT_REGISTER(CurseDice, LightningBolt, curses, chainEffectDelay, chainEffect);
PLAT_REGISTER(DrainPlayerLife, LightningBolt, drainAmount, healthAttractor, bloodParticles);
PLAT_REGISTER(Heal, MonsterSkill, heal, healParticles);
PLAT_REGISTER(HealMonsters, MonsterSkill, healAmount, healDelay, pulseSpeed, healEffect, dontAnimate);
PLAT_REGISTER(TotemHeal, MonsterSkill, priorityDamaged, healAmount, healOccupantEffect, healCancelEffect);
PLAT_REGISTER(Charge, MonsterSkill, face, amount);
PLAT_REGISTER(GiveLocks, MonsterSkill, locks, invoke, locksIncreaseEffect);
PLAT_REGISTER(ReplaceDice, MonsterSkill, replaceWith);
PLAT_REGISTER(SelfDestruction, MonsterSkill, damage, removeLoot, multiplyDamageByArmor, overrideDeathEffectHandle,
              damageFrameSilently, destroyFrameSilently, replaceGroup);
PLAT_REGISTER(HexRevert, SelfDestruction);
PLAT_REGISTER(MultiSkill, MonsterSkill, skills);
PLAT_REGISTER(RefreshArmor, MonsterSkill);
PLAT_REGISTER(Rage, MonsterSkill, armorAdd, armorMax, armorEffect, attackAdd, attackEffect, nameKey);
PLAT_REGISTER(SpawnMonsters, MonsterSkill, spawnHandle, plopDelay);
// The private increment_ is left out on purpose of the list: it is play state, while
// increaseIncrement is the designer's start.
PLAT_REGISTER(TitanSkill, MonsterSkill, damagePercentage, damageIncrease, invoke, normalDamageBoost, increaseIncrement);
PLAT_REGISTER(TitanRecoverShields, MonsterSkill, exposedShields, destroyedShields, invoke);
PLAT_REGISTER(TitanSkillLevelState, plat::Object);
PLAT_REGISTER(ToadJump, MonsterSkill, smallJumpSound, bigJumpSound, jumpEffect, jumpTween, readyJumpEffect,
              cancelJumpEffect, cancelReturnTween, readyDelay, jumpDelay);

namespace {

// Gives an empty reference both for a handle that names nothing and for one whose effect does not
// resolve, so callers test the result once and need not know which it was.
plat::Ref<IEffect> EffectOf(const EffectHandle& handle) {
    if (handle.IsEmpty()) return {};
    Effect* effect = handle.Get();
    return effect ? effect->Self() : plat::Ref<IEffect>();
}

void Touch(const EffectHandle& handle) {
    // Effect assets load on first use through their handle; touching it here keeps the first firing smooth.
    if (!handle.IsEmpty()) handle.Get();
}

// A handle that is already loaded is skipped, so running a skill's LoadResources again does not
// request the prefab twice.
void LoadPrefab(kestrel::io::IResourceManager& resources, kestrel::io::PrefabHandle<>& handle) {
    if (!handle.Empty() && !handle.Loaded()) resources.LoadPrefab(handle);
}

}  // namespace

// Truncation goes toward zero: force 1.5 and damage 5 give 7.5 and so 7, and damage -5 would give
// -7. A small force can bring a hit down to 0, as 0.5 times 1 does.
int ForcedDamage(float forceMultiplier, int damage) {
    const float product = forceMultiplier * static_cast<float>(damage);
    return static_cast<int>(std::trunc(product));
}

// nearbyint follows the current floating-point rounding mode, which is half to even unless
// something changes it: 2.5 becomes 2 and 3.5 becomes 4.
int RoundHalfEven(float value) {
    return static_cast<int>(std::nearbyint(value));
}

std::string LightningBolt::GetSkillDescription(const InfoParameters& parameters, kestrel::ILangBase& lang) {
    return lang.Get("OccupantSkillLightningBoltDesc", {ForcedDamage(parameters.forceMultiplier, damage)});
}

plat::Ref<IEffect> CurseDice::ChainEffect() const {
    return EffectOf(chainEffect);
}

std::string CurseDice::GetSkillDescription(const InfoParameters& parameters, kestrel::ILangBase& lang) {
    const int hit = ForcedDamage(parameters.forceMultiplier, damage);
    // Only a count of exactly 1 takes the singular text, which has no slot for the count; every
    // other value, 0 included, goes to the text with two numbers.
    if (curses == 1) return lang.Get("OccupantSkillCurseOneDiceDesc", {hit});
    return lang.Get("OccupantSkillCurseDiceDesc", {hit, curses});
}

void CurseDice::LoadResources(kestrel::io::IResourceManager& resources) {
    LightningBolt::LoadResources(resources);
    Touch(chainEffect);
}

std::string DrainPlayerLife::GetSkillDescription(const InfoParameters& parameters, kestrel::ILangBase& lang) {
    return lang.Get("OccupantSkillDrainLifeDesc", {ForcedDamage(parameters.forceMultiplier, damage)});
}

// Same number as the fixed text, but under the caller's key. The drained amount is not passed, so
// a text under that key can quote only the hit.
std::optional<std::string> DrainPlayerLife::GetSkillDescription(const InfoParameters& parameters,
                                                                const std::string& key, kestrel::ILangBase& lang) {
    return lang.Get(key, {ForcedDamage(parameters.forceMultiplier, damage)});
}

void DrainPlayerLife::LoadResources(kestrel::io::IResourceManager& resources) {
    LightningBolt::LoadResources(resources);
    LoadPrefab(resources, healthAttractor);
    LoadPrefab(resources, bloodParticles);
}

// With a share of 0.25 and a maximum of 50 the product is 12.5, and the text says 12.
std::string Heal::GetSkillDescription(const InfoParameters& parameters, kestrel::ILangBase& lang) {
    // The text truncates while the heal itself rounds the share up.
    const int amount = static_cast<int>(std::trunc(heal * static_cast<float>(parameters.playerMaxHealth)));
    return lang.Get("OccupantSkillHealDesc", {amount});
}

void Heal::LoadResources(kestrel::io::IResourceManager& resources) {
    MonsterSkill::LoadResources(resources);
    LoadPrefab(resources, healParticles);
}

plat::Ref<IEffect> HealMonsters::HealEffect() const {
    return EffectOf(healEffect);
}

void HealMonsters::LoadResources(kestrel::io::IResourceManager& resources) {
    MonsterSkill::LoadResources(resources);
    Touch(healEffect);
}

plat::Ref<IEffect> TotemHeal::HealOccupantEffect() const {
    return EffectOf(healOccupantEffect);
}
plat::Ref<IEffect> TotemHeal::HealCancelEffect() const {
    return EffectOf(healCancelEffect);
}

void TotemHeal::LoadResources(kestrel::io::IResourceManager& resources) {
    MonsterSkill::LoadResources(resources);
    Touch(healOccupantEffect);
    Touch(healCancelEffect);
}

std::string Charge::GetSkillDescription(const InfoParameters&, kestrel::ILangBase& lang) {
    // Every face other than Lightning gets the luck text, so a further kind of charge needs its
    // own branch here.
    return lang.Get(face == FaceType::Lightning ? "OccupantSkillMagicChargeDesc" : "OccupantSkillLuckChargeDesc",
                    {amount});
}

// The resource manager the interface passes is not needed, because the handle resolves its own
// effect.
plat::Ref<IEffect> GiveLocks::LocksIncreaseEffect(kestrel::io::IResourceManager&) {
    return EffectOf(locksIncreaseEffect);
}

std::optional<std::string> GiveLocks::GetSkillDescription(const InfoParameters&, const std::string& key,
                                                          kestrel::ILangBase& lang) {
    // A skill that takes locks away quotes how many it takes: its text says which way they go.
    return lang.Get(key, {std::abs(locks)});
}

plat::Ref<IEffect> SelfDestruction::OverrideDeathEffect() const {
    return EffectOf(overrideDeathEffectHandle);
}

// The hit is truncated before it is multiplied by the armor steps. With force 1.5, damage 5 and 3
// steps of armor the text gets 7 and 21, not 22. Without an occupant or battle rules the steps
// stay 0, so the second number is 0.
std::optional<std::string> SelfDestruction::GetSkillDescription(const InfoParameters& parameters,
                                                                const std::string& key, kestrel::ILangBase& lang) {
    const int base = ForcedDamage(parameters.forceMultiplier, damage);
    if (!multiplyDamageByArmor) return lang.Get(key, {base});
    int steps = 0;
    if (parameters.occupant && parameters.battleRules)
        steps = RoundHalfEven(parameters.battleRules->DamageToBarSteps(parameters.occupant->Armor()));
    return lang.Get(key, {base, base * steps});
}

std::string SelfDestruction::GetSkillDescription(const InfoParameters& parameters, kestrel::ILangBase& lang) {
    // Goes through the keyed overload so both texts share one calculation; a missing result
    // becomes an empty string.
    return GetSkillDescription(parameters, GetDescriptionKey(lang), lang).value_or(std::string());
}

void SelfDestruction::LoadResources(kestrel::io::IResourceManager& resources) {
    MonsterSkill::LoadResources(resources);
    Touch(overrideDeathEffectHandle);
    if (!replaceGroup) return;
    for (const IItemTransformation* transformation : replaceGroup->ItemTransformations()) {
        if (!transformation) continue;
        // Bound by reference so that the load acts on the group's own handle rather than on a
        // copy. The const_cast is needed because the transformation exposes its handle only as
        // const.
        auto& handle = const_cast<TileOccupantSettingsHandle&>(transformation->Handle());
        // A loaded handle is passed over together with the resources of its settings.
        if (handle.Empty() || handle.Loaded()) continue;
        if (auto settings = resources.Load(handle)) settings->LoadResources(resources);
    }
}

// Leaves out the damage numbers that the inherited text would pass, so the text under this key
// must have no slots. The keyed overload is still the inherited one and does pass them.
std::string HexRevert::GetSkillDescription(const InfoParameters&, kestrel::ILangBase& lang) {
    return lang.Get(GetDescriptionKey(lang));
}

// Empty for an index out of range and also for a slot whose asset does not resolve, so code that
// loops up to SkillCount must still check each result.
plat::Ref<IMonsterSkill> MultiSkill::GetSkill(int index) const {
    if (index < 0 || index >= SkillCount()) return {};
    MonsterSkill* skill = skills[static_cast<std::size_t>(index)].Get();
    return skill ? plat::Ref<IMonsterSkill>(skill) : plat::Ref<IMonsterSkill>();
}

std::optional<std::string> MultiSkill::GetSkillDescription(const InfoParameters& parameters, const std::string& key,
                                                           kestrel::ILangBase& lang) {
    // The first titan skill in list order supplies the text and later ones are not asked. The cast
    // yields null for other kinds and for empty slots, and a list without a titan skill gives no
    // text.
    for (auto& skill : skills)
        if (auto* titan = dynamic_cast<ITitanSkill*>(skill.Get())) return titan->GetDescription(parameters, key, lang);
    return std::nullopt;
}

std::string MultiSkill::GetSkillDescription(const InfoParameters& parameters, kestrel::ILangBase& lang) {
    const std::string key = GetDescriptionKey(lang);
    auto keyed = GetSkillDescription(parameters, key, lang);
    // Without a titan skill the plain text under the multi-skill's own key is used, with no
    // numbers.
    return keyed ? *keyed : lang.Get(key);
}

void MultiSkill::LoadResources(kestrel::io::IResourceManager& resources) {
    MonsterSkill::LoadResources(resources);
    // The sub-skills' own resources: their executors play their own extra effects and templates.
    for (auto& skill : skills)
        if (MonsterSkill* loaded = skill.Get()) loaded->LoadResources(resources);
}

plat::Ref<IEffect> Rage::ArmorEffect() const {
    return EffectOf(armorEffect);
}
plat::Ref<IEffect> Rage::AttackEffect() const {
    return EffectOf(attackEffect);
}

std::string Rage::GetSkillDescription(const InfoParameters& parameters, kestrel::ILangBase& lang) {
    // The attack bonus is rounded, not truncated as damage is: force 1.5 and a bonus of 1 give
    // 1.5, quoted as 2, where ForcedDamage would give 1. The armor number is quoted unscaled.
    const int attack = RoundHalfEven(parameters.forceMultiplier * static_cast<float>(attackAdd));
    return lang.Get("OccupantSkillRageEarthElementalDesc", {armorAdd, attack});
}

void Rage::LoadResources(kestrel::io::IResourceManager& resources) {
    MonsterSkill::LoadResources(resources);
    Touch(armorEffect);
    Touch(attackEffect);
}

void SpawnMonsters::LoadResources(kestrel::io::IResourceManager& resources) {
    MonsterSkill::LoadResources(resources);
    // Loads the spawned occupant's settings and then their own resources, once per handle; a load
    // that returns nothing is passed over.
    if (spawnHandle.Empty() || spawnHandle.Loaded()) return;
    if (auto settings = resources.Load(spawnHandle)) settings->LoadResources(resources);
}

plat::Ref<IEffect> ToadJump::SmallJumpSound() const {
    return EffectOf(smallJumpSound);
}
plat::Ref<IEffect> ToadJump::BigJumpSound() const {
    return EffectOf(bigJumpSound);
}
plat::Ref<IEffect> ToadJump::JumpEffect() const {
    return EffectOf(jumpEffect);
}
plat::Ref<IEffect> ToadJump::ReadyJumpEffect() const {
    return EffectOf(readyJumpEffect);
}
plat::Ref<IEffect> ToadJump::CancelJumpEffect() const {
    return EffectOf(cancelJumpEffect);
}

std::string ToadJump::GetSkillDescription(const InfoParameters&, kestrel::ILangBase& lang) {
    return lang.Get("OccupantSkillToadJumpDesc");
}

void ToadJump::LoadResources(kestrel::io::IResourceManager& resources) {
    MonsterSkill::LoadResources(resources);
    Touch(jumpEffect);
    Touch(cancelJumpEffect);
    Touch(readyJumpEffect);
    Touch(smallJumpSound);
    Touch(bigJumpSound);
}

// A base of 0.25 with a step of 0.125 and a count of 2 gives 0.5. Nothing caps the share, so
// enough firings can take it past 1.
float TitanSkill::CurrentShare() const {
    return damagePercentage + damageIncrease * static_cast<float>(IncreaseIncrement());
}

// A share of 0.5 of 45 health is 22.5, which rounds to 22.
int TitanSkill::GetDamage(int fullHealth) const {
    return RoundHalfEven(CurrentShare() * static_cast<float>(fullHealth));
}

// Quotes the share as a percentage, so 0.5 reads as 50. The force multiplier plays no part here,
// just as GetDamage takes none.
std::optional<std::string> TitanSkill::GetDescription(const InfoParameters&, const std::string& key,
                                                      kestrel::ILangBase& lang) {
    return lang.Get(key, {RoundHalfEven(CurrentShare() * 100.0f)});
}

std::optional<std::string> TitanSkill::GetSkillDescription(const InfoParameters& parameters, const std::string& key,
                                                           kestrel::ILangBase& lang) {
    return GetDescription(parameters, key, lang);
}

// The count lives on the skill while the list lives in this state, so a new state resets each
// skill once. A second call returns early and keeps the firings counted since. It has to run
// before the first firing reads its damage, or that hit would use the count left from before.
void TitanSkillLevelState::Enter(ITitanSkill& skill) {
    if (std::find(entered_.begin(), entered_.end(), &skill) != entered_.end()) return;
    entered_.push_back(&skill);
    skill.ResetIncreaseIncrement();
}

}  // namespace Harrowdel

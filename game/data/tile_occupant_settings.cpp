/*
 * Registers the fields of the occupant records for reflection and implements the behaviour behind
 * them. An occupant's assets sit behind handles, so LoadResources has to run before the getters
 * can give out effects, skills or recipes; monsters and titans extend it by calling their base
 * first and then loading what they add. Two kinds of weighted choice live here: a random occupant
 * resolves itself to one of its tiles through CreateSettings, and a titan's spawn settings fill a
 * column through a callback. Both take numbers from PlayRandom, while the spawn's picks within a
 * row come from the randomizer passed in.
 */
#include "game/data/tile_occupant_settings.h"

#include <fmt/format.h>

#include "framework/io/resource_manager.h"
#include "framework/util/random.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_ENUM(OccupantType, Monster, Item, Trap, Obstacle);
PLAT_ENUM(StunCause, None, Skill, Cascade, Recipe, Spawn);
PLAT_RECORD(OccupantInfoSettings, bannerColor, overrideNameKey, overrideRecipeKey, overrideRecipeNameKey,
            overrideSpecialKey, overrideFlavorKey, additionalFlavorKeys, overrideSkillKey);
// The settings field is not listed: only the constructor used by code fills it, while listed data
// names its target through transformTo.
PLAT_RECORD(ItemTransformation, probability, transformTo, overrideState, health, armor, skillCountdown);
PLAT_RECORD(OccupantReplaceGroup, name, itemTransformations);
// Leaves out alwaysOverride and prefab, which exist only at run time.
PLAT_RECORD(OccupantOverride, occupantHandle, prefabHandle);
PLAT_RECORD(OccupantReplacement, replacee, replacer);
PLAT_RECORD(RandomOccupantEntry, tile, weight);
PLAT_RECORD(WeightedOccupantSettings, weight, data);
PLAT_REGISTER(OccupantSpawnSettings, plat::Object, firstRowOccupants, defaultOccupants, lastRowOccupants, minOccupants,
              maxOccupants);
PLAT_RECORD(RecipeSettings::Sword, effectDelay, baseDamage, comboMultiplier, accumulate);
PLAT_REGISTER(RecipeSettings, plat::Object, executionOrder, mixedRecipeIndex, sword);
PLAT_REGISTER(OutlineSettings, plat::Object, width, color, material);
PLAT_REGISTER(TileOccupantSettings, plat::Object, identity, shortId, loot, forceLoot, effects, frameColor, prefab,
              cascadeRules, frameHandle, skillHandle, recipeHandle, occupantInfoSettings, defaultIngredients,
              replaceable, replaceOnlyOnRecipeMatch, explicitReplace, randomizeReplacePosition, occupantType);
// A derived type names its base and lists only the fields it adds.
PLAT_REGISTER(ItemSettings, TileOccupantSettings, indestructible, checkLevelEnd);
PLAT_REGISTER(ObstacleSettings, TileOccupantSettings);
PLAT_REGISTER(MonsterSettings, TileOccupantSettings, initialHealth, initialArmor, baseThreatLevel, attackRange,
              attackStrength, ignoreLevelEnd, healthSkillInvocations, canBeStunnedBy, isNightmare, isDiceBoss);
PLAT_REGISTER(TitanSettings, MonsterSettings, spawnSettings);
PLAT_REGISTER(RandomOccupantSettings, ItemSettings, occupants);

// These members are defined here because the header only forward-declares ItemTransformation at
// the point where the group is declared, and the list needs the complete type.
OccupantReplaceGroup::OccupantReplaceGroup() = default;
OccupantReplaceGroup::OccupantReplaceGroup(const ItemTransformation& transformation)
    : itemTransformations(std::vector<ItemTransformation>{transformation}) {}
OccupantReplaceGroup::~OccupantReplaceGroup() = default;
OccupantReplaceGroup::OccupantReplaceGroup(const OccupantReplaceGroup&) = default;
OccupantReplaceGroup& OccupantReplaceGroup::operator=(const OccupantReplaceGroup&) = default;

// The pointers refer to entries inside this group, so they hold only while the group lives and its
// list is unchanged.
std::vector<const IItemTransformation*> OccupantReplaceGroup::ItemTransformations() const {
    std::vector<const IItemTransformation*> entries;
    for (auto& entry : itemTransformations.list) entries.push_back(&entry);
    return entries;
}

// A name without a dot is returned whole, since find then gives npos; "wolf.big" gives "wolf".
std::string TileOccupantSettingsHandle::Identity() const {
    auto name = Name();
    return name.substr(0, name.find('.'));
}

// An occupant without a skill gives null, so callers must check.
plat::Ref<MonsterSkill> TileOccupantSettings::Skill() const {
    return skillHandle.Empty() ? plat::Ref<MonsterSkill>() : skillHandle.Resource();
}

plat::Ref<Recipe> TileOccupantSettings::GetRecipe() const {
    return recipeHandle.Empty() ? plat::Ref<Recipe>() : recipeHandle.Resource();
}

std::vector<HasLoot> TileOccupantSettings::Loots() const {
    return loot ? loot->Loots() : std::vector<HasLoot>{};
}

// An explicit group counts only when it has entries; an empty one leaves the decision to the flag.
bool TileOccupantSettings::Replaceable() const {
    return replaceable || (explicitReplace && explicitReplace->itemTransformations.Count() > 0);
}

// Missing effects or a missing frame is logged and the remaining assets still load. Skill and
// recipe are optional, so their absence is silent.
void TileOccupantSettings::LoadResources(kestrel::io::IResourceManager& resources) {
    if (effects.Empty())
        plat::WriteLog(plat::LogLevel::Error, fmt::format("Occupant {} is missing effects", Describe()));
    else
        resources.Load(effects);
    if (frameHandle.Empty())
        plat::WriteLog(plat::LogLevel::Error, fmt::format("Occupant {} is missing frame", Describe()));
    else
        resources.LoadPrefab(frameHandle);
    if (!skillHandle.Empty())
        if (auto skill = resources.Load(skillHandle)) skill->LoadResources(resources);
    if (!recipeHandle.Empty()) resources.Load(recipeHandle);
    if (explicitReplace) {
        // Each replacement loads its own resources too, so chains of replacements load whole.
        for (auto& transformation : explicitReplace->itemTransformations.list) {
            // Taken by reference so that the load lands in the stored handle. One already loaded
            // is skipped with its whole chain, which also ends the recursion when occupants turn
            // into each other.
            auto& handle = transformation.transformTo;
            if (handle.Empty() || handle.Loaded()) continue;
            if (auto replacement = resources.Load(handle)) replacement->LoadResources(resources);
        }
    }
}

// Covers only this object's own four handles; occupants loaded through explicitReplace stay
// loaded.
void TileOccupantSettings::Unload() {
    effects.Unload();
    frameHandle.Unload();
    if (!skillHandle.Empty()) skillHandle.Unload();
    if (!recipeHandle.Empty()) recipeHandle.Unload();
}

// Null has two meanings here: no effects at all, which is silent, or effects of another kind,
// which is logged. The three attack getters below turn both into a null effect.
plat::Ref<MonsterEffects> MonsterSettings::MonsterEffectsAsset() const {
    auto asset = Effects();
    if (!asset) return {};
    auto monster = plat::Cast<MonsterEffects>(asset);
    if (!monster)
        plat::WriteLog(plat::LogLevel::Error,
                       fmt::format("Occupant {} needs monster effects, not {}", Describe(), asset->Describe()));
    return monster;
}

plat::Ref<IEffect> MonsterSettings::AttackEffect() const {
    auto asset = MonsterEffectsAsset();
    return asset ? asset->AttackEffect() : plat::Ref<IEffect>();
}

plat::Ref<IEffect> MonsterSettings::AttackSupportEffect() const {
    auto asset = MonsterEffectsAsset();
    return asset ? asset->AttackSupportEffect() : plat::Ref<IEffect>();
}

plat::Ref<IEffect> MonsterSettings::AttackFriendly() const {
    auto asset = MonsterEffectsAsset();
    return asset ? asset->AttackFriendly() : plat::Ref<IEffect>();
}

// The pointers lead into this object's own vector and must not outlive it or a change to it.
void MonsterSettings::GetHealthSkillInvocations(std::vector<const IHealthSkillInvocation*>& result) const {
    result.clear();
    result.reserve(healthSkillInvocations.size());
    for (auto& invocation : healthSkillInvocations) result.push_back(&invocation);
}

// All bits of the cause must be in the mask. With Skill and Cascade set the mask is 6: Skill (2)
// passes, Recipe (8) fails, and Skill with Recipe (10) fails because only bit 2 matches. None has
// no bits and passes with any mask.
bool MonsterSettings::CanBeStunned(StunCause cause) const {
    auto mask = static_cast<int>(canBeStunnedBy);
    auto bits = static_cast<int>(cause);
    return (mask & bits) == bits;
}

void MonsterSettings::LoadResources(kestrel::io::IResourceManager& resources) {
    TileOccupantSettings::LoadResources(resources);
    for (auto& invocation : healthSkillInvocations)
        if (invocation.skill) invocation.skill->LoadResources(resources);
}

void TitanSettings::LoadResources(kestrel::io::IResourceManager& resources) {
    MonsterSettings::LoadResources(resources);
    if (spawnSettings) spawnSettings->LoadResources(resources);
}

// With 4 to 6 occupants the count is drawn from 4, 5 and 6; a maximum not above the minimum gives
// exactly the minimum without a draw. For a count of 4 from bottom y 8, the first-row list serves
// y 8, the default list 7 and 6, and the last-row list 5. A count of 1 uses only the first-row
// list.
void OccupantSpawnSettings::Spawn(const CreateAt& create, kestrel::util::IRandomWeighted& randomizer,
                                  kestrel::geom::Coordinate bottom) {
    // Spawns are play: the count comes from the level's own draws.
    const int count =
        maxOccupants <= minOccupants ? minOccupants : kestrel::util::PlayRandom().Range(minOccupants, maxOccupants + 1);
    for (int i = 0; i < count; ++i) {
        const std::vector<WeightedOccupantSettings>& list =
            i == 0 ? firstRowOccupants : (i == count - 1 ? lastRowOccupants : defaultOccupants);
        // A list with nothing to draw leaves its cell without a spawn; the rows above keep their
        // positions.
        if (list.empty() || kestrel::util::TotalWeight(list) <= 0.0f) continue;
        const WeightedOccupantSettings& pick = randomizer.Random(list, kestrel::util::IRandomWeighted::Excluded{});
        create(pick.data, {bottom.x, bottom.y - i});
    }
}

void OccupantSpawnSettings::LoadResources(kestrel::io::IResourceManager& resources) {
    // Entries are visited by reference because Spawn later hands these same handles to its
    // callback.
    for (auto* list : {&firstRowOccupants, &defaultOccupants, &lastRowOccupants})
        for (WeightedOccupantSettings& entry : *list)
            if (!entry.data.Empty())
                if (auto settings = resources.Load(entry.data)) settings->LoadResources(resources);
}

int RandomOccupantSettings::TotalWeight() const {
    int total = 0;
    for (auto& entry : occupants) total += entry.weight;
    return total;
}

// Walks the weights, taking each passed one off the draw. With weights 2, 3 and 5, a draw of 4
// passes the first, leaving 2, and picks index 1 because 3 is above 2. An entry of weight 0 is
// never picked by a draw in range; a draw at or past the total falls back to index 0.
int RandomOccupantSettings::ChooseIndex(int draw) const {
    for (std::size_t i = 0; i < occupants.size(); ++i) {
        if (occupants[i].weight > draw) return static_cast<int>(i);
        draw -= occupants[i].weight;
    }
    return 0;
}

plat::Ref<TileOccupantSettings> RandomOccupantSettings::CreateSettings() {
    // Without entries there is nothing to draw; the random item then stands for itself.
    if (occupants.empty()) return plat::Ref<TileOccupantSettings>(this);
    // When all weights are 0 the first entry is taken and no random number is used up. The tile is
    // returned as stored, without calling its own CreateSettings.
    int total = TotalWeight();
    int index = total == 0 ? 0 : ChooseIndex(kestrel::util::PlayRandom().Range(0, total));
    return occupants[static_cast<std::size_t>(index)].tile;
}

}  // namespace Harrowdel

// Occupant settings: what a monster, item, trap or obstacle on the level grid is, how it looks and what it drops, and
// the records that swap the occupant or its view template (overrides, replacements, replace groups).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/io/resource_manager.h"
#include "framework/util/coordinate.h"
#include "framework/util/random.h"
#include "game/data/level_values.h"
#include "game/data/occupant_effects.h"
#include "platform/core/color.h"

namespace Harrowdel {

enum class OccupantType { Monster = 0, Item = 1, Trap = 2, Obstacle = 3 };

// Causes that can stun a monster; a set of them is the bitwise or.
enum class StunCause { None = 0, Skill = 2, Cascade = 4, Recipe = 8, Spawn = 16 };

class TileOccupantSettings;
struct ItemTransformation;
class IItemTransformation;

// A named group of transformations an occupant may turn into when destroyed.
struct OccupantReplaceGroup {
    std::string name;
    kestrel::util::RListWrapper<ItemTransformation> itemTransformations;

    OccupantReplaceGroup();
    explicit OccupantReplaceGroup(const ItemTransformation& transformation);
    ~OccupantReplaceGroup();
    OccupantReplaceGroup(const OccupantReplaceGroup&);
    OccupantReplaceGroup& operator=(const OccupantReplaceGroup&);

    const std::string& Name() const { return name; }
    // A fresh list of the group's entries, in order.
    std::vector<const IItemTransformation*> ItemTransformations() const;
};

// The texts and banner of the occupant info dialog; empty keys keep the defaults.
struct OccupantInfoSettings {
    plat::Color bannerColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::string overrideNameKey;
    std::string overrideRecipeKey;
    std::string overrideRecipeNameKey;
    std::string overrideSpecialKey;
    std::string overrideFlavorKey;
    std::vector<std::string> additionalFlavorKeys;
    std::string overrideSkillKey;

    const std::string& OverrideSkillName() const { return overrideSkillKey; }
};

class ITileOccupantSettings : public virtual kestrel::io::IHasResources {
  public:
    virtual OccupantType GetOccupantType() const = 0;
    // The settings the occupant is made from: these, or a drawn tile for a random occupant.
    virtual plat::Ref<TileOccupantSettings> CreateSettings() = 0;
    virtual const OccupantHandle& Prefab() const = 0;
    virtual plat::Ref<CascadeRule> CascadeRules() const = 0;
    virtual kestrel::io::AssetPtr<kestrel::io::PrefabAsset> FramePrefab() const = 0;
    virtual plat::Color FrameColor() const = 0;
    virtual plat::Ref<MonsterSkill> Skill() const = 0;
    virtual const OccupantEffectsHandle& EffectsHandle() const = 0;
    virtual const OccupantFrameHandle& FrameHandle() const = 0;
    virtual const MonsterSkillHandle& SkillHandle() const = 0;
    virtual const RecipeHandle& GetRecipeHandle() const = 0;
    virtual plat::Ref<OccupantEffects> Effects() const = 0;
    virtual plat::Ref<Recipe> GetRecipe() const = 0;
    virtual const std::vector<FaceType>& DefaultIngredients() const = 0;
    virtual std::vector<HasLoot> Loots() const = 0;
    virtual bool Replaceable() const = 0;
    virtual bool ReplaceOnlyOnRecipeMatch() const = 0;
    // The occupant's own replace group, or null.
    virtual const OccupantReplaceGroup* ExplicitReplace() const = 0;
    virtual bool RandomizeReplacePosition() const = 0;
    virtual bool ForceLoot() const = 0;
    virtual const std::string& Identity() const = 0;
    virtual const std::string& ShortId() const = 0;
    virtual const OccupantInfoSettings& InfoSettings() const = 0;
    virtual bool CanBeStunned(StunCause cause) const = 0;
};

class TileOccupantSettings : public plat::Object, public virtual ITileOccupantSettings {
  public:
    OccupantType GetOccupantType() const override { return occupantType; }
    plat::Ref<TileOccupantSettings> CreateSettings() override { return plat::Ref<TileOccupantSettings>(this); }
    const OccupantHandle& Prefab() const override { return prefab; }
    plat::Ref<CascadeRule> CascadeRules() const override { return cascadeRules; }
    kestrel::io::AssetPtr<kestrel::io::PrefabAsset> FramePrefab() const override { return frameHandle.Resource(); }
    plat::Color FrameColor() const override { return frameColor; }
    plat::Ref<MonsterSkill> Skill() const override;
    const OccupantEffectsHandle& EffectsHandle() const override { return effects; }
    const OccupantFrameHandle& FrameHandle() const override { return frameHandle; }
    const MonsterSkillHandle& SkillHandle() const override { return skillHandle; }
    const RecipeHandle& GetRecipeHandle() const override { return recipeHandle; }
    plat::Ref<OccupantEffects> Effects() const override { return effects.Resource(); }
    plat::Ref<Recipe> GetRecipe() const override;
    const std::vector<FaceType>& DefaultIngredients() const override { return defaultIngredients; }
    std::vector<HasLoot> Loots() const override;
    bool Replaceable() const override;
    bool ReplaceOnlyOnRecipeMatch() const override { return replaceOnlyOnRecipeMatch; }
    const OccupantReplaceGroup* ExplicitReplace() const override {
        return explicitReplace ? &*explicitReplace : nullptr;
    }
    bool RandomizeReplacePosition() const override { return randomizeReplacePosition; }
    bool ForceLoot() const override { return forceLoot; }
    const std::string& Identity() const override { return identity; }
    const std::string& ShortId() const override { return shortId; }
    const OccupantInfoSettings& InfoSettings() const override { return occupantInfoSettings; }
    bool CanBeStunned(StunCause) const override { return false; }
    // Loads the effects, frame, skill, recipe and explicit replacement occupants, logging a missing effects or frame.
    void LoadResources(kestrel::io::IResourceManager& resources) override;
    // Releases what LoadResources loaded for these settings themselves.
    void Unload();

    std::string identity;
    std::string shortId;
    plat::Ref<OccupantLoot> loot;
    bool forceLoot = false;
    OccupantEffectsHandle effects;
    plat::Color frameColor{1.0f, 1.0f, 1.0f, 1.0f};
    OccupantHandle prefab;
    plat::Ref<CascadeRule> cascadeRules;
    OccupantFrameHandle frameHandle;
    MonsterSkillHandle skillHandle;
    RecipeHandle recipeHandle;
    OccupantInfoSettings occupantInfoSettings;
    std::vector<FaceType> defaultIngredients;
    bool replaceable = false;
    bool replaceOnlyOnRecipeMatch = false;
    std::optional<OccupantReplaceGroup> explicitReplace;
    bool randomizeReplacePosition = false;
    OccupantType occupantType = OccupantType::Monster;
};

class IItemSettings : public virtual ITileOccupantSettings {
  public:
    virtual bool Indestructible() const = 0;
    virtual bool CheckLevelEnd() const = 0;
};

class ItemSettings : public TileOccupantSettings, public virtual IItemSettings {
  public:
    bool Indestructible() const override { return indestructible; }
    bool CheckLevelEnd() const override { return checkLevelEnd; }
    bool indestructible = false;
    bool checkLevelEnd = false;
};

class IObstacleSettings : public virtual ITileOccupantSettings {};

class ObstacleSettings : public TileOccupantSettings, public virtual IObstacleSettings {};

class IMonsterSettings : public virtual ITileOccupantSettings {
  public:
    virtual int AttackRange() const = 0;
    virtual bool Melee() const = 0;
    virtual int AttackStrength() const = 0;
    virtual int InitialHealth() const = 0;
    virtual int InitialArmor() const = 0;
    virtual int BaseThreatLevel() const = 0;
    virtual plat::Ref<IEffect> AttackEffect() const = 0;
    virtual plat::Ref<IEffect> AttackSupportEffect() const = 0;
    virtual plat::Ref<IEffect> AttackFriendly() const = 0;
    virtual bool Ranged() const = 0;
    virtual bool IgnoreLevelEnd() const = 0;
    virtual bool NightmareException() const = 0;
    virtual bool IsDiceBoss() const = 0;
    // Clears result, then appends the health-skill invocations in order.
    virtual void GetHealthSkillInvocations(std::vector<const IHealthSkillInvocation*>& result) const = 0;
};

class MonsterSettings : public TileOccupantSettings, public virtual IMonsterSettings {
  public:
    // The range, raised to 1 below 2: a range of 0 or 1 reaches like a melee attack.
    int AttackRange() const override { return attackRange < 2 ? 1 : attackRange; }
    bool Melee() const override { return attackRange == 0; }
    int AttackStrength() const override { return attackStrength; }
    int InitialHealth() const override { return initialHealth; }
    int InitialArmor() const override { return initialArmor; }
    int BaseThreatLevel() const override { return baseThreatLevel; }
    plat::Ref<IEffect> AttackEffect() const override;
    plat::Ref<IEffect> AttackSupportEffect() const override;
    plat::Ref<IEffect> AttackFriendly() const override;
    bool Ranged() const override { return attackRange > 1; }
    bool IgnoreLevelEnd() const override { return ignoreLevelEnd; }
    bool NightmareException() const override { return isNightmare; }
    bool IsDiceBoss() const override { return isDiceBoss; }
    void GetHealthSkillInvocations(std::vector<const IHealthSkillInvocation*>& result) const override;
    bool CanBeStunned(StunCause cause) const override;
    void LoadResources(kestrel::io::IResourceManager& resources) override;

    int initialHealth = 0;
    int initialArmor = 0;
    int baseThreatLevel = 0;
    int attackRange = 0;
    int attackStrength = 0;
    bool ignoreLevelEnd = false;
    std::vector<HealthSkillInvocation> healthSkillInvocations;
    StunCause canBeStunnedBy = StunCause::None;
    bool isNightmare = false;
    bool isDiceBoss = false;

  private:
    // The monster's effects as monster effects; a data error (logged) when they are another kind.
    plat::Ref<MonsterEffects> MonsterEffectsAsset() const;
};

class ITitanSettings : public virtual IMonsterSettings {
  public:
    virtual plat::Ref<OccupantSpawnSettings> SpawnSettings() const = 0;
};

class TitanSettings : public MonsterSettings, public virtual ITitanSettings {
  public:
    plat::Ref<OccupantSpawnSettings> SpawnSettings() const override { return spawnSettings; }
    void LoadResources(kestrel::io::IResourceManager& resources) override;
    plat::Ref<OccupantSpawnSettings> spawnSettings;
};

struct RandomOccupantEntry {
    plat::Ref<TileOccupantSettings> tile;
    int weight = 0;
};

// An item that stands for one of several occupants, drawn by weight each time one is made.
class RandomOccupantSettings : public ItemSettings {
  public:
    plat::Ref<TileOccupantSettings> CreateSettings() override;
    // The entry a draw r in [0, total weight) picks: the first whose weight is above what is left of r.
    int ChooseIndex(int draw) const;
    int TotalWeight() const;
    std::vector<RandomOccupantEntry> occupants;
};

// A handle of occupant settings; its identity is its name before the first dot.
class TileOccupantSettingsHandle : public kestrel::io::ResourceHandle<TileOccupantSettings> {
  public:
    using ResourceHandle::ResourceHandle;
    std::string Identity() const;
};

// One candidate of a titan's spawn, drawn by its weight.
struct WeightedOccupantSettings : kestrel::util::IWeightedValue {
    float weight = 0;
    TileOccupantSettingsHandle data;

    float Weight() const override { return excluded_ ? 0.0f : weight; }
    bool Excluded() const override { return excluded_; }
    void SetExcluded(bool excluded) override { excluded_ = excluded; }

  private:
    bool excluded_ = false;
};

class IOccupantSpawnSettings {
  public:
    using CreateAt = std::function<void(const TileOccupantSettingsHandle&, kestrel::geom::Coordinate)>;

    virtual ~IOccupantSpawnSettings() = default;
    // Fills a column upwards from the bottom cell: the first-row list's pick at the bottom, the last-row list's at
    // the top, the default list's between them.
    virtual void Spawn(const CreateAt& create, kestrel::util::IRandomWeighted& randomizer,
                       kestrel::geom::Coordinate bottom) = 0;
    virtual void LoadResources(kestrel::io::IResourceManager& resources) = 0;
};

// Which occupants a titan spawns beside itself, and how many at a time.
class OccupantSpawnSettings : public plat::Object, public IOccupantSpawnSettings {
  public:
    std::vector<WeightedOccupantSettings> firstRowOccupants;
    std::vector<WeightedOccupantSettings> defaultOccupants;
    std::vector<WeightedOccupantSettings> lastRowOccupants;
    int minOccupants = 4;
    int maxOccupants = 6;

    void Spawn(const CreateAt& create, kestrel::util::IRandomWeighted& randomizer,
               kestrel::geom::Coordinate bottom) override;
    void LoadResources(kestrel::io::IResourceManager& resources) override;
};

class IItemTransformation {
  public:
    virtual ~IItemTransformation() = default;
    virtual float Probability() const = 0;
    virtual const TileOccupantSettingsHandle& Handle() const = 0;
    virtual bool OverrideState() const = 0;
    virtual plat::Ref<ITileOccupantSettings> Settings() const = 0;
    virtual int Health() const = 0;
    virtual int Armor() const = 0;
    virtual int SkillCountdown() const = 0;
};

// One occupant a destroyed occupant may turn into, weighted by probability.
struct ItemTransformation : IItemTransformation {
    float probability = 0.0f;
    TileOccupantSettingsHandle transformTo;
    bool overrideState = false;
    plat::Ref<ITileOccupantSettings> settings;
    int health = 0;
    int armor = 0;
    int skillCountdown = 0;

    ItemTransformation() = default;
    // A transformation made by code: certain, with the given state and no handle.
    ItemTransformation(plat::Ref<ITileOccupantSettings> settings, int health, int armor, int skillCountdown)
        : probability(1.0f),
          overrideState(true),
          settings(std::move(settings)),
          health(health),
          armor(armor),
          skillCountdown(skillCountdown) {}

    float Probability() const override { return probability; }
    const TileOccupantSettingsHandle& Handle() const override { return transformTo; }
    bool OverrideState() const override { return overrideState; }
    plat::Ref<ITileOccupantSettings> Settings() const override { return settings; }
    int Health() const override { return health; }
    int Armor() const override { return armor; }
    int SkillCountdown() const override { return skillCountdown; }
    bool Valid() const { return !transformTo.Empty(); }
};

using ItemTransformationWrapper = kestrel::util::RListWrapper<ItemTransformation>;
using OccupantReplaceGroupWrapper = kestrel::util::RListWrapper<OccupantReplaceGroup>;

// Another view template for one occupant, in an episode, a tournament or one play.
struct OccupantOverride {
    TileOccupantSettingsHandle occupantHandle;
    OccupantHandle prefabHandle;
    // Run-time only: the override wins even over a placement's own template.
    bool alwaysOverride = false;
    // Run-time only: a template given directly, used before prefabHandle.
    std::shared_ptr<OccupantHandle> prefab;

    OccupantOverride() = default;
    explicit OccupantOverride(std::shared_ptr<OccupantHandle> prefab) : prefab(std::move(prefab)) {}
};

// Every occupant whose identity is the replacee's is made as the replacer instead; an empty replacer removes it.
struct OccupantReplacement {
    TileOccupantSettingsHandle replacee;
    TileOccupantSettingsHandle replacer;
};

using TileOccupantSettingsHandleWrapper = kestrel::util::RListWrapper<TileOccupantSettingsHandle>;
using OccupantOverrideWrapper = kestrel::util::RListWrapper<OccupantOverride>;
using OccupantReplacementWrapper = kestrel::util::RListWrapper<OccupantReplacement>;

// Designer tuning of the sword recipe; nothing in this edition reads it.
class RecipeSettings : public plat::Object {
  public:
    struct Sword {
        float effectDelay = 0.0f;
        int baseDamage = 0;
        float comboMultiplier = 0.0f;
        bool accumulate = false;
    };
    std::vector<FaceType> executionOrder;
    int mixedRecipeIndex = 0;
    Sword sword;
};

class IOutlineSettings {
  public:
    virtual ~IOutlineSettings() = default;
    virtual float Width() const = 0;
    virtual plat::Color GetColor() const = 0;
    virtual const std::string& Material() const = 0;
};

// The width, colour and material of highlighted outlines.
class OutlineSettings : public plat::Object, public IOutlineSettings {
  public:
    float Width() const override { return width; }
    plat::Color GetColor() const override { return color; }
    const std::string& Material() const override { return material; }
    float width = 0.0f;
    plat::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string material;
};

}  // namespace Harrowdel

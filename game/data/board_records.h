// The records of the level board, the dice and the monsters that level and occupant data embed or name. Only their
// data lives here; the areas that play them (the board, tutorials, dice, monster skills, loot) give them behaviour.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/range.h"
#include "framework/io/resource_handle.h"
#include "game/data/dice_record.h"
#include "platform/core/object.h"
#include "platform/scene/component.h"

namespace Harrowdel {

enum class FaceType { Sword = 0, Shield = 1, Star = 2, Lightning = 3, Empty = 4, Random = 5, Loot = 6, Spiral = 7 };

enum class ElementType { NoElement = 0, Fire = 1, Water = 2, Earth = 3, Air = 4, Chaos = 5 };

// One forced die face of a scripted roll.
struct ForcedFace {
    FaceType face = FaceType::Sword;
    bool highlight = false;
};

class IForceRoll {
  public:
    virtual ~IForceRoll() = default;
    // Whether the roll is forced at all.
    virtual bool Force() const = 0;
    virtual const std::vector<ForcedFace>& Faces() const = 0;
    virtual bool ExplicitDice() const = 0;
};

// A forced roll: the faces the dice show, in dice order.
struct ForceRoll : IForceRoll {
    bool force = false;
    std::vector<ForcedFace> faces;
    bool explicitDice = false;

    bool Force() const override { return force; }
    const std::vector<ForcedFace>& Faces() const override { return faces; }
    bool ExplicitDice() const override { return explicitDice; }
};

// One skill use of a scripted turn: the die at diceIndex fires at column targetColumn, targetDistance rows from the
// bottom.
struct ExecuteSkill {
    bool execute = false;
    bool cancel = false;
    int diceIndex = 0;
    int targetColumn = 0;
    int targetDistance = 0;
};

class IFortunesFavor {
  public:
    virtual ~IFortunesFavor() = default;
    virtual bool Enabled() const = 0;
    // The favoured elements, in element order.
    virtual std::vector<ElementType> Elements() const = 0;
};

struct FortunesFavor : IFortunesFavor {
    bool enabled = false;
    bool fire = false;
    bool earth = false;
    bool water = false;
    bool air = false;
    bool chaos = false;

    bool Enabled() const override { return enabled; }
    std::vector<ElementType> Elements() const override;
};

// A die template, named by its type name.
struct DiceTemplate {
    std::string diceName;
};

class IDiceHandle {
  public:
    virtual ~IDiceHandle() = default;
    virtual std::string DiceName() const = 0;
    virtual bool Empty() const = 0;
};

// A die template handle; the die's type name is the last part of its path.
class DiceHandle : public kestrel::io::ResourceHandle<DiceTemplate>, public IDiceHandle {
  public:
    using ResourceHandle::ResourceHandle;
    std::string DiceName() const override { return Name(); }
    bool Empty() const override { return ResourceHandle::Empty(); }
};

// How an occupant falls in a cascade.
class ICascadeRule {
  public:
    virtual ~ICascadeRule() = default;
};

class CascadeRule : public plat::Object, public ICascadeRule {
  public:
    float acceleration = 0.0f;
    float initialSpeed = 0.0f;
    float maxSpeed = 0.0f;
    kestrel::util::Range delay;
};

class ILoot {
  public:
    virtual ~ILoot() = default;
};

// What an occupant drops; the looter gives it meaning.
class Loot : public plat::Object, public ILoot {
  public:
    kestrel::util::Range amount{1.0f, 1.0f, 0};
};

class IRecipe {
  public:
    virtual ~IRecipe() = default;
};

class Recipe : public plat::Object, public IRecipe {
  public:
    std::vector<FaceType> ingredients;
};

class IMonsterSkill {
  public:
    virtual ~IMonsterSkill() = default;
    // Loads the skill's own resources.
    virtual void LoadResources(kestrel::io::IResourceManager& resources) = 0;
};

class MonsterSkill : public plat::Object, public IMonsterSkill {
  public:
    void LoadResources(kestrel::io::IResourceManager&) override {}
    int charge = 0;
};

class IHealthSkillInvocation {
  public:
    virtual ~IHealthSkillInvocation() = default;
    virtual float HealthPercentage() const = 0;
    virtual float ArmorPercentage() const = 0;
    virtual plat::Ref<MonsterSkill> Skill() const = 0;
};

// A skill a monster fires once its health and armor fall under the percentages.
struct HealthSkillInvocation : IHealthSkillInvocation {
    float healthPercentage = 0.0f;
    float armorPercentage = 0.0f;
    plat::Ref<MonsterSkill> skill;

    float HealthPercentage() const override { return healthPercentage; }
    float ArmorPercentage() const override { return armorPercentage; }
    plat::Ref<MonsterSkill> Skill() const override { return skill; }
};

class IOccupantSpawnSettings {
  public:
    virtual ~IOccupantSpawnSettings() = default;
    virtual void LoadResources(kestrel::io::IResourceManager& resources) = 0;
};

// Which occupants a titan spawns; the titan fight gives it meaning.
class OccupantSpawnSettings : public plat::Object, public IOccupantSpawnSettings {
  public:
    void LoadResources(kestrel::io::IResourceManager&) override {}
    int minOccupants = 0;
    int maxOccupants = 0;
};

// The view component of an occupant template and the frame drawn around an occupant: the level views define them.
class TileOccupantView;
class OccupantFrame;

// The challenge a level is played under.
class ILevelChallenge {
  public:
    virtual ~ILevelChallenge() = default;
    virtual bool TutorialsEnabled() const = 0;
};

class DefaultChallenge : public plat::Object, public ILevelChallenge {
  public:
    explicit DefaultChallenge(bool tutorialsEnabled = true) : tutorialsEnabled_(tutorialsEnabled) {}
    bool TutorialsEnabled() const override { return tutorialsEnabled_; }

  private:
    bool tutorialsEnabled_;
};

// A die on the level's dice tray.
class IDiceView {
  public:
    virtual ~IDiceView() = default;
};

// The team's numbers against a level.
class IStatCounter {
  public:
    virtual ~IStatCounter() = default;
    static constexpr int BaseStrength = 10;
    using DiceViews = std::vector<plat::Ref<IDiceView>>;
    using Elements = std::vector<ElementType>;
    virtual int GetAttackValue(const DiceViews& dice, const Elements* favoured, bool normalized) = 0;
    virtual int GetDefenceValue(const DiceViews& dice, const Elements* favoured, bool normalized) = 0;
    virtual int GetHealthValue(const DiceViews& dice, const Elements* favoured, bool normalized) = 0;
    virtual int GetPowerValue(const plat::Ref<IDiceView>& die, const Elements* favoured, bool normalized) = 0;
    virtual float CalculateCriticalChance(int totalStrength, const DiceViews& dice, const Elements* favoured) = 0;
};

// Handles of the templates and assets that occupant data names.
class OccupantHandle : public kestrel::io::PrefabHandle<TileOccupantView> {
  public:
    using PrefabHandle::PrefabHandle;
};

class IOccupantFrameHandle : public virtual kestrel::io::IResourceHandle {};

class OccupantFrameHandle : public kestrel::io::PrefabHandle<OccupantFrame>, public IOccupantFrameHandle {
  public:
    using PrefabHandle::PrefabHandle;
};

using RecipeHandle = kestrel::io::ResourceHandle<Recipe>;
using MonsterSkillHandle = kestrel::io::ResourceHandle<MonsterSkill>;

}  // namespace Harrowdel

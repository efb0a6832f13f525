// The progression tables of a die (its levels and evolutions with their costs and stat multipliers) and the element
// records. Each die template carries its own tables and the dice feature a default one, so they live with the data.
#pragma once

#include <string>
#include <vector>

#include "framework/io/resource_handle.h"
#include "game/data/board_records.h"

namespace Harrowdel {

class IDiceLevel {
  public:
    virtual ~IDiceLevel() = default;
    virtual int Level() const = 0;
    virtual int Defence() const = 0;
    virtual int Attack() const = 0;
    virtual int Health() const = 0;
    virtual int GoldCost() const = 0;
    virtual int ShardCost() const = 0;
};

// The base stats of a die at one level and what reaching that level costs.
struct DiceLevel : IDiceLevel {
    int level = 0;
    int defence = 0;
    int attack = 0;
    int health = 0;
    int goldCost = 100;
    int shardCost = 0;

    int Level() const override { return level; }
    int Defence() const override { return defence; }
    int Attack() const override { return attack; }
    int Health() const override { return health; }
    int GoldCost() const override { return goldCost; }
    int ShardCost() const override { return shardCost; }
};

class IDiceEvolution {
  public:
    virtual ~IDiceEvolution() = default;
    virtual int Level() const = 0;
    virtual float AttackMultiplier() const = 0;
    virtual float DefenceMultiplier() const = 0;
    virtual float HealthMultiplier() const = 0;
    virtual int ShardCost() const = 0;
};

// The multipliers of one evolution stage and the shards that reaching it costs.
struct DiceEvolution : IDiceEvolution {
    int level = 0;
    float attackMultiplier = 1.0f;
    float defenceMultiplier = 1.0f;
    float healthMultiplier = 1.0f;
    int shardCost = 0;

    int Level() const override { return level; }
    float AttackMultiplier() const override { return attackMultiplier; }
    float DefenceMultiplier() const override { return defenceMultiplier; }
    float HealthMultiplier() const override { return healthMultiplier; }
    int ShardCost() const override { return shardCost; }
};

class IDiceProgression {
  public:
    virtual ~IDiceProgression() = default;
    virtual const std::vector<DiceLevel>& Levels() const = 0;
    virtual const std::vector<DiceEvolution>& Evolutions() const = 0;
    // The shard cost of the evolution after `currentEvolutionLevel`, or -1 past the table.
    virtual int GetShardsRequired(int currentEvolutionLevel) const = 0;
};

// Level n and evolution n sit at index n - 1 and carry n as their level, so lookups by index and by number agree.
struct DiceProgression : IDiceProgression {
    std::vector<DiceEvolution> evolutions;
    std::vector<DiceLevel> levels;

    const std::vector<DiceLevel>& Levels() const override { return levels; }
    const std::vector<DiceEvolution>& Evolutions() const override { return evolutions; }
    int GetShardsRequired(int currentEvolutionLevel) const override;
    // The record whose level field is `level`, or null.
    const DiceLevel* FindLevel(int level) const;
    const DiceEvolution* FindEvolution(int level) const;
};

class IElement {
  public:
    virtual ~IElement() = default;
    virtual ElementType Type() const = 0;
    virtual const std::string& Sprite() const = 0;
    // The particles shown on dice of this element where a level favours it.
    virtual const kestrel::io::PrefabHandle<>& FortunesFavor() const = 0;
};

struct Element : IElement {
    ElementType type = ElementType::NoElement;
    std::string sprite;
    kestrel::io::PrefabHandle<> fortunesFavor;

    ElementType Type() const override { return type; }
    const std::string& Sprite() const override { return sprite; }
    const kestrel::io::PrefabHandle<>& FortunesFavor() const override { return fortunesFavor; }
};

class IElements {
  public:
    virtual ~IElements() = default;
    // Every element in enum order, NoElement first.
    virtual std::vector<const IElement*> All() = 0;
    // The record of the element, stamped with its type.
    virtual const IElement& GetElement(ElementType element) = 0;
    virtual const std::vector<ElementType>& DiceOrder() const = 0;
};

// The designer's element records and the order element groups are shown in.
class Elements : public plat::Object, public IElements {
  public:
    std::vector<const IElement*> All() override;
    const IElement& GetElement(ElementType element) override;
    const std::vector<ElementType>& DiceOrder() const override { return diceOrder; }

    std::vector<ElementType> diceOrder;
    Element fire;
    Element water;
    Element earth;
    Element air;
    Element chaos;
    Element noElement;
};

using ElementsHandle = kestrel::io::ResourceHandle<Elements>;

}  // namespace Harrowdel

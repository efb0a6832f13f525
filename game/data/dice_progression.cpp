#include "game/data/dice_progression.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_RECORD(DiceLevel, level, defence, attack, health, goldCost, shardCost);
PLAT_RECORD(DiceEvolution, level, attackMultiplier, defenceMultiplier, healthMultiplier, shardCost);
PLAT_RECORD(DiceProgression, evolutions, levels);
PLAT_RECORD(Element, type, sprite, fortunesFavor);
PLAT_REGISTER(Elements, plat::Object, diceOrder, fire, water, earth, air, chaos, noElement);

int DiceProgression::GetShardsRequired(int currentEvolutionLevel) const {
    if (currentEvolutionLevel < 0 || currentEvolutionLevel >= static_cast<int>(evolutions.size())) return -1;
    return evolutions[static_cast<std::size_t>(currentEvolutionLevel)].shardCost;
}

const DiceLevel* DiceProgression::FindLevel(int level) const {
    for (const auto& record : levels)
        if (record.level == level) return &record;
    return nullptr;
}

const DiceEvolution* DiceProgression::FindEvolution(int level) const {
    for (const auto& record : evolutions)
        if (record.level == level) return &record;
    return nullptr;
}

std::vector<const IElement*> Elements::All() {
    std::vector<const IElement*> all;
    for (ElementType type : {ElementType::NoElement, ElementType::Fire, ElementType::Water, ElementType::Earth,
                             ElementType::Air, ElementType::Chaos})
        all.push_back(&GetElement(type));
    return all;
}

const IElement& Elements::GetElement(ElementType element) {
    Element* record = &noElement;
    switch (element) {
        case ElementType::Fire:
            record = &fire;
            break;
        case ElementType::Water:
            record = &water;
            break;
        case ElementType::Earth:
            record = &earth;
            break;
        case ElementType::Air:
            record = &air;
            break;
        case ElementType::Chaos:
            record = &chaos;
            break;
        default:
            break;
    }
    record->type = element;
    return *record;
}

}  // namespace Harrowdel

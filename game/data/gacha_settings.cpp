#include "game/data/gacha_settings.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_RECORD(GachaShardSetting, shards, weight);
PLAT_RECORD(GachaBonus, gold, xp, weight);
PLAT_RECORD(GachaBonusSettings, playerLevel, bonus);
PLAT_RECORD(GachaDiceSetting, dice, weight1, weight2, weight3, overrideDefaultShards, shards);
PLAT_REGISTER(GachaSettings, plat::Object, price, firstDice, dice, shards, bonus, elementBoosts, elementBoostMultiplier,
              rareBoostedDiceMultipliers, rareBoostedShardMultipliers, blackListedAtStart, blackListedRollCount);

namespace {
template <class I, class T>
std::vector<const I*> Viewed(const std::vector<T>& records) {
    std::vector<const I*> viewed;
    viewed.reserve(records.size());
    for (const T& record : records) viewed.push_back(&record);
    return viewed;
}
}  // namespace

std::vector<const IGachaBonus*> GachaBonusSettings::Bonus() const {
    return Viewed<IGachaBonus>(bonus.list);
}

std::vector<const IGachaShardSetting*> GachaDiceSetting::Shards() const {
    return Viewed<IGachaShardSetting>(shards.list);
}

void GachaDiceSetting::AddWeighted(std::vector<WeightedGachaDice>& list, int weight, int evo) const {
    if (weight > 0) list.emplace_back(this, weight, evo);
}

std::vector<WeightedGachaDice> GachaDiceSetting::GetWeighted() const {
    std::vector<WeightedGachaDice> list;
    AddWeighted(list, weight1, 1);
    AddWeighted(list, weight2, 2);
    AddWeighted(list, weight3, 3);
    return list;
}

std::vector<const IGachaDiceSetting*> GachaSettings::Dice() const {
    return Viewed<IGachaDiceSetting>(dice);
}

std::vector<const IGachaShardSetting*> GachaSettings::Shards() const {
    return Viewed<IGachaShardSetting>(shards.list);
}

std::vector<const IGachaBonusSettings*> GachaSettings::Bonus() const {
    return Viewed<IGachaBonusSettings>(bonus.list);
}

std::vector<const IGachaBonus*> GachaSettings::GetActiveBonus(int playerLevel) const {
    std::vector<const IGachaBonus*> active;
    for (const GachaBonusSettings& tier : bonus)
        if (tier.PlayerLevel() <= playerLevel)
            for (const IGachaBonus* entry : tier.Bonus()) active.push_back(entry);
    return active;
}

const IGachaDiceSetting* GachaSettings::Find(const std::string& diceName) const {
    for (const GachaDiceSetting& entry : dice)
        if (entry.DiceName() == diceName) return &entry;
    return nullptr;
}

std::vector<const IDiceHandle*> GachaSettings::BlackListedAtStart() const {
    return Viewed<IDiceHandle>(blackListedAtStart);
}

}  // namespace Harrowdel

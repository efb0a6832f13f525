/*
 * Works out a level's strength for a team, collects the player's chosen dice and charges the entry
 * price. The balancer and the dice builder work from their arguments and injected services, while
 * the cost component keeps its state in two texts. OnEnable and UpdateCost write those texts and
 * PayCost reads them, either taking the whole price or sending the player through the shops.
 */
#include "game/meta/prelevel/prelevel_services.h"

#include <charconv>
#include <cmath>

#include "game/data/level_parameters.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(EnergyCostPopulator, kestrel::engine::EngineComponent, energyCost, diamondCost, energyText, diamondText);

plat::Ref<ILevelStrength> LevelBalancer::CalculateLevelStrength(const plat::Ref<LevelMeta>& level,
                                                                const std::vector<plat::Ref<IDiceView>>& dice,
                                                                const std::vector<ElementType>* fortuneFavors,
                                                                float extraStrengthMultiplier, float levelNormalizer) {
    // A missing level counts as force 1, so the extra multiplier alone decides. The total is
    // rounded up: a force of 1.234 on a base of 100 would give 124.
    float force = (level ? level->ForceMultiplier() : 1.0f) * extraStrengthMultiplier;
    int totalStrength = static_cast<int>(std::ceil(force * static_cast<float>(IStatCounter::BaseStrength)));
    plat::Ref<IConfigurableLevelStrength> strength =
        StatCounter->GetLevelStrength(totalStrength, dice, fortuneFavors, force, false, levelNormalizer);
    if (!strength) return {};
    // The recommendation comes from the multiplier of the finished strength, not from the local
    // force, so it follows whatever the stat counter settled on.
    strength->SetRecommendedTeamPower(RecommendedTeamPowerFor(strength->MonsterForceMultiplier()));
    return strength;
}

// The result is cleared before the player is checked, so without a player the caller gets an empty
// team, not an old one. Dice are copied, and empty places are skipped, so an index in the result
// need not match a slot.
void MetaDiceBuilder::GetSelectedDice(const IDicePositioner& positioner, std::vector<Harrowdel::Dice>& result) {
    result.clear();
    const Harrowdel::Player* player = Player ? Player->Data().get() : nullptr;
    if (!player) return;
    std::vector<std::shared_ptr<Harrowdel::Dice>> selected;
    player->GetSelectedDice(positioner, selected);
    for (const auto& die : selected)
        if (die) result.push_back(*die);
}

namespace {

// from_chars leaves the value at 0 when the text does not start with a number, and stops at the
// first character that is not a digit: "12a" gives 12. Anything put before the number in the text
// would therefore make the price read as 0.
int ParseCost(const plat::Ref<plat::Text>& text) {
    if (!text) return 0;
    const std::string& content = text->Content();
    int value = 0;
    std::from_chars(content.data(), content.data() + content.size(), value);
    return value;
}

// The number is written even when it is 0 and the row gets hidden, because the price is later read
// from the text; skipping the write would leave an earlier price to be charged.
void ShowCost(const plat::Ref<plat::GameObject>& row, const plat::Ref<plat::Text>& text, int value) {
    if (row) row->SetActive(true);
    if (text) {
        text->SetText(std::to_string(value));
        text->GameObject().SetActive(value > 0);
    }
    if (row) row->SetActive(value > 0);
}

}  // namespace

int EnergyCostPopulator::EnergyCost() const {
    return ParseCost(energyText);
}
int EnergyCostPopulator::DiamondCost() const {
    return ParseCost(diamondText);
}
void EnergyCostPopulator::SetEnergyCost(int value) {
    ShowCost(energyCost, energyText, value);
}
void EnergyCostPopulator::SetDiamondCost(int value) {
    ShowCost(diamondCost, diamondText, value);
}

// Each enabling starts again from the recorder's energy cost and no diamonds, so prices set
// through UpdateCost have to be set after it.
void EnergyCostPopulator::OnEnable() {
    EngineComponent::OnEnable();
    if (energyCost) energyCost->SetActive(false);
    if (diamondCost) diamondCost->SetActive(false);
    SetEnergyCost(MetaRecorder ? MetaRecorder->LevelEnergyCost() : 0);
    SetDiamondCost(0);
}

void EnergyCostPopulator::UpdateCost(int energy, int diamonds) {
    SetEnergyCost(energy);
    SetDiamondCost(diamonds);
}

// Both balances are checked before either is touched, so a price is never half paid. With a price
// of 5 energy and 10 diamonds, a player holding 5 and 8 pays nothing and goes straight to the
// diamond shop.
bool EnergyCostPopulator::PayCost(Harrowdel::ResourceSink sink) {
    const Harrowdel::Player* player = Player ? Player->Data().get() : nullptr;
    if (!player || !Inventory) return false;
    const int energy = EnergyCost();
    const int diamonds = DiamondCost();
    if (player->energy >= energy && player->resources.Diamonds() >= diamonds) {
        if (energy > 0) Inventory->ConsumeEnergy(energy, sink);
        if (diamonds > 0) Inventory->Consume(GameResources(0, diamonds), sink, nullptr);
        return true;
    }
    // Nothing is paid here: the player comes back from the shops and presses start again.
    OpenShops(player->energy < energy);
    return false;
}

// Closing the energy shop and failing to open it lead to the same next step, so a diamond shortage
// is still dealt with either way.
void EnergyCostPopulator::OpenShops(bool energyShort) {
    if (!energyShort || !EnergyShopDialog) {
        OpenDiamondShop();
        return;
    }
    EnergyShopDialog->DirectOpen(EnergyShopArgs::AsSubDialog())
        ->Then(this, [this](const std::string&) { OpenDiamondShop(); })
        .Fail(this, [this](const plat::Error&) { OpenDiamondShop(); });
}

// The balance is read afresh here, since it may have changed while the energy shop was open; the
// diamond shop opens only if the player is still short.
void EnergyCostPopulator::OpenDiamondShop() {
    const Harrowdel::Player* player = Player ? Player->Data().get() : nullptr;
    if (player && DiamondShop && player->resources.Diamonds() < DiamondCost())
        DiamondShop->DirectOpen(ShopTab::Diamond);
}

}  // namespace Harrowdel

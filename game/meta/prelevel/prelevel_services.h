// What the pre-level dialog asks of the meta scene: the level's strength for a team, the team's dice views built
// from the player's record, and the price tag on the start button that pays the entry.
#pragma once

#include <vector>

#include "framework/engine/component.h"
#include "game/data/level_meta.h"
#include "game/data/meta_recorder.h"
#include "game/level/board/dice/dice_builder.h"
#include "game/level/core/level_balancer.h"
#include "game/meta/prelevel/prelevel_dialog.h"
#include "game/player/inventory.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "game/shop/energy/energy_shop_dialog.h"
#include "game/shop/hard_currency_shop_dialog.h"
#include "platform/inject/inject.h"

namespace plat {
class GameObject;
class Text;
}  // namespace plat

namespace Harrowdel {

// The map's balancer: the level's own force times the difficulty, raised to the team's power where the level is
// calibrated to it.
class LevelBalancer : public plat::Object, public ILevelBalancer {
  public:
    plat::Inject<IStatCounter> StatCounter;

    plat::Ref<ILevelStrength> CalculateLevelStrength(const plat::Ref<LevelMeta>& level,
                                                     const std::vector<plat::Ref<IDiceView>>& dice,
                                                     const std::vector<ElementType>* fortuneFavors,
                                                     float extraStrengthMultiplier, float levelNormalizer) override;
    int NormalizedDiceLevel() const override { return -1; }
};

// Builds the meta scene's dice: the team comes from the player's record through the positioner asked for.
class MetaDiceBuilder : public DiceBuilder {
  public:
    plat::Inject<kestrel::sync::ISyncable<Player>> Player;

  protected:
    void GetSelectedDice(const IDicePositioner& positioner, std::vector<Harrowdel::Dice>& result) override;
};

// The price of the level on the start button: energy, and diamonds where the level asks for them. The prices live
// in the texts and are read back from them.
class EnergyCostPopulator : public kestrel::engine::EngineComponent, public IEnergyCostPopulator {
  public:
    plat::Ref<plat::GameObject> energyCost;
    plat::Ref<plat::GameObject> diamondCost;
    plat::Ref<plat::Text> energyText;
    plat::Ref<plat::Text> diamondText;

    plat::InjectOptional<IMetaRecorder> MetaRecorder;
    plat::InjectOptional<kestrel::sync::ISyncable<Harrowdel::Player>> Player;
    plat::InjectOptional<IInventoryController> Inventory;
    // Opened when the player is short: the energy shop as a step of the way, then the diamond shop.
    plat::InjectOptional<IEnergyShopDialog> EnergyShopDialog;
    plat::InjectOptional<IHardCurrencyShopDialog> DiamondShop;

    bool PayCost(Harrowdel::ResourceSink sink) override;
    void UpdateCost(int energy, int diamonds) override;
    // The prices as the texts show them; 0 for an empty text.
    int EnergyCost() const;
    int DiamondCost() const;
    void SetEnergyCost(int value);
    void SetDiamondCost(int value);

  protected:
    void OnEnable() override;

  private:
    void OpenShops(bool energyShort);
    void OpenDiamondShop();
};

}  // namespace Harrowdel

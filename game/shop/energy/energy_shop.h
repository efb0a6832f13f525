// The energy shop: a full refill of the player's energy for diamonds, asked once more before paying, and in editions
// with video ads a button that gives a smaller amount for a video, with a cooldown between views. With too few
// diamonds the refill opens the diamond shop where the scene has one; a refill or an ad ends the dialog once the
// energy has flown into the bar.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "framework/backend/analytics/analytics.h"
#include "framework/backend/identity/server_time.h"
#include "framework/engine/level_loader.h"
#include "framework/engine/loading_overlay.h"
#include "framework/util/counter_units.h"
#include "framework/util/time_values.h"
#include "game/data/episode_list.h"
#include "game/data/feature_records.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/player/inventory.h"
#include "game/player/player.h"
#include "game/player/sync/resource_container.h"
#include "game/player/sync/syncable.h"
#include "game/shop/boosters/boosters.h"
#include "game/shop/direct_purchase_dialog.h"
#include "game/shop/energy/energy_shop_dialog.h"
#include "game/shop/hard_currency_shop_dialog.h"
#include "game/shop/purchase/spending.h"
#include "platform/inject/inject.h"
#include "platform/scene/routine.h"

namespace plat {
class Button;
class Graphic;
class Text;
}  // namespace plat

namespace Harrowdel {

class TextLocalizer;

// The energy one level costs at the player's normal progress: the episode that holds that progress, or the last
// episode where that one asks for less than 1 or none holds it; never below 2, so that an ad's reward of twice the
// cost always buys a level.
int LevelEnergyCostAt(IEpisodeList& episodes, int normalProgress);

// The ad cooldown as the label shows it: the two largest units in the player's language, their letters 10 points
// smaller than the digits ("1min 40s", "45s" in English; minutes and seconds below an hour, then hours and minutes).
std::string CooldownText(TimeSpan left, int fontSize, const IUnitTexts& units);

class EnergyShopDialog : public DirectOpenDialog<EnergyShopArgs>, public IEnergyShopDialog {
  public:
    glm::vec4 normalColor{1.0f};
    glm::vec4 disabledColor{0.62f, 0.58f, 0.52f, 0.9f};
    plat::Ref<plat::Button> refillButton;
    plat::Ref<plat::Text> refillPrice;
    std::vector<plat::Ref<plat::Graphic>> refillGraphics;
    plat::Ref<ShopConfirmation> refillConfirmation;
    // The confirmation's question, with the price in it.
    plat::Ref<plat::Text> refillQuestion;
    // Shown in a scene without a diamond shop, when a refill was asked for that the diamonds do not cover.
    plat::Ref<plat::GameObject> notEnoughDiamonds;
    plat::Ref<plat::Button> adButton;
    plat::Ref<plat::Text> adReward;
    plat::Ref<plat::Text> cooldownLabel;
    plat::Ref<TextLocalizer> adLabel;
    std::vector<plat::Ref<plat::Graphic>> adGraphics;

    const EnergyShopArgs& Arguments() const { return arguments_; }
    // Lays the dialog out for one fill: the price, whether a refill can be had, and the ad button with its reward and
    // cooldown where it is offered.
    void Init(int price, int reward, bool refillPossible, bool adOffered, TimeSpan cooldownLeft);
    void DisableInteraction();
    void SetAdLabelKey(const std::string& key);
    bool AdButtonShown() const;
    // Where the energy flies from.
    glm::vec3 RefillOrigin() const;
    glm::vec3 AdOrigin() const;

  protected:
    void Awake() override;
    void DoDirectOpen(EnergyShopArgs args) override { arguments_ = args; }

  private:
    void Tint(const plat::Ref<plat::Button>& button, const std::vector<plat::Ref<plat::Graphic>>& graphics,
              bool usable);
    plat::Routine Cooldown(TimeSpan left);

    EnergyShopArgs arguments_;
    std::optional<float> buttonHeight_;
    std::optional<float> normalContentHeight_;
    plat::RoutineHandle cooldown_;
};

class EnergyShopDialogMediator : public DialogMediator<EnergyShopDialog> {
  public:
    plat::InjectOptional<ISingleResource> DiamondContainer{ResourceType::Diamond};
    plat::Inject<EnergyChangedSignal> EnergyChanged;
    plat::Inject<IEnergySettings> EnergySettings;
    plat::Inject<kestrel::sync::ISyncable<Player>> Player;
    plat::Inject<IEpisodeList> Episodes;
    plat::Inject<IInventoryController> Inventory;
    plat::InjectOptional<kestrel::network::IServerTime> ServerTime;
    plat::InjectOptional<IHardCurrencyShopDialog> HardCurrencyShop;
    plat::InjectOptional<IEnergyContainer> EnergyContainer;
    plat::InjectOptional<kestrel::engine::IEngineLevelLoader> LevelLoader;
    plat::Inject<IPlayerLevelsFeature> PlayerLevels;
    plat::InjectOptional<IBoosterService> BoosterService;
    plat::InjectOptional<IAdsService> Ads;
    plat::InjectOptional<kestrel::analytics::IAnalytics> Analytics;
    // Says so when a video could not be shown.
    plat::InjectOptional<ILoadingOverlay> MessageOverlay;

    void OnRegister() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;
    int AdReward() const { return adReward_; }
    int MaxEnergy() const;
    void RefillClicked();
    void AdClicked();

  protected:
    void DoClose() override;

  private:
    void InitContent();
    void Refill(int price);
    void OnEnergyArrived();
    void OnAdWatched();
    // Takes the input away until the save of a grant has settled, then flies the energy into the bar.
    void SaveThenFly(int amount, glm::vec3 origin);
    bool AdOffered() const;
    TimeSpan AdCooldownLeft() const;
    plat::Routine RefillWhenCooledDown(TimeSpan left);

    int adReward_ = 0;
    bool adWatched_ = false;
    bool adWasWatchable_ = false;
    bool refilling_ = false;
    plat::RoutineHandle cooldownTimer_;
};

class EnergyShopDialogProxy : public DialogProxyOf<EnergyShopDialog, EnergyShopArgs>, public IEnergyShopDialog {};

}  // namespace Harrowdel

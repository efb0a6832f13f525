// The patrol panels of the main menu: one panel per patrol slot, showing the slot's patrol with its name, dice slots,
// chests and energy. The player buys a locked slot, fills the dice slots from the dice box, rerolls, starts and, once
// the patrol's time has passed on the server clock, claims it in the patrol reward dialog.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/engine/component.h"
#include "framework/engine/view_mediator.h"
#include "framework/io/resource_manager.h"
#include "framework/util/countdown.h"
#include "framework/util/counter_format.h"
#include "framework/util/tween_settings.h"
#include "game/data/available_dice.h"
#include "game/data/episode_list.h"
#include "game/dialogs/dialog_stack.h"
#include "game/dice/dice_view.h"
#include "game/level/core/dice_builder.h"
#include "game/level/core/level_balancer.h"
#include "game/meta/core/main_menu.h"
#include "game/meta/dice/box/dice_box.h"
#include "game/player/sync/resource_container.h"
#include "game/player/syncable_interfaces.h"
#include "game/shop/boosters/boosters.h"
#include "game/shop/energy/energy_shop_dialog.h"
#include "game/shop/hard_currency_shop_dialog.h"
#include "game/timed/patrols/patrol_service.h"
#include "game/timed/patrols/screens/patrol_reward_dialog.h"
#include "platform/animation/animation_clip.h"
#include "platform/inject/inject.h"
#include "platform/inject/view.h"

namespace plat {
class Button;
class Canvas;
class GameObject;
class Image;
class Text;
class Timeline;
class TimelineDirector;
}  // namespace plat

namespace Harrowdel {

class ILang;

// The dice box's team markers are off for patrols: no die counts as placed.
class PatrolDicePositioner : public plat::Object, public IDicePositioner {
  public:
    int GetPosition(const Dice&) const override { return -1; }
    void SetPosition(Dice&, int) const override {}
};

class IPatrolMenuUI {
  public:
    virtual ~IPatrolMenuUI() = default;
    // The patrol slot the panel shows.
    virtual int Index() const = 0;
    virtual plat::Ref<plat::Button> Button() const = 0;
    virtual int SlotCount() const = 0;
    // The holder of the die over a slot button, made on first use.
    virtual plat::Ref<plat::GameObject> DiceParent(int index) = 0;
    virtual plat::Ref<plat::Button> DiceSlot(int index) const = 0;
    // Turns each holder a little about its up axis, and each die in one to a face drawn at random.
    virtual void RandomizeDicePositions() = 0;
};

// One roll of a die sent on a patrol: clips played together, the first two on the die, the rest on its holder.
struct PatrolRollAnimation {
    std::vector<plat::AnimationClip> tracks;
};

class PatrolMenuUI : public kestrel::engine::EngineComponent, public IPatrolMenuUI, public IMainMenuElement {
  public:
    // The slot is authored with the panel, not read from its place among its siblings.
    int slotIndex = 0;
    plat::Ref<plat::Text> title;
    std::vector<glm::vec4> titleColors;
    plat::Ref<plat::Button> button;
    plat::Ref<UnlockableFeature> unlockable;
    plat::Ref<plat::GameObject> purchasableContents;
    plat::Ref<plat::GameObject> availableContents;
    plat::Ref<plat::Button> buyButton;
    plat::Ref<plat::Text> priceText;
    // Shown on a locked slot that opens while a booster runs.
    plat::Ref<plat::GameObject> boosterHint;
    plat::Ref<plat::Button> rerollButton;
    // One button per possible dice slot.
    std::vector<plat::Ref<plat::Button>> slots;
    // The rolls of the dice while the patrol is out, one drawn at random each time, and the pause between two.
    std::vector<PatrolRollAnimation> rollAnimations;
    float minAnimDelay = 2.0f;
    float maxAnimDelay = 4.0f;
    // How the dice face the viewer: the holder's turn before its own small random one.
    glm::vec3 diceViewAngles{0.0f};
    // Drawn pushed back by this, to stay between the canvas camera's clip planes (as on the Wyrdlot's stage).
    float diceDepth = 400.0f;
    // The inline yes/no of a purchase.
    plat::Ref<plat::GameObject> unlockConfirmation;
    plat::Ref<plat::Button> confirmYes;
    plat::Ref<plat::Button> confirmNo;
    // One picture per possible chest, and the icon by element (index 0: no condition, or one met).
    std::vector<plat::Ref<plat::Image>> chests;
    std::vector<std::string> elementIcons;
    plat::Ref<plat::Button> claimButton;
    float claimButtonScale = 1.1f;
    plat::Ref<plat::Button> startButton;
    plat::Ref<plat::Text> energy;
    plat::Ref<plat::GameObject> progressMeter;
    plat::Ref<plat::Image> progressBar;
    // A sheen sliding along the bar while the patrol is out: from its place to where its left edge meets the bar's,
    // then again.
    plat::Ref<plat::RectTransform> progressAnimation;
    kestrel::util::Tween progressAnimationTween;
    plat::Ref<plat::Text> remainingTime;
    plat::Ref<plat::GameObject> powerMeter;
    plat::Ref<plat::Image> powerBar;
    plat::Ref<plat::Text> requiredPower;

    int Index() const override { return slotIndex; }
    plat::Ref<plat::Button> Button() const override { return button; }
    int SlotCount() const override { return slotCount_; }
    plat::Ref<plat::GameObject> DiceParent(int index) override;
    plat::Ref<plat::Button> DiceSlot(int index) const override;
    void RandomizeDicePositions() override;
    IUnlockableFeature* Unlockable() override { return unlockable.Peek(); }

    void Init(ILang* lang, const IPatrolState& state);
    void SetCallbacks(std::function<void()> onStart, std::function<void()> onClaim, std::function<void()> onReroll,
                      std::function<void(int)> addDice);
    void SetPurchasable(int diamonds, bool activeBooster, std::function<void()> unlockWithDiamonds);
    void ActivateReroll(bool on);
    void SetElementIcon(int chest, ElementType element);
    void UpdatePower(int power, int required);
    void SetStarted();
    void SetCompleted(const std::string& text);
    void UpdateProgress(bool started, float progress, const std::string& text);
    // Puts the die view into the slot's holder (none empties it), hiding the one there before.
    void SetDice(int slot, plat::Ref<IDiceView> view);
    // Shows or hides every holder's dice, which stay where they are.
    void ShowDice(bool shown);
    void ShowConfirmation(bool shown);
    std::shared_ptr<kestrel::util::ICounterFormatter> GetTimerFormatter();

    // The die view or none in each slot, and each slot's holder.
    std::vector<plat::Ref<IDiceView>> dice;
    std::vector<plat::Ref<plat::GameObject>> diceParents;

  protected:
    void OnDestroy() override;

  private:
    void StopPulse();
    void StartProgressAnimation();
    void StopProgressAnimation();
    void CreateDiceParents();
    void PlaceAtRandom(int slot);
    void PlayRollAnimation(int slot);
    void StopRollAnimation(int slot);
    void StopRollAnimations();
    const std::vector<std::shared_ptr<const plat::Timeline>>& RollTimelines();

    int slotCount_ = 0;
    plat::TweenId claimButtonPulseId{};
    std::vector<plat::Tween> rollDelays_;
    std::vector<std::shared_ptr<const plat::Timeline>> rollTimelines_;
    plat::TweenId progressSlide_{};
    std::shared_ptr<kestrel::util::ICounterFormatter> timerFormatter_;
};

class PatrolMenuUIMediator : public ViewMediator<PatrolMenuUI> {
  public:
    plat::Inject<IPatrolService> Patrols;
    plat::Inject<kestrel::sync::ISyncable<Player>> Player;
    plat::Inject<IBoosterService> Booster;
    plat::InjectOptional<ILang> Lang;
    plat::InjectOptional<IDiceBox> DiceBox;
    plat::InjectOptional<IPatrolRewardDialog> RewardDialog;
    plat::InjectOptional<IEnergyShopDialog> EnergyShop;
    plat::InjectOptional<IHardCurrencyShopDialog> HardCurrencyShop;
    plat::InjectOptional<EnergyChangedSignal> EnergyChanged;
    plat::InjectOptional<DialogCountSignal> DialogCount;
    plat::InjectOptional<ILevelBalancer> LevelBalancer;
    plat::InjectOptional<IStatCounter> StatCounter;
    plat::InjectOptional<IEpisodeList> Episodes;
    plat::InjectOptional<IAvailableDice> Dice;
    plat::InjectOptional<IDiceBuilder> DiceBuilder;
    plat::InjectOptional<kestrel::io::IResourceManager> Resources;
    plat::InjectOptional<ISingleResource> DiamondResource{ResourceType::Diamond};

    void OnRegister() override;
    // The dice chosen for the panel's slots, by type name.
    const std::vector<std::optional<std::string>>& ChosenDice() const { return dice_; }
    bool Initialized() const { return initialized_; }
    void StartPatrol();
    void Claim();
    void Reroll();
    void AddDice(int slot);

  protected:
    void OnDestroy() override;

  private:
    void Build();
    void ShowUnlocked(bool rerollAllowed);
    void ShowPurchase();
    void Buy();
    void SetSlot(int slot, std::optional<std::string> name);
    plat::Ref<IDiceView> CreateDiceView(const std::string& name);
    void OnDiceAdded(const std::string& name, int index);
    void OnDialogCount(int count, bool opened, plat::Ref<IDialog> dialog);
    void UpdateChests();
    void UpdatePower();
    void ShowStarted();
    void Resync();
    void ScheduleBoosterExpiry();
    void CancelCounters();

    std::vector<std::optional<std::string>> dice_;
    // The dice views of the screen, found among the view's parents.
    plat::Ref<IDiceCache> diceCache_;
    plat::Ref<kestrel::util::ICounter> counter_;
    plat::Ref<kestrel::util::ICounter> boosterCounter_;
    plat::Ref<PatrolDicePositioner> positioner_ = plat::New<PatrolDicePositioner>();
    bool initialized_ = false;
    bool subscribed_ = false;
    plat::Tween resync_;
};

// The patrol area: keeps the 3D dice of every panel over their slot buttons, shows them only while no dialog is open,
// and turns them anew once the last dialog closes.
class PatrolDicePlacement : public plat::View {
  public:
    glm::vec3 diceOffset{0.0f};
    float diceScale = 30.0f;
    plat::InjectOptional<DialogCountSignal> dialogCount;

    const std::vector<plat::Ref<IPatrolMenuUI>>& Patrols() const { return patrols; }
    bool Showing() const { return showing_; }

  protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void OnDialogCount(int count, bool opened, plat::Ref<IDialog> dialog);
    void Show(bool shown);

    std::vector<plat::Ref<IPatrolMenuUI>> patrols;
    plat::Ref<plat::Canvas> canvas;
    bool listening_ = false;
    bool showing_ = true;
};

}  // namespace Harrowdel

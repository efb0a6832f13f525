// The calendar's screens: the dialog with its grid of daily slots, today's collection flying into the bars, the time
// to the next reward and the booster that doubles the rewards; and the main-menu entry that opens it, badged while a
// reward waits.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/engine/component.h"
#include "framework/engine/view_mediator.h"
#include "framework/io/resource_manager.h"
#include "framework/util/countdown.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/dialogs/direct_open_dialog.h"
#include "game/dice/available_dice.h"
#include "game/meta/core/main_menu.h"
#include "game/player/sync/resource_container.h"
#include "game/shop/boosters/boosters.h"
#include "game/timed/calendar/calendar_service.h"
#include "game/timed/free_roll/free_hunt_reward.h"
#include "platform/inject/inject.h"
#include "platform/render/sprite_library.h"

namespace plat {
class Button;
class CanvasGroup;
class GameObject;
class GridLayoutGroup;
class Image;
class Text;
}  // namespace plat

namespace Harrowdel {

class ILang;
class ShardMeter;

// One day of the grid: its banner with the day, the reward's picture and amount, and its marks.
class DailyRewardSlot : public kestrel::engine::EngineComponent {
  public:
    float passedAlpha = 0.5f;
    glm::vec4 todayColor{1.0f};
    plat::Ref<plat::Image> backgroundImage;
    plat::Ref<plat::Image> banner;
    plat::Ref<plat::Text> dayLabel;
    plat::Ref<plat::Image> rewardImage;
    plat::Ref<plat::Text> amount;
    plat::Ref<plat::Button> button;
    // Today's glow, the pulsing mark of a reward to take, the tick of a taken one, the booster's "2x".
    plat::Ref<plat::GameObject> collectable;
    plat::Ref<plat::GameObject> collectableNotification;
    plat::Ref<plat::GameObject> collected;
    plat::Ref<plat::GameObject> boosterMarker;

    int Day() const { return day_; }
    const DailyReward& Reward() const { return reward_; }
    // The amount granted and flown; the slot shows half of it while boosted, the base before doubling.
    int RewardAmount() const { return rewardAmount_; }

    void SetDay(int day, std::string label, plat::render::SpriteRef bannerSprite);
    void SetReward(const DailyReward& reward, plat::render::SpriteRef picture);
    // A shard slot shows the die its shards went to.
    void SetPicture(plat::render::SpriteRef picture);
    void SetAmount(int value, bool boosted);
    void SetState(bool today, bool passed, bool collectableNow, bool boosterActive);
    glm::vec3 RewardOrigin() const;

  private:
    DailyReward reward_;
    int day_ = 0;
    int rewardAmount_ = 0;
    std::optional<glm::vec4> originalColor_;
    plat::TweenId pulse_{};
};

class ICalendarDialog : public virtual IDirectOpenDialog<bool> {
  public:
    // Opens the booster's dialog right after this one has opened, once.
    virtual void RequestBoosterOffer() = 0;
};

class CalendarDialog : public DirectOpenDialog<bool>, public ICalendarDialog {
  public:
    plat::Ref<plat::GridLayoutGroup> grid;
    plat::Ref<plat::CanvasGroup> gridGroup;
    plat::Ref<DailyRewardSlot> slotPrototype;
    plat::Ref<plat::Text> nextReward;
    plat::Ref<plat::GameObject> activeBoosterRoot;
    plat::Ref<plat::GameObject> inactiveBoosterRoot;
    plat::Ref<plat::Text> boosterDurationLabel;
    plat::Ref<plat::Button> boosterButton;
    plat::Ref<plat::GameObject> boosterSticker;
    plat::Ref<FreeHuntReward> freeHunt;
    // A collected slot's shards fill their die's bar here.
    plat::Ref<ShardMeter> shardMeter;
    plat::render::SpriteRef energySprite;
    plat::render::SpriteRef goldSprite;
    plat::render::SpriteRef diamondSprite;
    plat::render::SpriteRef freeGachaSprite;
    plat::render::SpriteRef xpSprite;
    plat::render::SpriteRef shardSprite;
    // One banner a weekday slot, repeated for longer calendars.
    std::vector<plat::render::SpriteRef> banners;

    bool testMode = false;
    bool PendingBoosterOffer = false;

    void RequestBoosterOffer() override { PendingBoosterOffer = true; }
    plat::render::SpriteRef PictureOf(RewardType type) const;
    void SetTimedBoosterActive(kestrel::util::TimeSpan timeLeft);
    void SetPermanentBoosterActive();
    void SetBoosterAsInactive();
    // A squeeze of the booster's sticker before a doubled reward is paid.
    plat::Ref<plat::Promise<>> PlayBoosterEffect();

  protected:
    void DoDirectOpen(bool test) override { testMode = test; }
};

// Days left of a timed booster as the calendar shows them: 1 up to a day, else the whole days nearest to it, halves
// going to the even number.
int BoosterDaysShown(kestrel::util::TimeSpan timeLeft);

class CalendarDialogMediator : public DialogMediator<CalendarDialog> {
  public:
    plat::Inject<ICalendarService> Calendar;
    plat::Inject<IBoosterService> Booster;
    plat::InjectOptional<IBoosterDialog> BoosterDialog;
    plat::InjectOptional<ILang> Lang;
    plat::InjectOptional<ISingleResource> GoldResource{ResourceType::Gold};
    plat::InjectOptional<ISingleResource> DiamondResource{ResourceType::Diamond};
    plat::InjectOptional<ResourcesChangedSignal> ResourcesChanged;
    plat::InjectOptional<EnergyChangedSignal> EnergyChanged;
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> Player;
    plat::InjectOptional<IEnergyContainer> EnergyBar;
    plat::InjectOptional<IAvailableDice> AvailableDice;
    plat::InjectOptional<kestrel::io::IRootResourceManager> Resources;

    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;
    const std::vector<plat::Ref<DailyRewardSlot>>& Slots() const { return slots_; }

  protected:
    void OnOpen() override;
    void DoClose() override;
    void OnDestroy() override;

  private:
    void Populate();
    void BuildSlots(bool force);
    void SetSlotStates();
    void OnSlotClicked(plat::Ref<DailyRewardSlot> slot);
    void Collect(plat::Ref<DailyRewardSlot> slot);
    plat::Ref<plat::Promise<>> Animate(DailyRewardSlot& slot, int paid, const std::optional<std::string>& dice);
    void StartNextRewardTimer();
    void CancelTimer();
    void OpenBoosterDialog();

    std::vector<plat::Ref<DailyRewardSlot>> slots_;
    plat::Ref<kestrel::util::ICounter> counter_;
    std::optional<bool> boosterShown_;
    int calendarIndex_ = -1;
    bool collecting_ = false;
};

class CalendarDialogProxy : public DialogProxyOf<CalendarDialog, bool>, public ICalendarDialog {
  public:
    void RequestBoosterOffer() override;
};

class ICalendarButton {
  public:
    virtual ~ICalendarButton() = default;
    virtual plat::Ref<plat::Button> Button() const = 0;
};

class CalendarButton : public kestrel::engine::EngineComponent, public ICalendarButton, public IMainMenuElement {
  public:
    plat::Ref<plat::Button> button;
    plat::Ref<HudNotification> hudNotification;

    plat::Ref<plat::Button> Button() const override { return button; }
    IUnlockableFeature* Unlockable() override;
};

class CalendarButtonMediator : public ViewMediator<CalendarButton> {
  public:
    // Optional so that the strip can be checked without a running game.
    plat::InjectOptional<ICalendarService> Calendar;
    plat::InjectOptional<ICalendarDialog> Dialog;

    void OnRegister() override;

  protected:
    void OnDestroy() override;

  private:
    void OnUnlocked();
    void OnClick();
    void OnCollected();
    void RefreshMark();

    bool clickSubscribed_ = false;
    bool collectedSubscribed_ = false;
};

}  // namespace Harrowdel

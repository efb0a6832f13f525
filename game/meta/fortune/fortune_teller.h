// The fortune teller: a main-menu entry that gives a random reward (gold, diamonds or energy) at most once per
// interval. The entry counts down to the next reward; its dialog reveals the fortune and flies it into the bars.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/backend/analytics/engine_analytics.h"
#include "framework/backend/analytics/game_events.h"
#include "framework/backend/identity/server_time.h"
#include "framework/backend/platform/video_ads.h"
#include "framework/engine/component.h"
#include "framework/engine/view_mediator.h"
#include "framework/util/countdown.h"
#include "game/data/episode_list.h"
#include "game/data/rewards.h"
#include "game/dialogs/dialog_command.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/dialogs/direct_open_dialog.h"
#include "game/dialogs/prompt_dialog.h"
#include "game/meta/core/main_menu.h"
#include "game/player/inventory.h"
#include "game/player/player.h"
#include "game/player/sync/resource_container.h"
#include "game/player/sync/syncable.h"
#include "game/quests/quest_service.h"
#include "game/shop/boosters/boosters.h"
#include "platform/inject/inject.h"
#include "platform/render/sprite_library.h"

namespace plat {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace plat

namespace Harrowdel {

class IFortuneTellerButton {
  public:
    virtual ~IFortuneTellerButton() = default;
    virtual plat::Ref<plat::Button> Button() const = 0;
    virtual bool Unlocked() = 0;
};

class FortuneTellerButton : public kestrel::engine::EngineComponent,
                            public IFortuneTellerButton,
                            public IMainMenuElement {
  public:
    plat::Ref<plat::Button> button;
    plat::Ref<plat::Image> image;
    plat::Ref<plat::GameObject> timerContainer;
    plat::Ref<plat::Text> timer;
    plat::Ref<HudNotification> hudNotification;

    plat::Ref<plat::Button> Button() const override { return button; }
    bool Unlocked() override;
    IUnlockableFeature* Unlockable() override;
    plat::Ref<plat::GameObject> TimerConatiner() const { return timerContainer; }
    int TimerFontSize() const;

    void SetCooldown(const std::string& secondsLeft);
    void ActivateCooldown();
    void RemoveCooldown();
    void ShowNotification(bool show);
    // A white flash of the picture, in and out.
    void Flash();

  protected:
    void Awake() override;

  private:
    glm::vec4 originalImageColor_{1.0f};
};

class IFortuneTellerDialog : public virtual IDirectOpenDialog<> {};

// The reward's next time: the last reward plus the interval.
plat::DateTime NextFortuneTime(const Player& player, const IRewardSettings& settings);

class FortuneTellerButtonMediator : public ViewMediator<FortuneTellerButton> {
  public:
    // Optional so that the strip can be checked without a running game; the entry then stays as authored.
    plat::InjectOptional<IRewardSettings> RewardSettings;
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> Player;
    plat::InjectOptional<IDialogStack> DialogStack;
    plat::InjectOptional<kestrel::util::ICountdownService> CountdownService;
    plat::InjectOptional<IFortuneTellerDialog> FortuneTellerDialog;
    plat::InjectOptional<kestrel::ads::IVideoAds> AdsService;
    plat::InjectOptional<IRunewardEngineAnalytics> Analytics;
    plat::InjectOptional<kestrel::network::IServerTime> ServerTime;

    void OnRegister() override;
    void InitButton(bool unlocked);

  protected:
    void OnDestroy() override;

  private:
    void OnUnlocked();
    void OnClick();
    void OnAdAvailabilityChanged(const kestrel::ads::AdAvailabilityChangedArgs& args);
    void StartCountdown();
    void OnCountdownText(const std::string& text);
    void OnCountdownEnd();
    void RefreshNotification();

    plat::Ref<kestrel::util::ICounter> counter_;
    bool clickSubscribed_ = false;
    bool adsSubscribed_ = false;
    bool destroyed_ = false;
};

// The teller's figure, the reward that appears in front of it, and the teller's line.
class FortuneTellerDialog : public DirectOpenDialog<>, public IFortuneTellerDialog {
  public:
    plat::Ref<plat::Text> messageLabel;
    plat::Ref<plat::GameObject> fortuneTeller;
    // The part of the figure that moves while the teller waits (the crystal ball's glow); still while a reward shows.
    plat::Ref<plat::GameObject> idle;
    plat::Ref<plat::GameObject> rewardSpawnPoint;
    plat::Ref<plat::Image> rewardImage;
    plat::Ref<plat::Text> rewardLabel;
    plat::render::SpriteRef diamondSprite;
    plat::render::SpriteRef goldSprite;
    plat::render::SpriteRef energySprite;

    plat::Ref<plat::Button> Button() { return BottomButton(); }
    glm::vec3 RewardParticleStartPoint() const;

    void ShowMessage(const std::string& message, bool instant);
    // No resources resets the reward visuals.
    void ActivateReward(const std::optional<GameResources>& resources, int energy);

  protected:
    void Awake() override;

  private:
    void PlayIdle(bool play);
    void RecordAlphas();

    std::vector<plat::Ref<plat::Image>> ftRenderers_;
    std::vector<float> originalAlphas_;
    std::vector<plat::TweenId> messageTweens_;
    glm::vec2 rewardHome_{0.0f};
    bool rewardHomeKnown_ = false;
};

class FortuneTellerDialogMediator : public DialogMediator<FortuneTellerDialog> {
  public:
    enum class State { Ready = 0, Skipped = 1, Failed = 2, Success = 3, Claimed = 4 };

    plat::InjectOptional<kestrel::ads::IVideoAds> AdsService;
    plat::InjectOptional<IBoosterService> BoosterService;
    plat::Inject<kestrel::sync::ISyncable<Harrowdel::Player>> Player;
    plat::Inject<kestrel::network::IServerTime> ServerTime;
    plat::Inject<IEpisodeList> Episodes;
    plat::Inject<IRewardRandomizer> RewardRandomizer;
    plat::Inject<ResourcesChangedSignal> ResourcesChanged;
    plat::Inject<EnergyChangedSignal> EnergyChanged;
    plat::Inject<IInventoryController> Inventory;
    plat::Inject<IRewardSettings> RewardSettings;
    plat::InjectOptional<ISingleResource> DiamondResource{ResourceType::Diamond};
    plat::InjectOptional<ISingleResource> GoldResource{ResourceType::Gold};
    plat::InjectOptional<IPromptDialog> PromptDialog;
    // Counts the fortune-teller quest each time the reward is granted.
    plat::InjectOptional<IQuestService> QuestService;
    plat::InjectOptional<kestrel::analytics::IAnalytics> Analytics;

    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;
    State CurrentState() const { return state_; }
    const std::optional<Reward>& GivenReward() const { return reward_; }
    // Whether the reward comes without a video: always where ads are not allowed, else while a booster runs.
    bool CanSkipAds() const;

  protected:
    void OnOpen() override;
    void OnBackButtonPressed() override;
    void DoClose() override;

  private:
    void OnReveal();
    void OnCloseButtonClicked();
    void OnAdWatched(bool didReallyWatchAd);
    void OnAdFailed();
    void GiveReward();
    void VisualizeRewardClaiming(bool invokeClose);
    plat::Routine CloseRoutine();

    State state_ = State::Ready;
    std::optional<Reward> reward_;
    plat::RoutineHandle closeCoroutine_;
    bool adWatched_ = false;
};

class FortuneTellerDialogProxy : public DialogProxyOf<FortuneTellerDialog>, public IFortuneTellerDialog {};

class FortuneTellerDialogSignal : public DialogSignal<> {};
class FortuneTellerDialogCommand : public DialogCommand<IFortuneTellerDialog> {};

}  // namespace Harrowdel

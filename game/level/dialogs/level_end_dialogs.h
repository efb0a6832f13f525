// The dialogs a level ends in: the win dialog, with a pedestal for every treasure the player found and the level's
// experience flying into the bar, and the fail dialog, with the first treasure as a consolation prize and a new
// attempt for the level's energy. Both save what the level brought and leave the level when the player is done with
// them: a stage with a next one goes on in the same scene, anything else returns to the map through the loading
// screen.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/backend/analytics/analytics.h"
#include "framework/engine/audio_player.h"
#include "framework/engine/engine_services.h"
#include "framework/engine/level_loader.h"
#include "framework/engine/loading_overlay.h"
#include "framework/engine/music.h"
#include "framework/engine/rolling_banner.h"
#include "framework/engine/toucher.h"
#include "framework/util/easing.h"
#include "framework/util/tween_settings.h"
#include "game/data/meta_recorder.h"
#include "game/data/rewards.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/effects/effect.h"
#include "game/highlight/highlighter.h"
#include "game/issues/end_of_level_issue_tracker.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/hud_views.h"
#include "game/level/core/level_end_dialogs.h"
#include "game/level/core/level_restart.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/loot.h"
#include "game/level/core/time_scale.h"
#include "game/localization/text_localizer.h"
#include "game/player/experience.h"
#include "game/player/inventory.h"
#include "game/player/player.h"
#include "game/player/sync/resource_container.h"
#include "game/player/sync/syncable.h"
#include "game/shop/boosters/boosters.h"
#include "game/shop/energy/energy_shop_dialog.h"
#include "game/shop/purchase/spending.h"
#include "platform/inject/inject.h"

namespace plat {
class Button;
class Text;
class Image;
class CanvasGroup;
}  // namespace plat

namespace Harrowdel {

class XpSource;

// The common view of the end dialogs: the exit button, the dim shown while the level is left, and whether the
// dialog leaves by itself.
class LevelEndDialog : public DirectOpenDialog<bool>, public virtual ILevelEndDialog {
  public:
    plat::Ref<plat::Button> exit;
    kestrel::util::Tween dimTween;
    plat::Color dimColor{0.0f, 0.0f, 0.0f, 1.0f};

    plat::Ref<plat::Button> Exit() const { return exit; }
    bool AutoClose() const { return autoClose_; }
    // A new dim from the tween's duration and easing, without delay.
    Dim MakeDim() const;

  protected:
    void DoDirectOpen(bool autoClose) override { autoClose_ = autoClose; }

  private:
    bool autoClose_ = false;
};

// One pedestal with its treasure, as cloned from a dialog's slot prototype.
struct TreasureSlot {
    plat::Ref<plat::GameObject> root;
    plat::Ref<plat::Button> button;
    plat::Ref<plat::GameObject> pedestal;
    plat::Ref<plat::GameObject> treasure;
};

// The chest a daily level's win adds after the treasures: a tap opens it, and its gold or diamonds fly into their
// counter, or its shards show with the die they belong to. Hidden unless a derived dialog offers it.
class ResourceBonusChest : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::Button> claimButton;
    plat::Ref<plat::GameObject> bonusChest;
    AnimatedTextTemplate bonusNumber;
    plat::Color goldTextColor{0.89f, 0.68f, 0.0f, 1.0f};
    plat::Color diamondTextColor{0.55f, 0.85f, 1.0f, 1.0f};
    plat::Ref<plat::GameObject> pedestal;
    plat::Ref<plat::GameObject> shardsContainer;
    plat::Ref<plat::Image> diceBadge;
    plat::Ref<plat::Text> diceName;
    plat::Ref<TextLocalizer> shardAmount;
    float shardsAppearDuration = 0.3f;

    void Awake() override;
    // Shrinks the claim button away and lets it take no taps.
    void Hide();
    // Shows the die's badge and name with the shards it gained; resolves once they stand.
    plat::Ref<plat::Promise<>> ShardBonus(const std::string& badgeSprite, const std::string& localizedName, int shards);
};

// The bonus chest that a video opens: a button to watch, the chest that the video (or a running booster) makes
// tappable, and the hint with the bonus's share. Shown only where the edition allows ads.
class AdBonusChest : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::Button> watchAdButton;
    plat::Ref<plat::Button> watchAdChestSlot;
    plat::Ref<plat::Image> watchAdChest;
    plat::Ref<plat::Text> watchAdHint;
    plat::Ref<plat::Text> watchAdBonusMultiplier;

    plat::Ref<plat::Button> WatchAdChestButton() const { return watchAdChestSlot; }
    // "+50%" for a multiplier of 0.5.
    void SetWatchAdBonusMultiplier(float multiplier);
    // Shrinks the hint and the watch button away; the button takes no taps.
    void Hide();
};

class LevelWinDialog : public LevelEndDialog, public ILevelWinDialog {
  public:
    EffectHandle treasureCollectEffect;
    plat::Ref<plat::GameObject> hint;
    // Shown on the scroll in place of the pedestals when the level left no treasure.
    plat::Ref<plat::GameObject> noTreasure;
    plat::Ref<plat::Button> tapToContinue;
    // An inactive slot with a button and the children "Pedestal" and "Treasure" (with an image).
    plat::Ref<plat::GameObject> treasureSlotPrefab;
    std::vector<plat::Ref<plat::GameObject>> treasureRows;
    int treasuresPerRow = 3;
    kestrel::util::EaseType treasureAppearEasing = kestrel::util::EaseType::easeOutBack;
    float treasureAppearDuration = 0.3f;
    float treasureAppearDelay = 0.15f;
    kestrel::util::EaseType textAppearEasing = kestrel::util::EaseType::easeOutQuad;
    float textAppearDuration = 0.25f;
    plat::Ref<RollingBanner> rollingBanner;
    std::shared_ptr<kestrel::audio::SoundClip> openSound;
    plat::Ref<XpSource> xpSource;
    plat::Ref<ResourceBonusChest> resourceBonusChest;
    plat::Ref<AdBonusChest> adBonusChest;

    plat::Ref<IRollingBanner> Banner() const { return plat::Ref<IRollingBanner>(rollingBanner); }
    // The first row with room for one more slot; null when every row is full.
    plat::Ref<plat::GameObject> NextRow() const;
    void ClearTreasures();
};

class LevelFailDialog : public LevelEndDialog, public ILevelFailDialog {
  public:
    plat::Ref<plat::Button> retry;
    plat::Ref<RollingBanner> rollingBanner;
    plat::Ref<plat::GameObject> treasureSlotPrefab;
    plat::Ref<plat::GameObject> treasureRoot;
    plat::Ref<plat::Text> treasureText;
    EffectHandle treasureCollectEffect;
    kestrel::util::EaseType treasureAppearEasing = kestrel::util::EaseType::easeOutBack;
    float treasureAppearDuration = 0.3f;
    std::shared_ptr<kestrel::audio::SoundClip> openSound;
    plat::Ref<plat::Text> energyCost;
    // What fills the middle once the consolation prize is taken, or when there was none: hidden until then.
    plat::Ref<plat::GameObject> afterTreasure;

    plat::Ref<IRollingBanner> Banner() const { return plat::Ref<IRollingBanner>(rollingBanner); }
    void SetEnergyCost(int cost);
};

// The services and steps both end dialogs share: saving the treasures' loot and the speed preference, and leaving
// the level once the dialog is done.
class LevelEndDialogMediatorCore {
  public:
    plat::InjectOptional<kestrel::audio::IAudioPlayer> AudioPlayer;
    plat::InjectOptional<ITreasureCollection> TreasureCollection;
    plat::InjectOptional<kestrel::engine::ITime> Time;
    plat::Inject<kestrel::engine::IEngineLevelLoader> LevelLoader;
    plat::Inject<IMetaRecorder> MetaRecorder;
    plat::Inject<kestrel::sync::ISyncable<Player>> Player;
    plat::Inject<IGameRecorder> GameRecorder;
    plat::InjectOptional<kestrel::audio::IBackgroundMusic> BackgroundMusic;
    plat::Inject<StartSignal> Start;
    plat::InjectOptional<IHighlighter> Highlighter;
    plat::InjectOptional<IResourceContainer> ResourceContainer;
    plat::InjectOptional<ILooter> Looter;
    plat::InjectOptional<ITimeChanger> TimeChanger;
    plat::InjectOptional<Debugging::IEndOfLevelIssueTracker> EndOfLevelIssueTracker;

    static constexpr const char* kNextScene = "LoadingScreen";

    // Credits the loot of the given treasures to the player at once, then banks the loot gathered during the
    // level; true when anything was saved.
    bool SaveLoot(const std::vector<plat::Ref<ITileOccupantView>>& collectThese);
    // Stores the level's double-speed state in the player record; true when it changed.
    bool SaveSpeedSetting();
    // The loot each saved treasure gave, for its animation.
    const std::vector<plat::Ref<LootCallback>>& LootOf(const plat::Ref<ITileOccupantView>& occupant) const;
    // The level played after this one: a next stage, or this one again while it repeats; none to go back.
    plat::Ref<LevelMeta> NextLevel() const;

  protected:
    virtual ~LevelEndDialogMediatorCore() = default;
    virtual const LevelEndDialog* EndView() const = 0;
    virtual plat::Object& Owner() = 0;

    // Stops the level music while the dialog shows, to be restored when the next stage goes on.
    void StopMusic(float fadeOut);
    void PlaySound(const std::shared_ptr<kestrel::audio::SoundClip>& clip);
    // The music step, then the dim and the next stage or scene.
    void CloseEndDialog(bool stopMusic);
    virtual void CloseEndDialog();
    void NextStage();
    // The player saved at once; a failure is logged and the dialog goes on.
    plat::Ref<plat::Promise<>> SaveNow();
    // The level reached its end dialog, so its trail for a stalled end is thrown away and never written. Called as
    // the dialog is prepared for showing: its first enable comes before the mediator's services are injected, so
    // the tracker could not be reached from there.
    void DropIssueTrail();

    std::map<const ITileOccupantView*, std::vector<plat::Ref<LootCallback>>> collects;
    std::shared_ptr<kestrel::audio::Music> stoppedMusic;
    // Set once the level (or a stage of it) is being left, so that nothing leaves it twice; cleared when the dialog
    // is prepared for the next end.
    bool leaving = false;
};

template <class D>
class LevelEndDialogMediator : public DialogMediator<D>, public LevelEndDialogMediatorCore {
  public:
    virtual bool Win() const = 0;

  protected:
    const LevelEndDialog* EndView() const override { return this->view.IsReadable() ? this->view.Get() : nullptr; }
    plat::Object& Owner() override { return *this; }
    // Closes the dialog and leaves the level; a second call does nothing.
    void Exit(bool stopMusic) {
        if (leaving || this->IsClosing()) return;
        leaving = true;
        this->Close(std::function<void()>([this, stopMusic] {
            this->DoClose();
            CloseEndDialog(stopMusic);
        }));
    }
};

// Whether a won level may offer its bonus chest for a video: always in an episode that forces ads, else on a map
// level that does not skip them; never where the edition allows no ads.
bool AdsAllowedAfterWin(const IEpisode* episode, const LevelMeta* level);

class LevelWinDialogMediator : public LevelEndDialogMediator<LevelWinDialog> {
  public:
    plat::InjectOptional<IXpContainer> XpContainer;
    plat::InjectOptional<IExperience> Experience;
    plat::InjectOptional<IInventoryController> Inventory;
    plat::InjectOptional<ResourcesChangedSignal> ResourcesChanged;
    // The bonus chest's services, used only where the edition allows ads.
    plat::InjectOptional<IBoosterService> BoosterService;
    plat::InjectOptional<IAdsService> AdsService;
    plat::InjectOptional<IRewardSettings> RewardSettings;
    plat::InjectOptional<ILoadingOverlay> MessageOverlay;
    plat::InjectOptional<kestrel::analytics::IAnalytics> Analytics;

    bool Win() const override { return true; }
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;
    // Prepares the dialog once per level end and, when anything was gained and save is set, saves the player.
    plat::Ref<plat::Promise<>> PreOpenWinDialog(bool reshow, bool save);
    // Flies the level's experience into the bar; the bar opens the level-up dialog when the level rose.
    plat::Ref<plat::Promise<>> CollectXp();
    void DoExit();
    int CollectedCount() const { return collectedCount; }

  protected:
    void OnOpen() override;
    virtual plat::Ref<plat::Promise<>> ShowTreasures();
    // What follows the last treasure: the bonus chest for a video where ads are allowed, else the experience.
    virtual void GetBonusReward();
    // Whether the bonus step follows the banner also when the level left no treasure.
    virtual bool BonusWithoutTreasure() const { return false; }
    // Scales the target to targetScale after delay; done runs at the end.
    void Appear(plat::GameObject& target, float delay, kestrel::util::EaseType ease, float duration, float targetScale,
                std::function<void()> done);
    // Plays the treasure-collect effect on target: onLoot at its loot event (or at its end when it has none), then
    // done once it has ended.
    void PlayCollectEffect(const plat::Ref<plat::GameObject>& target, std::function<void()> onLoot,
                           std::function<void()> done);
    plat::Routine CompleteCollectionAndExit();

  private:
    void BannerStep();
    plat::Ref<plat::Promise<>> AddTreasure(const plat::Ref<ITileOccupantView>& occupant, float delay);
    void OnCollectTreasure(TreasureSlot slot, plat::Ref<ITileOccupantView> occupant);
    void OnContinue();
    // The bonus chest's flows.
    void SkipAdAndGiveBonus(float multiplier);
    void OfferWatchAdBonus(float multiplier);
    void WatchAd(float multiplier);
    void OnAdFailed();
    void OnAdWatched(float multiplier);
    void CollectAdBonusChest(float multiplier);
    void ShowChestSlot(float multiplier);
    void OnAdBonusContinue();

    std::vector<plat::Ref<LootCallback>> collectedLoots;
    bool xpCollected = false;
    int collectedCount = 0;
    ExperienceLevelUpInfo xpLevelUp;
    bool prepared_ = false;
    bool continued_ = false;
};

// The level scene's win mediator.
class DefaultLevelWinDialogMediator : public LevelWinDialogMediator {};

class LevelFailDialogMediator : public LevelEndDialogMediator<LevelFailDialog> {
  public:
    plat::Inject<RestartSignal> Restart;
    // Sells the energy for a retry that cannot be paid.
    plat::InjectOptional<IEnergyShopDialog> EnergyShopDialog;

    bool Win() const override { return false; }
    void OnRegister() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;
    bool Rolled() const { return flagRolled; }

  protected:
    void OnOpen() override;
    void DoClose() override;

  private:
    int Energy() const;
    int Cost() const;
    // The retry shows only while the energy pays for it.
    bool CanRetry() const { return Energy() >= Cost(); }
    void RetryAfterShop();
    void AddTreasure(const plat::Ref<ITileOccupantView>& occupant);
    plat::Routine OnCollectTreasure(TreasureSlot slot, plat::Ref<ITileOccupantView> occupant);
    void Reappear(const plat::Ref<plat::Button>& button, float delay);
    void Reappear(const plat::Ref<plat::GameObject>& shown, float delay);
    void Reappear(plat::GameObject& object, float delay);
    void OnRestart();
    void ShowButtons(bool show);

    plat::Ref<plat::GameObject> treasureGo;
    // The energy bar while it stands over the dialog's dim.
    plat::Ref<plat::GameObject> raisedEnergy_;
    bool flagRolled = false;
    bool hasTreasure_ = false;
};

class LevelWinDialogProxy : public DialogProxyOf<LevelWinDialog, bool>, public ILevelWinDialog {};
class LevelFailDialogProxy : public DialogProxyOf<LevelFailDialog, bool>, public ILevelFailDialog {};

}  // namespace Harrowdel

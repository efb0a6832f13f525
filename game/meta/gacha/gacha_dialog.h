// The Wyrdlot screen: the machine with its orb standing for the hidden prize, the price of a roll, the element of
// the day, and the strip of outcomes. A paid roll is decided and saved before anything moves; then the orb spins,
// the strip runs under it, a tap slows the strip onto the prize, the prize is revealed and presented, and the bonus
// gold and experience are claimed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/engine/audio_player.h"
#include "framework/engine/component.h"
#include "framework/engine/loading_overlay.h"
#include "framework/engine/sound_clip.h"
#include "framework/engine/toucher.h"
#include "game/data/available_dice.h"
#include "game/data/meta_settings.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/dialogs/meta_ui_canvas.h"
#include "game/dice/dice_info_dialog.h"
#include "game/dice/dice_signals.h"
#include "game/effects/effect.h"
#include "game/effects/fracture_chunk.h"
#include "game/gacha/gacha_service.h"
#include "game/level/core/dice_builder.h"
#include "game/localization/lang.h"
#include "game/meta/gacha/carousel.h"
#include "game/meta/gacha/gacha_dialogs.h"
#include "game/meta/gacha/gacha_service_impl.h"
#include "game/meta/gacha/preview_carousel.h"
#include "game/player/sync/resource_container.h"
#include "game/player/sync/syncable.h"
#include "game/shop/hard_currency_shop_dialog.h"
#include "platform/inject/inject.h"
#include "platform/tween/ease.h"

namespace plat {
class Image;
class Text;
class RectTransform;
}  // namespace plat

namespace Harrowdel {

// The roll button: the free rolls left, or the diamond price.
class GachaBuyButton : public kestrel::engine::EngineComponent, public IGachaBuyButton {
  public:
    plat::Ref<plat::Button> button;
    plat::Ref<plat::GameObject> currencyPriceContainer;
    plat::Ref<plat::Text> currencyPriceText;
    plat::Ref<plat::GameObject> freePriceContainer;
    plat::Ref<plat::Text> freePriceText;
    plat::InjectOptional<ILang> Lang;
    // The texts when the button is not injected itself; set by the dialog.
    ILang* texts = nullptr;

    plat::Ref<plat::Button> Button() override;
    void UpdatePriceInfo(int freeRolls, int price) override;
};

class GachaDialog : public DirectOpenDialog<>, public IGachaDialog {
  public:
    plat::Ref<plat::RectTransform> diceContainer;
    // The orb that stands for the hidden prize, and the machine's glow behind it.
    plat::Ref<plat::Image> orb;
    plat::Ref<plat::Image> orbGlow;
    plat::Ref<plat::Image> prizeIcon;
    plat::Ref<plat::GameObject> revealBurst;
    std::vector<glm::vec4> backgroundColors;
    glm::vec4 preEventBgColor{1.0f};
    plat::Ref<plat::Image> elementBackground;
    // Where the day's effect plays behind the machine; the effect of each day of the week (Sunday first) and the
    // neutral one before the element of the day is unlocked. Each is an inactive model that is copied.
    plat::Ref<plat::RectTransform> elementParticleParent;
    std::vector<plat::Ref<plat::GameObject>> elementParticles;
    plat::Ref<plat::GameObject> preEventParticle;
    plat::Ref<plat::Text> favourText;
    plat::Ref<Carousel> carousel;
    plat::Ref<plat::GameObject> carouselFader;
    // The favoured dice circling behind the machine.
    plat::Ref<PreviewCarousel> previewCarousel;
    plat::Ref<GachaBuyButton> buyButton;
    plat::Ref<plat::Button> fullScreenButton;
    plat::Ref<plat::Button> infoButton;
    plat::Ref<plat::GameObject> tapToStopText;
    plat::Ref<plat::GameObject> rollInstruction;
    plat::Ref<plat::GameObject> allGainedMessage;
    plat::Ref<plat::GameObject> bonusContainer;
    plat::Ref<plat::Text> bonusGoldAmount;
    plat::Ref<plat::Text> bonusXpAmount;
    plat::Ref<plat::Button> bonusClaimButton;
    plat::Ref<plat::GameObject> gachaTitle;
    // Played on the strip's cards once it has stopped: on the prize, and on each of the others; a card breaks
    // when its effect ends.
    EffectHandle chosenItemEffect;
    EffectHandle discardedItemEffect;
    // Degrees per second of the orb's spin at full speed, and the share of it kept once the spin has slowed.
    float orbSpinSpeed = 720.0f;
    float diceRotateSlowAmount = 0.35f;
    float spinDownTime = 1.2f;
    // The orb spinning up as the strip starts, the prize coming out, the bonus taken; each may be none.
    std::shared_ptr<kestrel::audio::SoundClip> spinSound;
    std::shared_ptr<kestrel::audio::SoundClip> revealSound;
    std::shared_ptr<kestrel::audio::SoundClip> claimSound;

    plat::Ref<IGachaBuyButton> BuyButton() override;
    plat::Event<>& OnReset() override { return onReset_; }
    plat::Event<>& OnReady() override { return onReady_; }

    void ShowAllGainedMessage(bool show);
    // The day's colour behind the machine, or the neutral one before the element of the day is unlocked.
    void SetBackgroundElement(int dayOfWeek);
    void SetBackgroundNeutral();
    // The day's effect behind the machine: made anew when the day changes, otherwise played again from the start.
    void SetBackgroundElementEffects(int dayOfWeek);
    void SetBackgroundEffectNeutral();
    void StopBackgroundParticle();
    plat::GameObject* BackgroundEffect() const { return elementParticle_ ? elementParticle_.Get() : nullptr; }
    int BackgroundDay() const { return bgDay_; }
    int BonusGoldAmount() const;
    void SetBonusGoldAmount(int amount);

  private:
    void PlaceBackgroundEffect(const plat::Ref<plat::GameObject>& model);
    void ReplayBackgroundEffect();

    plat::Event<> onReset_;
    plat::Event<> onReady_;
    plat::Ref<plat::GameObject> elementParticle_;
    int bgDay_ = -1;
};

class GachaDialogMediator : public DialogMediator<GachaDialog> {
  public:
    plat::Inject<IGachaService> GachaService;
    plat::Inject<IAvailableDice> AvailableDice;
    plat::Inject<kestrel::sync::ISyncable<Player>> Player;
    plat::InjectOptional<IHuntInfoDialog> HuntInfo;
    plat::InjectOptional<IMetaUICanvas> MetaUI;
    plat::InjectOptional<ILang> Lang;
    plat::InjectOptional<IResourceContainer> ResourceContainer;
    plat::InjectOptional<ResourcesChangedSignal> ResourcesChanged;
    plat::InjectOptional<plat::Promise<plat::Ref<IMetaSettings>>> MetaSettingsPromise;
    plat::InjectOptional<kestrel::network::IServerTime> ServerTime;
    plat::InjectOptional<IExperience> Experience;
    plat::InjectOptional<IDiceBuilder> DiceBuilder;
    plat::InjectOptional<IDiceInfoDialog> DiceInfoDialog;
    plat::InjectOptional<DiceAvailabilitySignal> DiceAvailable;
    plat::InjectOptional<kestrel::audio::IAudioPlayer> AudioPlayer;
    plat::InjectOptional<kestrel::io::IResourceManager> Resources;
    // Where a roll that cannot be paid leads.
    plat::InjectOptional<IHardCurrencyShopDialog> Shop;

    void OnRegister() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;
    void Roll();
    void SlowDown();
    void Claim();
    const std::shared_ptr<GachaRollInfo>& RollInfo() const { return rollInfo; }

  protected:
    void OnOpen() override;
    void OnBackButtonPressed() override;
    // During a lesson the back key only presses a waiting claim button; it never closes the dialog.
    void OnBackButtonPressedTutorial() override;
    void DoClose() override;
    void Update() override;

  private:
    void PrepareRoll();
    void UpdateBackground();
    // Builds the teaser ring from today's favoured dice when they changed, and starts it again.
    void StartPreviewCarousel();
    void Present();
    void OnSaved();
    void Reveal(CarouselItem& prize);
    void StripDone(CarouselItem& prize);
    void StripCleared();
    void PresentPrize();
    void RunBonus();
    // Keeps the gold counter short of the roll's bonus gold, which the record holds already, until the claim flies
    // it in; a refresh of the wallet meanwhile is held back too.
    void ShowHeldGold();
    void ResetForNextRoll();
    void SetMenuInteractable(bool interactable);
    // The line under the machine: how to roll, or why the last tap bought nothing.
    void SetInstruction(const std::string& text);
    void ResetInstruction();
    std::string BadgeOf(const std::string& diceName) const;
    void PlaySound(const std::shared_ptr<kestrel::audio::SoundClip>& sound);

    plat::Ref<IMetaSettings> metaSettings;
    std::shared_ptr<GachaRollInfo> rollInfo;
    bool playbacking = false;
    float dicePlaybackSpeed = 1.0f;
    float spinAngle = 0.0f;
    bool bonusWaiting = false;
    bool rolling = false;
    int heldGold_ = 0;
    // The roll whose save is awaited (0 for none), so that a late answer does not present it twice.
    int saveGeneration_ = 0;
    int rolls_ = 0;
    float saveTimeout = 6.0f;
};

class GachaDialogProxy : public DialogProxyOf<GachaDialog>, public IGachaDialog {
  public:
    plat::Ref<IGachaBuyButton> BuyButton() override { return Loaded().BuyButton(); }
    plat::Event<>& OnReset() override { return Loaded().OnReset(); }
    plat::Event<>& OnReady() override { return Loaded().OnReady(); }
};

}  // namespace Harrowdel

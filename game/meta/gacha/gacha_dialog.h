// The Wyrdlot screen: the machine with its 3D die standing for the hidden prize, the price of a roll, the element of
// the day, and the strip of outcomes. A paid roll is decided and saved before anything moves; then the die hops up
// and spins, the strip runs under it, a tap slows the strip onto the prize, the die turns into the prize's own die,
// which is presented, and the bonus gold and experience are claimed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/engine/audio_player.h"
#include "framework/engine/component.h"
#include "framework/engine/loading_overlay.h"
#include "framework/engine/sound_clip.h"
#include "framework/engine/target_framerate.h"
#include "framework/engine/toucher.h"
#include "framework/util/tween_settings.h"
#include "game/data/available_dice.h"
#include "game/data/meta_settings.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/dialogs/meta_ui_canvas.h"
#include "game/dice/dice_info_dialog.h"
#include "game/dice/dice_properties.h"
#include "game/dice/dice_signals.h"
#include "game/dice/dice_view.h"
#include "game/effects/effect.h"
#include "game/effects/effect_component.h"
#include "game/effects/fracture_chunk.h"
#include "game/gacha/gacha_service.h"
#include "game/level/core/dice_builder.h"
#include "game/localization/lang.h"
#include "game/meta/dice/info/shard_meter.h"
#include "game/meta/gacha/carousel.h"
#include "game/meta/gacha/gacha_dialogs.h"
#include "game/meta/gacha/gacha_service_impl.h"
#include "game/meta/gacha/preview_carousel.h"
#include "game/player/sync/resource_container.h"
#include "game/player/sync/syncable.h"
#include "game/shop/hard_currency_shop_dialog.h"
#include "platform/core/resolved_promise.h"
#include "platform/inject/inject.h"
#include "platform/render/material.h"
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
    // The die's place in the machine's glass; it draws the die among the dialog's widgets. Its placeholder child
    // gives the die's scale.
    plat::Ref<plat::RectTransform> diceContainer;
    // Behind the die: the trail while it spins and the burst as it opens. Each effect is an inactive model that is
    // copied.
    plat::Ref<plat::RectTransform> diceBackground;
    plat::Ref<plat::GameObject> rotatingParticles;
    plat::Ref<plat::GameObject> restingParticles;
    plat::Ref<plat::GameObject> revealParticles;
    plat::Ref<plat::GameObject> diceReceivedParicles;
    // Degrees a frame the trail turns about its swirl axis.
    float trailParticleRotationAngleMultiplier = 0.0f;
    glm::vec3 swirlRotateAxis{0.0f, 0.0f, 1.0f};
    // The die's spin-down once it has hopped up: the spin slows to diceRotateSlowAmount while the die sinks to
    // diceLowerAmount of its height and shrinks to diceScaleAmount of its size.
    kestrel::util::Tween diceRotateSlowdown;
    kestrel::util::Tween diceRotateLower;
    kestrel::util::Tween diceScaleSmaller;
    float diceRotateSlowAmount = 0.35f;
    float diceLowerAmount = 1.0f;
    float diceScaleAmount = 1.0f;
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
    plat::Ref<plat::Image> bonusGoldIcon;
    plat::Ref<plat::Text> bonusXpAmount;
    plat::Ref<plat::Button> bonusClaimButton;
    // The shard meter on which a shard prize is counted in before its die is presented.
    plat::Ref<ShardMeter> shardMeter;
    // The title, the prize's die and the bonus panel coming and going: each pair's effects play on the object
    // given them (the title's and the panel's pairs stand on their own objects).
    plat::Ref<ShowHide> gachaTitle;
    plat::Ref<ShowHide> realDice;
    plat::Ref<ShowHide> bonus;
    // Played on the strip's cards once it has stopped: on the prize, and on each of the others; a card breaks
    // when its effect ends.
    EffectHandle chosenItemEffect;
    EffectHandle discardedItemEffect;
    // On the die as the tap stops it and as the prize comes near; on the strip's shade as it comes and goes.
    EffectHandle diceTapEffect;
    EffectHandle diceStopEffect;
    EffectHandle carouselShaderFadeIn;
    EffectHandle carouselShaderFadeOut;
    // The hum under the whole roll, the die's hop and the whirl while it spins; the bonus taken. Each may be none.
    std::shared_ptr<kestrel::audio::SoundClip> backgroundLoop;
    std::shared_ptr<kestrel::audio::SoundClip> beginSound;
    std::shared_ptr<kestrel::audio::SoundClip> rotationLoop;
    std::shared_ptr<kestrel::audio::SoundClip> claimSound;

    plat::Ref<IGachaBuyButton> BuyButton() override;
    plat::Event<>& OnReset() override { return onReset_; }
    // The base's change of layer, which leaves every die on its own; on top the day's effect and the teasers take
    // the dice's layer.
    using DirectOpenDialog<>::SetLayer;
    void SetLayer(bool top) override;
    std::function<bool(plat::GameObject&)> SetLayerPredicate() override;
    // The layer of the dialog's dice; -1 while there is none.
    int DiceLayer() const;
    // While a roll plays out, stays as it is under a dialog stacked on top (the prize's card, the level-up); the
    // base's hide otherwise.
    using DirectOpenDialog<>::Hide;
    plat::Ref<plat::Promise<>> Hide(bool toStack, plat::Ref<plat::GameObject> content) override;
    void SetStandUnderStack(bool stand) { standUnderStack_ = stand; }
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
    glm::vec3 BonusGoldPosition() const;
    // Slows the die's spin down as it sinks and shrinks: the three tweens run at once, `update` hears the spin's
    // factor, and the promise settles once all three have ended. The start speed is not used.
    plat::Ref<plat::Promise<>> SlowDiceRotate(const plat::Ref<IDiceView>& die, float startSpeed,
                                              std::function<void(float)> update);

  private:
    void PlaceBackgroundEffect(const plat::Ref<plat::GameObject>& model);
    void ReplayBackgroundEffect();

    plat::Event<> onReset_;
    plat::Event<> onReady_;
    plat::Ref<plat::GameObject> elementParticle_;
    int bgDay_ = -1;
    bool standUnderStack_ = false;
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
    plat::InjectOptional<kestrel::performance::ITargetFramerate> TargetFramerate;
    // Where a roll that cannot be paid leads.
    plat::InjectOptional<IHardCurrencyShopDialog> Shop;

    void OnRegister() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;
    void Roll();
    void SlowDown();
    void Claim();
    const std::shared_ptr<GachaRollInfo>& RollInfo() const { return rollInfo; }
    // The die that stands for the hidden prize, once made, and the prize's own die while it is shown.
    plat::Ref<IDiceView> GachaDice() const { return dice; }
    plat::Ref<IDiceView> RewardDice() const { return rewardDice; }
    plat::Ref<plat::Promise<>> GachaDicePromise() const { return gachaDicePromise; }
    bool Playbacking() const { return playbacking; }
    float DicePlaybackSpeed() const { return dicePlaybackSpeed; }
    // The die's tint while it waits.
    plat::render::Color DisabledDiceColor() const { return disabledDiceColor; }
    plat::render::Color DiceTint() const;

  protected:
    void OnOpen() override;
    void OnBackButtonPressed() override;
    // During a lesson the back key only presses a waiting claim button; it never closes the dialog.
    void OnBackButtonPressedTutorial() override;
    void DoClose() override;
    void Update() override;

  private:
    void CreateGachaDice();
    void ResetDice();
    void TintDice(const plat::render::Color& color);
    // The die's hop: up and turning about the bounce's axis, and left up there.
    plat::Ref<plat::Promise<>> BounceDice();
    void SpinDown();
    // The "Music" channel's volume tweened to a level in dB.
    void TweenMusic(float to, float duration);
    plat::Ref<plat::Promise<>> PlayEffect(const EffectHandle& effect, plat::GameObject* on);
    plat::Ref<plat::Promise<>> PlayShowHide(const plat::Ref<ShowHide>& pair, bool show, plat::GameObject* on);
    plat::Ref<plat::GameObject> PlaceParticles(plat::GameObject* model, plat::Transform* parent);
    void PrepareRoll();
    void UpdateBackground();
    // Builds the teaser ring from today's favoured dice when they changed, and starts it again.
    void StartPreviewCarousel();
    void Present();
    void OnSaved();
    void Reveal(CarouselItem& prize);
    void StripDone(CarouselItem& prize);
    void StripCleared();
    void ShowRealDice();
    plat::Ref<plat::Promise<>> PresentPrize();
    plat::Ref<plat::Promise<>> RunBonus();
    void FinishRoll();
    // Keeps the gold counter short of the roll's bonus gold, which the record holds already, until the claim flies
    // it in; a refresh of the wallet meanwhile is held back too.
    void ShowHeldGold();
    void ResetForNextRoll();
    void SetMenuInteractable(bool interactable);
    // The line under the machine: how to roll, or why the last tap bought nothing.
    void SetInstruction(const std::string& text);
    void ResetInstruction();
    void PlaySound(const std::shared_ptr<kestrel::audio::SoundClip>& sound);

    plat::Ref<IMetaSettings> metaSettings;
    plat::Ref<IDiceView> dice;
    plat::Ref<plat::Promise<>> gachaDicePromise = plat::MakePromise<>();
    // The die's own materials, tinted through "_Tint".
    std::vector<std::shared_ptr<plat::render::Material>> gachaDiceMaterial;
    plat::render::Color disabledDiceColor{1.0f};
    glm::vec3 diceScale{1.0f};
    std::shared_ptr<GachaRollInfo> rollInfo;
    std::shared_ptr<HalfBounce> bounce;
    bool playbacking = false;
    float dicePlaybackSpeed = 1.0f;
    glm::vec3 rotateAxis{0.0f, 1.0f, 0.0f};
    plat::Ref<plat::GameObject> rotateParticles;
    plat::Ref<plat::GameObject> restParticles;
    plat::Ref<plat::GameObject> revealEffect;
    plat::Ref<IDiceView> rewardDice;
    plat::Ref<plat::Promise<>> infoScreenClosePromise;
    // Settles once the stopped strip has broken and been cleared.
    plat::Ref<plat::Promise<>> stripCleared = plat::ResolvedPromise();
    // The bonus experience that the experience bar holds back until the claim.
    std::shared_ptr<XpModifier> xpModifier;
    kestrel::audio::SoundHandle backgroundLoop;
    kestrel::audio::SoundHandle rotationLoop;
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

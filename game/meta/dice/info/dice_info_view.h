// The dice info dialog's view and its proxy, the per-scene services it uses, and the hold relay of the back side's
// stars. The view holds the template's widgets and the clones of dice in play; the mediator fills and drives them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "framework/io/resource_handle.h"
#include "framework/util/tween_settings.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/dialogs/meta_ui_canvas.h"
#include "game/dice/dice_info_dialog.h"
#include "game/dice/dice_signals.h"
#include "game/effects/effect.h"
#include "game/level/core/dice_builder.h"
#include "game/player/inventory.h"
#include "game/shop/missing_resources_dialog.h"
#include "platform/audio/audio_clip.h"
#include "platform/inject/inject.h"
#include "platform/tween/ease.h"
#include "platform/ui/pointer_events.h"

namespace plat {
class Image;
class Text;
class CanvasGroup;
class ParticleSystem;
namespace render {
class DrawList;
class Material;
}  // namespace render
}  // namespace plat

namespace Harrowdel {

class DiceSignals;
class EffectComponent;
class IDiceBuilder;
class ShardMeter;
class Shine;
enum class ElementType;

// The meta scene's services of the dialog.
class DiceInfoDependencies : public plat::Object, public IDiceInfoDependencies {
  public:
    plat::InjectOptional<IMetaUICanvas> metaUICanvas;
    plat::InjectOptional<DiceSignals> diceSignals;
    plat::InjectOptional<IInventoryController> inventoryController;
    plat::InjectOptional<IMissingResourcesDialog> missingResourcesDialog;

    plat::Ref<IMissingResourcesDialog> MissingResourcesDialog() const override { return missingResourcesDialog.Get(); }
    plat::Ref<IMetaUICanvas> MetaUICanvas() const override { return metaUICanvas.Get(); }
    plat::Ref<DiceSignals> Signals() const override { return diceSignals.Get(); }
    plat::Ref<IInventoryController> InventoryController() const override { return inventoryController.Get(); }
};

// The level's: none of them exist there, and the dialog offers no action.
class DiceInfoLevelDependencies : public plat::Object, public IDiceInfoDependencies {
  public:
    plat::Ref<IMissingResourcesDialog> MissingResourcesDialog() const override { return {}; }
    plat::Ref<IMetaUICanvas> MetaUICanvas() const override { return {}; }
    plat::Ref<DiceSignals> Signals() const override { return {}; }
    plat::Ref<IInventoryController> InventoryController() const override { return {}; }
};

// Relays a pointer going down on, up from or off its object.
class HoldButton : public plat::Component,
                   public plat::IPointerDownHandler,
                   public plat::IPointerUpHandler,
                   public plat::IPointerExitHandler {
  public:
    plat::Event<> OnMouseDown;
    plat::Event<> OnMouseUp;
    plat::Event<> OnMouseExit;

    void OnPointerDown(plat::PointerEventData&) override { OnMouseDown.Dispatch(); }
    void OnPointerUp(plat::PointerEventData&) override { OnMouseUp.Dispatch(); }
    void OnPointerExit(plat::PointerEventData&) override { OnMouseExit.Dispatch(); }
};

class DiceInfoDialog : public DirectOpenDialog<DiceInfo>, public virtual IDiceInfoDialog {
  public:
    plat::InjectOptional<IDiceBuilder> DiceBuilder;

    // The die's place in the dialog.
    plat::Ref<plat::Camera> cam;
    plat::Ref<plat::RectTransform> dicePositionContainer;
    plat::Ref<plat::RectTransform> newDicePositionContainer;
    plat::Ref<plat::RectTransform> dicePosition;
    glm::vec3 examineScale{1.0f};
    EffectHandle examineDice;
    EffectHandle returnDice;
    plat::AudioClipPtr backgroundLoop;
    float backgroundLoopVolume = 1.0f;
    float musicVolumeChange = 0.0f;

    // Buttons.
    plat::Ref<plat::Button> evolveButton;
    plat::Ref<plat::Button> levelUp;
    plat::Ref<plat::Button> infoButton;
    plat::Ref<plat::Button> selectButton;
    plat::Ref<plat::Button> backsideFlipButton;
    plat::Ref<plat::Button> backsideCloseButton;
    std::string selectImage;
    std::string swapImage;
    plat::Ref<plat::RectTransform> tutorialHandPos;

    // Front side.
    plat::Ref<plat::RectTransform> frontContent;
    plat::Ref<plat::Text> diceName;
    plat::Ref<plat::Text> skillName;
    plat::Ref<plat::Text> skillCharge;
    plat::Ref<plat::Text> skillDescription;
    plat::Ref<plat::Text> powerValue;
    plat::Ref<plat::Text> levelIndicator;
    plat::Ref<plat::Text> levelUpText;
    plat::Ref<plat::Text> evolveText;
    plat::Ref<plat::Text> levelUpShardsText;
    plat::Ref<plat::Image> titleBanner;
    plat::Ref<plat::Image> elementIndicator;
    plat::Ref<plat::Image> skillBackground;
    plat::Ref<plat::Image> skillChargeBg;
    plat::Ref<plat::Image> skillIcon;
    plat::Ref<plat::Image> levelBackground;
    plat::Ref<plat::Image> levelUpDiamondIndicator;
    std::vector<plat::Ref<plat::Image>> stars;
    std::vector<plat::Ref<plat::Image>> faces;
    plat::Ref<plat::RectTransform> portraitPosition;
    plat::Ref<plat::GameObject> skillReducedCharge;
    plat::Ref<plat::GameObject> playerLevelCap;
    plat::Ref<plat::Text> playerLevelCapText;
    plat::Ref<plat::GameObject> coinCost;
    plat::Ref<plat::Text> coinCostText;
    plat::Ref<plat::GameObject> craftingCost;
    plat::Ref<plat::Text> craftingCostText;
    // Under a disabled evolve button: how many shards are still to gather, or the player level it waits for.
    plat::Ref<plat::GameObject> shardsNeeded;
    plat::Ref<plat::Text> shardsNeededText;
    plat::Ref<ShardMeter> shards;
    plat::Ref<plat::GameObject> evolveParticles;

    // Back side.
    plat::Ref<plat::RectTransform> backsideContent;
    plat::Ref<plat::Text> diceNameBs;
    plat::Ref<plat::Text> diceStoryBs;
    plat::Ref<plat::Text> nextLevelBs;
    plat::Ref<plat::Text> nextEvolutionBs;
    plat::Ref<plat::Text> nextBonusMultiplierBs;
    plat::Ref<plat::Text> powerLabelBs;
    plat::Ref<plat::Text> powerValueBs;
    plat::Ref<plat::GameObject> statsRootBs;
    std::vector<plat::Ref<plat::Image>> starsBs;
    plat::KeyedCurve starPulse;
    plat::Ref<plat::RectTransform> backsidePointer;
    plat::Ref<plat::GameObject> evoNotMaxRootBs;
    plat::Ref<plat::GameObject> evoMaxRootBs;
    plat::Ref<plat::Text> bonusValueCurrentBs;
    plat::Ref<plat::Text> bonusValueNextBs;
    plat::Ref<plat::Text> evoMaxBonusBs;
    plat::Ref<plat::Text> nextEvoNameBs;
    plat::Ref<plat::Text> nextEvoDescBs;
    plat::Ref<plat::Image> backsideFill;
    plat::Ref<plat::Image> backsideFrame;
    plat::Ref<plat::Image> backsideFlavorBackground;
    plat::Ref<plat::Image> backsideLevelBackground;
    plat::Ref<plat::Image> evolutionStatsBackgroundBs;
    // The step's name and description as the track shows them; the evolution badge copies them.
    plat::Ref<plat::Text> evolutionNameBs;
    plat::Ref<plat::Text> evolutionDescBs;
    plat::Ref<plat::Image> evolutionBackgroundBs;
    plat::Ref<plat::Image> powerBackgroundBs;
    plat::Ref<plat::Image> backsideEvolutionSeparator;

    // Turning the card.
    float flipTime = 0.5f;
    float flipRiseDistance = 40.0f;
    EffectHandle cardFlipDiceHideEffect;
    EffectHandle cardFlipDiceShowEffect;

    // The evolution badge.
    plat::Ref<plat::CanvasGroup> evolutionBadgeEffect;
    plat::Ref<plat::Button> evolutionBadgeCloseButton;
    plat::Ref<plat::Image> evolutionBadgeBg;
    plat::Ref<plat::Image> evolutionBadgeIcon;
    plat::Ref<plat::Text> evolutionBadgeName;
    plat::Ref<plat::Text> evolutionBadgeDesc;
    kestrel::util::Tween evolutionBadgeReveal;
    plat::Ref<Shine> evolutionBadgeShine;
    float evolutionBadgeShineDelay = 0.0f;
    plat::Ref<plat::ParticleSystem> evolutionBadgeCloseParticles;
    plat::AudioClipPtr evolutionBadgeRevealSfx;
    plat::AudioClipPtr evolutionBadgeShineSfx;
    plat::AudioClipPtr evolutionBadgeCloseSfx;

    // The skill block's pulse after an evolution: the icon grows by the up tween's factor and comes back, the
    // description starts at the down tween's factor of its size and grows back while its colour flashes.
    kestrel::util::FloatTween scaleUpIconTween;
    kestrel::util::FloatTween scaleDownDescriptionTween;
    kestrel::util::Tween scaleDownIconTween;
    plat::Color descriptionHighlightColor{1.0f, 0.85f, 0.3f, 1.0f};
    kestrel::util::Tween descriptionColorHighlightTween;
    kestrel::util::Tween descriptionColorBackTween;

    // The presentations.
    EffectHandle levelUpEffect;
    EffectHandle evolveEffect;
    EffectHandle newStartEffect;
    EffectHandle craftEffect;
    kestrel::io::PrefabHandle<> craftParticles;
    std::string newStarSprite;
    plat::Ref<plat::ParticleSystem> fireWave;
    plat::Ref<plat::ParticleSystem> waterWave;
    plat::Ref<plat::ParticleSystem> earthWave;
    plat::Ref<plat::ParticleSystem> airWave;
    plat::Ref<plat::ParticleSystem> misfortuneWave;

    // IDiceInfoDialog
    CloseActionPromise OpenInfo(plat::Ref<IDiceView> dice, plat::Transform* originalParent, int originalLayer,
                                int originalLevel) override;
    CloseActionPromise OpenSelect(plat::Ref<IDiceView> dice, plat::Transform* originalParent, int originalLayer,
                                  int originalLevel, bool diceSelected) override;
    CloseActionPromise OpenHunt(plat::Ref<IDiceView> dice) override;
    CloseActionPromise OpenCraft(plat::Ref<IDiceView> dice, plat::Transform* originalParent,
                                 int originalLayer) override;
    CloseActionPromise OpenClaim(plat::Ref<IDiceView> dice, plat::Transform* originalParent,
                                 int originalLayer) override;
    CloseActionPromise OpenInGame(plat::Ref<IDiceView> dice) override;
    CloseActionPromise OpenOffer(plat::Ref<IDiceView> dice) override;
    plat::Ref<plat::Button> EvolveButton() override { return evolveButton; }
    plat::Ref<plat::Button> LevelUp() override { return levelUp; }
    plat::Ref<plat::Button> SelectButton() override { return selectButton; }
    plat::Ref<IEffect> ReturnDice() override;
    plat::RectTransform* TutorialHandPos() override { return tutorialHandPos ? tutorialHandPos.Get() : nullptr; }
    DiceInfoPositioner Positioner() const override { return positioner; }
    plat::Ref<plat::Camera> Camera() override { return cam; }

    DiceInfo& Info() { return diceInfo; }
    const DiceInfo& Info() const { return diceInfo; }
    void SetPositioner(DiceInfoPositioner value) { positioner = value; }
    // The clone shown for a die in play, made on first use.
    plat::Ref<IDiceView> CloneOf(const plat::Ref<IDiceView>& dice, bool takeStartEvolution);
    std::size_t CloneCount() const { return clones.size(); }

    // The lowest evolution the gacha hands the die out at; the back side's track shows the steps below it as given.
    int FirstEvo = 1;
    // Contents.
    void SetEvolutionStars(int evolution);
    void SetEvolutionPointer(int evolution);
    void SetLevelUpText(bool priceShown, bool capShown);
    void SetLevelUpButtonActive(bool canLevelUp, bool playerLevelCap, int playerLevel);
    plat::Ref<plat::ParticleSystem> GetWave(ElementType element) const;
    void ResetWaves();
    // The five front stars, the five back-side stars and the six face frames, in order; a missing one is empty.
    const std::vector<plat::Ref<plat::Image>>& Stars() const { return stars; }
    const std::vector<plat::Ref<plat::Image>>& BacksideStars() const { return starsBs; }
    const std::vector<plat::Ref<plat::Image>>& FaceImages() const { return faces; }
    // The front star of 0-based index, or none.
    plat::Ref<plat::Image> GetStar(int index) const;
    // After an evolution: pulses what changed, and runs the updates of the icon and the text when their pulses
    // reach them; an update whose part did not change does not run.
    void AnimateSkillDescriptionUpgrade(bool skillIconUpdated, bool skillChargeUpdated, bool descriptionUpdated,
                                        std::function<void()> iconUpdate, std::function<void()> textUpdate);
    void ShowEvolutionBadgeEffect(int evolution, std::function<void()> completed);
    void HideEvolutionBadgeEffect(float delay);
    bool EvolutionBadgeShown() const;
    int AnimatedStar() const { return animatedStar; }

    // Runs while the dialog hides for good; the close waits for it as well as for the hide.
    std::function<plat::Ref<plat::Promise<>>()> onClosingReturn;

    using DirectOpenDialog<DiceInfo>::Hide;
    plat::Ref<plat::Promise<>> Hide(bool toStack, plat::Ref<plat::GameObject> content) override;

  protected:
    void DoDirectOpen(DiceInfo info) override { diceInfo = std::move(info); }
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    CloseActionPromise OpenWith(DiceInfo info, DiceInfoPositioner positioner);
    void BeginOpening();
    // The die is drawn over the dialog: the overlay pass draws it after the dialog's widgets.
    void AddDiceItems(plat::render::DrawList& list);

    DiceInfo diceInfo;
    DiceInfoPositioner positioner;
    std::map<const void*, plat::Ref<IDiceView>> clones;
    int animatedStar = -1;
    float pulseTime = 0.0f;
    std::function<void()> onEvolutionBadgeCompleted;
    bool drawing = false;
};

class DiceInfoDialogProxy : public DialogProxyOf<DiceInfoDialog, DiceInfo>, public virtual IDiceInfoDialog {
  public:
    CloseActionPromise OpenInfo(plat::Ref<IDiceView> dice, plat::Transform* originalParent, int originalLayer,
                                int originalLevel) override;
    CloseActionPromise OpenSelect(plat::Ref<IDiceView> dice, plat::Transform* originalParent, int originalLayer,
                                  int originalLevel, bool diceSelected) override;
    CloseActionPromise OpenHunt(plat::Ref<IDiceView> dice) override;
    CloseActionPromise OpenCraft(plat::Ref<IDiceView> dice, plat::Transform* originalParent,
                                 int originalLayer) override;
    CloseActionPromise OpenClaim(plat::Ref<IDiceView> dice, plat::Transform* originalParent,
                                 int originalLayer) override;
    CloseActionPromise OpenInGame(plat::Ref<IDiceView> dice) override;
    CloseActionPromise OpenOffer(plat::Ref<IDiceView> dice) override;
    plat::Ref<plat::Button> EvolveButton() override { return Loaded().EvolveButton(); }
    plat::Ref<plat::Button> LevelUp() override { return Loaded().LevelUp(); }
    plat::Ref<plat::Button> SelectButton() override { return Loaded().SelectButton(); }
    plat::Ref<IEffect> ReturnDice() override { return Loaded().ReturnDice(); }
    plat::RectTransform* TutorialHandPos() override { return Loaded().TutorialHandPos(); }
    DiceInfoPositioner Positioner() const override { return Loaded().Positioner(); }
    plat::Ref<plat::Camera> Camera() override { return Loaded().Camera(); }

  private:
    CloseActionPromise Opened(std::function<CloseActionPromise(DiceInfoDialog&)> open);
};

}  // namespace Harrowdel

/*
 * Opens a card dialog around one die in several modes and plays the card's effects. Each opening
 * resets the dialog through BeginOpening, packs the die, the place it came from and the mode into
 * a DiceInfo and passes it to OpenWith; the proxy's openings load the dialog first and then run
 * these same methods. In-game and offer openings show a cached clone where one can be built.
 * SetEvolutionStars chooses the star that Update pulses, and the badge's completion callback waits
 * in a field from ShowEvolutionBadgeEffect until HideEvolutionBadgeEffect runs it.
 */
#include "game/meta/dice/info/dice_info_view.h"

#include <algorithm>

#include "framework/core/promise_util.h"
#include "framework/engine/audio_player.h"
#include "framework/engine/particle_helpers.h"
#include "framework/engine/shine.h"
#include "game/dice/dice_signals.h"
#include "game/dice/dice_view.h"
#include "game/effects/effect_component.h"
#include "game/effects/effector.h"
#include "game/level/core/dice_builder.h"
#include "game/meta/dice/info/shard_meter.h"
#include "platform/core/reflect.h"
#include "platform/particles/particle_system.h"
#include "platform/render/draw_list.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/ease_codec.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "platform/world/camera.h"
#include "platform/world/mesh_renderer.h"

namespace Harrowdel {

PLAT_REGISTER(DiceInfoDependencies, plat::Object);
PLAT_REGISTER(DiceInfoLevelDependencies, plat::Object);
PLAT_REGISTER(HoldButton, plat::Component);
// The view's fields outnumber one registration's list: the front and its buttons, then the back and the effects.
PLAT_REGISTER(DiceInfoDialog, Dialog, cam, dicePositionContainer, newDicePositionContainer, dicePosition, examineScale,
              examineDice, returnDice, backgroundLoop, backgroundLoopVolume, musicVolumeChange, evolveButton, levelUp,
              infoButton, selectButton, backsideFlipButton, backsideCloseButton, selectImage, swapImage,
              tutorialHandPos, frontContent, diceName, skillName, skillCharge, skillDescription, powerValue,
              levelIndicator, levelUpText, evolveText, levelUpShardsText, titleBanner, elementIndicator,
              skillBackground, skillChargeBg, skillIcon, levelBackground, levelUpDiamondIndicator, stars, faces,
              portraitPosition, skillReducedCharge, playerLevelCap, playerLevelCapText, coinCost, coinCostText,
              craftingCost, craftingCostText, shards, evolveParticles, shardsNeeded, shardsNeededText);
PLAT_REGISTER(DiceInfoDialog, Dialog, backsideContent, diceNameBs, diceStoryBs, nextLevelBs, nextEvolutionBs,
              nextBonusMultiplierBs, powerLabelBs, powerValueBs, statsRootBs, starsBs, starPulse, backsidePointer,
              evoNotMaxRootBs, evoMaxRootBs, bonusValueCurrentBs, bonusValueNextBs, evoMaxBonusBs, nextEvoNameBs,
              nextEvoDescBs, backsideFill, backsideFrame, backsideFlavorBackground, backsideLevelBackground,
              evolutionStatsBackgroundBs, evolutionNameBs, evolutionDescBs, evolutionBackgroundBs, powerBackgroundBs,
              backsideEvolutionSeparator, flipTime, flipRiseDistance, cardFlipDiceHideEffect, cardFlipDiceShowEffect,
              evolutionBadgeEffect, evolutionBadgeCloseButton, evolutionBadgeBg, evolutionBadgeIcon, evolutionBadgeName,
              evolutionBadgeDesc, evolutionBadgeReveal, evolutionBadgeShine, evolutionBadgeShineDelay,
              evolutionBadgeCloseParticles, evolutionBadgeRevealSfx, evolutionBadgeShineSfx, evolutionBadgeCloseSfx,
              scaleUpIconTween, scaleDownDescriptionTween, scaleDownIconTween, descriptionHighlightColor,
              descriptionColorHighlightTween, descriptionColorBackTween, levelUpEffect, evolveEffect, newStartEffect,
              craftEffect, craftParticles, newStarSprite, fireWave, waterWave, earthWave, airWave, misfortuneWave);

namespace {

// Scene references may be unset, so an empty one is skipped and the callers need no check of their
// own.
void SetActive(const plat::Ref<plat::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

// --- Openings ---

void DiceInfoDialog::BeginOpening() {
    // The in-game and offer openings switch this camera off, so every opening first switches it on
    // again. Those two must therefore call BeginOpening before they touch the camera.
    if (cam) cam->GameObject().SetActive(true);
    ResetWaves();
    // A badge still active from an earlier showing would make EvolutionBadgeShown report true for
    // the new opening.
    if (evolutionBadgeEffect) evolutionBadgeEffect->GameObject().SetActive(false);
}

CloseActionPromise DiceInfoDialog::OpenWith(DiceInfo info, DiceInfoPositioner value) {
    // Stored before DirectOpen, so that whatever runs during the opening already finds this
    // opening's positioner and not the last one's.
    positioner = value;
    return DirectOpen(std::move(info));
}

CloseActionPromise DiceInfoDialog::OpenInfo(plat::Ref<IDiceView> dice, plat::Transform* originalParent,
                                            int originalLayer, int originalLevel) {
    BeginOpening();
    // The local position is read before the opening starts, because the dialog moves the die and
    // this is the place to bring it back to.
    glm::vec3 position = dice->GameObject().Transform().LocalPosition();
    return OpenWith(
        DiceInfo(dice, originalParent, originalLayer, true, originalLevel, DiceInfoMode::Info, position, false),
        {true, true});
}

CloseActionPromise DiceInfoDialog::OpenSelect(plat::Ref<IDiceView> dice, plat::Transform* originalParent,
                                              int originalLayer, int originalLevel, bool diceSelected) {
    BeginOpening();
    glm::vec3 position = dice->GameObject().Transform().LocalPosition();
    return OpenWith(DiceInfo(dice, originalParent, originalLayer, true, originalLevel, DiceInfoMode::Select, position,
                             diceSelected),
                    {true, true});
}

CloseActionPromise DiceInfoDialog::OpenHunt(plat::Ref<IDiceView> dice) {
    BeginOpening();
    // No parent or layer is passed in here: both are read from the die as it stands, so it must
    // still be in its own place when this runs.
    plat::Transform& transform = dice->GameObject().Transform();
    return OpenWith(DiceInfo(dice, transform.Parent(), dice->GameObject().Layer(), true, dice->Level(),
                             DiceInfoMode::Hunt, transform.LocalPosition(), false),
                    {true, false});
}

CloseActionPromise DiceInfoDialog::OpenCraft(plat::Ref<IDiceView> dice, plat::Transform* originalParent,
                                             int originalLayer) {
    // A die to craft has no level of its own to pass on, so the record carries level 1, as it does
    // for a claim.
    BeginOpening();
    glm::vec3 position = dice->GameObject().Transform().LocalPosition();
    return OpenWith(DiceInfo(dice, originalParent, originalLayer, false, 1, DiceInfoMode::Craft, position, false),
                    {true, false});
}

CloseActionPromise DiceInfoDialog::OpenClaim(plat::Ref<IDiceView> dice, plat::Transform* originalParent,
                                             int originalLayer) {
    BeginOpening();
    // The die is switched on before anything else is read or opened, so a caller may hand over one
    // that is still inactive.
    dice->GameObject().SetActive(true);
    glm::vec3 position = dice->GameObject().Transform().LocalPosition();
    return OpenWith(DiceInfo(dice, originalParent, originalLayer, false, 1, DiceInfoMode::Claim, position, false),
                    {true, false});
}

plat::Ref<IDiceView> DiceInfoDialog::CloneOf(const plat::Ref<IDiceView>& dice, bool takeStartEvolution) {
    const void* key = plat::AsObject(dice.Get());
    auto found = clones.find(key);
    if (found != clones.end() && found->second) return found->second;
    if (!DiceBuilder) return {};
    plat::Ref<IDiceView> clone =
        DiceBuilder->Create(dice->GameObject().Name(), dice->Level(), dice->Evolution(), false);
    if (!clone) return {};
    if (takeStartEvolution) clone->SetStartEvolution(dice->StartEvolution());
    clones[key] = clone;
    return clone;
}

CloseActionPromise DiceInfoDialog::OpenInGame(plat::Ref<IDiceView> dice) {
    BeginOpening();
    plat::Ref<IDiceView> clone = CloneOf(dice, false);
    if (!clone) clone = dice;
    // The clone goes into the opening inactive, unlike the offer's, which is switched on first.
    clone->GameObject().SetActive(false);
    if (cam) cam->GameObject().SetActive(false);
    // Parent, layer and position come from the clone, not from the die in play, so closing puts
    // the clone back where it was and leaves the source die alone.
    plat::Transform& transform = clone->GameObject().Transform();
    CloseActionPromise closed =
        OpenWith(DiceInfo(clone, transform.Parent(), clone->GameObject().Layer(), true, clone->Level(),
                          DiceInfoMode::InGame, transform.LocalPosition(), false),
                 {true, false});
    // The clone is only hidden on closing, since clones keeps it for the next opening of the same
    // die. When the die itself is shown there is no clone to hide, and the die's active state is
    // left alone.
    if (clone != dice)
        closed->Then(this, [clone](const std::string&) {
            if (clone) clone->GameObject().SetActive(false);
        });
    return closed;
}

CloseActionPromise DiceInfoDialog::OpenOffer(plat::Ref<IDiceView> dice) {
    BeginOpening();
    // Unlike the in-game opening, the offer's clone also takes over the die's start evolution.
    plat::Ref<IDiceView> clone = CloneOf(dice, true);
    // A scene without a dice builder shows the offer's own die.
    if (!clone) clone = dice;
    clone->GameObject().SetActive(true);
    if (cam) cam->GameObject().SetActive(false);
    plat::Transform& transform = clone->GameObject().Transform();
    CloseActionPromise closed =
        OpenWith(DiceInfo(clone, transform.Parent(), clone->GameObject().Layer(), true, clone->Level(),
                          DiceInfoMode::Offer, transform.LocalPosition(), false),
                 {true, false});
    // As in the in-game opening, only a clone is hidden on closing; an offer's own die stays
    // visible.
    if (clone != dice)
        closed->Then(this, [clone](const std::string&) {
            if (clone) clone->GameObject().SetActive(false);
        });
    return closed;
}

// Gives the effect through its interface, or an empty reference when the scene has none, so
// callers must test the result.
plat::Ref<IEffect> DiceInfoDialog::ReturnDice() {
    Effect* effect = returnDice.Get();
    return effect ? plat::Ref<IEffect>(effect) : plat::Ref<IEffect>();
}

// Closing for good ends only when both the dialog's own hiding and the die's return are over; they
// run side by side, the hiding started first. Going to the stack keeps the die with the dialog, so
// then only the hiding counts.
plat::Ref<plat::Promise<>> DiceInfoDialog::Hide(bool toStack, plat::Ref<plat::GameObject> content) {
    plat::Ref<plat::Promise<>> hidden = DirectOpenDialog<DiceInfo>::Hide(toStack, content);
    if (toStack || !onClosingReturn) return hidden;
    plat::Ref<plat::Promise<>> returned = onClosingReturn();
    if (!returned) return hidden;
    auto both = plat::MakePromise<>();
    // The counter is shared because the lambda below is copied into both promises. It goes from 2
    // to 1 on whichever ends first and to 0 on the other, which resolves the result.
    auto remaining = std::make_shared<int>(2);
    auto one = [both, remaining] {
        if (--*remaining == 0) both->Resolve();
    };
    // Finally counts a failure as an end too, so a failed return or hiding cannot leave the
    // closing waiting forever.
    hidden->Finally(this, one);
    returned->Finally(this, one);
    return both;
}

// --- Contents ---

void DiceInfoDialog::SetEvolutionStars(int evolution) {
    // The star to be earned next, held at 5. With evolution 2 it is 3: front stars 1 and 2 are
    // lit, back stars 1 to 3 are opaque, 4 and 5 are drawn at 0.3, and the star at index 2 pulses.
    const int next = std::clamp(evolution + 1, 0, 5);
    for (int i = 1; i <= 5; ++i) {
        if (std::size_t(i - 1) < stars.size() && stars[std::size_t(i - 1)]) {
            // The search also returns the star's own image, which is the empty socket and must
            // stay visible. The first other image is the filling, and it alone is switched; true
            // includes inactive children, without which a filling once hidden could not be found
            // again.
            for (const auto& image : stars[std::size_t(i - 1)]->GameObject().GetComponentsInChildren<plat::Image>(true))
                if (image != stars[std::size_t(i - 1)]) {
                    image->GameObject().SetActive(evolution >= i);
                    break;
                }
        }
        if (std::size_t(i - 1) < starsBs.size() && starsBs[std::size_t(i - 1)]) {
            glm::vec4 colour = starsBs[std::size_t(i - 1)]->Colour();
            colour.w = i > next ? 0.3f : 1.0f;
            starsBs[std::size_t(i - 1)]->SetColour(colour);
        }
    }
    // At evolution 5 the clamp makes next equal to evolution, so nothing is left to earn and -1
    // stops the pulse in Update.
    animatedStar = evolution == next ? -1 : next - 1;
    pulseTime = 0.0f;
}

// evolution counts from 1, so evolution 3 points at starsBs[2]. For a value below 1 or past the
// last star the pointer stays as it was, shown or hidden.
void DiceInfoDialog::SetEvolutionPointer(int evolution) {
    if (!backsidePointer || evolution < 1 || std::size_t(evolution) > starsBs.size()) return;
    plat::Ref<plat::Image> star = starsBs[std::size_t(evolution - 1)];
    if (!star) return;
    backsidePointer->GameObject().SetActive(true);
    backsidePointer->SetParent(&star->GameObject().Transform(), false);
    glm::vec3 local = backsidePointer->LocalPosition();
    // Only x is zeroed, which lines the pointer up with its new parent star while keeping its
    // height and depth.
    backsidePointer->SetLocalPosition({0.0f, local.y, local.z});
}

// Switches the same two objects as SetLevelUpButtonActive, so the later of the two calls decides
// what is seen. Here the price and the cap are independent and may both be shown or both hidden.
void DiceInfoDialog::SetLevelUpText(bool priceShown, bool capShown) {
    SetActive(coinCost, priceShown);
    SetActive(playerLevelCap, capShown);
}

// The cap outranks the price: a capped die has its button disabled even if canLevelUp is true, and
// shows the required player level in place of the cost. playerLevel is used only in that case.
void DiceInfoDialog::SetLevelUpButtonActive(bool canLevelUp, bool capped, int playerLevel) {
    if (levelUp) levelUp->SetInteractable(canLevelUp && !capped);
    SetActive(coinCost, !capped);
    SetActive(playerLevelCap, capped);
    if (capped && playerLevelCapText && Lang) playerLevelCapText->SetText(Lang->PlayerLevelRequired(playerLevel));
}

// Chaos maps to misfortuneWave. An element without a wave gives an empty reference, which the
// caller must expect.
plat::Ref<plat::ParticleSystem> DiceInfoDialog::GetWave(ElementType element) const {
    switch (element) {
        case ElementType::Fire:
            return fireWave;
        case ElementType::Water:
            return waterWave;
        case ElementType::Earth:
            return earthWave;
        case ElementType::Air:
            return airWave;
        case ElementType::Chaos:
            return misfortuneWave;
        default:
            return {};
    }
}

void DiceInfoDialog::ResetWaves() {
    for (const auto& wave : {fireWave, waterWave, earthWave, airWave, misfortuneWave})
        kestrel::engine::SwitchParticles(wave, false);
}

// index counts from 0, unlike the evolution numbers, so the star of evolution 1 is GetStar(0). An
// index out of range gives an empty reference.
plat::Ref<plat::Image> DiceInfoDialog::GetStar(int index) const {
    return index >= 0 && std::size_t(index) < stars.size() ? stars[std::size_t(index)] : plat::Ref<plat::Image>();
}

// Plays the changes of an evolved skill. Icon and charge badge grow and shrink back, while the
// description flashes in a highlight colour and regrows with its new text. The two callbacks swap
// the contents in mid-animation, and each runs only if its part changed: with no icon or charge
// change iconUpdate is never called, and without a description change textUpdate is not.
void DiceInfoDialog::AnimateSkillDescriptionUpgrade(bool skillIconUpdated, bool skillChargeUpdated,
                                                    bool descriptionUpdated, std::function<void()> iconUpdate,
                                                    std::function<void()> textUpdate) {
    auto pulse = [this](plat::GameObject& target) {
        scaleUpIconTween.Scale(target, scaleUpIconTween.Multiply(glm::vec3(1.0f)), scaleUpIconTween.Duration());
        // The delayed step may run after the target is gone, so it holds a reference it can test
        // instead of using the plain one.
        plat::Ref<plat::GameObject> held(&target);
        plat::Tweens().DelayedCall(scaleUpIconTween.TotalDuration() + scaleDownIconTween.Delay(), this, [this, held] {
            if (held) scaleDownIconTween.Scale(*held, glm::vec3(1.0f), scaleDownIconTween.Duration());
        });
    };
    if (skillIconUpdated && skillIcon) pulse(skillIcon->GameObject());
    if (skillChargeUpdated && skillChargeBg) pulse(skillChargeBg->GameObject());
    // One call serves both the icon and the charge badge, timed for the moment they reach their
    // largest size, so the swap happens at the peak of the pulse.
    if ((skillIconUpdated || skillChargeUpdated) && iconUpdate)
        plat::Tweens().DelayedCall(scaleUpIconTween.TotalDuration(), this, std::move(iconUpdate));
    if (!descriptionUpdated || !skillDescription) return;
    plat::GameObject& text = skillDescription->GameObject();
    // The colour is taken before the highlight starts, because the way back needs the normal
    // colour and not the tinted one.
    const glm::vec4 from = skillDescription->Colour();
    const plat::Color high = descriptionHighlightColor;
    descriptionColorHighlightTween.Color(text, {high.r, high.g, high.b, high.a});
    plat::Ref<plat::GameObject> held(&text);
    plat::Tweens().DelayedCall(descriptionColorHighlightTween.TotalDuration() + descriptionColorBackTween.Delay(), this,
                               [this, held, from] {
                                   if (held) descriptionColorBackTween.Color(*held, from);
                               });
    // The new text comes in as the description starts growing back from its smaller size.
    auto grow = [this, held, textUpdate = std::move(textUpdate)] {
        if (!held) return;
        // The scale drops at once and only the growth back to full size is animated, so the new
        // text appears small and swells into place.
        held->Transform().SetLocalScale(scaleDownDescriptionTween.Multiply(glm::vec3(1.0f)));
        if (textUpdate) textUpdate();
        // The tween's delay has already been waited out by the delayed call below, so the growth
        // uses a copy with zero delay; otherwise it would wait twice.
        kestrel::util::Tween now(scaleDownDescriptionTween, 0.0f);
        now.Scale(*held, glm::vec3(1.0f), now.Duration());
    };
    // Without a delay the text is replaced before this method returns, so textUpdate must be ready
    // to run inside the call.
    if (scaleDownDescriptionTween.Delay() > 0.0f)
        plat::Tweens().DelayedCall(scaleDownDescriptionTween.Delay(), this, std::move(grow));
    else
        grow();
}

// Goes by the object's active flag, not its alpha, so it is true from the start of the reveal
// until the closing fade has finished.
bool DiceInfoDialog::EvolutionBadgeShown() const {
    return evolutionBadgeEffect && evolutionBadgeEffect->GameObject().ActiveSelf();
}

// Reveals the badge for a new evolution and holds completed until HideEvolutionBadgeEffect has
// taken the badge away. Without a badge in the scene completed runs straight away, inside this
// call, so that a presentation waiting for it goes on.
void DiceInfoDialog::ShowEvolutionBadgeEffect(int evolution, std::function<void()> completed) {
    onEvolutionBadgeCompleted = std::move(completed);
    if (!evolutionBadgeEffect) {
        auto done = std::move(onEvolutionBadgeCompleted);
        onEvolutionBadgeCompleted = {};
        if (done) done();
        return;
    }
    // A closing fade still running from an earlier showing would otherwise end by switching off
    // the badge that is now being revealed and by running the new callback too early.
    plat::Tweens().Cancel(&evolutionBadgeEffect->GameObject());
    // The badge copies its texts from the card's back, preferring the current evolution's fields
    // over those of the next one. The back must therefore be filled in for the evolution being
    // shown before this is called.
    const plat::Ref<plat::Text>& stepName = evolutionNameBs ? evolutionNameBs : nextEvoNameBs;
    const plat::Ref<plat::Text>& stepDescription = evolutionDescBs ? evolutionDescBs : nextEvoDescBs;
    if (evolutionBadgeName && stepName) evolutionBadgeName->SetText(stepName->Content());
    if (evolutionBadgeDesc && stepDescription) evolutionBadgeDesc->SetText(stepDescription->Content());
    // The icon is the matching star on the back: evolution 3 takes the sprite of starsBs[2]. With
    // no such star the badge keeps its previous icon.
    if (evolutionBadgeIcon && evolution >= 1 && std::size_t(evolution) <= starsBs.size() &&
        starsBs[std::size_t(evolution - 1)])
        evolutionBadgeIcon->SetSprite(starsBs[std::size_t(evolution - 1)]->Sprite());
    // Made transparent before it is switched on, so that it does not flash at full strength ahead
    // of the fade.
    evolutionBadgeEffect->SetAlpha(0.0f);
    evolutionBadgeEffect->GameObject().SetActive(true);
    // The button takes taps only once the reveal is complete, so the badge cannot be closed by a
    // tap that came too early.
    if (evolutionBadgeCloseButton) evolutionBadgeCloseButton->SetInteractable(false);
    // The sound gets the reveal's own delay, so it starts together with the fade and not with this
    // call.
    if (AudioPlayer && evolutionBadgeRevealSfx)
        AudioPlayer->Play(evolutionBadgeRevealSfx, "Sfx", evolutionBadgeReveal.Delay());
    if (evolutionBadgeShine) evolutionBadgeShine->SetEnabled(false);
    evolutionBadgeReveal.AlphaCanvas(*evolutionBadgeEffect, 1.0f).OnComplete(this, [this] {
        if (evolutionBadgeCloseButton) evolutionBadgeCloseButton->SetInteractable(true);
        if (!evolutionBadgeShine) return;
        // The shine sweeps once over the revealed badge and switches off again.
        evolutionBadgeShine->SetPhase(-1.0f);
        evolutionBadgeShine->SetEnabled(true);
        if (AudioPlayer && evolutionBadgeShineSfx)
            AudioPlayer->Play(evolutionBadgeShineSfx, "Sfx", evolutionBadgeShineDelay);
        plat::Ref<Shine> shine = evolutionBadgeShine;
        evolutionBadgeShine->AnimateP(evolutionBadgeShineDelay)->Finally(this, [shine] {
            if (shine) shine->SetEnabled(false);
        });
    });
}

// Fades the badge out after delay seconds, then switches it off and runs the callback kept by
// ShowEvolutionBadgeEffect. If the badge is not up, the same ending runs at once, so a pending
// callback is still answered.
void DiceInfoDialog::HideEvolutionBadgeEffect(float delay) {
    if (evolutionBadgeCloseButton) evolutionBadgeCloseButton->SetInteractable(false);
    auto finish = [this] {
        if (evolutionBadgeEffect) evolutionBadgeEffect->GameObject().SetActive(false);
        // The callback is moved out and the field emptied before the call. It thus runs once per
        // showing, and it may itself show another badge without having the new callback wiped
        // afterwards.
        auto done = std::move(onEvolutionBadgeCompleted);
        onEvolutionBadgeCompleted = {};
        if (done) done();
    };
    if (!EvolutionBadgeShown()) {
        finish();
        return;
    }
    // Stops a reveal still in progress, whose completion would enable the close button again and
    // start the shine during the fade.
    plat::Tweens().Cancel(&evolutionBadgeEffect->GameObject());
    kestrel::util::Tween fade(kestrel::util::EaseType::linear, 0.2f);
    fade.delay = delay;
    fade.AlphaCanvas(*evolutionBadgeEffect, 0.0f).OnComplete(this, finish);
}

// --- Life ---

void DiceInfoDialog::Awake() {
    DirectOpenDialog<DiceInfo>::Awake();
    if (evolutionBadgeCloseButton)
        evolutionBadgeCloseButton->onClick.AddListener(this, [this] {
            if (evolutionBadgeCloseParticles) {
                evolutionBadgeCloseParticles->GameObject().SetActive(true);
                evolutionBadgeCloseParticles->Play();
            }
            if (AudioPlayer && evolutionBadgeCloseSfx) AudioPlayer->Play(evolutionBadgeCloseSfx, "Sfx");
            HideEvolutionBadgeEffect(0.0f);
        });
    // The die is a mesh, so the dialog adds it to the interface's overlay by itself. drawing
    // records that the listener was added, and OnDestroy removes it only then.
    if (plat::UiSystem* ui = plat::UiSystem::Current()) {
        ui->addingOverlayItems.AddListener(this, &DiceInfoDialog::AddDiceItems);
        drawing = true;
    }
}

void DiceInfoDialog::OnDestroy() {
    if (drawing)
        if (plat::UiSystem* ui = plat::UiSystem::Current())
            ui->addingOverlayItems.RemoveListener(this, &DiceInfoDialog::AddDiceItems);
    drawing = false;
    DirectOpenDialog<DiceInfo>::OnDestroy();
}

void DiceInfoDialog::Update() {
    DirectOpenDialog<DiceInfo>::Update();
    // Nothing pulses when SetEvolutionStars chose no star, or when the chosen one is missing from
    // the back.
    if (animatedStar < 0 || std::size_t(animatedStar) >= starsBs.size() || !starsBs[std::size_t(animatedStar)]) return;
    // Without an injected clock each frame counts as about a sixtieth of a second, so the pulse
    // still moves.
    pulseTime += Time ? Time->DeltaTime() : 0.016f;
    float length = starPulse.Length();
    // Wraps the time so that the curve repeats: with a length of 1.5, a pulseTime of 3.2 gives
    // 0.2. A length of 0 is handled apart because fmod by zero gives no number.
    float t = length > 0.0f ? std::fmod(pulseTime, length) : 0.0f;
    glm::vec4 colour = starsBs[std::size_t(animatedStar)]->Colour();
    // Only the alpha is changed, so the star keeps its tint; without a curve it is simply opaque.
    colour.w = starPulse.IsEmpty() ? 1.0f : starPulse.Evaluate(t);
    starsBs[std::size_t(animatedStar)]->SetColour(colour);
}

void DiceInfoDialog::AddDiceItems(plat::render::DrawList& list) {
    // The listener stays registered from Awake to OnDestroy, so it is also called while the dialog
    // is closed or disabled and must add nothing then.
    if (!IsActiveAndEnabled() || !dicePosition || !IsOpen()) return;
    // Over every widget of the dialog.
    plat::AddMeshesTo(dicePosition->GameObject(), list, {.sortingLayer = 1000, .layer = plat::kUiLayer});
}

// --- Proxy ---

CloseActionPromise DiceInfoDialogProxy::Opened(std::function<CloseActionPromise(DiceInfoDialog&)> open) {
    auto result = plat::MakePromise<std::string>();
    auto loaded = this->LoadDialog(false);
    loaded->Then(this, [this, result, open] {
        this->PreOpen();
        CloseActionPromise opened = open(this->Loaded());
        opened->Then(this, [result](const std::string& action) { result->Resolve(action); });
        opened->Fail(this, [result](const plat::Error& error) { result->ReportFail(error); });
    });
    loaded->Fail(this, [result](const plat::Error& error) { result->ReportFail(error); });
    return result;
}

CloseActionPromise DiceInfoDialogProxy::OpenInfo(plat::Ref<IDiceView> dice, plat::Transform* originalParent,
                                                 int originalLayer, int originalLevel) {
    // The arguments are copied into the lambda because loading may outlast this call.
    // originalParent is a plain pointer and must stay alive until the dialog has opened.
    return Opened(
        [=](DiceInfoDialog& dialog) { return dialog.OpenInfo(dice, originalParent, originalLayer, originalLevel); });
}

CloseActionPromise DiceInfoDialogProxy::OpenSelect(plat::Ref<IDiceView> dice, plat::Transform* originalParent,
                                                   int originalLayer, int originalLevel, bool diceSelected) {
    return Opened([=](DiceInfoDialog& dialog) {
        return dialog.OpenSelect(dice, originalParent, originalLayer, originalLevel, diceSelected);
    });
}

CloseActionPromise DiceInfoDialogProxy::OpenHunt(plat::Ref<IDiceView> dice) {
    // The die's parent, layer, level and position are read inside OpenHunt, after loading, so they
    // are those of that moment and not of this call.
    return Opened([=](DiceInfoDialog& dialog) { return dialog.OpenHunt(dice); });
}

CloseActionPromise DiceInfoDialogProxy::OpenCraft(plat::Ref<IDiceView> dice, plat::Transform* originalParent,
                                                  int originalLayer) {
    return Opened([=](DiceInfoDialog& dialog) { return dialog.OpenCraft(dice, originalParent, originalLayer); });
}

CloseActionPromise DiceInfoDialogProxy::OpenClaim(plat::Ref<IDiceView> dice, plat::Transform* originalParent,
                                                  int originalLayer) {
    return Opened([=](DiceInfoDialog& dialog) { return dialog.OpenClaim(dice, originalParent, originalLayer); });
}

CloseActionPromise DiceInfoDialogProxy::OpenInGame(plat::Ref<IDiceView> dice) {
    return Opened([=](DiceInfoDialog& dialog) { return dialog.OpenInGame(dice); });
}

CloseActionPromise DiceInfoDialogProxy::OpenOffer(plat::Ref<IDiceView> dice) {
    return Opened([=](DiceInfoDialog& dialog) { return dialog.OpenOffer(dice); });
}

}  // namespace Harrowdel

/*
 * Raises and lowers the info cards over the dice, together with the stats panel. AddInfoLayer
 * creates each card hidden and remembers its screen point; Show places the cards anew, starts
 * their tweens and makes a promise that resolves when the longest show tween is over. Hide runs at
 * once or chains itself to that promise, so the two never pull on a card together. The panel shown
 * at a level's start goes away by itself unless the player has opened the overlay in the meantime.
 */
#include "game/dice/dice_info.h"

#include <algorithm>

#include "game/dice/dice_view.h"
#include "game/localization/lang_base.h"
#include "platform/core/reflect.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/canvas.h"

namespace Harrowdel {

PLAT_RECORD(InfoTween, duration, delay, ease);
PLAT_REGISTER(DiceInfoLayer, kestrel::engine::EngineComponent, faces, infoGroup, character, characterGlow, skillCharge,
              skillLabel);
PLAT_REGISTER(DiceInfoContainer, kestrel::engine::EngineComponent, dim, showInfoTween, showCharacterTween,
              hideInfoTween, hideCharacterTween, statInfoLayer, visibleAfterInitialRoll);

namespace {

glm::vec4 ToVec(const plat::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// The delay comes on top of the duration: with a duration of 0.25 and a delay of 0.1 the fade ends
// after 0.35 seconds, which is what TotalDuration counts.
plat::Tween FadeTo(plat::GameObject& target, float alpha, const InfoTween& tween) {
    return plat::tween::Alpha(plat::Tweens(), target, alpha, tween.duration).SetDelay(tween.delay).SetEase(tween.ease);
}

plat::Tween ScaleTo(plat::GameObject& target, float scale, const InfoTween& tween) {
    return plat::tween::Scale(plat::Tweens(), target.Transform(), glm::vec3(scale), tween.duration)
        .SetDelay(tween.delay)
        .SetEase(tween.ease);
}

}  // namespace

// ---- DiceInfoLayer

void DiceInfoLayer::Init(IDiceFaceImages& builder, const plat::Ref<IDiceView>& dice,
                         const plat::Ref<IChargeSource>& indicator, const std::string& skillName,
                         glm::vec3 worldPosition) {
    skillIndicator = indicator;
    GameObject().Transform().SetPosition(worldPosition);
    if (skillLabel) skillLabel->SetText(skillName);
    // The die is used without a null check; AddInfoLayer turns a null die away before it gets
    // here.
    const DiceInfoDialogColor& colors = dice->DialogColor();
    for (const auto& face : faces) {
        if (!face) continue;
        face->SetColour(ToVec(colors.FaceBackgroundColor()));
        // The search may answer with the face's own image, which has just taken the background
        // colour and must keep it; only a different image below it gets the face colour.
        if (auto inner = face->GameObject().GetComponentInChildren<plat::Image>(true); inner && inner != face)
            inner->SetColour(ToVec(colors.FaceColor()));
    }
    builder.SetFaceImages(dice, faces);
    GameObject().SetActive(true);
    // The card is active but invisible, with its info at alpha 0 and its character at scale 0, so
    // that the first Show has something to grow from.
    if (infoGroup) infoGroup->SetAlpha(0.0f);
    if (character) character->GameObject().Transform().SetLocalScale(glm::vec3(0.0f));
    if (characterGlow) characterGlow->GameObject().Transform().SetLocalScale(glm::vec3(0.0f));
}

// Show and Hide both call this first, because a tween left from the other would drive the same
// alpha or scale towards the opposite end. The ids are cleared so that a later call does not
// cancel them again.
void DiceInfoLayer::CancelTweens() {
    for (plat::TweenId id : {infoTweenId, glowTweenId, characterTweenId})
        if (!id.IsNone()) plat::Tweens().Cancel(id, false);
    infoTweenId = glowTweenId = characterTweenId = {};
}

void DiceInfoLayer::Show(const InfoTween& infoTween, const InfoTween& characterTween) {
    CancelTweens();
    // A die without a skill has no charge to tell.
    if (skillCharge && skillIndicator && skillIndicator->Max() > 0)
        skillCharge->SetText(std::to_string(skillIndicator->Value()) + "/" + std::to_string(skillIndicator->Max()));
    if (infoGroup) infoTweenId = FadeTo(infoGroup->GameObject(), 1.0f, infoTween).Id();
    if (character) characterTweenId = ScaleTo(character->GameObject(), 1.0f, characterTween).Id();
    if (characterGlow) glowTweenId = ScaleTo(characterGlow->GameObject(), 1.0f, characterTween).Id();
}

void DiceInfoLayer::Hide(const InfoTween& infoTween, const InfoTween& characterTween) {
    CancelTweens();
    if (infoGroup) infoTweenId = FadeTo(infoGroup->GameObject(), 0.0f, infoTween).Id();
    if (character) characterTweenId = ScaleTo(character->GameObject(), 0.0f, characterTween).Id();
    if (characterGlow) glowTweenId = ScaleTo(characterGlow->GameObject(), 0.0f, characterTween).Id();
}

// ---- DiceInfoContainer

void DiceInfoContainer::Awake() {
    // The longer of the two show tweens, delays included: 0.25 for the info and 0.25 + 0.1 for the
    // character give 0.35. It is taken once here, so later changes to the tweens do not reach it.
    showDuration = std::max(showInfoTween.TotalDuration(), showCharacterTween.TotalDuration());
    if (statInfoLayer) statInfoLayer->SetAlpha(0.0f);
}

void DiceInfoContainer::AddInfoLayer(IDiceFaceImages& builder, kestrel::ILangBase& lang,
                                     const plat::Ref<IDiceView>& dice, const plat::Ref<IChargeSource>& indicator,
                                     glm::vec3 screenPosition) {
    if (!dice) return;
    plat::Ref<DiceInfoLayer> card = dice->InstantiateInfoLayer(&GameObject().Transform());
    if (!card) return;
    // Both lists grow together and only once the card exists, since Show finds a card's screen
    // point by the same index.
    infoLayers.push_back(card);
    screenPositions.push_back(screenPosition);
    plat::Ref<IPlayerSkill> skill = dice->Skill();
    std::string skillName = skill ? skill->GetSkillName(lang) : std::string();
    glm::vec3 world = WorldPoint(screenPosition);
    card->Init(builder, dice, indicator, skillName, world);
}

// The overlay's canvas camera, asked at each use (a camera kept from an earlier show may be gone), turns a screen
// point into a card's place; on a canvas over the screen, whose world is its own units, the canvas does.
glm::vec3 DiceInfoContainer::WorldPoint(glm::vec3 screenPosition) {
    plat::Canvas* canvas = plat::Canvas::Of(GameObject());
    if (const plat::render::Camera* camera = canvas ? canvas->WorldCamera() : nullptr)
        return camera->ScreenToWorldPoint(screenPosition);
    // Without a canvas the point is used as it came.
    return canvas ? glm::vec3(canvas->ScreenToCanvas(glm::vec2(screenPosition)), 0.0f) : screenPosition;
}

void DiceInfoContainer::Show(const plat::Ref<IHighlightable>& sourceButton) {
    activatedByPlayer = true;
    if (highlighter && sourceButton) highlighter->Highlight(dim, {sourceButton});
    for (std::size_t i = 0; i < infoLayers.size(); ++i) {
        const plat::Ref<DiceInfoLayer>& card = infoLayers[i];
        if (!card) continue;
        card->GameObject().Transform().SetPosition(WorldPoint(screenPositions[i]));
        card->Show(showInfoTween, showCharacterTween);
    }
    if (statInfoLayer) FadeTo(statInfoLayer->GameObject(), 1.0f, showInfoTween);
    shown = plat::MakePromise<>();
    // The delayed call keeps its own reference to this show's promise, so it resolves that one
    // even if a later Show has replaced the member.
    plat::Ref<plat::Promise<>> pending = shown;
    plat::Tweens().DelayedCall(showDuration, this, [pending] { pending->Resolve(); });
}

void DiceInfoContainer::Hide() {
    auto hide = [this] {
        if (highlighter) highlighter->Unhighlight();
        for (const auto& card : infoLayers)
            if (card) card->Hide(hideInfoTween, hideCharacterTween);
        if (statInfoLayer) FadeTo(statInfoLayer->GameObject(), 0.0f, showInfoTween);
    };
    // A quick release lets the show finish before the hide begins.
    if (!shown || shown->IsResolved()) {
        hide();
        return;
    }
    shown->Then(this, hide);
}

void DiceInfoContainer::ShowLevelStartInfoLayer() {
    if (!statInfoLayer) return;
    FadeTo(statInfoLayer->GameObject(), 1.0f, showInfoTween);
    plat::Tweens().DelayedCall(visibleAfterInitialRoll, this, [this] {
        // Once Show has run, the panel belongs to the button, and this late fade would take it
        // away while the player is still holding. The flag is not cleared again in this class.
        if (!activatedByPlayer && statInfoLayer) FadeTo(statInfoLayer->GameObject(), 0.0f, showInfoTween);
    });
}

}  // namespace Harrowdel

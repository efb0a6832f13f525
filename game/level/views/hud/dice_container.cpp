/*
 * Places the level's dice in the tray and ties each to its indicator, info card and touch
 * handling. When the level loads, the mediator has the builder create the dice, records them in
 * the shared list and hands each to the view; from then on its Update drives targeting, and
 * examination during roll phases. The info button works separately: pointer events become pressed
 * signals, which its mediator turns into showing or hiding the overlay.
 */
#include "game/level/views/hud/dice_container.h"

#include "framework/util/object_ext.h"
#include "game/data/level_parameters.h"
#include "game/dice/dice_view.h"
#include "game/level/core/phase_kinds.h"
#include "game/localization/lang.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(DiceContainer, kestrel::engine::EngineComponent, dicePlaces, skills, dicePlane, chargeNumber,
              diceOutline);
PLAT_REGISTER(DiceInfoButton, kestrel::engine::EngineComponent);

void DiceContainer::Awake() {
    EngineComponent::Awake();
    if (diceOutline) diceOutline->SetActive(false);
}

// A negative index turns into a huge slot in the cast, so the size check rejects it together with
// indices past the end.
void DiceContainer::SetDice(int index, const plat::Ref<IDiceView>& dice, IDiceBuilder& diceBuilder, ILang& lang) {
    auto slot = static_cast<std::size_t>(index);
    if (!dice || slot >= dicePlaces.size() || !dicePlaces[slot]) return;
    plat::GameObject& place = *dicePlaces[slot];
    plat::Transform& die = dice->GameObject().Transform();
    // The die first goes under its place with an identity transform, to take over the place's
    // pose, and then moves under the tray keeping that pose. It must not stay under the place,
    // which is switched off below and would hide it.
    die.SetParent(&place.Transform(), false);
    kestrel::util::ResetToIdentity(die);
    die.SetParent(&GameObject().Transform(), true);
    dice->SetOriginalPosition(place.Transform().LocalPosition());
    // On the dice layer, so that the dice camera raises the die above the dim while it is examined or a tutorial
    // points at it.
    Layers::Dice().Set(dice->GameObject(), true);
    // There may be fewer indicators than places; such a die simply has none.
    plat::Ref<SkillChargeIndicator> indicator = slot < skills.size() ? skills[slot] : plat::Ref<SkillChargeIndicator>();
    if (indicator) indicator->SetDice(dice);
    place.SetActive(false);
    if (indicator) indicator->GameObject().SetActive(true);
    if (!DiceInfo) return;
    // The card's anchor is two units above the place and slightly shifted in depth.
    glm::vec3 above = place.Transform().Position() + glm::vec3(0.0f, 2.0f, -0.1f);
    // Without a dice camera the world point is passed on unconverted.
    glm::vec3 screen = DiceCamera ? DiceCamera->WorldToScreenPoint(above) : above;
    // The dice builder of the level also fills the cards' face pictures.
    if (auto* faceImages = dynamic_cast<IDiceFaceImages*>(&diceBuilder))
        DiceInfo->AddInfoLayer(*faceImages, lang, dice, indicator, screen);
}

const IHasPlane& DiceContainer::DicePlane() const {
    if (dicePlane) return *dicePlane;
    // A tray without its plane aims along a flat one through the tray.
    auto& self = const_cast<DiceContainer&>(*this);
    // Added on the first request and kept, so later calls do not pile up components. The
    // const_cast is needed because the getter is const.
    if (!self.fallbackPlane_) self.fallbackPlane_ = self.GameObject().AddComponent<HasPlane>();
    return *self.fallbackPlane_;
}

plat::Ref<ISkillChargeIndicator> DiceContainer::GetIndicator(int index) {
    auto slot = static_cast<std::size_t>(index);
    return slot < skills.size() ? plat::Ref<ISkillChargeIndicator>(skills[slot]) : plat::Ref<ISkillChargeIndicator>();
}

plat::Ref<ISkillChargeIndicator> DiceContainer::GetIndicator(const plat::Ref<IDiceView>& dice) {
    for (const auto& indicator : skills) {
        if (!indicator) continue;
        plat::Ref<IDiceView> own = indicator->Dice();
        // Two missing dice count as the same.
        if ((!own && !dice) || (own && dice && own.Get() == dice.Get())) return indicator;
    }
    return {};
}

// Throws when the optional signal is not bound, as a reference cannot stand for a missing one.
SkillChargedSignal& DiceContainer::SkillCharged() {
    if (!SkillChargedSignalRef) throw std::logic_error("the tray has no skill-charged signal");
    return *SkillChargedSignalRef.Get();
}

void DiceContainer::ShowOutline(const plat::Ref<IDiceView>& dice) {
    if (!diceOutline || !dice) return;
    // One outline serves all dice and moves to whichever die was named last; hiding it leaves it
    // parented there.
    diceOutline->Transform().SetParent(&dice->GameObject().Transform(), false);
    diceOutline->SetActive(true);
}

void DiceContainer::HideOutline() {
    if (diceOutline) diceOutline->SetActive(false);
}

void DiceContainerMediator::OnRegister() {
    ViewMediator<DiceContainer>::OnRegister();
    LevelLoaded->AddListener(this, &DiceContainerMediator::OnLevelLoaded);
    PhaseLifecycleSignalRef->AddListener(this, &DiceContainerMediator::OnPhaseLifecycle);
}

void DiceContainerMediator::OnLevelLoaded(plat::Ref<IEpisode>, plat::Ref<LevelMeta>, std::shared_ptr<Player>) {
    const LevelDiceViews& shared = Dice.Get();
    // A filled list means the dice already exist, so a repeated load signal does not build them
    // twice.
    if (!shared || !shared->empty()) return;
    std::vector<plat::Ref<IDiceView>> built;
    DiceBuilder->CreateDiceInUse(built, *DicePositioner, 0);
    for (std::size_t index = 0; index < built.size(); ++index) {
        const plat::Ref<IDiceView>& die = built[index];
        if (!die) continue;
        // The shared list skips missing dice, while places go by build index: from A, null, C the
        // list holds A, C, yet C stands on place 2.
        shared->push_back(die);
        View()->SetDice(static_cast<int>(index), die, *DiceBuilder, *Lang);
        die->GameObject().SetActive(true);
        if (DiceLifter) DiceLifter->Register(die);
    }
    ready_ = true;
}

void DiceContainerMediator::OnPhaseLifecycle(plat::Ref<IPhase> phase, PhaseLifecycle lifecycle) {
    // Recomputed on every signal: a roll phase's start or resume gives true, while its other
    // lifecycle steps and any signal from another phase give false.
    canExamine_ =
        plat::Cast<IRollPhase>(phase) && (lifecycle == PhaseLifecycle::Start || lifecycle == PhaseLifecycle::Resume);
}

void DiceContainerMediator::Update() {
    if (!ready_) return;
    // Targeting runs in every phase once the dice are built; only examination depends on the roll
    // phase.
    if (DiceTargeter) DiceTargeter->Update();
    if (canExamine_ && DiceExaminer) DiceExaminer->Update(plat::Engine::Current().Time().DeltaTime());
}

void DiceInfoButton::GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) {
    // The caller's list is replaced, not added to.
    result.clear();
    result.emplace_back(&GameObject());
}

void DiceInfoButton::OnPointerDown(plat::PointerEventData&) {
    pressed_.Dispatch(true);
}
void DiceInfoButton::OnPointerUp(plat::PointerEventData&) {
    pressed_.Dispatch(false);
}
// Leaving the button counts as letting go, so the overlay does not stay open when the pointer
// slides off.
void DiceInfoButton::OnPointerExit(plat::PointerEventData&) {
    pressed_.Dispatch(false);
}

void DiceInfoButtonMediator::OnRegister() {
    HighlightableMediator<DiceInfoButton>::OnRegister();
    View()->Pressed().AddListener(this, &DiceInfoButtonMediator::SetFacesVisible);
}

void DiceInfoButtonMediator::SetFacesVisible(bool visible) {
    // Releasing and then leaving sends false twice; the second one ends here, so listeners hear
    // about real changes only.
    if (visible == facesVisible_) return;
    if (DiceInfoContainer) {
        if (visible)
            DiceInfoContainer->Show(plat::Ref<IHighlightable>(View()));
        else
            DiceInfoContainer->Hide();
    }
    facesVisible_ = visible;
    // Sent even when no overlay is bound, and after the flag is updated, so a listener that calls
    // back with the same value changes nothing.
    VisibilityChanged->Dispatch(visible);
}

}  // namespace Harrowdel

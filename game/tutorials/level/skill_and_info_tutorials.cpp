/*
 * Runs two in-level lessons that advance on signals: the activation routines only set things up,
 * and later callbacks carry each lesson on. In the skill lesson, phase starts enter a step,
 * shownFirstSkill_ picks which one, and die state changes or a tap on the text move it along. The
 * info lesson gathers its tiles in CanActivate(), which must therefore run before DoActivate(),
 * and passes from the hold to the dialog through a one-shot hook. Both raise objects or restrict
 * input while they teach, so the callback that ends a step also has to give these back.
 */
#include "game/tutorials/level/skill_and_info_tutorials.h"

#include <algorithm>

#include "game/dice/dice_view.h"
#include "game/level/core/monster_view.h"
#include "game/level/core/phase_kinds.h"
#include "platform/core/resolved_promise.h"

namespace Harrowdel {

// The skill die: found once, by the name of its view.
plat::Ref<IDiceView> SkillTutorialExecutor::SkillDice() {
    // The stored die counts only while it is readable; after that the dice are searched again, and
    // an empty ref comes back when no name matches.
    if (skillDice_.IsReadable()) return skillDice_;
    const std::string name = Tutorial()->GetDiceHandle().DiceName();
    for (const auto& die : Dice())
        if (die && die->GameObject().Name() == name) return skillDice_ = die;
    return {};
}

// Until FirstSkill() has stored the die's object, or once that object is no longer readable, the
// base class chooses the target.
plat::GameObject* SkillTutorialExecutor::HandTarget() {
    if (handTarget_.IsReadable()) return handTarget_.Get();
    return PartialLevelTutorialExecutor::HandTarget();
}

plat::Routine SkillTutorialExecutor::DoActivate() {
    // Clearing the flag here makes a repeated activation begin with the first explanation again.
    shownFirstSkill_ = false;
    phaseStartSignal->AddListener(this, &SkillTutorialExecutor::OnSkillPhaseStart);
    co_return;
}

void SkillTutorialExecutor::OnSkillPhaseStart(plat::Ref<IPhase> phase) {
    // An unsuitable phase or a missing die only skips this call. The listener stays, so a later
    // phase start tries again, and both steps below may rely on the die being there.
    if (!executionOrder->IsBefore<IRollPhase>(phase) || !SkillDice()) return;
    if (shownFirstSkill_)
        SecondSkill();
    else
        FirstSkill();
}

void SkillTutorialExecutor::FirstSkill() {
    plat::Ref<IDiceView> die = SkillDice();
    handTarget_ = plat::Ref<plat::GameObject>(&die->GameObject());
    if (Tutorial()->ForceCharge() && !die->Charged())
        skillCharged->Dispatch(SkillChargePayload{.dice = die,
                                                  .execute = true,
                                                  .chargeTo = die->FullCharge(),
                                                  .activate = true,
                                                  .animate = false,
                                                  .chargePromise = {}});
    // Read again after the dispatch: a die that is still uncharged ends the attempt here, before
    // any listener is added and with shownFirstSkill_ still false, so the next suitable phase
    // start comes back to this step.
    if (!die->Charged()) return;
    die->DiceStateChange().AddListener(this, &SkillTutorialExecutor::OnFirstSkillDice);
    for (const auto& each : Dice())
        if (each) each->DiceStateChange().AddListener(this, &SkillTutorialExecutor::OnAnyDice);
    diceInteraction->Examining(true, true, {die});
    Show(true)->Then(this, [this] { OnShow(); });
}

// Runs once the text is up. The monsters' tiles and the die are raised together, then the
// highlighter is locked in this executor's name, a lock that OnFirstSkillDice(), OnClick() and
// DoComplete() release.
void SkillTutorialExecutor::OnShow() {
    std::vector<plat::Ref<IHighlightable>> raised;
    std::vector<plat::Ref<IMonsterView>> monsters;
    gridController->GetVisibleOccupants<IMonsterView>(monsters);
    for (const auto& monster : monsters)
        tutorial_detail::AddTiles(*gridController.Get(), plat::Ref<ITileOccupantView>(monster), raised);
    if (plat::Ref<IDiceView> die = SkillDice()) raised.push_back(plat::Ref<IHighlightable>(die));
    Raise(raised);
    highlighter->Lock(this, true);
}

// Tells putting the die back from using its skill by the charge. Examined to Ready with the charge
// kept brings the text back; the same change with the charge gone counts as the skill used and
// leads to the closing text. The tests are separate, so one change can pass through more than one
// of them.
void SkillTutorialExecutor::OnFirstSkillDice(plat::Ref<IDiceView> die, DiceState from, DiceState to) {
    if (to == DiceState::Examined) {
        Show(false, true, false);
    } else if (to != DiceState::Skilling && from == DiceState::Examined && die->Charged()) {
        routineStarter->Start(TutorialReappear());
    }
    if (from == DiceState::Examined && !die->Charged()) {
        diceInteraction->Rolling(false, false, {});
        diceInteraction->Locking(false, false, {});
        highlighter->HighlightNothing(Tutorial()->Dim());
        ShowAsTransition(Tutorial()->AfterSkillTexts(), Tutorial()->AfterSkillLocation(), nullptr)
            ->Then(this, [this](const plat::Ref<IPopDownTextContent>&) {
                // The tap handler is set only when the transition's promise resolves, so a tap
                // during the change of text does not run OnClick().
                popDownText->SetOnClick([this] { OnClick(); });
                TapCloseHand();
            });
    }
    if (to == DiceState::Skilling) {
        Show(false);
        highlighter->Lock(this, false);
        Unhighlight();
    }
}

// Puts the text back after the die was returned unused. Rolling and locking are switched off only
// after the end of the frame, so this comes after whatever else the state change sets off in that
// frame.
plat::Routine SkillTutorialExecutor::TutorialReappear() {
    co_await plat::EndOfFrame();
    diceInteraction->Rolling(false, false, {});
    diceInteraction->Locking(false, false, {});
    // Polled once a frame until the die stops moving up or down; without a lifter there is no
    // wait.
    plat::Ref<IDiceLifter> lifter = diceInteraction->DiceLifter();
    while (lifter && lifter->VerticalMovement()) co_await plat::NextFrame();
    Show(true);
}

void SkillTutorialExecutor::OnClick() {
    // Dropped first, so a second tap cannot run this step again.
    popDownText->SetOnClick(nullptr);
    plat::Ref<IDiceView> die = SkillDice();
    diceInteraction->Rolling(true, false, {});
    diceInteraction->Locking(true, false, {});
    diceInteraction->Examining(true, false, die ? TutorialDice{die} : TutorialDice{});
    highlighter->Lock(this, false);
    Unhighlight();
    ClearTapCloseHand();
    RollHand();
    HideTutorial(false);
    if (die) die->DiceStateChange().RemoveListener(this, &SkillTutorialExecutor::OnFirstSkillDice);
    for (const auto& each : Dice())
        if (each) each->DiceStateChange().RemoveListener(this, &SkillTutorialExecutor::OnAnyDice);
    SetGridBlocked(false);
    // From here on OnSkillPhaseStart() goes to SecondSkill().
    shownFirstSkill_ = true;
}

void SkillTutorialExecutor::OnAnyDice(plat::Ref<IDiceView>, DiceState, DiceState to) {
    if (to == DiceState::Rolling || to == DiceState::Locked) ClearRollHand();
}

// Waves the hand at the die only when it is charged and the record's cell is occupied. Either
// early return leaves the phase listener in place, so the test is repeated at later phase starts.
void SkillTutorialExecutor::SecondSkill() {
    plat::Ref<IDiceView> die = SkillDice();
    if (!die->Charged()) return;
    if (!gridController->GetOccupant(Tutorial()->SecondSkillOccupantCoordinate()).IsReadable()) return;
    die->DiceStateChange().AddListener(this, &SkillTutorialExecutor::OnSecondSkillDice);
    CreateAndWaveHand(Tutorial()->Hand(), Tutorial()->HandLayer());
}

void SkillTutorialExecutor::OnSecondSkillDice(plat::Ref<IDiceView> die, DiceState from, DiceState) {
    // Only leaving Ready counts, whatever the new state: Ready to Examined ends the reminder,
    // Examined to Ready does not.
    if (from != DiceState::Ready) return;
    die->DiceStateChange().RemoveListener(this, &SkillTutorialExecutor::OnSecondSkillDice);
    phaseStartSignal->RemoveListener(this, &SkillTutorialExecutor::OnSkillPhaseStart);
    ClearHand();
}

void SkillTutorialExecutor::DoComplete() {
    // Uses the stored ref rather than SkillDice(), so completing never starts a new search of the
    // dice.
    if (skillDice_) skillDice_->DiceStateChange().RemoveListener(this, &SkillTutorialExecutor::OnSecondSkillDice);
    phaseStartSignal->RemoveListener(this, &SkillTutorialExecutor::OnSkillPhaseStart);
    highlighter->Lock(this, false);
    ClearHand();
}

// Occupant info: the kind's tiles are raised and alone answer touches; holding one opens its info dialog.
bool OccupantInfoTutorialExecutor::CanActivate() {
    const std::string identity = Tutorial()->OccupantHandle().Identity();
    std::vector<plat::Ref<ITileOccupantView>> visible;
    gridController->GetVisibleOccupants<ITileOccupantView>(visible, [&](const plat::Ref<ITileOccupantView>& each) {
        plat::Ref<ITileOccupantSettings> settings = each->Settings();
        return settings && settings->Identity() == identity;
    });
    // Tiles are gathered from all matching occupants, but the hand keeps the last one: with three
    // matches, the tiles of all three are raised and the hand points at the third.
    for (const auto& occupant : visible) {
        tutorial_detail::AddTiles(*gridController.Get(), occupant, tiles_);
        handTarget_ = occupant;
    }
    return !tiles_.empty();
}

plat::GameObject* OccupantInfoTutorialExecutor::HandTarget() {
    return handTarget_.IsReadable() ? &handTarget_->GameObject() : nullptr;
}

plat::Routine OccupantInfoTutorialExecutor::DoActivate() {
    if (gridView.Get()) gridView->EnableTargeting(tiles_);
    std::vector<plat::Ref<IHighlightable>> raised(tiles_.begin(), tiles_.end());
    Raise(raised);
    if (infoDialog.Get()) infoDialog->BeforeOpen() = [this] { return BeforeOpen(); };
    Show(true, true, false);
    co_await plat::NextFrame();
}

// Called at the hold, which then opens the dialog: the hand goes and the lesson listens for the dialog first. The
// hook is gone after, so later holds open cards as ever.
plat::Ref<plat::Promise<>> OccupantInfoTutorialExecutor::BeforeOpen() {
    ClearHand();
    if (gridView.Get()) gridView->EnableTargeting({});
    if (infoDialog.Get()) infoDialog->BeforeOpen() = nullptr;
    // Added at the hold and not at activation, so dialogs opened or closed earlier do not reach
    // OnDialogCount().
    if (dialogCountSignal.Get()) dialogCountSignal->AddListener(this, &OccupantInfoTutorialExecutor::OnDialogCount);
    // Already resolved, so the hook adds no wait of its own before the dialog opens.
    return plat::ResolvedPromise();
}

// Hears about other dialogs too and drops them. Opening the info dialog swaps the text and keeps
// the listener, because the closing of the same dialog is what ends the lesson.
void OccupantInfoTutorialExecutor::OnDialogCount(int, bool shown, plat::Ref<IDialog> dialog) {
    if (!dialog || !infoDialog.Get() || plat::AsObject(dialog.Get()) != plat::AsObject(infoDialog.Get().Get())) {
        // The proxy stands in for the dialog view: compare the view it forwards to as well.
        if (!dialog || !plat::Cast<IOccupantInfoDialog>(dialog)) return;
    }
    if (shown) {
        ShowAsTransition(Tutorial()->InfoTutorialTexts(), Tutorial()->InfoTutorialLocation(), nullptr);
        return;
    }
    dialogCountSignal->RemoveListener(this, &OccupantInfoTutorialExecutor::OnDialogCount);
    Show(false);
    Unhighlight();
    SetGridBlocked(false);
}

}  // namespace Harrowdel

#include "game/tutorials/level/notice_tutorials.h"

#include <algorithm>

#include "game/dice/dice_view.h"
#include "game/level/core/phase_kinds.h"

namespace Harrowdel {

namespace {
bool Shows(const plat::Ref<IDiceView>& die, FaceType face) {
    if (!die.IsReadable()) return false;
    plat::Ref<IFaceView> shown = die->ResultFace();
    return shown.IsReadable() && shown->Type() == face;
}
}  // namespace

// Level start: the whole screen dims until the tap; the dim goes only once the tutorial has completed.
plat::Routine LevelStartTutorialExecutor::DoActivate() {
    ShowNotice({}, false);
    co_await HoldTurn();
}

void LevelStartTutorialExecutor::Close() {
    popDownText->SetOnClick(nullptr);
    Show(false)->Then(this, [this] { Complete(); });
}

void LevelStartTutorialExecutor::DoComplete() {
    Unhighlight();
}

// Don't die: when the player's health has fallen below half.
bool DontDieTutorialExecutor::CanActivate() {
    if (!healthBar.Get() || healthBar->Max() <= 0) return false;
    return static_cast<float>(healthBar->Health()) / static_cast<float>(healthBar->Max()) < 0.5f;
}

plat::Routine DontDieTutorialExecutor::DoActivate() {
    std::vector<plat::Ref<IHighlightable>> raised;
    if (healthBar.Get()) raised.push_back(plat::Ref<IHighlightable>(healthBar.Get()));
    ShowNotice(raised, true);
    co_await HoldTurn();
}

// Locking reminder: while no lock of the level has been used yet.
bool LockingReminderTutorialExecutor::CanActivate() {
    return gameRecorder.Get() && gameRecorder->Locks() == gameRecorder->MaxLocks();
}

plat::Routine LockingReminderTutorialExecutor::DoActivate() {
    std::vector<plat::Ref<IHighlightable>> raised;
    if (locks.Get()) raised.push_back(plat::Ref<IHighlightable>(locks.Get()));
    ShowNotice(raised, true);
    co_await HoldTurn();
}

// Symbol distribution: opening the face distribution clears the hand, closing it ends the lesson.
plat::GameObject* SymbolDistributionTutorialExecutor::HandTarget() {
    if (!diceInfoButton.Get()) return nullptr;
    plat::Ref<plat::GameObject> target = diceInfoButton->TutorialTarget();
    return target ? target.Get() : nullptr;
}

plat::Routine SymbolDistributionTutorialExecutor::DoActivate() {
    if (symbolDistributionVisibilityChanged.Get())
        symbolDistributionVisibilityChanged->AddListener(this, &SymbolDistributionTutorialExecutor::OnVisibility);
    // The board dims around the button, which the screen's canvas already keeps above the dim.
    std::vector<plat::Ref<IHighlightable>> raised;
    if (auto button = plat::Cast<IHighlightable>(diceInfoButton.Get()); button.IsReadable()) raised.push_back(button);
    if (raised.empty())
        highlighter->HighlightNothing(Tutorial()->Dim());
    else
        Raise(raised);
    // The dice stay free while the text is up, so that the info button can be held.
    Show(true, true, true);
    co_await HoldTurn();
}

void SymbolDistributionTutorialExecutor::OnVisibility(bool shown) {
    if (shown) {
        ClearHand();
        return;
    }
    if (symbolDistributionVisibilityChanged.Get())
        symbolDistributionVisibilityChanged->RemoveListener(this, &SymbolDistributionTutorialExecutor::OnVisibility);
    // The dim goes with the text, or it would stay over the board for the rest of the level.
    Unhighlight();
    Show(false)->Then(this, [this] { Complete(); });
}

// Critical hit: the next roll brings a sword among other faces, and its hits are critical; the dice that strike
// twice are then shown, and the next phase waits for the tap.
plat::Routine CriticalHitTutorialExecutor::DoActivate() {
    if (GameRecorder.Get()) GameRecorder->SetCriticalHit(CriticalHitMode::NextHit);
    phases->OnEnd<IDiceHighlightPhase>(this, &CriticalHitTutorialExecutor::OnHighlightEnd, true);
    roller->SetForceRoll(std::make_shared<ForceRoll>(std::vector<DesireFaces>{
        {1, FaceType::Sword}, {1, FaceType::Shield}, {1, FaceType::Star}, {1, FaceType::Lightning}}));
    co_return;
}

void CriticalHitTutorialExecutor::OnHighlightEnd(const plat::Ref<IPhase>&) {
    std::vector<plat::Ref<IHighlightable>> raised;
    for (const auto& die : Dice())
        if (Shows(die, FaceType::Sword) && die->Attacks() >= 2) raised.push_back(plat::Ref<IHighlightable>(die));
    phaseBlockers->Add(plat::Ref<IPhaseStartBlocker>(this));
    ShowNotice(raised, true);
}

void CriticalHitTutorialExecutor::Close() {
    NoticeTutorialExecutor::Close();
    phaseBlockers->Remove(plat::Ref<IPhaseStartBlocker>(this));
}

// Combo: at least four dice show the face, and the level has a combo for it.
bool ComboTutorialExecutor::CanActivate() {
    const FaceType face = Tutorial()->Face();
    const auto& dice = Dice();
    const auto showing = std::count_if(dice.begin(), dice.end(), [face](const auto& die) { return Shows(die, face); });
    if (showing < 4) return false;
    const ComboFaces& faces = comboFaces.Get();
    return faces && std::find(faces->begin(), faces->end(), face) != faces->end();
}

plat::Routine ComboTutorialExecutor::DoActivate() {
    ShowNotice({}, false);
    co_return;
}

}  // namespace Harrowdel

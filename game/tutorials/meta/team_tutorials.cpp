/*
 * Explains team changes over the pre-level dialog. The executors that wait for a moment listen to
 * a dialog event, test the dialog's or the player's state when it fires and ask Trigger last, so a
 * moment that does not fit leaves them listening. Once granted, RaiseAndShow puts the text up and
 * its callback installs the tap handler. The inherited OnDimClicked fades the dim and completes;
 * executors that still hold listeners of their own override it to drop them first.
 */
#include "game/tutorials/meta/team_tutorials.h"

#include <cmath>

#include "game/dice/dice_view.h"
#include "game/meta/prelevel/prelevel_widgets.h"
#include "game/tutorials/meta/meta_tutorial_helpers.h"
#include "platform/scene/game_object.h"

namespace Harrowdel {

// Replacing the strongest die of the team.
plat::Routine RemovedBestDiceTutorialExecutor::DoActivate() {
    prelevelDialog->LoadDialog(true);
    auto listen = [this](const plat::Ref<IDiceFeature>& feature) {
        feature_ = feature;
        KeepSlotsUnflattened(*prelevelDialog);
        prelevelDialog->OnOpen().AddListener(this, &RemovedBestDiceTutorialExecutor::OnOpen);
    };
    // The feature is optional. Without it feature_ stays null, BestDice finds nothing and OnOpen
    // never starts listening for a selection, so the tutorial stays silent.
    if (diceFeature.Get())
        diceFeature->Then(this, listen);
    else
        listen(nullptr);
    co_return;
}

std::shared_ptr<Dice> RemovedBestDiceTutorialExecutor::BestDice() const {
    std::shared_ptr<Player> player = PlayerData();
    if (!player || !feature_) return nullptr;
    std::shared_ptr<Dice> best;
    int bestPower = 0;
    for (const auto& dice : player->DiceList()) {
        if (!dice) continue;
        int power = statCounter->GetPowerValue(feature_->Progression(), dice->Level(), dice->Evolution());
        // The test on best lets the first die in even at power 0. Powers of 40, 55 and 55 pick the
        // second die, since an equal power does not replace it.
        if (!best || power > bestPower) {
            best = dice;
            bestPower = power;
        }
    }
    return best;
}

void RemovedBestDiceTutorialExecutor::OnOpen() {
    if (prelevelDialog->PrelevelOptions().TeamRelativeDifficulty() > 0.0f || !BestDice()) return;
    // The dialog can open many times before the tutorial is due; removing first keeps one listener
    // instead of one per opening.
    prelevelDialog->OnDiceSelected().RemoveListener(this, &RemovedBestDiceTutorialExecutor::OnDiceSelected);
    prelevelDialog->OnDiceSelected().AddListener(this, &RemovedBestDiceTutorialExecutor::OnDiceSelected);
}

void RemovedBestDiceTutorialExecutor::OnDiceSelected(const std::string& dice, int slot) {
    std::shared_ptr<Dice> best = BestDice();
    auto slots = prelevelDialog->DiceSlots();
    if (!best || slot < 0 || slot >= static_cast<int>(slots.size()) || !slots[slot]) return;
    plat::Ref<IDiceView> shown = slots[slot]->Dice();
    // Relies on the slot still showing the outgoing die: the best die must be in the slot while a
    // different one is chosen. If the view changed before the signal, both could not hold.
    // Choosing the best die again does not count.
    if (!shown || ComponentObject(shown)->Name() != best->Type() || dice == best->Type() || !Trigger()) return;
    prelevelDialog->OnOpen().RemoveListener(this, &RemovedBestDiceTutorialExecutor::OnOpen);
    prelevelDialog->OnDiceSelected().RemoveListener(this, &RemovedBestDiceTutorialExecutor::OnDiceSelected);
    RaiseAndShow({}, [this] { EndOnDimClick(); });
}

// The team slots that opened.
plat::Routine TwoDiceSlotsTutorialExecutor::DoActivate() {
    LoadUnflattened([this] { prelevelDialog->OnOpen().AddListener(this, &TwoDiceSlotsTutorialExecutor::OnOpen); });
    co_return;
}

void TwoDiceSlotsTutorialExecutor::OnOpen() {
    const auto& indices = Tutorial()->SlotIndices();
    auto all = prelevelDialog->DiceSlots();
    auto at = [&](int index) {
        return index >= 0 && index < static_cast<int>(all.size()) ? all[index] : plat::Ref<IPrelevelDiceSlot>();
    };
    // The first listed slot alone decides whether the tutorial is due; while it is locked or out
    // of range, the next opening is awaited.
    plat::Ref<IPrelevelDiceSlot> first = indices.empty() ? nullptr : at(indices.front());
    if (!first || first->Locked() || !Trigger()) return;
    prelevelDialog->OnOpen().RemoveListener(this, &TwoDiceSlotsTutorialExecutor::OnOpen);
    std::vector<plat::Ref<plat::GameObject>> raised;
    for (int index : indices) {
        plat::Ref<IPrelevelDiceSlot> slot = at(index);
        if (!slot) continue;
        slots_.push_back(slot);
        raised.push_back(ObjectRef(SlotObject(*slot)));
        // The raised slots take taps as well as the dim, so the player can go straight to filling
        // one.
        slot->OnClick().AddListener(this, &TwoDiceSlotsTutorialExecutor::OnSlot);
    }
    RaiseAndShow(raised, [this] { EndOnDimClick(); });
}

void TwoDiceSlotsTutorialExecutor::RemoveSlotListeners() {
    for (const auto& slot : slots_) slot->OnClick().RemoveListener(this, &TwoDiceSlotsTutorialExecutor::OnSlot);
    slots_.clear();
}

void TwoDiceSlotsTutorialExecutor::OnSlot() {
    // Every slot is released before the fade, so a tap on another raised slot cannot complete the
    // tutorial again.
    RemoveSlotListeners();
    highlighter->Unhighlight(0.0f)->Then(this, [this] { HideAndComplete(); });
}

void TwoDiceSlotsTutorialExecutor::OnDimClicked() {
    RemoveSlotListeners();
    PrelevelTutorialExecutor::OnDimClicked();
}

// A team below (or at least at) a share of the recommended power.
int TeamPowerThreshold(float relativePower, int recommended) {
    // A relative power of 0.75 and a recommended 1250 give 937.5, cut to 937: a team of 936 is
    // below the threshold, one of 937 is not.
    float product = relativePower * static_cast<float>(recommended);
    return static_cast<int>(std::trunc(product));
}

plat::Routine TeamPowerTutorialExecutor::DoActivate() {
    prelevelDialog->OnPowerUpdated().AddListener(this, &TeamPowerTutorialExecutor::OnPowerUpdated);
    co_return;
}

void TeamPowerTutorialExecutor::OnPowerUpdated() {
    const PrelevelOptions& options = prelevelDialog->PrelevelOptions();
    // The power listener stays until the tap, so running_ keeps a recomputed power from raising
    // the text again while it is up.
    if (running_ || options.Type() == LevelType::Tournament || options.Type() == LevelType::Titan ||
        options.TeamRelativeDifficulty() > 0.0f)
        return;
    plat::Ref<LevelDifficultySelector> selected = prelevelDialog->SelectedDifficulty();
    if (!selected) return;
    bool weak = selected->TeamPower() < TeamPowerThreshold(Tutorial()->RelativePower(), selected->Recommended());
    // With MinNotMax set, the text is for teams at or above the threshold; without it, for teams
    // below. At a threshold of 937, a team of 937 passes the first kind and returns early in the
    // second.
    if (weak == Tutorial()->MinNotMax() || !Trigger()) return;
    running_ = true;
    RaiseAndShow({ObjectRef(&selected->GameObject()), prelevelDialog->PowerMeterObject()}, [this] { EndOnDimClick(); });
}

void TeamPowerTutorialExecutor::OnDimClicked() {
    prelevelDialog->OnPowerUpdated().RemoveListener(this, &TeamPowerTutorialExecutor::OnPowerUpdated);
    PrelevelTutorialExecutor::OnDimClicked();
}

// The dice an adventure's level keeps out.
plat::Routine RemovedDiceTutorialExecutor::DoActivate() {
    prelevelDialog->OnOpen().AddListener(this, &RemovedDiceTutorialExecutor::OnOpen);
    co_return;
}

void RemovedDiceTutorialExecutor::OnOpen() {
    const PrelevelOptions& options = prelevelDialog->PrelevelOptions();
    // Level is tested for null before its excluded dice are read, and Trigger is asked after every
    // other condition.
    if (options.Type() != LevelType::Adventure || !options.Level() || !options.Level()->HasExcludedDice() || !Trigger())
        return;
    prelevelDialog->OnOpen().RemoveListener(this, &RemovedDiceTutorialExecutor::OnOpen);
    // The box takes its tap once it is up, as the dim does: a tap before that would end a text never read.
    RaiseAndShow({}, [this] { EndOnDimClick(); });
}

// The dice given back.
bool ReturnedDiceTutorialExecutor::CanActivate() {
    if (!sideMissions.Get() || !Tutorial()) return false;
    const SideMissions::ISideMission* mission = sideMissions->FindSideMission(Tutorial()->SideMissionType());
    // An unknown mission type gives false. Reaching the level is enough: progress 3 meets a
    // required 3.
    return mission && sideMissions->GetLevelProgress(*mission) >= Tutorial()->SideMissionLevel();
}

plat::Routine ReturnedDiceTutorialExecutor::DoActivate() {
    // No event to wait for and no Trigger call here: the condition sits in CanActivate, and the
    // text starts at once.
    RaiseAndShow({}, [this] { EndOnDimClick(); });
    co_return;
}

}  // namespace Harrowdel

/*
 * Plays the lessons that belong to the pre-level dialog. Each DoActivate only arranges for
 * listeners on the dialog and ends; the script then sleeps until the dialog opens or reports a new
 * team power. The handler checks its conditions first and calls Trigger last, because a successful
 * Trigger makes this tutorial the active one. If a condition or the admission fails, that listener
 * stays attached and the next event tries again; on success it is removed before anything is
 * raised, so the lesson does not start twice.
 */
#include "game/tutorials/meta/prelevel_tutorials.h"

#include <algorithm>

#include "game/dice/dice_view.h"
#include "game/meta/prelevel/prelevel_widgets.h"
#include "game/tutorials/meta/meta_tutorial_helpers.h"
#include "platform/scene/game_object.h"

namespace Harrowdel {

namespace {

// An index outside the dialog's slots, negative ones included, gives an empty reference, which the
// callers treat as a reason not to start.
plat::Ref<IPrelevelDiceSlot> SlotAt(IPrelevelDialog& dialog, int index) {
    auto slots = dialog.DiceSlots();
    return index >= 0 && index < static_cast<int>(slots.size()) ? slots[index] : nullptr;
}

// A missing slot and an empty slot both count as holding no unique die.
bool HoldsUniqueDie(const plat::Ref<IPrelevelDiceSlot>& slot) {
    return slot && slot->Dice() && slot->Dice()->Unique();
}

}  // namespace

// The reminder to put the Wyrdlot's die into the second slot.
plat::Routine WyrdlotRemindTutorialExecutor::DoActivate() {
    LoadUnflattened([this] {
        prelevelDialog->OnOpen().AddListener(this, &WyrdlotRemindTutorialExecutor::OnOpen);
        prelevelDialog->OnStateChange().AddListener(this, &WyrdlotRemindTutorialExecutor::OnStateChange);
    });
    co_return;
}

void WyrdlotRemindTutorialExecutor::OnStateChange(DialogState state) {
    // Of the dialog's states only Opening matters. The listener removes itself there, so the menu
    // is taken and the dice are locked once, before OnOpen decides whether the reminder shows.
    if (state != DialogState::Opening) return;
    prelevelDialog->OnStateChange().RemoveListener(this, &WyrdlotRemindTutorialExecutor::OnStateChange);
    metaUICanvas->SetInteractable(false);
    canvasTaken_ = true;
    prelevelDialog->SetAllowChangeDice(false);
    // The menu comes back with the dialog's close, however the reminder ends or whether it shows at all.
    prelevelDialog->OnClose().AddListener(this, &WyrdlotRemindTutorialExecutor::OnClose);
}

void WyrdlotRemindTutorialExecutor::OnClose() {
    prelevelDialog->OnClose().RemoveListener(this, &WyrdlotRemindTutorialExecutor::OnClose);
    // The flag is already false when OnDimClicked has handed the menu back, so the canvas is not
    // switched on a second time, when something else may have closed it.
    if (canvasTaken_) metaUICanvas->SetInteractable(true);
    canvasTaken_ = false;
}

void WyrdlotRemindTutorialExecutor::OnOpen() {
    // Slots are counted from 0, so index 1 is the second slot.
    slot_ = SlotAt(*prelevelDialog, 1);
    if (!slot_ || slot_->Locked() || HoldsUniqueDie(slot_) || !Trigger()) {
        // OnStateChange has locked the dice for the reminder; when none is shown the lock must be
        // lifted here, or the player could not change the team.
        prelevelDialog->SetAllowChangeDice(true);
        return;
    }
    prelevelDialog->OnOpen().RemoveListener(this, &WyrdlotRemindTutorialExecutor::OnOpen);
    slot_->OnClick().AddListener(this, &WyrdlotRemindTutorialExecutor::OnSlot);
    // Dice changes are allowed again only in the callback, after the slot has been raised and the
    // text shown.
    RaiseAndShow({ObjectRef(SlotObject(*slot_))}, [this] {
        EndOnDimClick();
        prelevelDialog->SetAllowChangeDice(true);
    });
}

// The menu is not reopened here: the dialog is still open, and OnClose does it.
void WyrdlotRemindTutorialExecutor::OnSlot() {
    slot_->OnClick().RemoveListener(this, &WyrdlotRemindTutorialExecutor::OnSlot);
    highlighter->Unhighlight(0.0f);
    HideAndComplete();
}

void WyrdlotRemindTutorialExecutor::OnDimClicked() {
    // Without this, a later click on the slot would run OnSlot and complete the lesson again.
    if (slot_) slot_->OnClick().RemoveListener(this, &WyrdlotRemindTutorialExecutor::OnSlot);
    metaUICanvas->SetInteractable(true);
    // Tells OnClose that the menu has already been given back.
    canvasTaken_ = false;
    PrelevelTutorialExecutor::OnDimClicked();
}

// A unique die chosen into a slot.
plat::Routine DiceSelectedTutorialExecutor::DoActivate() {
    LoadUnflattened([this] { prelevelDialog->OnOpen().AddListener(this, &DiceSelectedTutorialExecutor::OnOpen); });
    co_return;
}

void DiceSelectedTutorialExecutor::OnOpen() {
    // Which slot is watched comes from the tutorial record, so the same script serves any slot.
    slot_ = SlotAt(*prelevelDialog, Tutorial()->SlotIndex());
    if (!HoldsUniqueDie(slot_) || !Trigger()) return;
    prelevelDialog->OnOpen().RemoveListener(this, &DiceSelectedTutorialExecutor::OnOpen);
    slot_->OnClick().AddListener(this, &DiceSelectedTutorialExecutor::OnSlot);
    RaiseAndShow({ObjectRef(SlotObject(*slot_))}, [this] { EndOnDimClick(); });
}

// The player has pressed the slot that was pointed out, so the lesson ends without waiting for a
// click on the dim.
void DiceSelectedTutorialExecutor::OnSlot() {
    slot_->OnClick().RemoveListener(this, &DiceSelectedTutorialExecutor::OnSlot);
    highlighter->Unhighlight(0.0f);
    HideAndComplete();
}

// Favoured elements that the team lacks but the player could bring.
bool FavouredElementsCallForTutorial(const std::vector<ElementType>& active,
                                     const std::vector<ElementType>& teamElements,
                                     const std::map<ElementType, std::vector<const DiceHandle*>>& catalogue,
                                     const Player& player) {
    bool answer = false;
    for (ElementType element : active) {
        if (std::ranges::find(teamElements, element) != teamElements.end()) continue;
        answer = false;
        auto found = catalogue.find(element);
        if (found == catalogue.end()) continue;
        for (const DiceHandle* handle : found->second) {
            if (!handle) continue;
            const std::string name = handle->DiceName();
            // A catalogue entry matches when its name equals the type of a die in the player's
            // list; being listed is enough, the evolution is not asked.
            if (std::ranges::any_of(player.DiceList(), [&](const auto& dice) { return dice && dice->Type() == name; }))
                answer = true;
        }
    }
    return answer;
}

plat::Routine FFNotMatchingTutorialExecutor::DoActivate() {
    prelevelDialog->OnOpen().AddListener(this, &FFNotMatchingTutorialExecutor::OnOpen);
    co_return;
}

void FFNotMatchingTutorialExecutor::OnOpen() {
    const PrelevelOptions& options = prelevelDialog->PrelevelOptions();
    if (!prelevelDialog->SupportFortunesFavor() || options.BlockFavoredElements) return;
    // The options may carry no favour, and the player record may not be loaded yet; either way
    // this opening passes without the lesson.
    const IFortunesFavor* favour = options.FortunesFavor();
    std::shared_ptr<Player> player = PlayerData();
    if (!favour || !player) return;
    std::vector<ElementType> active;
    favour->GetActive(active);
    std::vector<ElementType> team;
    for (const auto& slot : prelevelDialog->DiceSlots())
        if (slot && slot->Dice()) team.push_back(slot->Dice()->Element());
    if (!FavouredElementsCallForTutorial(active, team, availableDice->DiceByElement(), *player) || !Trigger()) return;
    prelevelDialog->OnOpen().RemoveListener(this, &FFNotMatchingTutorialExecutor::OnOpen);
    highlighter->Unhighlight(0.0f);
    // The raise waits until Show(false) has finished, so the panel and its text come up from a
    // hidden state.
    Show(false)->Then(this, [this] { RaiseAndShow({prelevelDialog->FortunesFavor()}, [this] { EndOnDimClick(); }); });
}

// Fortune's Favor in two pages: the team's elements, then the favour panel.
plat::Routine FortunesFavorTutorialExecutor::DoActivate() {
    prelevelDialog->OnOpen().AddListener(this, &FortunesFavorTutorialExecutor::OnOpen);
    co_return;
}

void FortunesFavorTutorialExecutor::OnOpen() {
    if (!prelevelDialog->SupportFortunesFavor() || !Trigger()) return;
    prelevelDialog->OnOpen().RemoveListener(this, &FortunesFavorTutorialExecutor::OnOpen);
    // The slots are picked only while the list is empty, so slots that are already set are kept.
    if (slots_.empty()) {
        auto slots = prelevelDialog->DiceSlots();
        // Takes at most the first three: five slots give three, two give two, and none leaves the
        // list empty.
        slots_.assign(slots.begin(), slots.begin() + std::min<std::size_t>(3, slots.size()));
    }
    std::vector<plat::Ref<plat::GameObject>> badges;
    for (const auto& slot : slots_)
        if (slot) badges.push_back(slot->Element());
    RaiseAndShow(badges, [this] { EndOnDimClick(); });
}

// Serves both pages: the first click on the dim turns to the favour panel, the second goes to the
// base class, which ends the lesson.
void FortunesFavorTutorialExecutor::OnDimClicked() {
    if (secondPage_) {
        PrelevelTutorialExecutor::OnDimClicked();
        return;
    }
    // Set before the page starts to turn, since the steps below finish later and the next click
    // must find the flag already changed.
    secondPage_ = true;
    // The order matters: the badges are lowered, the first text is hidden, the panel is raised,
    // the second text is shown, and only then is the dim armed for the closing click.
    highlighter->Unhighlight(0.0f)->Then(this, [this] {
        Show(false)->Then(this, [this] {
            Raise(*highlighter, Tutorial()->Dim(), {prelevelDialog->FortunesFavor(), PopDownObject(*popDownText)})
                ->Then(this, [this] {
                    Show(Tutorial()->FortunesFavorMessage(), Tutorial()->FortunesFavorMessageLocation(), nullptr)
                        ->Then(this, [this] { EndOnDimClick(); });
                });
        });
    });
}

// A die put into a slot lowered the team's power.
plat::Routine LoweredTeamPowerTutorialExecutor::DoActivate() {
    LoadUnflattened([this] {
        prelevelDialog->OnPowerUpdated().AddListener(this, &LoweredTeamPowerTutorialExecutor::OnPowerUpdated);
        prelevelDialog->OnDiceSelected().AddListener(this, &LoweredTeamPowerTutorialExecutor::OnDiceSelected);
    });
    co_return;
}

// Only notes that the next power update comes from a choice of die. The comparison relies on the
// selection being reported before the update it causes.
void LoweredTeamPowerTutorialExecutor::OnDiceSelected(const std::string&, int) {
    diceSelected_ = true;
}

void LoweredTeamPowerTutorialExecutor::OnPowerUpdated() {
    // On such a level the method returns before it touches the stored power or the selection flag.
    if (prelevelDialog->PrelevelOptions().TeamRelativeDifficulty() > 0.0f) return;
    plat::Ref<LevelDifficultySelector> selected = prelevelDialog->SelectedDifficulty();
    if (!selected) return;
    // An update without a selection before it, such as a first calculation, only stores the power
    // to compare with later.
    if (!diceSelected_) {
        teamPower_ = selected->TeamPower();
        return;
    }
    diceSelected_ = false;
    // With 500 stored, a chosen die that brings the team to 450 asks for the lesson; 500 or 520
    // does not, since equal power is no loss.
    if (selected->TeamPower() >= teamPower_ || !Trigger()) return;
    prelevelDialog->OnPowerUpdated().RemoveListener(this, &LoweredTeamPowerTutorialExecutor::OnPowerUpdated);
    prelevelDialog->OnDiceSelected().RemoveListener(this, &LoweredTeamPowerTutorialExecutor::OnDiceSelected);
    // No object is named for raising, as this lesson is about the team as a whole and not about
    // one widget.
    RaiseAndShow({}, [this] { EndOnDimClick(); });
}

// The hard map's pre-level dialog.
plat::Routine NightmarePrelevelTutorialExecutor::DoActivate() {
    prelevelDialog->OnOpen().AddListener(this, &NightmarePrelevelTutorialExecutor::OnOpen);
    co_return;
}

void NightmarePrelevelTutorialExecutor::OnOpen() {
    std::shared_ptr<Player> player = PlayerData();
    // The lesson needs a selected level, a loaded player in Hard mode and a dialog opened for a
    // Sagamap level; other openings leave the listener waiting.
    if (!metaRecorder->SelectedLevel() || !player || player->progression.GetMode() != ProgressionMode::Hard ||
        prelevelDialog->PrelevelOptions().Type() != LevelType::Sagamap || !Trigger())
        return;
    prelevelDialog->OnOpen().RemoveListener(this, &NightmarePrelevelTutorialExecutor::OnOpen);
    // The team stays locked for the whole lesson, until OnDimClicked releases it.
    prelevelDialog->SetAllowChangeDice(false);
    RaiseAndShow({prelevelDialog->FortunesFavor()}, [this] { EndOnDimClick(); });
}

// Dice changes come back only after the highlight has gone, and completion follows last, so the
// dialog is usable again by the time the lesson counts as done.
void NightmarePrelevelTutorialExecutor::OnDimClicked() {
    highlighter->Unhighlight()->Then(this, [this] {
        prelevelDialog->SetAllowChangeDice(true);
        HideAndComplete();
    });
}

}  // namespace Harrowdel

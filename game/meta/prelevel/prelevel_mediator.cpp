/*
 * Runs the pre-level dialog: fills the slots with the team, lets the player rearrange it, rates it
 * against the offered difficulties and starts the level. OnPreOpen removes barred dice and calls
 * CreateDice, which leads through PopulateDice to InitDifficultySelection and then wires the
 * touches; OnOpen plays waiting unlocks and frees the difficulty scroller. Team edits write slot
 * numbers through the options' positioner into the player's dice, then rebuild the views. A start
 * passes through OnStartClicked, TryToEnterLevel and LoadLevel, which hands team and strength to
 * the recorder's parameters. favour_ and selectedDifficulty_ carry state between these steps.
 */
#include "game/meta/prelevel/prelevel_mediator.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "framework/core/log.h"
#include "game/data/level_parameters.h"
#include "game/dice/dice_view.h"
#include "platform/core/reflect.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(PrelevelDialogMediator, plat::Component);

// Tells whether a special die is left over for a slot that holds a common one. Each unlocked slot
// with a unique die uses up one of the available dice: with 3 available and four unlocked slots,
// two of them unique, 1 die and 2 free slots remain, so the answer is true. Locked slots count for
// neither side.
bool HasReplaceableCritter(int available, const std::vector<bool>& slotUnlocked, const std::vector<bool>& slotUnique) {
    if (available < 1) return false;
    int freeSlots = 0;
    for (size_t i = 0; i < slotUnlocked.size(); ++i) {
        if (!slotUnlocked[i]) continue;
        if (i < slotUnique.size() && slotUnique[i])
            --available;
        else
            ++freeSlots;
    }
    return available > 0 && freeSlots > 0;
}

// Returns the index whose team power lies closest to its recommendation, or -1 when either list is
// empty. Powers of 180 against 100, 200 and 300 give distances 80, 20 and 120, so the result is 1.
// On a tie the earlier index stays, because only a strictly smaller distance replaces it.
int NearestDifficulty(const std::vector<int>& recommended, const std::vector<int>& teamPower) {
    int best = INT_MAX;
    int chosen = -1;
    for (size_t i = 0; i < recommended.size() && i < teamPower.size(); ++i) {
        int distance = std::abs(teamPower[i] - recommended[i]);
        if (distance < best) {
            best = distance;
            chosen = static_cast<int>(i);
        }
    }
    return chosen;
}

namespace {

// The four face kinds the dialog counts; other kinds are not shown.
enum CountedFace { kSword, kShield, kLightning, kStar, kCounted };

// The die's thumbnail, else the portrait of its element. The team's dice are built for the board, without the
// catalogue's thumbnails loaded, so the portrait authored in the die's template is read as well.
std::string PortraitOf(const IDiceView& die) {
    if (!die.Thumbnail().empty()) return die.Thumbnail();
    if (const auto* view = dynamic_cast<const DiceView*>(&die); view && !view->thumbnail.empty())
        return view->thumbnail;
    return ElementPortrait(die.Element());
}

// Maps a face to its place in the counts array of PopulateDice; -1 marks a face that the caller
// must skip before indexing.
int CountedIndex(FaceType face) {
    switch (face) {
        case FaceType::Sword:
            return kSword;
        case FaceType::Shield:
            return kShield;
        case FaceType::Lightning:
            return kLightning;
        case FaceType::Star:
            return kStar;
        default:
            return -1;
    }
}

// The map's team, for options that name no team of their own.
struct MapTeam : IDicePositioner {
    int GetPosition(const Harrowdel::Dice& dice) const override { return dice.GetPosition(DicePosition::SagaMap); }
    void SetPosition(Harrowdel::Dice& dice, int slot) const override { dice.SetPosition(DicePosition::SagaMap, slot); }
};

}  // namespace

// An index outside the slots gives an empty reference, so the touch handlers can pass on the index
// they receive and test only the result.
template <class V>
plat::Ref<PrelevelDiceSlot> PrelevelDialogMediatorBase<V>::SlotAt(int index) const {
    std::vector<plat::Ref<PrelevelDiceSlot>> slots = Dialog().Slots();
    if (index < 0 || index >= static_cast<int>(slots.size())) return {};
    return slots[index];
}

template <class V>
void PrelevelDialogMediatorBase<V>::SetStartInteractable(bool interactable) {
    if (auto start = Dialog().StartGameButton()) start->SetInteractable(interactable);
}

// Without a favour no die type counts as favoured.
template <class V>
bool PrelevelDialogMediatorBase<V>::IsFavoured(const IFortunesFavor* favour, const std::string& diceType) const {
    return favour && favour->IsActive(AvailableDice->Element(diceType));
}

template <class V>
void PrelevelDialogMediatorBase<V>::OnRegister() {
    DialogMediator<V>::OnRegister();
    V& dialog = Dialog();
    if (auto start = dialog.StartGameButton()) start->onClick.AddListener(this, [this] { OnStartClicked(); });
    // The callback already installed on the dialog is kept and run first; replacing it outright
    // would lose whatever it does.
    std::function<void()> previous = dialog.OnAllowDiceChange;
    dialog.OnAllowDiceChange = [this, previous] {
        if (previous) previous();
        InitDiceInput();
    };
    if (dialog.difficultySelector)
        dialog.difficultySelector->OnSnapStateChanged().AddListener(
            this, [this](const SnapStateEventData& data) { DifficultyChanged(data); });
}

// Prepares everything that must be right before the dialog is seen. The favour is fetched first
// because the barring of dice, the slots and the strength calculation all read it.
template <class V>
plat::Ref<plat::Promise<>> PrelevelDialogMediatorBase<V>::OnPreOpen(bool reshow) {
    V& dialog = Dialog();
    // The scroller stays off until OnOpen has laid out the selectors and can snap to the chosen
    // one.
    if (dialog.difficultySelector) dialog.difficultySelector->SetEnabled(false);
    slotsToUnlock_.clear();
    const Harrowdel::PrelevelOptions& options = Options();
    // This pointer does not own the favour, which belongs to the options or their level, so it is
    // fetched again at each opening.
    favour_ = options.FortunesFavor();

    // Dice that may not play this level leave its team.
    if (Harrowdel::Player* player = Player->Data().get()) {
        const plat::Ref<LevelMeta>& level = options.Level();
        const plat::Ref<IDicePositioner>& positioner = options.DicePositioner();
        if (positioner)
            for (const auto& die : player->DiceList()) {
                if (!die) continue;
                bool barred = level && level->IsDiceExcluded(die->Type());
                const bool favoured = IsFavoured(favour_, die->Type());
                if (options.BlockFavoredElements && favoured) barred = true;
                if (options.BlockNonFavoredElements && !favoured) barred = true;
                // Position -1 takes the die out of the team. This changes the player's own dice
                // and must come before CreateDice, which builds the views from those positions.
                if (barred) positioner->SetPosition(*die, -1);
            }
    }
    CreateDice(reshow);
    const bool festival = MetaSettings && ServerTime && MetaSettings->IsChinaFestivalActive(ServerTime->CurrentTime());
    dialog.SetBanner(options.Type(), festival);
    for (ElementType element : {ElementType::NoElement, ElementType::Fire, ElementType::Water, ElementType::Earth,
                                ElementType::Air, ElementType::Chaos}) {
        const bool visible = favour_ && favour_->IsActive(element);
        // With only BlockNonFavoredElements set and fire favoured, fire is visible and unblocked
        // while water is hidden and blocked; with only BlockFavoredElements set, the visible fire
        // is the blocked one.
        const bool blocked = visible ? options.BlockFavoredElements : options.BlockNonFavoredElements;
        dialog.SetFortuneFavor(element, visible, blocked);
    }
    if (const auto& price = options.Cost())
        if (auto cost = dialog.EnergyCost()) cost->UpdateCost(price->energy, price->diamonds);
    // The start button and the dice input are switched off on the way into a level, so a new
    // opening has to switch them on again.
    SetStartInteractable(true);
    if (dialog.diceInput) dialog.diceInput->SetInteractable(true);
    return DialogMediator<V>::OnPreOpen(reshow);
}

// Rebuilds the dice views from the saved positions, then the slots, then the input. With reshow
// set, the chosen difficulty survives the rebuild.
template <class V>
void PrelevelDialogMediatorBase<V>::CreateDice(bool reshow) {
    const Harrowdel::PrelevelOptions& options = Options();
    const plat::Ref<LevelMeta>& level = options.Level();
    const Harrowdel::Player* player = Player->Data().get();
    // A tutorial level that the player's tutorial progress has already reached shows the level's
    // own dice with all slots locked. At progress 3, level 3 is locked this way and level 4 is
    // not.
    const bool lockAll = options.Type() == LevelType::Tutorial && level && player &&
                         player->progression.GetTotalProgress(ProgressionMode::Tutorial) >= level->SagaMapNumber();
    std::vector<plat::Ref<IDiceView>> dice;
    static const MapTeam mapTeam;
    const IDicePositioner& positioner =
        options.DicePositioner() ? static_cast<const IDicePositioner&>(*options.DicePositioner()) : mapTeam;
    if (lockAll)
        DiceBuilder->CreateDiceInUse(dice, positioner, TutorialToCommonDice(level->DiceModels()), 0);
    else
        DiceBuilder->CreateDiceInUse(dice, positioner, 0);
    for (const auto& die : dice) {
        if (!die) continue;
        // A common die shows level 1 and a unique die its own level, unless the options normalise
        // the team. The cap comes last so that it holds for a normalised level too: level 10 on a
        // die with 7 levels becomes 7. A die without any listed levels is not capped.
        int shown = die->Unique() ? die->Level() : 1;
        if (options.NormalizedDiceLevel() > 0) shown = options.NormalizedDiceLevel();
        const int levels = static_cast<int>(die->Progression().Levels().size());
        if (levels > 0) shown = std::min(shown, levels);
        die->SetLevel(shown);
    }
    PopulateDice(dice, reshow, lockAll);
    // The input takes its views from the slots, so it can be wired only after PopulateDice has put
    // the new dice there.
    InitDiceInput();
}

// Replaces the tutorial die by the common die and keeps its level, evolution and position. The
// order and number of dice stay the same.
template <class V>
std::vector<Harrowdel::Dice> PrelevelDialogMediatorBase<V>::TutorialToCommonDice(
    const std::vector<Harrowdel::Dice>& dice) const {
    std::vector<Harrowdel::Dice> result;
    result.reserve(dice.size());
    const std::string tutorial = AvailableDice->TutorialDiceHandle().DiceName();
    const std::string common = AvailableDice->CommonDiceHandle().DiceName();
    for (const auto& die : dice) {
        if (die.Type() == tutorial)
            result.emplace_back(common, die.Level(), die.Evolution(), die.Position());
        else
            result.push_back(die);
    }
    return result;
}

// Gives the elements to mark in the slots and to pass to the strength calculation: none for a
// level type that does not support favours or while the favour is off. The barring in OnPreOpen
// does not pass through here and asks favour_ directly.
template <class V>
void PrelevelDialogMediatorBase<V>::GetFortunesFavors(std::vector<ElementType>& result) const {
    result.clear();
    if (!favour_) return;
    favour_->GetActive(result);
    if (!Options().SupportFortunesFavor() || !favour_->Enabled()) result.clear();
}

// Puts each die into the slot with the same index and refreshes what depends on it: skill,
// portrait, face totals, glow and finally the difficulties. SetDice runs first because the loop
// relies on the slots' new locked state.
template <class V>
void PrelevelDialogMediatorBase<V>::PopulateDice(const std::vector<plat::Ref<IDiceView>>& dice, bool reshow,
                                                 bool lockAll) {
    V& dialog = Dialog();
    std::vector<ElementType> favoured;
    GetFortunesFavors(favoured);
    const std::vector<int> slotLevels = Experience->DiceSlotLevels();
    dialog.SetDice(dice, slotLevels, Experience->CurrentLevel(), favoured, lockAll, *StatCounter);
    int counts[kCounted] = {0, 0, 0, 0};
    uniqueDice_.clear();
    std::vector<plat::Ref<PrelevelDiceSlot>> slots = dialog.Slots();
    for (size_t i = 0; i < slots.size() && i < dice.size(); ++i) {
        PrelevelDiceSlot* slot = slots[i].Get();
        const plat::Ref<IDiceView>& die = dice[i];
        if (!slot || !die) continue;
        if (slot->skill && die->Unique()) {
            slot->SetSkillActive(die->SkillEnabled());
            plat::Ref<IPlayerSkill> skill = die->Skill();
            const IPlayerSkillLevel* skillLevel = die->SkillLevel();
            if (die->SkillEnabled() && skill && skillLevel && slot->skillCharge) {
                // The text shows the starting charge over the full charge. A skill with charge 10,
                // a reduction of 2, a back row modifier of 1 and a starting charge of 3 shows
                // "3/9"; without the dice feature it shows "3/8".
                const int full = skill->Charge() - skillLevel->ReduceFullCharge() +
                                 (DiceFeature ? DiceFeature->BackRowSkillChargeMod() : 0);
                slot->skillCharge->SetText(fmt::format("{}/{}", skillLevel->IntialCharge(), full));
            }
        } else if (slot->skill) {
            slot->SetSkillActive(false);
        }
        if (die->Unique()) uniqueDice_.push_back(die);
        if (slot->portrait) {
            const std::string thumbnail = PortraitOf(*die);
            SetSpriteByName(*slot->portrait, thumbnail);
            slot->portrait->SetPreserveAspect(true);
            // Without a portrait name the image turns fully transparent, so no earlier picture
            // remains visible in the slot.
            slot->portrait->SetColour({1, 1, 1, thumbnail.empty() ? 0.0f : 1.0f});
        }
        DiceBuilder->SetupFaces(die, slot->faces, slot->Locked());
        die->GameObject().SetLayer(V::DiceLayer(), true);
        // The die's own shadow is switched off; LiftPortrait and ReturnPortrait fade the slot's
        // shadow instead.
        if (auto shadow = die->Shadow()) shadow->SetActive(false);
        // Faces are counted one by one, so a die with two swords adds 2. This happens before the
        // lock is looked at, so dice in locked slots count as well.
        for (FaceType face : die->FaceTypes()) {
            int index = CountedIndex(face);
            if (index >= 0) ++counts[index];
        }
        // A glow marks an open slot that still holds a common die. The first time such a slot
        // appears open, it is queued for the lock animation in OnOpen and glows only after that. A
        // slot that opens with a unique die in it is not marked as seen here, so its animation
        // waits for a common die.
        if (slot->Locked() || die->Unique()) {
            slot->ShowGlow(false);
        } else if (LocalDeviceData && !LocalDeviceData->HasSeenDiceSlotUnlock(static_cast<int>(i))) {
            slotsToUnlock_.insert(static_cast<int>(i));
            slot->PrepareBreakLock();
            slot->ShowGlow(false);
            LocalDeviceData->MarkDiceSlotUnlockAsSeen(static_cast<int>(i));
        } else {
            slot->ShowGlow(true);
        }
    }
    dialog.SetSwords(counts[kSword]);
    dialog.SetShields(counts[kShield]);
    dialog.SetLightnings(counts[kLightning]);
    dialog.SetStars(counts[kStar]);
    InitDifficultySelection(dice, reshow);
}

// Matches the offered difficulties with selectors, rates the team against each offer and, unless
// this is a reshow, picks the closest one.
template <class V>
void PrelevelDialogMediatorBase<V>::InitDifficultySelection(const std::vector<plat::Ref<IDiceView>>& dice,
                                                            bool reshow) {
    // Set while a swap rebuilds the views, so that the selectors and the player's choice stay as
    // they are.
    if (preventDifficultyChanges_) return;
    V& dialog = Dialog();
    const Harrowdel::PrelevelOptions& options = Options();
    plat::Ref<ILevelBalancer> balancer =
        options.LevelBalancer() ? options.LevelBalancer() : dialog.DefaultLevelBalancer.Get();
    std::vector<plat::Ref<LevelDifficultySelector>> selectors;
    dialog.GetDifficultySelectors(selectors);
    const auto& difficulties = options.Difficulties();
    int best = INT_MAX;
    // The loop covers the longer of both lists. Three offers and one selector reuse the first and
    // clone two more; one offer and three selectors hide the last two.
    const size_t count = std::max(difficulties.size(), selectors.size());
    for (size_t index = 0; index < count; ++index) {
        if (index >= difficulties.size()) {
            if (selectors[index]) selectors[index]->GameObject().SetActive(false);
            continue;
        }
        plat::Ref<LevelDifficultySelector> selector = index < selectors.size() ? selectors[index] : nullptr;
        if (!selector && dialog.levelDifficultyProto && dialog.levelDifficultyContainer) {
            plat::Ref<plat::GameObject> copy = dialog.levelDifficultyProto->GameObject().Clone();
            copy->SetName(fmt::format("{0}{1}", dialog.levelDifficultyProto->GameObject().Name(), index + 1));
            copy->Transform().SetParent(dialog.levelDifficultyContainer.Get(), false);
            // The copy arrives with the prototype's local transform, which is reset so that the
            // container alone places it.
            copy->Transform().ResetToIdentity();
            selector = copy->GetComponent<LevelDifficultySelector>();
        }
        if (!selector) continue;
        selector->GameObject().SetActive(true);
        std::vector<ElementType> favoured;
        GetFortunesFavors(favoured);
        // The challenge multiplier takes the place of the options' value. By default the options
        // hold -1, and only a value above zero is reported to the selector as in force.
        float normalizer = options.TeamRelativeDifficulty();
        if (options.ChallengeMode() && ChallengeModeFeature) normalizer = ChallengeModeFeature->ChallengeMultiplier();
        const plat::Ref<ILevelDifficulty>& difficulty = difficulties[index];
        plat::Ref<ILevelStrength> strength;
        if (balancer)
            strength = balancer->CalculateLevelStrength(
                options.Level(), dice, &favoured, difficulty ? difficulty->DifficultyMultiplier() : 1.0f, normalizer);
        selector->Populate(static_cast<int>(index) + 1, difficulty, strength, normalizer > 0.0f);
        // A reshow repopulates the same selector objects, so selectedDifficulty_ stays valid and
        // shows new numbers. On a fresh opening the smallest gap wins and a tie keeps the earlier
        // offer: team power 500 against 400 and 600 is 100 away from both, so the first stays.
        if (!reshow) {
            int distance = std::abs(selector->TeamPower() - selector->Recommended());
            if (distance < best) {
                best = distance;
                selectedDifficulty_ = selector;
            }
        }
        UpdateCrit(strength);
    }
    // A reshow keeps its choice; a first opening without any offer falls back on the template.
    if (!selectedDifficulty_ && !selectors.empty()) selectedDifficulty_ = selectors.front();
    UpdateDifficultySelectorStates();
}

// The chance is a fraction, so 0.25 is shown as "25%". A null strength leaves the label as it was.
template <class V>
void PrelevelDialogMediatorBase<V>::UpdateCrit(const plat::Ref<ILevelStrength>& strength) {
    V& dialog = Dialog();
    if (!dialog.critLabel || !strength) return;
    dialog.critLabel->SetText(fmt::format("{:.0f}%", strength->CriticalChance() * 100.0f));
}

// Opens and closes the tournament's difficulties and moves the scroller back if the current one is
// closed. Other level types leave here at once with their selectors untouched.
template <class V>
void PrelevelDialogMediatorBase<V>::UpdateDifficultySelectorStates() {
    if (Options().Type() != LevelType::Tournament) return;
    V& dialog = Dialog();
    std::vector<plat::Ref<LevelDifficultySelector>> selectors;
    dialog.GetDifficultySelectors(selectors);
    // A difficulty opens when the team's power times the tournament feature's modifier reaches its recommendation.
    const float modifier = TournamentFeature ? TournamentFeature->MaxDifficultyModifier() : 1.0f;
    // A modifier below 1 is raised to 1. With modifier 1.5 and team power 1000 the limit is 1500,
    // so recommendations of 900 and 1400 are open and 1600 is closed.
    const int limit = selectors.empty() ? 0 : static_cast<int>(std::max(modifier, 1.0f) * selectors[0]->TeamPower());
    int current = 0;
    for (size_t i = 0; i < selectors.size(); ++i)
        if (selectors[i] == selectedDifficulty_) current = static_cast<int>(i);
    int highest = 0;
    for (size_t i = 0; i < selectors.size(); ++i) {
        // The first difficulty is open whatever the team's power, so there is at least one to fall
        // back on.
        const bool allowed = i == 0 || limit >= selectors[i]->Recommended();
        selectors[i]->SetAllowed(allowed);
        if (allowed) highest = static_cast<int>(i);
    }
    // With no selectors both numbers are 0, so the list is not indexed. The selection itself is
    // not changed here; it follows in DifficultyChanged once the scroller reports that it has
    // settled.
    if (highest < current && dialog.difficultySelector)
        dialog.difficultySelector->SnapTo(selectors[highest]->GameObject().Transform());
}

template <class V>
void PrelevelDialogMediatorBase<V>::DifficultyChanged(const SnapStateEventData& data) {
    // Only a finished snap changes the selection. In the states before that the selectors are
    // merely checked again.
    if (data.state == ScrollRect2::SnapState::End && data.target) {
        if (auto selector = data.target->GameObject().template GetComponent<LevelDifficultySelector>()) {
            selectedDifficulty_ = selector;
            Dialog().SetPower(selector, 0.0f);
        }
    }
    UpdateDifficultySelectorStates();
}

// Plays what should be seen once the dialog is open, then hands the difficulty scroller to the
// player with the chosen offer in place.
template <class V>
void PrelevelDialogMediatorBase<V>::OnOpen() {
    DialogMediator<V>::OnOpen();
    V& dialog = Dialog();
    const std::vector<int> levels = Experience->DiceSlotLevels();
    for (int index : slotsToUnlock_) {
        if (LocalDeviceData) LocalDeviceData->MarkDiceSlotUnlockAsSeen(index);
        plat::Ref<PrelevelDiceSlot> slot = SlotAt(index);
        if (!slot) continue;
        // The slot's unlock level is passed to the animation, or 0 when the level list is shorter
        // than the slots.
        const int unlockAt = index < static_cast<int>(levels.size()) ? levels[index] : 0;
        // The glow waits for the lock to finish breaking; PopulateDice has kept it off for these
        // slots until now.
        slot->BreakLock(unlockAt)->Then(this, [slot] {
            if (slot) slot->ShowGlow(true);
        });
    }
    slotsToUnlock_.clear();
    dialog.FlattenHierarchy(true);
    dialog.SetPower(selectedDifficulty_, 0.0f);
    if (dialog.difficultySelector) {
        dialog.difficultySelector->SetEnabled(true);
        // The new selectors stand in place before the scroller snaps to one.
        if (dialog.levelDifficultyContainer) plat::LayoutRebuilder::Rebuild(*dialog.levelDifficultyContainer);
        // When there is nothing on offer, the fallback selector has been hidden by
        // InitDifficultySelection, and the scroller must not snap to it.
        if (selectedDifficulty_ && selectedDifficulty_->GameObject().ActiveInHierarchy())
            dialog.difficultySelector->SnapTo(selectedDifficulty_->GameObject().Transform());
    }
}

// ---- Team editing

template <class V>
void PrelevelDialogMediatorBase<V>::ReturnPortrait(int slotIndex) {
    // Brings a portrait back to rest: full size, home position and shadow shown. It is also used
    // where no lift took place, so it must do no harm to a portrait already at rest.
    plat::Ref<PrelevelDiceSlot> slot = SlotAt(slotIndex);
    plat::GameObject* body = slot ? slot->Body() : nullptr;
    if (!body) return;
    // A lift still running would go on pulling against the return, so it is cancelled first.
    plat::Tweens().Cancel(body);
    body->Transform().SetLocalScale(glm::vec3(1.0f));
    if (auto* rect = dynamic_cast<plat::RectTransform*>(&body->Transform()))
        Dialog().diceVertical.Move(*rect, glm::vec2(0.0f));
    if (slot->shadow) slot->shadow->SetTweenAlpha(Dialog().fadeShadowIn);
}

// Raises the portrait and fades its shadow out. It marks the die being dragged and also the slot
// it hovers over.
template <class V>
void PrelevelDialogMediatorBase<V>::LiftPortrait(int slotIndex) {
    plat::Ref<PrelevelDiceSlot> slot = SlotAt(slotIndex);
    plat::GameObject* body = slot ? slot->Body() : nullptr;
    if (!body) return;
    plat::Tweens().Cancel(body);
    if (auto* rect = dynamic_cast<plat::RectTransform*>(&body->Transform()))
        Dialog().diceVertical.Move(*rect, glm::vec2(Dialog().liftPosition));
    if (slot->shadow) slot->shadow->SetTweenAlpha(Dialog().fadeShadowOut);
}

// Wires the touches from scratch. It runs after each rebuild of the dice and whenever the
// permission to change dice changes.
template <class V>
void PrelevelDialogMediatorBase<V>::InitDiceInput() {
    V& dialog = Dialog();
    plat::Ref<PrelevelDiceInput> input = dialog.diceInput;
    if (!input) return;
    // Dropping the old listeners first keeps a repeated call from handling one touch twice.
    input->Clear();
    std::vector<plat::Ref<PrelevelDiceSlot>> slots = dialog.Slots();
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i]) input->AddDiceView(slots[i]->Dice(), static_cast<int>(i));

    auto scaleBack = [this](int i) {
        if (auto slot = SlotAt(i))
            if (plat::GameObject* body = slot->Body()) body->Transform().SetLocalScale(glm::vec3(1.0f));
    };
    input->OnHold().AddListener(this, [this, scaleBack](int i) {
        scaleBack(i);
        plat::Ref<PrelevelDiceSlot> slot = SlotAt(i);
        plat::Ref<PrelevelDiceInput> diceInput = Dialog().diceInput;
        // A long press opens the info of a unique die only. It is wired before the check of
        // AllowChangeDice below, so it also works for a fixed team.
        if (slot && slot->Dice() && slot->Dice()->Unique() && !Dialog().DisableExamine()) {
            ReturnPortrait(i);
            // No touch may reach the slots while the info dialog has the die. CreateDice wires
            // them again when that dialog closes, however it ends.
            if (diceInput) diceInput->Clear();
            if (DiceInfoDialog) {
                plat::Ref<IDiceView> die = slot->Dice();
                die->GameObject().SetActive(true);
                DiceInfoDialog->OpenInfo(die, slot->DicePosition(), V::DiceLayer(), slot->LevelNum())
                    ->Finally(this, [this, i] {
                        CreateDice(true);
                        ReturnPortrait(i);
                        Dialog().SetPower(selectedDifficulty_, 0.0f);
                    });
            } else {
                // There is no dialog to wait for, so the input that was just cleared is wired
                // again at once.
                InitDiceInput();
            }
        }
        // Ending the press here keeps the release of a long press from also counting as a tap.
        if (diceInput) diceInput->CancelInput();
    });
    // From here on the handlers change the team, so a fixed team goes without them.
    if (!dialog.AllowChangeDice()) return;
    input->OnDown().AddListener(this, [this](int i) {
        plat::Ref<PrelevelDiceSlot> slot = SlotAt(i);
        plat::Ref<PrelevelDiceInput> diceInput = Dialog().diceInput;
        if (slot && !slot->Locked() && slot->Body() && diceInput)
            slot->Body()->Transform().SetLocalScale(diceInput->PressScale());
    });
    input->OnClick().AddListener(this, [this, scaleBack](int i) {
        scaleBack(i);
        plat::Ref<PrelevelDiceSlot> slot = SlotAt(i);
        if (slot && !slot->Locked()) OpenDiceBox(i);
    });
    input->OnExit().AddListener(this, [this, scaleBack](int i, bool) {
        scaleBack(i);
        plat::Ref<PrelevelDiceSlot> slot = SlotAt(i);
        plat::Ref<PrelevelDiceInput> diceInput = Dialog().diceInput;
        if (!slot || slot->Locked()) return;
        // Leaving the pressed slot means its die is now being dragged, so it lifts. Leaving
        // another slot only ends the hover, and that portrait settles back.
        if (diceInput && i == diceInput->Pressed())
            LiftPortrait(i);
        else
            ReturnPortrait(i);
    });
    input->OnEnter().AddListener(this, [this](int i, bool original) {
        plat::Ref<PrelevelDiceSlot> slot = SlotAt(i);
        // Coming back to the pressed slot is no swap target, so nothing lifts there.
        if (original || !slot || slot->Locked()) return;
        LiftPortrait(i);
    });
    input->OnSwap().AddListener(this, [this, scaleBack](int a, int b) {
        scaleBack(a);
        scaleBack(b);
        plat::Ref<PrelevelDiceSlot> first = SlotAt(a);
        plat::Ref<PrelevelDiceSlot> second = SlotAt(b);
        if (!first || !second) return;
        // The positions are saved before the animation starts; the animation only shows a swap
        // that has already happened.
        if (TrySwapDice(a, b)) {
            // Touches stay off while the portraits travel, and CreateDice wires them again at the
            // end.
            if (auto diceInput = Dialog().diceInput) diceInput->Clear();
            AnimateDiceSwap(*first, *second, [this, a, b] {
                // CreateDice(false) would otherwise choose the nearest difficulty anew and
                // overwrite the player's choice.
                preventDifficultyChanges_ = true;
                CreateDice(false);
                preventDifficultyChanges_ = false;
                ReturnPortrait(a);
                ReturnPortrait(b);
                Dialog().SetPower(selectedDifficulty_, 0.0f);
            });
        } else {
            ReturnPortrait(a);
            ReturnPortrait(b);
        }
    });
    input->OnCancel().AddListener(this, [this, scaleBack](int i) {
        scaleBack(i);
        ReturnPortrait(i);
    });
}

// Exchanges the slot numbers of two dice in the player's record; the views are left to the caller.
// For slots 1 and 4, the die from 1 is given 4 and the die from 4 is given 1. It changes nothing
// and returns false if either slot is locked or empty.
template <class V>
bool PrelevelDialogMediatorBase<V>::TrySwapDice(int from, int to) {
    plat::Ref<PrelevelDiceSlot> a = SlotAt(from);
    plat::Ref<PrelevelDiceSlot> b = SlotAt(to);
    if (!a || !b || !a->Dice() || !b->Dice()) return false;
    if (a->Locked() || b->Locked()) return false;
    const std::string first = a->Dice()->Name();
    const std::string second = b->Dice()->Name();
    // Two dice of the same name, such as two common ones, would look no different after a swap.
    if (first == second) return false;
    Harrowdel::Player* player = Player->Data().get();
    const plat::Ref<IDicePositioner>& positioner = Options().DicePositioner();
    if (!player || !positioner) return false;
    std::shared_ptr<Harrowdel::Dice> firstDie = player->FindDice(first, true);
    std::shared_ptr<Harrowdel::Dice> secondDie = player->FindDice(second, true);
    // If the player's record yields no die for one of the names, only the other die moves.
    if (firstDie) positioner->SetPosition(*firstDie, to);
    if (secondDie) positioner->SetPosition(*secondDie, from);
    return true;
}

// Puts a die picked in the dice box into a slot. The die it replaces gets the picked die's former
// position: a die from slot 2 put into slot 5 sends the old one to slot 2, and a die that was at
// -1 sends it out of the team.
template <class V>
bool PrelevelDialogMediatorBase<V>::TrySwapDiceFromBox(const std::string& name, int slotIndex) {
    plat::Ref<PrelevelDiceSlot> slot = SlotAt(slotIndex);
    if (!slot || slot->Locked()) return false;
    if (slot->Dice() && slot->Dice()->Name() == name) return false;
    Harrowdel::Player* player = Player->Data().get();
    const plat::Ref<IDicePositioner>& positioner = Options().DicePositioner();
    if (!player || !positioner) return false;
    std::shared_ptr<Harrowdel::Dice> chosen = player->FindDice(name, true);
    if (!chosen) return false;
    // This must be read before the new position is written, or the replaced die would be given the
    // same slot.
    const int previous = positioner->GetPosition(*chosen);
    std::shared_ptr<Harrowdel::Dice> replaced = slot->Dice() ? player->FindDice(slot->Dice()->Name(), true) : nullptr;
    positioner->SetPosition(*chosen, slotIndex);
    if (replaced) positioner->SetPosition(*replaced, previous);
    Dialog().RaiseOnDiceSelected(name, slotIndex);
    return true;
}

// Lets the player choose a die for the slot, offering the box the same bars that OnPreOpen applies
// to the team.
template <class V>
void PrelevelDialogMediatorBase<V>::OpenDiceBox(int slotIndex) {
    V& dialog = Dialog();
    if (!dialog.AllowChangeDice()) return;
    plat::Ref<PrelevelDiceSlot> slot = SlotAt(slotIndex);
    if (!slot) return;
    if (plat::GameObject* body = slot->Body()) body->Transform().SetLocalScale(glm::vec3(1.0f));
    // The slot's own event is raised even when no dice box is bound, so its listeners hear of the
    // tap either way.
    slot->OnClick().Dispatch();
    if (!DiceBox) return;
    const Harrowdel::PrelevelOptions& options = Options();
    std::shared_ptr<const IFortunesFavor> restriction;
    // Without a blocking flag the restriction stays null, even if the level has a favour.
    if ((options.BlockNonFavoredElements || options.BlockFavoredElements) && favour_) {
        // The box keeps its own copy of the level's favour.
        auto copy = std::make_shared<Harrowdel::FortunesFavor>();
        copy->enabled = favour_->Enabled();
        for (ElementType element :
             {ElementType::Fire, ElementType::Earth, ElementType::Water, ElementType::Air, ElementType::Chaos}) {
            const bool active = favour_->IsActive(element);
            switch (element) {
                case ElementType::Fire:
                    copy->fire = active;
                    break;
                case ElementType::Earth:
                    copy->earth = active;
                    break;
                case ElementType::Water:
                    copy->water = active;
                    break;
                case ElementType::Air:
                    copy->air = active;
                    break;
                case ElementType::Chaos:
                    copy->chaos = active;
                    break;
                default:
                    break;
            }
        }
        restriction = copy;
    }
    DiceBoxArgs::Excluded excluded;
    if (options.Level() && options.Level()->HasExcludedDice()) {
        plat::Ref<LevelMeta> level = options.Level();
        // The function holds its own reference to the level, so it does not depend on the options
        // while the box is open.
        excluded = [level](const std::string& name) { return level && level->IsDiceExcluded(name); };
    }
    DiceBoxArgs args = DiceBoxArgs::Create(DiceBoxMode::Select, options.DicePositioner());
    args.SetSelectedDice(slot->Dice() ? slot->Dice()->Name() : std::string())
        .SetRestrictions(restriction, options.BlockFavoredElements, excluded);
    DiceBox->DirectOpen(args)->Then(this, [this, slotIndex](const std::string& result) {
        // Only a real change rebuilds the dice, and as a reshow, so the chosen difficulty stays.
        if (TrySwapDiceFromBox(result, slotIndex)) CreateDice(true);
        UpdateDifficultySelectorStates();
        Dialog().SetPower(selectedDifficulty_, 0.0f);
    });
}

// Moves both portraits along mirrored curves and calls onComplete once at the end. If a portrait
// is missing it calls onComplete at once, so the caller's rebuild takes place in either case.
template <class V>
void PrelevelDialogMediatorBase<V>::AnimateDiceSwap(PrelevelDiceSlot& a, PrelevelDiceSlot& b,
                                                    std::function<void()> onComplete) {
    if (!a.Body() || !b.Body()) {
        if (onComplete) onComplete();
        return;
    }
    plat::GameObject& first = *a.Body();
    plat::GameObject& second = *b.Body();
    // The path runs between the dice's resting places, its bend and rise measured in dice: one unit is one die as
    // the slot shows it. Each portrait carries its die, so it travels the same path, shifted by where its die sits
    // on it.
    auto place = [](PrelevelDiceSlot& slot, plat::GameObject& body) {
        plat::Ref<IDiceView> die = slot.Dice();
        return die ? die->OriginalWorldPosition() : body.Transform().Position();
    };
    auto carried = [](PrelevelDiceSlot& slot, plat::GameObject& body) {
        plat::Ref<IDiceView> die = slot.Dice();
        return die ? die->GameObject().Transform().Position() - body.Transform().Position() : glm::vec3(0.0f);
    };
    const glm::vec3 A = place(a, first);
    const glm::vec3 B = place(b, second);
    plat::Ref<IDiceView> sizing = a.Dice() ? a.Dice() : b.Dice();
    // The scale is taken without its sign, so a mirrored parent does not turn the bend and the
    // rise around.
    const float unit = sizing ? std::abs(sizing->GameObject().Transform().LossyScale().x) : 1.0f;
    const glm::vec3 d = B - A;
    const float length = glm::length(d);
    // Two dice at the same place have no direction between them; a zero vector avoids the division
    // by zero and leaves only the rise.
    const glm::vec3 n = length <= 0.00001f ? glm::vec3(0.0f) : d / length;
    // The two pass each other on either side of the line between them, both raised towards the viewer.
    const glm::vec3 side = 0.75f * unit * glm::vec3(n.y, -n.x, 0.0f);
    const glm::vec3 up = unit * glm::vec3(0.0f, 0.0f, -1.0f);
    // With A at (0,0,0), B at (4,0,0) and unit 1, side is (0,-0.75,0) and up is (0,0,-1). The
    // first die passes (1,-0.75,-1) and (3,-0.75,-1), the second (3,0.75,-1) and (1,0.75,-1).
    std::vector<glm::vec3> pathA{A, A, A + 0.25f * d + side + up, A + 0.75f * d + side + up, B, B};
    std::vector<glm::vec3> pathB{B, B, A + 0.75f * d - side + up, A + 0.25f * d - side + up, A, A};
    const glm::vec3 carriedA = carried(a, first);
    const glm::vec3 carriedB = carried(b, second);
    // The tween moves the portrait while the path is meant for the die. If the die sits 0.5 above
    // its portrait, each point drops by 0.5 so that the die itself follows the curve.
    for (glm::vec3& point : pathA) point -= carriedA;
    for (glm::vec3& point : pathB) point -= carriedB;
    plat::Tweens().Cancel(&first);
    plat::Tweens().Cancel(&second);
    V& dialog = Dialog();
    dialog.diceSwap.MoveAlongSpline(first, pathA, false);
    plat::Ref<plat::GameObject> keepFirst(&first);
    plat::Ref<plat::GameObject> keepSecond(&second);
    // Both moves start together from the same settings, so a single completion on the second one
    // stands for the pair.
    dialog.diceSwap.MoveAlongSpline(second, pathB, false).OnComplete(this, [keepFirst, keepSecond, onComplete] {
        // The portraits go home; the rebuilt team shows each die in its new slot.
        for (const auto& body : {keepFirst, keepSecond})
            if (body)
                if (auto* rect = dynamic_cast<plat::RectTransform*>(&body->Transform()))
                    rect->SetAnchoredPosition(glm::vec2(0.0f));
        if (onComplete) onComplete();
    });
    if (AudioPlayer && dialog.diceSwapSound && dialog.diceSwapSound->Clip())
        AudioPlayer->Play(dialog.diceSwapSound->Clip(), "Sfx");
}

// ---- Entering the level

template <class V>
bool PrelevelDialogMediatorBase<V>::HasReplacableCritter() {
    // Gathers the numbers for the free function HasReplaceableCritter: the special dice the player
    // could use here, and the state of each slot. Dice already in the team are counted too, since
    // that function subtracts them again.
    const Harrowdel::PrelevelOptions& options = Options();
    const Harrowdel::Player* player = Player->Data().get();
    if (!player) return false;
    const IFortunesFavor* favour = nullptr;
    if (const auto& selected = MetaRecorder->SelectedLevel(); selected && selected->levelMeta)
        favour = &selected->levelMeta->GetFortunesFavor();
    int available = 0;
    for (const DiceHandle& handle : AvailableDice->DiceHandles()) {
        const std::string name = handle.DiceName();
        // Common dice, dice the player does not own and dice without an evolution are no
        // replacement worth asking about.
        if (name == AvailableDice->CommonDiceHandle().DiceName() || !player->HasDice(name)) continue;
        std::shared_ptr<Harrowdel::Dice> owned = player->FindDice(name, true);
        if (!owned || owned->Evolution() <= 0) continue;
        const bool favoured = favour && favour->IsActive(AvailableDice->Element(name));
        // A die that this level bars is not counted, so the player is not asked about one that
        // could not be used.
        if (options.BlockFavoredElements && favoured) continue;
        if (!options.BlockFavoredElements && options.BlockNonFavoredElements && !favoured) continue;
        ++available;
    }
    std::vector<bool> unlocked;
    std::vector<bool> unique;
    for (const auto& slot : Dialog().Slots()) {
        unlocked.push_back(slot && !slot->Locked());
        unique.push_back(slot && slot->Dice() && slot->Dice()->Unique());
    }
    return HasReplaceableCritter(available, unlocked, unique);
}

// Decides whether to ask before starting: either a better die is left out or the team is too weak
// for the chosen difficulty.
template <class V>
void PrelevelDialogMediatorBase<V>::OnStartClicked() {
    auto start = Dialog().StartGameButton();
    // One entry per press, however fast the taps come.
    if (start && !start->Interactable()) return;
    SetStartInteractable(false);
    const Harrowdel::PrelevelOptions& options = Options();
    const bool critter = HasReplacableCritter();
    bool underpowered = false;
    // Titan levels and levels scaled to the team are exempt from the strength check. With a limit
    // of 0.75 and a recommendation of 1000, a team of 700 is underpowered and one of 750 is not,
    // as the comparison is strict.
    if (options.Type() != LevelType::Titan && !(options.TeamRelativeDifficulty() > 0.0f) && selectedDifficulty_ &&
        MetaSettings)
        underpowered = static_cast<double>(MetaSettings->UnderpoweredTeamLimit()) * selectedDifficulty_->Recommended() >
                       static_cast<double>(selectedDifficulty_->TeamPower());
    // The question is optional: without a prompt or texts the start goes ahead as if the player
    // had agreed.
    if ((!critter && !underpowered) || !PromptDialog || !Dialog().Lang) {
        TryToEnterLevel();
        return;
    }
    ILang& lang = *Dialog().Lang;
    PromptDialogArgs args;
    args.title = lang.PrelevelCritterPromptTitle();
    // When both reasons apply, the player reads only about the unused die.
    args.body = critter ? lang.PrelevelCritterPromptBody() : lang.UnderpoweredTutorial();
    args.primary = lang.PrelevelCritterPromptYes();
    args.secondary = lang.PrelevelCritterPromptNo();
    args.defaultOption = PromptOption::Secondary;
    PromptDialog->DirectOpen(args)->Then(this, [this](const std::string& action) {
        // Only the answer "0" goes on to the level. Any other gives back the start button, which
        // has been off since the press.
        if (action == "0")
            TryToEnterLevel();
        else
            SetStartInteractable(true);
    });
}

// Pays first and loads only after the payment went through. A refused payment takes nothing and
// makes the button usable again.
template <class V>
void PrelevelDialogMediatorBase<V>::TryToEnterLevel() {
    SetStartInteractable(false);
    plat::Ref<IEnergyCostPopulator> cost = Dialog().EnergyCost();
    if (!cost || cost->PayCost(PlayType())) {
        // The price is paid, so the team may no longer change under the level that is being
        // loaded.
        if (auto input = Dialog().diceInput) input->SetInteractable(false);
        LoadLevel();
        return;
    }
    SetStartInteractable(true);
}

// Writes strength, team, positioner and difficulty into the recorder's parameters and then starts
// the level. This must be finished before either the caller's function or the loader runs.
template <class V>
void PrelevelDialogMediatorBase<V>::LoadLevel() {
    if (PreEnterLevel) PreEnterLevel->Dispatch();
    V& dialog = Dialog();
    if (!selectedDifficulty_) selectedDifficulty_ = dialog.levelDifficultyProto;
    const Harrowdel::PrelevelOptions& options = Options();
    plat::Ref<ILevelStrength> strength = selectedDifficulty_ ? selectedDifficulty_->LevelStrength() : nullptr;
    plat::Ref<ILevelParameters> parameters = MetaRecorder->LevelParameters();
    if (parameters) {
        parameters->SetLevelStrength(strength);
        // For a tutorial level the dice in the parameters are left as they are.
        if (options.Type() != LevelType::Tutorial && options.DicePositioner()) {
            std::vector<Harrowdel::Dice> dice;
            if (const Harrowdel::Player* player = Player->Data().get()) {
                std::vector<std::shared_ptr<Harrowdel::Dice>> selected;
                player->GetSelectedDice(*options.DicePositioner(), selected);
                // The dice are copied by value, so later changes to the player's dice do not reach
                // the team stored for this level.
                for (const auto& die : selected)
                    if (die) dice.push_back(*die);
            }
            parameters->SetDice(std::move(dice));
        }
        parameters->SetDicePositioner(options.DicePositioner());
        parameters->SetDifficulty(selectedDifficulty_ ? selectedDifficulty_->LevelDifficulty() : nullptr);
    }
    MetaRecorder->SetIsEnteringLevel(true);
    // The caller receives the position of the chosen selector, so the third offer arrives as 2. A
    // selection that is not in the list is reported as 0.
    if (const StartLevelFunction& start = options.OnStartLevel()) {
        std::vector<plat::Ref<LevelDifficultySelector>> selectors;
        dialog.GetDifficultySelectors(selectors);
        int index = 0;
        for (size_t i = 0; i < selectors.size(); ++i)
            if (selectors[i] == selectedDifficulty_) index = static_cast<int>(i);
        // True means the caller has taken over the start, so the ordinary loading must not run as
        // well; false lets it continue below.
        if (start(strength, index)) return;
    }
    LevelLoader->Load("LoadingScreen", false);
}

// The template's members are defined in this source file, so each view type needs its own
// instantiation here to link.
template class PrelevelDialogMediatorBase<PrelevelDialog>;

}  // namespace Harrowdel

/*
 * Fills in the steps that PartialLevelTutorialExecutor leaves open, so that each lesson raises its
 * own objects and decides when the player may roll. The locking and recipe lessons return false
 * from their before-roll step, watch the dice for the right locks and then show the roll hand;
 * undoing a lock takes them back to the text. The targeting lessons choose a front-row monster,
 * which their shared base waits for. The stun lesson adds a second text after a cascade and
 * borrows the location field of its record for it, so that field must be put back on every way
 * out.
 */
#include "game/tutorials/level/scripted_roll_tutorials.h"

#include <algorithm>

#include "game/dice/dice_view.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/phase_kinds.h"
#include "game/level/core/recipe_display.h"

namespace Harrowdel {

namespace tutorial_detail {

// Appends one entry for each covered cell and keeps what result already holds: an occupant over
// two cells adds two tiles. Cells without a readable tile are skipped, and an unreadable occupant
// adds nothing, so callers can pass the result of a failed search.
template <class R>
void AddTilesTo(IGridController& grid, const plat::Ref<ITileOccupantView>& occupant, std::vector<R>& result) {
    if (!occupant.IsReadable()) return;
    std::vector<kestrel::geom::Coordinate> cells;
    occupant->GetAllLocation(cells);
    for (const kestrel::geom::Coordinate& cell : cells)
        if (plat::Ref<ITileView> tile = grid.GetTile(cell); tile.IsReadable()) result.push_back(R(tile));
}

// The element type of result picks the overload and, through it, R; both share the loop in
// AddTilesTo.
void AddTiles(IGridController& grid, const plat::Ref<ITileOccupantView>& occupant,
              std::vector<plat::Ref<IHighlightable>>& result) {
    AddTilesTo(grid, occupant, result);
}

void AddTiles(IGridController& grid, const plat::Ref<ITileOccupantView>& occupant,
              std::vector<plat::Ref<ITileView>>& result) {
    AddTilesTo(grid, occupant, result);
}

// An empty optional compares unequal to every FaceType, so callers can compare the result with a
// face directly and a die without a face does not match.
std::optional<FaceType> ShownFace(const plat::Ref<IDiceView>& die) {
    if (!die.IsReadable()) return std::nullopt;
    plat::Ref<IFaceView> face = die->ResultFace();
    return face.IsReadable() ? std::optional<FaceType>(face->Type()) : std::nullopt;
}

}  // namespace tutorial_detail

// Rolling: the locker stays shut while the scripted rolls run.
plat::Routine RollTutorialExecutor::DoActivate() {
    diceInteraction->Locking(false, false, {});
    co_return;
}

// Undoes the shut locker from DoActivate, which would otherwise outlast the tutorial.
void RollTutorialExecutor::DoComplete() {
    diceInteraction->Locking(true, false, {});
}

// Locking: before the scripted roll, only the die with the best face can be locked; once it is, the roll hand shows.
plat::Ref<IDiceView> LockingTutorialExecutor::LockDice() const {
    // Faces are the outer loop, so the rank of the face beats the place of the die: for star,
    // shield, shield the second die is returned, although the star comes first.
    for (FaceType face : {FaceType::Sword, FaceType::Shield, FaceType::Star, FaceType::Lightning})
        for (const auto& die : Dice())
            if (tutorial_detail::ShownFace(die) == face) return die;
    // No die shows one of the four faces. HandTarget then gives null and OnTutorialText passes an
    // empty list.
    return {};
}

plat::GameObject* LockingTutorialExecutor::HandTarget() {
    plat::Ref<IDiceView> die = LockDice();
    return die ? &die->GameObject() : nullptr;
}

std::vector<plat::Ref<IHighlightable>> LockingTutorialExecutor::Highlightables() {
    std::vector<plat::Ref<IHighlightable>> raised;
    if (lockContainer.Get()) raised.push_back(plat::Ref<IHighlightable>(lockContainer.Get()));
    return raised;
}

plat::Routine LockingTutorialExecutor::DoActivate() {
    // Added at activation, beside the OnRoll listener that DoTutorial adds later; OnDiceState
    // takes this one off at the first Rolling.
    for (const auto& die : Dice())
        if (die) die->DiceStateChange().AddListener(this, &LockingTutorialExecutor::OnDiceState);
    co_return;
}

bool LockingTutorialExecutor::OnBeforeRoll() {
    // The base shows the text and the hand; its answer, true, is dropped. Returning false keeps
    // rolling shut in DoTutorial until the lock has been made.
    PartialLevelTutorialExecutor::OnBeforeRoll();
    SetGridBlocked(true);
    return false;
}

// Locking opens once the text is up, and for the one die that LockDice picks at that moment.
void LockingTutorialExecutor::OnTutorialText() {
    plat::Ref<IDiceView> die = LockDice();
    diceInteraction->Locking(true, true, die ? TutorialDice{die} : TutorialDice{});
}

void LockingTutorialExecutor::StopListening() {
    for (const auto& die : Dice())
        if (die) die->DiceStateChange().RemoveListener(this, &LockingTutorialExecutor::OnDiceState);
}

// Handles three events: the roll starting, the chosen die being locked, and that die being
// released afterwards. Locking some other die falls through all three tests while tutored_ is
// false.
void LockingTutorialExecutor::OnDiceState(plat::Ref<IDiceView> die, DiceState, DiceState to) {
    if (to == DiceState::Rolling) {
        // The roll the hand asked for has begun: no hand goes on waving over the tumbling dice.
        ClearRollHand();
        ClearHand();
        StopListening();
        return;
    }
    plat::Ref<IDiceView> lockDie = LockDice();
    if (to == DiceState::Locked && die == lockDie) {
        // Set before the text has finished closing, so that releasing the die during that time is
        // still noticed below.
        tutored_ = true;
        Unhighlight();
        // lockDie is captured instead of looked up again, so the callback deals with the die that
        // was really locked.
        Show(false, true, false)->Then(this, [this, lockDie] {
            diceInteraction->Locking(false, false, lockDie ? TutorialDice{lockDie} : TutorialDice{});
            RollHand();
        });
        return;
    }
    // The player has released the die after the lesson was met. The before-roll step runs again
    // with its text, and its false result shuts rolling once more.
    if (tutored_ && lockDie && !lockDie->Is(DiceState::Locked)) {
        tutored_ = false;
        ClearRollHand();
        diceInteraction->Rolling(OnBeforeRoll(), false, {});
    }
}

// Ranged enemies: the monsters behind the front row are raised, tile by tile.
std::vector<plat::Ref<IHighlightable>> RangedEnemyTutorialExecutor::Highlightables() {
    // The grid gives all monsters and the front row; what is in the first list but not in the
    // second stands behind. With A and B in front and C behind them, only the tiles of C are
    // raised.
    std::vector<plat::Ref<IMonsterView>> all;
    gridController->GetOccupants<IMonsterView>(all);
    std::vector<plat::Ref<IMonsterView>> front;
    gridController->GetFrontRow<IMonsterView>(front);
    std::vector<plat::Ref<IHighlightable>> tiles;
    for (const auto& monster : all)
        if (std::find(front.begin(), front.end(), monster) == front.end())
            tutorial_detail::AddTiles(*gridController.Get(), plat::Ref<ITileOccupantView>(monster), tiles);
    return tiles;
}

// Recipes: only the dice that feed the recipe can be locked, the hand on the next one still to lock.
plat::Ref<ITileOccupantView> RecipeTutorialExecutor::RecipeOccupant() const {
    // Searched again on each call, so the ingredients, the raised tiles and CanActivate follow the
    // grid as it is now.
    std::vector<plat::Ref<ITileOccupantView>> occupants;
    gridController->GetOccupants<ITileOccupantView>(occupants);
    for (const auto& occupant : occupants)
        if (occupant->GetRecipe().IsReadable() && gridController->IsVisible(occupant, false)) return occupant;
    return {};
}

// Gives the faces in the recipe's order and keeps repeated ones. Without a recipe on view the list
// is empty, and then no die matches.
std::vector<FaceType> RecipeTutorialExecutor::Ingredients() const {
    std::vector<FaceType> faces;
    plat::Ref<ITileOccupantView> occupant = RecipeOccupant();
    if (!occupant) return faces;
    std::vector<plat::Ref<IIngredient>> ingredients;
    occupant->GetIngredients(ingredients);
    for (const auto& ingredient : ingredients)
        if (ingredient) faces.push_back(ingredient->Type());
    return faces;
}

bool RecipeTutorialExecutor::MatchIngredients(const plat::Ref<IDiceView>& die) const {
    std::optional<FaceType> face = tutorial_detail::ShownFace(die);
    if (!face) return false;
    std::vector<FaceType> ingredients = Ingredients();
    return std::find(ingredients.begin(), ingredients.end(), *face) != ingredients.end();
}

std::vector<plat::Ref<IDiceView>> RecipeTutorialExecutor::RecipeDice() const {
    std::vector<plat::Ref<IDiceView>> matching;
    for (const auto& die : Dice())
        if (MatchIngredients(die)) matching.push_back(die);
    return matching;
}

// Each ingredient looks for a locked die on its own, so a face listed twice is served by one
// locked die showing it. An empty ingredient list gives true.
bool RecipeTutorialExecutor::MatchingSymbolsLocked() const {
    for (FaceType ingredient : Ingredients()) {
        bool served = std::any_of(Dice().begin(), Dice().end(), [ingredient](const auto& die) {
            return die && die->Is(DiceState::Locked) && tutorial_detail::ShownFace(die) == ingredient;
        });
        if (!served) return false;
    }
    return true;
}

plat::GameObject* RecipeTutorialExecutor::HandTarget() {
    // MatchIngredients is false for an unreadable die, so the state is read only from dice that
    // exist. Once all matching dice are locked the result is null and no lock hand is made.
    for (const auto& die : Dice())
        if (MatchIngredients(die) && !die->Is(DiceState::Locked)) return &die->GameObject();
    return nullptr;
}

std::vector<plat::Ref<IHighlightable>> RecipeTutorialExecutor::Highlightables() {
    std::vector<plat::Ref<IHighlightable>> raised;
    if (lockContainer.Get()) raised.push_back(plat::Ref<IHighlightable>(lockContainer.Get()));
    tutorial_detail::AddTiles(*gridController.Get(), RecipeOccupant(), raised);
    return raised;
}

// With a before-roll text the player must lock first, so the answer is false. An empty text, or no
// roll at all, brings no lesson and rolling is allowed.
bool RecipeTutorialExecutor::OnBeforeRoll() {
    PartialLevelTutorialExecutor::OnBeforeRoll();
    return !CurrentRoll() || CurrentRoll()->BeforeRoll().empty();
}

// Listening starts when a text is up, not at activation as in the locking lesson, so earlier
// changes of the dice are not judged.
void RecipeTutorialExecutor::OnTutorialText() {
    diceInteraction->Locking(true, true, RecipeDice());
    Listen(true);
}

void RecipeTutorialExecutor::Listen(bool listen) {
    for (const auto& die : Dice()) {
        if (!die) continue;
        if (listen)
            die->DiceStateChange().AddListener(this, &RecipeTutorialExecutor::OnDiceState);
        else
            die->DiceStateChange().RemoveListener(this, &RecipeTutorialExecutor::OnDiceState);
    }
}

// For a recipe of sword and star, locking the sword moves the hand to the star die, and locking
// the star closes the text and shows the roll hand. Releasing either one after that brings the
// text back.
void RecipeTutorialExecutor::OnDiceState(plat::Ref<IDiceView>, DiceState from, DiceState to) {
    // Both directions count, since a release also changes which die is the next one to lock.
    if (from == DiceState::Locked || to == DiceState::Locked) {
        ClearRollHand();
        ClearHand();
        // The executor's own hand, so that the next clear takes it away: an untracked copy went on waving beside the
        // roll hand, and over the dice once they rolled.
        if (HandTarget() && CurrentRoll())
            if (plat::Ref<TutorialHand> prefab = tutorial_detail::RollHandTemplate(*CurrentRoll()))
                CreateAndWaveHand(prefab, nullptr);
    }
    // A change from Locked to Rolling has just made a new hand in the block above, so the clearing
    // has to come after it.
    if (to == DiceState::Rolling) {
        ClearRollHand();
        ClearHand();
        Listen(false);
        tutored_ = false;
    } else if (to == DiceState::Locked && MatchingSymbolsLocked()) {
        Unhighlight();
        Show(false)->Then(this, [this] {
            // Set when the text has closed; from here on, a missing ingredient counts as a step
            // back.
            tutored_ = true;
            diceInteraction->Locking(true, false, RecipeDice());
            RollHand();
        });
    } else if (tutored_ && !MatchingSymbolsLocked()) {
        tutored_ = false;
        diceInteraction->Rolling(OnBeforeRoll(), false, {});
    }
}

// Targeting: the first front-row monster that is not the target yet.
plat::Ref<IMonsterView> TargetingTutorialExecutor::ChooseTarget() {
    // Without a recorder the current target is empty and the first front monster is taken. If the
    // only front monster is already the target, the result is empty and no tiles are raised.
    plat::Ref<IMonsterView> current = GameRecorder.Get() ? GameRecorder->Target() : plat::Ref<IMonsterView>();
    for (const auto& monster : FrontMonsters())
        if (monster != current) return monster;
    return {};
}

// The same choice as in TargetingTutorialExecutor, written again because the two classes derive
// from different instances of the template.
plat::Ref<IMonsterView> TargetingStunTutorialExecutor::ChooseTarget() {
    plat::Ref<IMonsterView> current = GameRecorder.Get() ? GameRecorder->Target() : plat::Ref<IMonsterView>();
    for (const auto& monster : FrontMonsters())
        if (monster != current) return monster;
    return {};
}

// Stun: the front-row monster in column 2; after the first cascade the stun is explained and the next phase waits.
plat::Ref<IMonsterView> StunTutorialExecutor::ChooseTarget() {
    for (const auto& monster : FrontMonsters())
        if (monster->Location().x == 2) {
            // Kept for BlockDiceWhileWaiting: a player who already aims at this monster has no
            // target to change, so the dice are not blocked.
            alreadyOnTarget_ = GameRecorder.Get() && GameRecorder->Target() == monster;
            return monster;
        }
    alreadyOnTarget_ = false;
    return {};
}

bool StunTutorialExecutor::OnBeforeRoll() {
    // Highlightables keeps a choice that is still readable, so it is dropped here to let each roll
    // choose from the current front row.
    ForgetTarget();
    return TargetingTutorialBase::OnBeforeRoll();
}

plat::Routine StunTutorialExecutor::DoActivate() {
    // This listener stays until CloseStunText removes it, so stunShown_ has to turn away any
    // further cascade that ends in between.
    phases->OnEnd<ICascadePhase>(this, &StunTutorialExecutor::OnCascadeEnd);
    co_return;
}

void StunTutorialExecutor::OnCascadeEnd(const plat::Ref<IPhase>&) {
    if (stunShown_) return;
    stunShown_ = true;
    // The old place is saved before it is overwritten; the new one must be set before Show, so
    // that the stun text is shown with it.
    savedLocation_ = Tutorial()->Location();
    Tutorial()->SetLocation(Tutorial()->GetStunTextLocation());
    PhaseBlockers->Add(plat::Ref<IPhaseStartBlocker>(this));
    highlighter->HighlightNothing(Tutorial()->Dim());
    Show(Tutorial()->GetOnStunText())->Then(this, [this] {
        TapCloseHand();
        popDownText->SetOnClick([this] { CloseStunText(); });
    });
}

// The blocker added in OnCascadeEnd goes out here, which lets the next phase start. Clearing the
// click handler first keeps a second tap from running this again.
void StunTutorialExecutor::CloseStunText() {
    popDownText->SetOnClick(nullptr);
    PhaseBlockers->Remove(plat::Ref<IPhaseStartBlocker>(this));
    CloseBanner();
    phases->EndOnEnd<ICascadePhase>(this, &StunTutorialExecutor::OnCascadeEnd);
    RestoreLocation();
    ClearTapCloseHand();
}

void StunTutorialExecutor::RestoreLocation() {
    if (!savedLocation_) return;
    // The record is shared with every later level: it gets its place back.
    if (Tutorial()) Tutorial()->SetLocation(*savedLocation_);
    // Emptying it makes a second call do nothing, as when OnDestroyed follows a normal close.
    savedLocation_.reset();
}

void StunTutorialExecutor::OnDestroyed() {
    // Covers a level that ends while the stun text is still open, when CloseStunText has not run.
    RestoreLocation();
    TargetingTutorialBase::OnDestroyed();
}

}  // namespace Harrowdel

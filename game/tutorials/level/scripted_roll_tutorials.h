// The tutorials that script the level's rolls and shape their before-roll step: rolling, locking, ranged enemies,
// recipes, and choosing the target (with the stun explained after the first cascade).
#pragma once

#include <vector>

#include "game/level/core/grid_controller.h"
#include "game/level/core/grid_view.h"
#include "game/level/core/hud_views.h"
#include "game/level/core/monster_view.h"
#include "game/tutorials/level/partial_level_tutorial_executor.h"
#include "game/tutorials/level/tutorial_records.h"

namespace Harrowdel {

namespace tutorial_detail {
// The tile of every cell the occupant covers, as things to raise.
void AddTiles(IGridController& grid, const plat::Ref<ITileOccupantView>& occupant,
              std::vector<plat::Ref<IHighlightable>>& result);
void AddTiles(IGridController& grid, const plat::Ref<ITileOccupantView>& occupant,
              std::vector<plat::Ref<ITileView>>& result);
// The face a die shows, or none.
std::optional<FaceType> ShownFace(const plat::Ref<IDiceView>& die);
}  // namespace tutorial_detail

// The plain form of the scripted lesson: it shuts the locker for its duration and leaves each step
// of a roll to the base.
class RollTutorialExecutor : public PartialLevelTutorialExecutor<IRollTutorial> {
  protected:
    plat::Routine DoActivate() override;
    void DoComplete() override;
};

// Holds back the roll until one chosen die is locked. Its dice listener runs beside the base's
// OnRoll, so both react when a die starts to roll.
class LockingTutorialExecutor : public PartialLevelTutorialExecutor<ILockingTutorial> {
  public:
    // Without it Highlightables is empty, but the rest of the lesson still runs.
    plat::InjectOptional<ILocksView> lockContainer;

    std::vector<plat::Ref<IHighlightable>> Highlightables() override;
    // Uses the record's own hand even while a roll is current, where the base would take the
    // roll's template.
    plat::Ref<TutorialHand> HandPrefab() override {
        return BlockHand() ? plat::Ref<TutorialHand>() : Tutorial()->Hand();
    }
    plat::GameObject* HandTarget() override;
    bool OnBeforeRoll() override;
    void OnTutorialText() override;
    // The die to lock: the first showing a sword, else a shield, a star, a lightning.
    plat::Ref<IDiceView> LockDice() const;
    bool Tutored() const { return tutored_; }

  protected:
    plat::Routine DoActivate() override;

  private:
    void OnDiceState(plat::Ref<IDiceView> die, DiceState from, DiceState to);
    void StopListening();
    // True from the moment the chosen die is locked until a later change finds it no longer
    // locked.
    bool tutored_ = false;
};

// Differs from the base only in what it raises; the steps, texts and rolling rules are inherited.
class RangedEnemyTutorialExecutor : public PartialLevelTutorialExecutor<IRangedEnemyTutorial> {
  public:
    plat::Inject<IGridController> gridController;
    std::vector<plat::Ref<IHighlightable>> Highlightables() override;
};

// Works like the locking lesson, but with every die whose face the recipe asks for, and with the
// hand moving from one to the next.
class RecipeTutorialExecutor : public PartialLevelTutorialExecutor<IRecipeTutorial> {
  public:
    plat::Inject<IGridController> gridController;
    plat::InjectOptional<ILocksView> lockContainer;

    // The lesson needs a visible occupant with a recipe at the moment it is asked; otherwise it
    // does not start.
    bool CanActivate() override { return RecipeOccupant().IsReadable(); }
    plat::GameObject* HandTarget() override;
    std::vector<plat::Ref<IHighlightable>> Highlightables() override;
    bool OnBeforeRoll() override;
    void OnTutorialText() override;

    // The first visible occupant with a recipe, in the grid's order.
    plat::Ref<ITileOccupantView> RecipeOccupant() const;
    std::vector<FaceType> Ingredients() const;
    bool MatchIngredients(const plat::Ref<IDiceView>& die) const;
    std::vector<plat::Ref<IDiceView>> RecipeDice() const;
    bool MatchingSymbolsLocked() const;

  private:
    void OnDiceState(plat::Ref<IDiceView> die, DiceState from, DiceState to);
    void Listen(bool listen);
    // Set when the text has closed after the last needed lock; cleared by a roll or by releasing a
    // needed die.
    bool tutored_ = false;
};

// Choosing the monster the dice attack; the stun script also explains the stun after the first cascade.
template <class T>
class TargetingTutorialBase : public PartialLevelTutorialExecutor<T> {
  public:
    plat::Inject<IGridController> gridController;
    plat::Inject<TargetSignal> targetSignal;
    plat::InjectOptional<IGridView> gridView;

    // Points at the chosen monster while there is one. After OnTarget has reset the choice it
    // falls back to the die index of the record.
    plat::GameObject* HandTarget() override {
        if (desiredTarget_.IsReadable()) return &desiredTarget_->GameObject();
        return PartialLevelTutorialExecutor<T>::HandTarget();
    }
    std::vector<plat::Ref<IHighlightable>> Highlightables() override {
        // The target is chosen here on first use, so Highlightables must run before HandTarget can
        // give the monster. OnBeforeRoll in the base keeps that order when the roll highlights the
        // dice: it raises first and makes the hand afterwards.
        if (!desiredTarget_.IsReadable()) desiredTarget_ = ChooseTarget();
        std::vector<plat::Ref<IHighlightable>> tiles;
        if (desiredTarget_.IsReadable())
            tutorial_detail::AddTiles(*gridController.Get(), plat::Ref<ITileOccupantView>(desiredTarget_), tiles);
        return tiles;
    }
    void OnTutorialText() override {
        // Waiting for the target starts when a text is up: the dice are blocked if the lesson
        // wants it, and the grid is opened so that a monster can be picked.
        targetSignal->AddListener(this, &TargetingTutorialBase::OnTarget);
        if (BlockDiceWhileWaiting()) this->diceInteraction->SetBlocked(true);
        this->SetGridBlocked(false);
        if (gridView.Get()) gridView->SetTargetingEnabled(true);
    }
    const plat::Ref<IMonsterView>& DesiredTarget() const { return desiredTarget_; }

  protected:
    // May return an empty handle; then nothing is raised and OnTarget accepts no monster.
    virtual plat::Ref<IMonsterView> ChooseTarget() = 0;
    virtual bool BlockDiceWhileWaiting() const { return true; }
    // Decides whether the roll hand appears as soon as the right monster is picked.
    virtual bool RollHandOnTarget() const { return true; }
    void ForgetTarget() { desiredTarget_.Reset(); }

    // The monsters that stood in the front row at the turn's start, in the grid's order.
    std::vector<plat::Ref<IMonsterView>> FrontMonsters() const {
        std::vector<plat::Ref<IMonsterView>> monsters;
        // The distance is the one from the start of the turn, so monsters that have moved since
        // are still judged by where they stood: 1 is in, 2 is out.
        gridController->template GetOccupants<IMonsterView>(
            monsters, [](const plat::Ref<IMonsterView>& monster) { return monster->TurnStartDistance() == 1; });
        return monsters;
    }

  private:
    void OnTarget(MonsterWrapper target) {
        this->SetGridBlocked(false);
        // Picking another monster leaves the listener and the text in place, and the lesson goes
        // on waiting.
        if (!desiredTarget_.IsReadable() || target.monster != desiredTarget_) return;
        // Reset before RollHand, so that a hand target asked for from here on is no longer the
        // monster. The comparison above must come first, as it needs the old value.
        desiredTarget_.Reset();
        this->diceInteraction->SetBlocked(false);
        targetSignal->RemoveListener(this, &TargetingTutorialBase::OnTarget);
        this->Unhighlight();
        this->Show(false, true, false);
        if (RollHandOnTarget()) this->RollHand();
    }

    // Empty until Highlightables chooses, and again after the right pick or ForgetTarget.
    plat::Ref<IMonsterView> desiredTarget_;
};

class TargetingTutorialExecutor : public TargetingTutorialBase<ITargetingTutorial> {
  protected:
    plat::Ref<IMonsterView> ChooseTarget() override;
};

// Chooses like the targeting lesson, but a correct pick closes the text without calling up the
// roll hand.
class TargetingStunTutorialExecutor : public TargetingTutorialBase<ITargetingStunTutorial> {
  protected:
    plat::Ref<IMonsterView> ChooseTarget() override;
    bool RollHandOnTarget() const override { return false; }
};

// Adds to the targeting lesson a text after the first cascade that ends while it listens. That
// text has its own blocker and tap handler and takes no part in the promises of the roll.
class StunTutorialExecutor : public TargetingTutorialBase<IStunTutorial> {
  public:
    bool OnBeforeRoll() override;
    bool AlreadyOnTarget() const { return alreadyOnTarget_; }
    void OnDestroyed() override;

  protected:
    plat::Routine DoActivate() override;
    plat::Ref<IMonsterView> ChooseTarget() override;
    bool BlockDiceWhileWaiting() const override { return !alreadyOnTarget_; }

  private:
    void OnCascadeEnd(const plat::Ref<IPhase>& phase);
    void CloseStunText();
    void RestoreLocation();

    // Written by ChooseTarget and read later in OnTutorialText, so it describes the latest choice
    // and not the target at the time of reading.
    bool alreadyOnTarget_ = false;
    bool stunShown_ = false;
    // Holds a value only while the record carries the place of the stun text; RestoreLocation
    // writes it back and empties it.
    std::optional<glm::vec2> savedLocation_;
};

}  // namespace Harrowdel

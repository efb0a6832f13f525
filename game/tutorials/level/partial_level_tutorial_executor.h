// The executor of tutorials that script the level's rolls: each forced roll in turn arms the roller at the phase
// before the record's MustBeBefore, is talked through with a before-roll text and a hand, holds the turn after the
// roll for its after-roll text until that is tapped, and may hold the next locking phase for an after-turn text.
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "game/dice/dice_view.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/phase_kinds.h"
#include "game/level/core/swipe_roller.h"
#include "game/tutorials/level/in_game_tutorial_executor.h"

namespace Harrowdel {

namespace tutorial_detail {
// A forced roll's text that says nothing (empty, or spaces alone) shows no box and holds no turn.
inline bool Blank(const std::string& text) {
    // Tabs and line breaks count as blank too: "" and " \n" both give npos, while " a" finds its
    // letter at 1 and is shown.
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}
}  // namespace tutorial_detail

// One roll goes round this loop: OnPhaseStart arms it, DoTutorial hooks the dice, OnRoll sees them
// start and stop, and EndOfRoll moves currentRoll_ on. Derived classes shape the loop through
// OnBeforeRoll, OnTutorialText and Highlightables. Two promises keep the steps in order, one for
// the after-roll text and one for the after-turn text; the next step runs when its promise is
// resolved.
template <class T>
class PartialLevelTutorialExecutor : public InGameTutorialExecutor<T>,
                                     public virtual IPartialLevelTutorialExecutor,
                                     public IPhaseStartBlocker {
  public:
    using Base = InGameTutorialExecutor<T>;
    using Base::Complete;
    using Base::Show;

    plat::Inject<ISwipeRoller> swipeRoller;
    plat::Inject<PhaseSignals> phases;
    plat::Inject<PhaseStartBlockers> PhaseBlockers;

    // The answer is constant: a phase is held by adding this object to PhaseBlockers and let go by
    // removing it.
    bool Block() override { return true; }

    const std::shared_ptr<const IForceRoll>& CurrentRoll() const { return currentRoll_; }
    bool CorrectPhase() const { return correctPhase_; }
    bool BlockHand() const { return blockHand_; }

    float HandDelay() override { return currentRoll_ ? currentRoll_->HandDelay() : 0.0f; }
    const Layer* HandLayer() override {
        return currentRoll_ ? currentRoll_->HandLayer() : this->Tutorial()->HandLayer();
    }
    // A negative index in the record means no die is pointed at; 0 and up are passed on as an
    // index into the dice.
    plat::GameObject* HandTarget() override {
        const std::int32_t index = this->Tutorial()->HandOnDiceIndex();
        return index < 0 ? nullptr : tutorial_detail::DieObject(this->Dice(), static_cast<std::size_t>(index));
    }
    // blockHand_ is tested first, so no hand is offered between the end of a roll and EndOfRoll,
    // nor during an after-turn text, even when the roll has a template.
    plat::Ref<TutorialHand> HandPrefab() override {
        if (blockHand_) return {};
        if (currentRoll_) return tutorial_detail::RollHandTemplate(*currentRoll_);
        return this->Tutorial()->Hand();
    }

    // Reached when the last roll is done or when the win phase comes first. Dropping the phase
    // listener keeps later phases from arming the roller, and rolling is given back here because
    // OnPhaseStart and OnRoll turn it off.
    void Complete() override {
        Base::Complete();
        phases->Start()->RemoveListener(this, &PartialLevelTutorialExecutor::OnPhaseStart);
        this->Unhighlight();
        this->diceInteraction->Rolling(true, false, {});
    }

  protected:
    plat::Routine RunPartialActivate() {
        std::vector<std::shared_ptr<const IForceRoll>> rolls = this->Tutorial()->ForceRolls();
        // The first roll is in place before the listener is added and before DoActivate is
        // awaited, so a phase that starts during DoActivate already finds it.
        currentRoll_ = rolls.empty() ? nullptr : rolls.front();
        phases->Start()->AddListener(this, &PartialLevelTutorialExecutor::OnPhaseStart);
        co_await this->DoActivate();
    }

  public:
    plat::Routine Activate() override { return RunPartialActivate(); }

    virtual void OnPhaseStart(plat::Ref<IPhase> phase) {
        plat::Ref<IPhase> before = this->Tutorial()->MustBeBefore();
        // Worked out anew at every phase start, so DoTutorial does nothing outside the phase
        // before MustBeBefore. A record with no readable phase there leaves it false.
        correctPhase_ = false;
        if (before.IsReadable()) {
            // typeid on a reference to a polymorphic object gives the type of the actual phase,
            // not IPhase, and that is the type the order is checked against.
            const IPhase& beforePhase = *before.Get();
            correctPhase_ = phases->IsBefore(phase, std::type_index(typeid(beforePhase)));
        }
        if (phase.IsReadable() && dynamic_cast<const IWinPhase*>(phase.Get()) && !this->Completed()) Complete();
        if (this->Completed()) return;
        if (correctPhase_) {
            swipeRoller->SetForceRoll(currentRoll_);
            // Rolling stays shut while the step is set up; DoTutorial then sets it from the answer
            // of OnBeforeRoll.
            this->diceInteraction->Rolling(false, false, {});
        }
        DoTutorial();
    }

    virtual void DoTutorial() {
        if (!correctPhase_ || !currentRoll_) return;
        for (const auto& die : this->Dice())
            if (die) die->DiceStateChange().AddListener(this, &PartialLevelTutorialExecutor::OnRoll);
        this->diceInteraction->Rolling(OnBeforeRoll(), false, {});
    }

    // The before-roll step of the current roll; the result allows rolling.
    virtual bool OnBeforeRoll() {
        if (!currentRoll_) return true;
        // The callback below keeps this copy, so the roll lives until the text is up even if
        // currentRoll_ has changed.
        std::shared_ptr<const IForceRoll> roll = currentRoll_;
        if (!tutorial_detail::Blank(roll->BeforeRoll())) {
            if (roll->BeforeRollHighlight() == ForceRollHighlight::Dice)
                this->Highlight(roll.get(), this->Dice(), Highlightables());
            else
                this->highlighter->HighlightNothing(this->Tutorial()->Dim());
            Show(roll->BeforeRoll())->Then(this, [this, roll] {
                OnTutorialText();
                // This runs once Show has finished, so currentRoll_ is tested again rather than
                // taken from the start of the step.
                if (currentRoll_ && currentRoll_->BeforeClickClose())
                    this->popDownText->SetOnClick([this] {
                        CloseBanner();
                        if (this->Tutorial()->RollHandAfterCloseTap()) this->RollHand();
                    });
            });
        }
        // The hand does not depend on the text: a roll with a blank BeforeRoll can still wave one.
        // The previous hand is cleared first so that two do not wave together.
        if (plat::Ref<TutorialHand> prefab = tutorial_detail::RollHandTemplate(*roll); prefab.IsReadable()) {
            this->ClearHand();
            this->CreateAndWaveHand(prefab, HandLayer());
        }
        return true;
    }

    // The promise resolves when the after-roll text has been tapped away, or at once when that
    // text is blank, so OnRoll can chain EndOfRoll in both cases.
    virtual plat::Ref<plat::Promise<>> OnAfterRoll() {
        auto done = plat::MakePromise<>();
        if (currentRoll_ && !tutorial_detail::Blank(currentRoll_->AfterRoll())) {
            phases->template OnEnd<IDiceHighlightPhase>(
                this, [this, done](const plat::Ref<IPhase>&) { OnAfterHighlight(done); }, true);
        } else {
            done->Resolve();
        }
        return done;
    }

    virtual void OnTutorialText() {}
    virtual std::vector<plat::Ref<IHighlightable>> Highlightables() { return {}; }

    bool AfterRollCloseHand() const { return this->Tutorial()->AfterRollCloseHand(); }

    // Finds the current roll by pointer, not by content, so the record has to hand out the same
    // roll objects on each call. With rolls A and B, A gives B and B gives null, which ends the
    // tutorial. It also frees the grid, which a before-roll step may have blocked.
    std::shared_ptr<const IForceRoll> GetNextRoll() {
        this->SetGridBlocked(false);
        std::vector<std::shared_ptr<const IForceRoll>> rolls = this->Tutorial()->ForceRolls();
        if (!currentRoll_) return rolls.empty() ? nullptr : rolls.front();
        for (std::size_t i = 0; i < rolls.size(); ++i)
            if (rolls[i] == currentRoll_) return i + 1 < rolls.size() ? rolls[i + 1] : nullptr;
        return nullptr;
    }

    void OnRoll(plat::Ref<IDiceView> die, DiceState from, DiceState to) {
        if (to == DiceState::Rolling) {
            this->ClearRollHand();
            this->ClearHand();
            Show(false);
            this->Unhighlight();
            this->diceInteraction->Rolling(false, false, {});
        } else if (to == DiceState::Rolled) {
            // The first die to report Rolled takes the listener off all of them. Otherwise each
            // further die would start OnAfterRoll again for the same roll.
            for (const auto& each : this->Dice())
                if (each) each->DiceStateChange().RemoveListener(this, &PartialLevelTutorialExecutor::OnRoll);
            blockHand_ = true;
            OnAfterRoll()->Then(this, [this] { EndOfRoll(); });
        }
    }

    void OnAfterHighlight(plat::Ref<plat::Promise<>> done) {
        // The blocker goes in before the text is shown, so the next phase cannot start under it;
        // the tap handler in SetupTapClose takes it out.
        PhaseBlockers->Add(plat::Ref<IPhaseStartBlocker>(this));
        std::shared_ptr<const IForceRoll> roll = currentRoll_;
        if (!roll) return;
        switch (roll->AfterRollHighlight()) {
            case ForceRollHighlight::Dice:
                this->Highlight(roll.get(), this->Dice(), Highlightables());
                break;
            case ForceRollHighlight::Highlightables:
                this->Raise(Highlightables());
                break;
            case ForceRollHighlight::Normal:
                this->highlighter->HighlightNothing(this->Tutorial()->Dim());
                break;
        }
        Show(roll->AfterRoll())->Then(this, [this, done] {
            OnTutorialText();
            SetupTapClose(done);
        });
    }

    void SetupTapClose(plat::Ref<plat::Promise<>> done) {
        if (AfterRollCloseHand()) this->TapCloseHand();
        if (!currentRoll_) return;
        if (!currentRoll_->AfterClickClose()) {
            this->popDownText->SetOnClick(nullptr);
            return;
        }
        // Resolving done comes last, because it leads to EndOfRoll, which may set up the
        // after-turn text or the next roll and should find the blocker and banner gone.
        this->popDownText->SetOnClick([this, done] {
            if (AfterRollCloseHand()) this->ClearTapCloseHand();
            PhaseBlockers->Remove(plat::Ref<IPhaseStartBlocker>(this));
            CloseBanner();
            done->Resolve();
        });
    }

    // Runs at the start of the locking phase when the roll has an after-turn text. The tap undoes
    // what is set here, the blocker and blockHand_, before it resolves done and lets EndOfRoll go
    // on.
    void OnAfterTurn(plat::Ref<plat::Promise<>> done) {
        PhaseBlockers->Add(plat::Ref<IPhaseStartBlocker>(this));
        blockHand_ = true;
        this->highlighter->HighlightNothing(this->Tutorial()->Dim());
        if (!currentRoll_) return;
        Show(currentRoll_->AfterTurn())->Then(this, [this, done] {
            OnTutorialText();
            if (!currentRoll_) return;
            this->popDownText->SetOnClick([this, done] {
                PhaseBlockers->Remove(plat::Ref<IPhaseStartBlocker>(this));
                blockHand_ = false;
                CloseBanner();
                done->Resolve();
            });
        });
    }

    void CloseBanner() {
        this->Unhighlight();
        Show(false, true, false);
    }

  private:
    void EndOfRoll() {
        blockHand_ = false;
        Show(false);
        this->Unhighlight();
        auto turnDone = plat::MakePromise<>();
        if (currentRoll_ && !tutorial_detail::Blank(currentRoll_->AfterTurn())) {
            phases->template OnStart<ILocksPhase>(
                this, [this, turnDone](const plat::Ref<IPhase>&) { OnAfterTurn(turnDone); }, true);
        } else {
            turnDone->Resolve();
        }
        turnDone->Then(this, [this] {
            // currentRoll_ moves on only after the after-turn text is closed, since OnAfterTurn
            // still reads that text from it.
            currentRoll_ = GetNextRoll();
            if (!currentRoll_) Complete();
        });
    }

    // The roll being taught; null before activation, when the record has none, and once the last
    // has been played.
    std::shared_ptr<const IForceRoll> currentRoll_;
    bool correctPhase_ = false;
    // True while an after-roll or after-turn step is running; it makes HandPrefab return nothing.
    bool blockHand_ = false;
};

}  // namespace Harrowdel

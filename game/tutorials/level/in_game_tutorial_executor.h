// The base of the executors of in-level tutorials (see in_game_tutorial.h), and of the partial-level executor that
// scripts the level's rolls.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/highlight/highlighter.h"
#include "game/level/core/dice_highlighter.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/touch_targeting.h"
#include "game/player/player.h"
#include "game/tutorials/level/in_game_tutorial.h"

namespace Harrowdel {

// Raise or Highlight has to come before the Show it belongs to: it stores its promise, and Show
// holds the text back while that promise is pending. Show sets the blocks at once, before any
// wait, and frees the dice when its own promise ends. The grid keeps the state it was given until
// another call or Complete() changes it. The record T supplies the texts, the dim and the hands.
template <class T>
class InGameTutorialExecutor : public TutorialExecutor<T>, public virtual IInGameTutorialExecutor {
  public:
    using Base = TutorialExecutor<T>;
    using Base::Show;

    plat::Inject<IDiceInteraction> diceInteraction;
    plat::Inject<IHighlighter> highlighter;
    plat::Inject<LevelDiceViews> levelDice;
    plat::InjectOptional<IGridTargeter> GridTargeter;
    plat::InjectOptional<IGameRecorder> GameRecorder;

    // The layers are looked up once, here, so they must be registered before the executor is
    // built. A missing one stays null and is handed to CreateHand as it is.
    InGameTutorialExecutor()
        : rollHandLayer_(tutorial_detail::RollHandLayer()), tapCloseHandLayer_(tutorial_detail::TapCloseHandLayer()) {}

    // The level's dice, in their order.
    const TutorialDice& Dice() const {
        // Returned by reference when the level has no dice list, so it has to outlive the call.
        static const TutorialDice none;
        const LevelDiceViews& list = levelDice.Get();
        return list ? *list : none;
    }
    plat::Ref<TutorialHand> RollHandPrefab() const { return this->Tutorial()->RollHand(); }
    plat::Ref<TutorialHand> TapCloseHandPrefab() const { return this->Tutorial()->TapCloseHand(); }
    const plat::Ref<ITutorialHand>& RollHandObject() const { return rollHand_; }
    const plat::Ref<ITutorialHand>& TapCloseHandObject() const { return tapCloseHand_; }

    plat::Ref<IInGameTutorial> InGameTutorial() const override { return plat::Ref<IInGameTutorial>(this->Tutorial()); }
    // Only writes the name to the player record. The overload without arguments is the one that
    // ends the tutorial.
    void Complete(Player& player) override {
        tutorial_detail::RecordCompletion(player, this->Tutorial()->TutorialName(), this->Tutorial()->SaveAfterLevel());
    }
    void Complete() override {
        // Showing a text leaves the grid blocked, so the end of the tutorial has to free it.
        SetGridBlocked(false);
        Base::Complete();
    }

    plat::Ref<plat::Promise<>> Show(bool doShow) override { return Show(doShow, true, true); }
    // Shows or hides the record's texts with the dice and the grid blocked as asked while the transition runs;
    // the dice are free again once it is over.
    plat::Ref<plat::Promise<>> Show(bool doShow, bool rollBlocked, bool gridBlocked) {
        // Both blocks are set before the wait for the highlight, so the player cannot roll or
        // target while the dim is still coming up.
        diceInteraction->SetBlocked(rollBlocked);
        SetGridBlocked(gridBlocked);
        plat::Ref<plat::Promise<>> result = AfterHighlight([this, doShow] { return Base::Show(doShow); });
        // Attached to the outer promise, so the dice stay blocked through the wait for the
        // highlight as well as the text's own transition. They are freed at the end whatever
        // rollBlocked was.
        result->Finally(this, [this] { OnShowTutorial(); });
        return result;
    }
    // One text with dice and grid blocked; the grid stays blocked once it is up.
    plat::Ref<plat::Promise<>> Show(const std::string& text) override {
        SetGridBlocked(true);
        diceInteraction->SetBlocked(true);
        plat::Ref<plat::Promise<>> result = AfterHighlight([this, text] { return Base::Show(text); });
        result->Finally(this, [this] { OnShowTutorial(); });
        return result;
    }

    plat::Ref<plat::Promise<>> Highlight(const IForceRoll* roll, const TutorialDice& dice,
                                         const std::vector<plat::Ref<IHighlightable>>& highlightables) {
        return Raise(tutorial_detail::RaisedSet(roll, dice, highlightables));
    }
    // Dims the screen with the record's dim, the given things raised above it.
    plat::Ref<plat::Promise<>> Raise(const std::vector<plat::Ref<IHighlightable>>& raised) {
        // Replaces the stored promise: a later Show waits for this highlight, while a step already
        // waiting stays with the earlier one.
        highlightPromise_ = highlighter->Highlight(this->Tutorial()->Dim(), tutorial_detail::RaisableObjects(raised));
        return highlightPromise_;
    }
    // Its promise is not stored, so a Show that follows does not wait for the dim to go; a caller
    // that needs that must wait on the result.
    plat::Ref<plat::Promise<>> Unhighlight() { return highlighter->Unhighlight(); }

    void RollHand() {
        plat::GameObject* origin = tutorial_detail::DieObject(Dice(), 0);
        plat::Ref<TutorialHand> prefab = RollHandPrefab();
        // Tested before the old hand is cleared: without a prefab or a first die, a hand already
        // waving is left alone.
        if (!prefab.IsReadable() || !origin) return;
        this->ClearHand(rollHand_);
        rollHand_ = this->CreateHand(prefab, origin, rollHandLayer_);
        if (rollHand_.IsReadable()) rollHand_->Wave(*origin, this->Tutorial()->RollHandDelay());
    }
    void TapCloseHand() {
        // This hand points at the tutorial's content instead of a die, so it needs the content to
        // exist when it is called.
        plat::GameObject* origin = tutorial_detail::ObjectOf(this->Content());
        plat::Ref<TutorialHand> prefab = TapCloseHandPrefab();
        if (!prefab.IsReadable() || !origin) return;
        this->ClearHand(tapCloseHand_);
        tapCloseHand_ = this->CreateHand(prefab, origin, tapCloseHandLayer_);
        if (tapCloseHand_.IsReadable()) tapCloseHand_->Wave(*origin, this->Tutorial()->TapCloseHandDelay());
    }
    void ClearRollHand() {
        this->ClearHand(rollHand_);
        // Emptied after the clearing, so that RollHandObject() no longer hands out the cleared
        // hand.
        rollHand_.Reset();
    }
    void ClearTapCloseHand() {
        this->ClearHand(tapCloseHand_);
        tapCloseHand_.Reset();
    }
    void SetGridBlocked(bool blocked) {
        if (GridTargeter.Get()) GridTargeter->SetBlocked(blocked);
    }

  protected:
    void OnShowTutorial() { diceInteraction->SetBlocked(false); }

  private:
    // Runs the step once the latest highlight has settled.
    template <class F>
    plat::Ref<plat::Promise<>> AfterHighlight(F step) {
        // With no highlight yet, or one that is over, the step runs within this call and its own
        // promise is returned.
        if (!highlightPromise_.IsReadable() || !highlightPromise_->IsPending()) return step();
        auto result = plat::MakePromise<>();
        // The function returns before the step runs, so the callback shares ownership of the step
        // and keeps its captures, such as the text, alive until then.
        auto run = std::make_shared<F>(std::move(step));
        // Two waits in a row: the highlight ends, the step starts, and only the end of the step
        // resolves the promise the caller holds.
        highlightPromise_->Finally(this,
                                   [this, run, result] { (*run)()->Finally(this, [result] { result->Resolve(); }); });
        return result;
    }

    plat::Ref<ITutorialHand> rollHand_;
    plat::Ref<ITutorialHand> tapCloseHand_;
    plat::Ref<plat::Promise<>> highlightPromise_;
    const Layer* rollHandLayer_;
    const Layer* tapCloseHandLayer_;
};

}  // namespace Harrowdel

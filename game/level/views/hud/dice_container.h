// The dice tray: the level's six dice on their places, each linked to its charge indicator and to a card of the dice
// info overlay; the mediator builds the dice when the level loads and drives their touch targeting and examination.
// The dice info button shows the overlay while it is held.
#pragma once

#include <vector>

#include "framework/engine/view_mediator.h"
#include "game/data/level_parameters.h"
#include "game/dice/dice_info.h"
#include "game/effects/animated_text.h"
#include "game/effects/effect_target.h"
#include "game/highlight/highlight_cameras.h"
#include "game/level/core/dice_builder.h"
#include "game/level/core/dice_container.h"
#include "game/level/core/dice_examiner.h"
#include "game/level/core/dice_lifter.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/phase.h"
#include "game/level/core/touch_targeting.h"
#include "game/level/views/hud/skill_charge_indicator.h"
#include "platform/inject/inject.h"
#include "platform/ui/pointer_events.h"

namespace Harrowdel {

class ILang;

// The tray's view. It builds no dice itself; the mediator passes them in through SetDice one at a
// time.
class DiceContainer : public kestrel::engine::EngineComponent, public IDiceContainer, public IDiceOutliner {
  public:
    // Optional to bind, but SkillCharged() needs it and throws without it.
    plat::InjectOptional<SkillChargedSignal> SkillChargedSignalRef;
    // Converts a die's spot to screen coordinates for its info card.
    plat::InjectOptional<IDiceCamera> DiceCamera;
    // Markers for where the dice stand, by die index. Each is switched off once its die has taken
    // its pose; an index without a marker gets no die.
    std::vector<plat::Ref<plat::GameObject>> dicePlaces;
    // The dice info overlay, bound by the level with the dice.
    plat::InjectOptional<IDiceInfoContainer> DiceInfo;
    // Matched to dicePlaces by index. An indicator is switched on when its die is set, and a slot
    // may be empty.
    std::vector<plat::Ref<SkillChargeIndicator>> skills;
    // May be left unset; DicePlane() then supplies fallbackPlane_.
    plat::Ref<HasPlane> dicePlane;
    // Not used by the tray itself, only handed out through ChargeNumber().
    plat::Ref<AnimatedText> chargeNumber;
    // Hidden in Awake, then shown under one die at a time.
    plat::Ref<plat::GameObject> diceOutline;

    // Does nothing when the die is missing or the index has no place. The info card is added only
    // if the overlay is bound and diceBuilder also provides face images.
    void SetDice(int index, const plat::Ref<IDiceView>& dice, IDiceBuilder& diceBuilder, ILang& lang) override;
    // The first call may add a component to the tray, despite the const.
    const IHasPlane& DicePlane() const override;
    // Returns null for an index out of range, negative ones included.
    plat::Ref<ISkillChargeIndicator> GetIndicator(int index) override;
    // Compares by identity and returns the first match. Passing null finds the first indicator
    // that has no die yet.
    plat::Ref<ISkillChargeIndicator> GetIndicator(const plat::Ref<IDiceView>& dice) override;
    const std::vector<plat::Ref<SkillChargeIndicator>>& SkillChargeIndicators() const override { return skills; }
    SkillChargedSignal& SkillCharged() override;
    plat::Ref<IAnimatedText> ChargeNumber() const override { return chargeNumber; }
    void ShowOutline(const plat::Ref<IDiceView>& dice) override;
    void HideOutline() override;
    bool ViewEnabled() const { return Enabled(); }

  protected:
    void Awake() override;

  private:
    // Stays null as long as dicePlane is set.
    plat::Ref<HasPlane> fallbackPlane_;
};

// Connects the tray to the level's signals. Dice exist only after the level-loaded signal, so the
// per-frame work waits for ready_.
class DiceContainerMediator : public ViewMediator<DiceContainer> {
  public:
    // The level's shared list of dice. The mediator fills it only when it finds it empty.
    plat::Inject<LevelDiceViews> Dice;
    plat::Inject<IDiceBuilder> DiceBuilder;
    plat::Inject<LevelLoadedSignal> LevelLoaded;
    plat::Inject<PhaseLifecycleSignal> PhaseLifecycleSignalRef;
    // The targeter, examiner and lifter are optional; each is checked before use, and the tray
    // still gets its dice without them.
    plat::InjectOptional<IDiceTargeter> DiceTargeter;
    plat::InjectOptional<IDiceExaminer> DiceExaminer;
    plat::InjectOptional<IDiceLifter> DiceLifter;
    // Dereferenced unchecked when the dice are built, so it has to be bound by then.
    plat::Inject<IDicePositioner> DicePositioner;
    plat::Inject<ILang> Lang;

    void OnRegister() override;
    bool Ready() const { return ready_; }
    bool CanExamine() const { return canExamine_; }

  protected:
    void Update() override;

  private:
    void OnLevelLoaded(plat::Ref<IEpisode> episode, plat::Ref<LevelMeta> level, std::shared_ptr<Player> player);
    // Updates canExamine_ from the phase and its lifecycle step.
    void OnPhaseLifecycle(plat::Ref<IPhase> phase, PhaseLifecycle lifecycle);

    // True from the start or resume of a roll phase until the next phase signal that is neither.
    bool canExamine_ = false;
    // Set once the build loop has finished and never reset here.
    bool ready_ = false;
};

// The dice info overlay's button.
class IDiceInfoButton {
  public:
    virtual ~IDiceInfoButton() = default;
    virtual plat::Ref<plat::GameObject> TutorialTarget() = 0;
};

// The overlay became visible (true) or hidden; the symbol distribution tutorial listens.
class SymbolDistributionVisibilityChanged : public plat::Signal<bool> {};

// Only reports presses; it holds no visibility state and does not know the overlay. The pointer
// handlers feed pressed_, and the mediator acts on it.
class DiceInfoButton : public kestrel::engine::EngineComponent,
                       public IDiceInfoButton,
                       public IHighlightable,
                       public plat::IPointerDownHandler,
                       public plat::IPointerUpHandler,
                       public plat::IPointerExitHandler {
  public:
    // The button's own object is also the one it reports for highlighting.
    plat::Ref<plat::GameObject> TutorialTarget() override { return plat::Ref<plat::GameObject>(&GameObject()); }
    void GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) override;
    void OnPointerDown(plat::PointerEventData& event) override;
    void OnPointerUp(plat::PointerEventData& event) override;
    void OnPointerExit(plat::PointerEventData& event) override;
    plat::Event<bool>& Pressed() { return pressed_; }
    bool ViewEnabled() const { return Enabled(); }

  private:
    // Carries true on press and false on release or exit, so one press can send false twice.
    plat::Event<bool> pressed_;
};

// Turns the button's raw presses into one show and one hide, and announces each change.
class DiceInfoButtonMediator : public HighlightableMediator<DiceInfoButton> {
  public:
    // When unbound, the visibility state and its signal still follow the button.
    plat::InjectOptional<IDiceInfoContainer> DiceInfoContainer;
    plat::Inject<SymbolDistributionVisibilityChanged> VisibilityChanged;

    void OnRegister() override;
    // Safe to repeat with the same value, which is ignored. Showing passes the button along as the
    // highlightable.
    void SetFacesVisible(bool visible);

  private:
    // The last state applied, and what filters out repeated releases. It starts false, so a first
    // call with false does nothing.
    bool facesVisible_ = false;
};

}  // namespace Harrowdel

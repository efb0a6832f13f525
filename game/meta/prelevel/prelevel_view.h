// The pre-level dialog's view: the level's title and banner, the six slots, the favoured elements, the team's face
// totals, the power meter with the difficulties and the price on the start button; and its proxy.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/engine/layout_helpers.h"
#include "framework/engine/sound_clip.h"
#include "framework/util/tween_settings.h"
#include "game/data/dice_progression.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/dialogs/dialog_settings.h"
#include "game/level/core/level_balancer.h"
#include "game/meta/prelevel/prelevel_dialog.h"
#include "game/meta/prelevel/prelevel_services.h"
#include "game/meta/prelevel/prelevel_slots.h"
#include "game/meta/prelevel/prelevel_widgets.h"
#include "platform/core/color.h"

namespace plat {
class Image;
class Text;
class RectTransform;
}  // namespace plat

namespace Harrowdel {

class IStatCounter;

// Three pairs of sprite name and tint, one each for ordinary, tournament and Titan levels. An
// empty name makes SetBanner leave the banner as it is, and the default white tint leaves a
// sprite's colours unchanged.
struct BannerSprites {
    std::string normal;
    plat::Color normalColor{1, 1, 1, 1};
    std::string tournament;
    plat::Color tournamentColor{1, 1, 1, 1};
    std::string titan;
    plat::Color titanColor{1, 1, 1, 1};
};

// The view proper. It keeps the options of the latest opening and answers most questions about the
// level from them, while a few answers come from the scene objects instead, such as
// SupportFortunesFavor and the face totals. Open it first, then fill it with SetBanner, SetDice
// and SetPower; FlattenHierarchy(true) has to be undone before the slots are back in their own
// places, which Hide does by itself.
class PrelevelDialogBase : public DirectOpenDialog<Harrowdel::PrelevelOptions>, public virtual IPrelevelDialogBase {
  public:
    BannerSprites normalBanners;
    // Used as a whole in place of normalBanners during a festival, so each entry needs a sprite of
    // its own to be shown.
    BannerSprites festivalBanners;
    plat::Ref<EnergyCostPopulator> energyCost;
    // On for RecurringEvent levels only.
    plat::Ref<plat::GameObject> pitSubtitle;
    std::shared_ptr<DialogColor> tournament;
    // The colours for every level type except Titan and Tournament.
    std::shared_ptr<DialogColor> sagaMap;
    std::shared_ptr<DialogColor> titanColors;
    plat::Ref<PrelevelDiceInput> diceInput;
    // Switched on or off at each opening by the options. Its state in the scene is what
    // SupportFortunesFavor reports.
    plat::Ref<plat::GameObject> fortunesFavor;
    plat::Ref<plat::Text> fortunesFavorTitle;
    // The five element pictures need a fixed shape: the first child carries the favour marker's
    // Image, and the marker's first child is the block sign. Without the first child
    // SetFortuneFavor does nothing for that element.
    plat::Ref<plat::Image> fire;
    plat::Ref<plat::Image> earth;
    plat::Ref<plat::Image> water;
    plat::Ref<plat::Image> air;
    plat::Ref<plat::Image> chaos;
    // The labels below double as the store of the face totals, so other text in front of the
    // digits makes a total read as 0.
    plat::Ref<plat::Text> swords;
    plat::Ref<plat::Text> shields;
    plat::Ref<plat::Text> lightnings;
    plat::Ref<plat::Text> stars;
    plat::Ref<plat::Text> spirals;
    // The number in the name is one more than the index used in code: slot1 is index 0 in Slots
    // and takes dice[0].
    plat::Ref<PrelevelDiceSlot> slot1;
    plat::Ref<PrelevelDiceSlot> slot2;
    plat::Ref<PrelevelDiceSlot> slot3;
    plat::Ref<PrelevelDiceSlot> slot4;
    plat::Ref<PrelevelDiceSlot> slot5;
    plat::Ref<PrelevelDiceSlot> slot6;
    kestrel::util::Tween diceVertical;
    kestrel::util::Tween diceSwap;
    // How far a lifted portrait rises above its place.
    glm::vec3 liftPosition{0.0f, 24.0f, 0.0f};
    // The shadow's alpha under a resting and under a lifted portrait.
    float fadeShadowIn = 0.6f;
    float fadeShadowOut = 0.15f;
    std::shared_ptr<kestrel::audio::SoundClip> diceSwapSound;
    plat::Ref<PowerMeter> powerMeter;
    plat::Ref<ScrollRect2> difficultySelector;
    // Only its direct children are searched for selectors, and only for a tournament.
    plat::Ref<plat::RectTransform> levelDifficultyContainer;
    plat::Ref<LevelDifficultySelector> levelDifficultyProto;
    // Shown for tournaments, while levelDifficultySingle is shown for all other types.
    plat::Ref<plat::GameObject> levelDifficultyMultiple;
    plat::Ref<LevelDifficultySelector> levelDifficultySingle;
    // The shared parent the die areas move under while the hierarchy is flat. Without it only the
    // texts are flattened.
    plat::Ref<plat::RectTransform> portraits;
    // Without it FlattenHierarchy does nothing in either direction.
    plat::Ref<kestrel::ui::HierarchyFlattener> hierarchyFlattener;
    plat::Ref<plat::Text> critLabel;
    plat::Ref<plat::GameObject> critRoot;

    // Optional: without it SetDice still places the dice, but sets no element badges and adds no
    // sparkles.
    plat::InjectOptional<IElements> Elements;
    // Used by DirectOpenFromMap alone; the other openings are handed their balancer.
    plat::InjectOptional<ILevelBalancer> DefaultLevelBalancer;

    // Run when AllowChangeDice is set.
    std::function<void()> OnAllowDiceChange;

    // IPrelevelDialogBase
    plat::Ref<IPrelevelDiceInput> DiceInput() override { return diceInput; }
    // The frame's bottom button, the same one whose text an opening sets.
    plat::Ref<plat::Button> StartGameButton() override { return BottomButton(); }
    std::vector<plat::Ref<IPrelevelDiceSlot>> DiceSlots() override;
    // A reference to the stored options and not a copy: the next opening changes what it shows, so
    // do not hold it across openings.
    const Harrowdel::PrelevelOptions& PrelevelOptions() const override { return prelevelOptions_; }
    CloseActionPromise DirectOpenFromMap(std::string title, plat::Ref<LevelMeta> level,
                                         plat::Ref<IDicePositioner> positioner, LevelType type,
                                         Harrowdel::ResourceSink sink, bool isHardMode, bool isChallengeMode) override;
    using DirectOpenDialog<Harrowdel::PrelevelOptions>::DirectOpen;
    CloseActionPromise DirectOpen(std::string title, plat::Ref<LevelMeta> level, plat::Ref<IDicePositioner> positioner,
                                  plat::Ref<ILevelBalancer> balancer, LevelType type, Harrowdel::ResourceSink sink,
                                  PlayCost cost) override;
    CloseActionPromise DirectOpen(std::string title, plat::Ref<LevelMeta> level, plat::Ref<IDicePositioner> positioner,
                                  plat::Ref<ILevelBalancer> balancer, LevelType type, Harrowdel::ResourceSink sink,
                                  std::shared_ptr<const IFortunesFavor> fortunesFavor) override;
    plat::Ref<IEnergyCostPopulator> EnergyCost() override { return energyCost; }
    // Kept in the view and not in the options, so an opening does not reset it; whoever sets it
    // has to clear it again.
    bool DisableExamine() const override { return disableExamine_; }
    void SetDisableExamine(bool value) override { disableExamine_ = value; }
    bool AllowChangeDice() const override { return prelevelOptions_.AllowChangeDice(); }
    void SetAllowChangeDice(bool value) override;
    plat::Ref<plat::GameObject> FortunesFavor() override { return fortunesFavor; }
    // Answered from the scene: it is false while the dialog is inactive, even if the options
    // support the favour.
    bool SupportFortunesFavor() override { return fortunesFavor && fortunesFavor->ActiveInHierarchy(); }
    plat::Ref<kestrel::ui::HierarchyFlattener> HierarchyFlattener() override { return hierarchyFlattener; }
    plat::Event<const std::string&, int>& OnDiceSelected() override { return onDiceSelected_; }
    // Null until SetPower has been given a selector. A new opening does not clear it, so it can
    // still be the choice made for the last level until SetPower runs again.
    plat::Ref<LevelDifficultySelector> SelectedDifficulty() override { return selectedDifficulty_; }
    plat::Event<>& OnPowerUpdated() override { return onPowerUpdated_; }
    plat::Ref<plat::GameObject> PowerMeterObject() override;

    // What the mediator and the tutorials use.
    std::vector<plat::Ref<PrelevelDiceSlot>> Slots();
    // The event's name and slot come from the caller as they are; the slot's range is not checked
    // here.
    void RaiseOnDiceSelected(const std::string& name, int slot) { onDiceSelected_.Dispatch(name, slot); }
    // Shows the selector's powers on the meter, counting the team's number from the last one shown.
    void SetPower(const plat::Ref<LevelDifficultySelector>& selector, float delay);
    // The list is cleared first, so one vector can be reused between calls.
    void GetDifficultySelectors(std::vector<plat::Ref<LevelDifficultySelector>>& result);
    void SetBanner(LevelType type, bool festivalActive);
    void SetFortuneFavor(ElementType element, bool visible, bool blocked);
    void FlattenHierarchy(bool flatten);
    // Fills the six slots; slot i gets dice[i].
    void SetDice(const std::vector<plat::Ref<IDiceView>>& dice, const std::vector<int>& slotLevels, int currentLevel,
                 const std::vector<ElementType>& favoured, bool lockAll, IStatCounter& statCounter);
    int Swords() const;
    void SetSwords(int value);
    int Shields() const;
    void SetShields(int value);
    int Lightnings() const;
    void SetLightnings(int value);
    int Stars() const;
    void SetStars(int value);
    std::vector<plat::Ref<PrelevelDiceSlot>> AbilitySlots();
    std::vector<plat::Ref<IDiceView>> AbilityDice();
    // The render layer the team's dice are put on, as the dice box puts its own.
    static int DiceLayer();
    // The power SetPower last aimed at, which the label may not have reached yet; 0 before the
    // first call.
    int TeamPowerValue() const { return teamPowerValue_; }
    // Tells whether the button shows the common play word, as against a text brought by the
    // options.
    bool TranslateButton() const override;
    std::function<bool(plat::GameObject&)> SetLayerPredicate() override;
    using DirectOpenDialog<Harrowdel::PrelevelOptions>::Hide;
    plat::Ref<plat::Promise<>> Hide(bool toStack, plat::Ref<plat::GameObject> content) override;

  protected:
    void DoDirectOpen(Harrowdel::PrelevelOptions options) override;
    void OnDestroy() override;

  private:
    void AddFavourSparkle(PrelevelDiceSlot& slot, const IDiceView& die);
    plat::Ref<plat::Image> MarkerOf(ElementType element);

    // Replaced whole at each opening; SetAllowChangeDice is the one member here that edits it in
    // between.
    Harrowdel::PrelevelOptions prelevelOptions_;
    // Also the starting number of the next count, so it carries over from one opening to the next.
    int teamPowerValue_ = 0;
    bool disableExamine_ = false;
    plat::Event<const std::string&, int> onDiceSelected_;
    plat::Event<> onPowerUpdated_;
    // Set together with teamPowerValue_, before onPowerUpdated_ is raised, so listeners find the
    // two in step.
    plat::Ref<LevelDifficultySelector> selectedDifficulty_;
    // Holds null for an element whose marker was not found, which keeps the search from being
    // repeated.
    std::map<ElementType, plat::Ref<plat::Image>> cachedFFImages_;
};

// Adds no behaviour of its own. It joins the base view to IPrelevelDialog and is the concrete type
// that is registered and that the proxy loads.
class PrelevelDialog : public PrelevelDialogBase, public virtual IPrelevelDialog {
  public:
    using PrelevelDialogBase::DirectOpen;
};

// Opens the dialog on first use; every other member is the loaded view's.
class PrelevelDialogProxy : public DialogProxyOf<PrelevelDialog, Harrowdel::PrelevelOptions>,
                            public virtual IPrelevelDialog {
  public:
    using DialogProxyOf<PrelevelDialog, Harrowdel::PrelevelOptions>::DirectOpen;
    // This and the two openings below may be called before the view exists: they go through
    // OpenWith, which loads it first. The arguments are copied and held until then.
    CloseActionPromise DirectOpenFromMap(std::string title, plat::Ref<LevelMeta> level,
                                         plat::Ref<IDicePositioner> positioner, LevelType type,
                                         Harrowdel::ResourceSink sink, bool isHardMode, bool isChallengeMode) override;
    CloseActionPromise DirectOpen(std::string title, plat::Ref<LevelMeta> level, plat::Ref<IDicePositioner> positioner,
                                  plat::Ref<ILevelBalancer> balancer, LevelType type, Harrowdel::ResourceSink sink,
                                  PlayCost cost) override;
    CloseActionPromise DirectOpen(std::string title, plat::Ref<LevelMeta> level, plat::Ref<IDicePositioner> positioner,
                                  plat::Ref<ILevelBalancer> balancer, LevelType type, Harrowdel::ResourceSink sink,
                                  std::shared_ptr<const IFortunesFavor> fortunesFavor) override;

    // From here on the members go straight to Loaded() without a LoadDialog of their own, so they
    // are meant for the time after an opening has finished loading. An opening's promise is no
    // sign of that, as it resolves with the close action.
    plat::Ref<IPrelevelDiceInput> DiceInput() override { return Loaded().DiceInput(); }
    plat::Ref<plat::Button> StartGameButton() override { return Loaded().StartGameButton(); }
    std::vector<plat::Ref<IPrelevelDiceSlot>> DiceSlots() override { return Loaded().DiceSlots(); }
    // Refers to the options inside the loaded view, so it is good only as long as that view lives.
    const Harrowdel::PrelevelOptions& PrelevelOptions() const override { return Loaded().PrelevelOptions(); }
    plat::Ref<IEnergyCostPopulator> EnergyCost() override { return Loaded().EnergyCost(); }
    bool DisableExamine() const override { return Loaded().DisableExamine(); }
    void SetDisableExamine(bool value) override { Loaded().SetDisableExamine(value); }
    bool AllowChangeDice() const override { return Loaded().AllowChangeDice(); }
    void SetAllowChangeDice(bool value) override { Loaded().SetAllowChangeDice(value); }
    plat::Ref<plat::GameObject> FortunesFavor() override { return Loaded().FortunesFavor(); }
    bool SupportFortunesFavor() override { return Loaded().SupportFortunesFavor(); }
    plat::Ref<kestrel::ui::HierarchyFlattener> HierarchyFlattener() override { return Loaded().HierarchyFlattener(); }
    // The event belongs to the loaded view, so a listener is added to that view and not to the
    // proxy.
    plat::Event<const std::string&, int>& OnDiceSelected() override { return Loaded().OnDiceSelected(); }
    plat::Ref<LevelDifficultySelector> SelectedDifficulty() override { return Loaded().SelectedDifficulty(); }
    plat::Event<>& OnPowerUpdated() override { return Loaded().OnPowerUpdated(); }
    plat::Ref<plat::GameObject> PowerMeterObject() override { return Loaded().PowerMeterObject(); }

  private:
    // Loads the view, then runs the opening on it.
    CloseActionPromise OpenWith(std::function<CloseActionPromise(PrelevelDialog&)> open);
};

}  // namespace Harrowdel

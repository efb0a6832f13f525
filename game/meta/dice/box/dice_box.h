// The dice box: the collection dialog of the map, one card per catalogue die, owned dice above a divider and the
// others below it. In View mode the player browses and examines dice; in Select mode an owned die that may be used
// shows a select button and the box closes with the chosen die's name.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/engine/component.h"
#include "game/data/board_records.h"
#include "game/data/level_parameters.h"
#include "game/dialogs/direct_open_dialog.h"
#include "platform/core/callback.h"
#include "platform/core/promise.h"

namespace plat {
class Button;
class Image;
class RectTransform;
}  // namespace plat

namespace Harrowdel {

class IDiceView;

enum class DiceBoxMode { View = 0, Select = 1 };

// The three sorting buttons of the box, by their value.
enum class DiceSortingPreset { Element = 0, Power = 1, Evolution = 2 };

enum class DiceSortingMode { Evolution = 0, Level = 1, Element = 2, Power = 3, Update = 4 };

// One sorting key: a mode and its direction.
using DiceSortingKey = std::pair<DiceSortingMode, bool>;
using DiceSortingKeys = std::vector<DiceSortingKey>;

// The close actions of the box besides a die's name.
struct DiceBoxResult {
    static constexpr const char* DICE_SUMMONED = "DiceSummoned";
};

// How one opening of the box behaves. Every setter returns the same object, so calls chain.
class DiceBoxArgs {
  public:
    using Excluded = std::function<bool(const std::string&)>;

    // A null positioner stands for the map's team.
    static DiceBoxArgs Create(DiceBoxMode mode, plat::Ref<IDicePositioner> positioner);

    DiceBoxArgs& SetSelectedDice(std::string diceName);
    DiceBoxArgs& SetRestrictions(std::shared_ptr<const IFortunesFavor> restriction);
    DiceBoxArgs& SetRestrictions(std::shared_ptr<const IFortunesFavor> restriction, bool invertRestriction);
    DiceBoxArgs& SetRestrictions(Excluded excluded);
    DiceBoxArgs& SetRestrictions(std::shared_ptr<const IFortunesFavor> restriction, bool invertRestriction,
                                 Excluded excluded);
    // Sets the preset and drops an explicit key list.
    DiceBoxArgs& SetSortingPreset(DiceSortingPreset preset);
    // Appends explicit keys; once there are any they replace the preset.
    DiceBoxArgs& AddSorting(DiceSortingMode mode, bool ascending);
    DiceBoxArgs& AddSorting(const DiceSortingKeys& keys);

    DiceBoxMode Mode = DiceBoxMode::View;
    plat::Ref<IDicePositioner> Positioner;
    // The die being replaced (Select) or to be shown; empty for none.
    std::string SelectedDiceName;
    std::shared_ptr<const IFortunesFavor> Restriction;
    bool InvertRestriction = false;
    Excluded IsExcluded;
    DiceSortingPreset SortingPreset = DiceSortingPreset::Element;
    // Explicit keys; null when the preset decides.
    std::shared_ptr<const DiceSortingKeys> Sorting;
};

// One card of the box, as the box, its organizer and the tutorials drive it.
class IDiceBoxItem : public virtual kestrel::engine::IComponent {
  public:
    virtual plat::Ref<IDiceView> Dice() const = 0;
    virtual plat::Ref<plat::RectTransform> DicePosition() const = 0;
    virtual plat::Ref<plat::Button> SelectButton() const = 0;
    virtual plat::Ref<plat::Button> InfoButton() const = 0;
    virtual plat::Ref<plat::Button> CraftButton() const = 0;
    virtual const std::vector<plat::Ref<plat::Image>>& FaceImages() const = 0;
    virtual int Shards() const = 0;
    virtual int MaxShards() const = 0;
    virtual bool DiceInUse() const = 0;
    virtual bool Locked() const = 0;
    virtual void SetLocked(bool locked) = 0;
    virtual void SetMode(DiceBoxMode mode) = 0;
    virtual bool Allowed() const = 0;
    virtual void Init(plat::Ref<IDiceView> dice, plat::Ref<IStatCounter> statCounter) = 0;
    virtual float GetHeight() = 0;
    virtual void ScaleOriginal() = 0;
    virtual void Refresh() = 0;
    virtual void SetSelectMode(bool diceInUse) = 0;
    virtual void SetBackground(bool currentDice) = 0;
    virtual void RefreshLevel() = 0;
    virtual void SetMaxShards(int max) = 0;
    virtual void SetShards(int amount) = 0;
    virtual void SetEvolvable(bool evolvable) = 0;
    virtual void ResetAllowState() = 0;
    virtual void SetNonAllowed() = 0;
};

using DiceBoxItems = std::vector<plat::Ref<IDiceBoxItem>>;

class IDiceBox : public virtual IDirectOpenDialog<DiceBoxArgs> {
  public:
    using DiceEvent = plat::Event<plat::Ref<IDiceView>>;

    // Raised at every opening once the lid is open, before the box takes touches.
    virtual plat::Event<>& OnFullyOpen() = 0;
    // Raised with the die whose select button was pressed, just before the box closes.
    virtual DiceEvent& OnSelectDice() = 0;
    // Raised with the die when its examination starts and again when it ends.
    virtual DiceEvent& OnExamine() = 0;
    // Resolved once the box is loaded and its cards are being made.
    virtual plat::Ref<plat::Promise<>> Ready() = 0;
    // While set, examine requests are ignored.
    virtual void SetDisableExamine(bool disable) = 0;
    // Clears result, then adds in catalogue order the owned cards (unlocked true) or the others (false).
    virtual void GetItems(DiceBoxItems& result, bool unlocked) = 0;
    // Clears result, then adds every card in catalogue order.
    virtual void GetItems(DiceBoxItems& result) = 0;
};

}  // namespace Harrowdel

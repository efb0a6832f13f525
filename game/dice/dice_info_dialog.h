// The dice info dialog: one die large in the middle of the screen, turning slowly, with its faces, power, skill and
// shard meter on the front and its story and next steps on the back, and the buttons that level it up, evolve it or
// summon it. Every screen that lets the player look at a die opens it through this interface; the dialog borrows the
// caller's die and gives it back on closing (a clone in the level and for offers).
#pragma once

#include <glm/glm.hpp>

#include <string>

#include "game/dialogs/direct_open_dialog.h"
#include "platform/core/object.h"

namespace plat {
class Button;
class Camera;
class RectTransform;
class Transform;
}  // namespace plat

namespace Harrowdel {

class IDiceView;
class IEffect;
class IInventoryController;
class IMissingResourcesDialog;
class IMetaUICanvas;
class DiceSignals;

// Why the dialog was opened; decides its buttons and what closing does with the die.
enum class DiceInfoMode {
    Info = 0,    // look at a die, owned or not; level-up and evolve for owned dice
    Claim = 1,   // a die just granted; one "Claim" button closes
    Craft = 2,   // a die not owned yet whose shards are complete; the evolve button summons it
    Hunt = 3,    // a die not owned yet, to be won in the gacha; the button closes with "hunt"
    InGame = 4,  // a die in play in the level, shown as a clone; no actions
    Offer = 5,   // a die offered for sale, shown as a clone
    Select = 6,  // like Info, plus a select or swap button that closes with the die's name
};

// Close actions the dialog answers besides the framework's default ("OK") and a selected die's name.
namespace DiceInfoCloseAction {
inline constexpr const char* Hunt = "hunt";
}

// The arguments of one opening.
struct DiceInfo {
    plat::Ref<IDiceView> dice;
    // Where the die returns on closing, and the render layer it gets back.
    plat::Ref<plat::Transform> originalParent;
    int originalLayer = 0;
    glm::vec3 originalPosition{0.0f};
    // On closing the die turns back to the rotation it had when the dialog opened.
    bool retainRotation = true;
    // The level the die view shows again after closing.
    int originalLevel = 1;
    DiceInfoMode mode = DiceInfoMode::Info;
    // Mode Select: the die is already in the team.
    bool diceSelected = false;

    DiceInfo() = default;
    DiceInfo(plat::Ref<IDiceView> dice, plat::Transform* originalParent, int originalLayer, bool retainRotation,
             int originalLevel, DiceInfoMode mode, glm::vec3 originalPosition, bool diceSelected)
        : dice(std::move(dice)),
          originalParent(originalParent),
          originalLayer(originalLayer),
          originalPosition(originalPosition),
          retainRotation(retainRotation),
          originalLevel(originalLevel),
          mode(mode),
          diceSelected(diceSelected) {}

    DiceInfoMode DialogMode() const { return mode; }
    void SetDialogMode(DiceInfoMode value) { mode = value; }
};

// How the die behaves while shown: turning by itself, and scaled in and returned with animations.
struct DiceInfoPositioner {
    bool autoRotate = true;
    bool animateMove = true;
};

// The services the dialog uses only in the meta scene; in the level all of them are empty.
class IDiceInfoDependencies {
  public:
    virtual ~IDiceInfoDependencies() = default;
    virtual plat::Ref<IMissingResourcesDialog> MissingResourcesDialog() const = 0;
    virtual plat::Ref<IMetaUICanvas> MetaUICanvas() const = 0;
    virtual plat::Ref<DiceSignals> Signals() const = 0;
    virtual plat::Ref<IInventoryController> InventoryController() const = 0;
};

// One opening per mode; each promise resolves with the close action once the dialog has closed.
class IDiceInfoDialog : public virtual IDirectOpenDialog<DiceInfo> {
  public:
    virtual CloseActionPromise OpenInfo(plat::Ref<IDiceView> dice, plat::Transform* originalParent, int originalLayer,
                                        int originalLevel) = 0;
    virtual CloseActionPromise OpenSelect(plat::Ref<IDiceView> dice, plat::Transform* originalParent, int originalLayer,
                                          int originalLevel, bool diceSelected) = 0;
    // Keeps the die's current parent and layer.
    virtual CloseActionPromise OpenHunt(plat::Ref<IDiceView> dice) = 0;
    virtual CloseActionPromise OpenCraft(plat::Ref<IDiceView> dice, plat::Transform* originalParent,
                                         int originalLayer) = 0;
    // The caller takes the die over after closing: it is not returned to originalParent.
    virtual CloseActionPromise OpenClaim(plat::Ref<IDiceView> dice, plat::Transform* originalParent,
                                         int originalLayer) = 0;
    // Shows a clone of the die in play, kept for the dialog's lifetime.
    virtual CloseActionPromise OpenInGame(plat::Ref<IDiceView> dice) = 0;
    // Shows a clone of the offered die.
    virtual CloseActionPromise OpenOffer(plat::Ref<IDiceView> dice) = 0;

    // What tutorials point at and press.
    virtual plat::Ref<plat::Button> EvolveButton() = 0;
    virtual plat::Ref<plat::Button> LevelUp() = 0;
    virtual plat::Ref<plat::Button> SelectButton() = 0;
    virtual plat::Ref<IEffect> ReturnDice() = 0;
    virtual plat::RectTransform* TutorialHandPos() = 0;
    virtual DiceInfoPositioner Positioner() const = 0;
    virtual plat::Ref<plat::Camera> Camera() = 0;
};

}  // namespace Harrowdel

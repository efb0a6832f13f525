// HUD pieces that the phases, the dice and the tutorials reach: the locks counter and the turn banner.
#pragma once

#include "framework/engine/component.h"
#include "framework/engine/highlightable.h"
#include "platform/core/promise.h"

namespace Harrowdel {

// Shows the player's usable locks; the count itself lives in the game recorder, which signals every change.
class ILocksView : public virtual IHighlightable {
  public:
    virtual int Locks() const = 0;
    virtual void SetLocks(int value) = 0;
    // Changes the number by diff; a gain with display floats "+diff" at the counter.
    virtual void ModifyLocks(int diff, bool display) = 0;
    // Plays the warning when a die is to be locked without a lock left; never over itself.
    virtual void NotEnoughLocks() = 0;
    virtual plat::Ref<plat::GameObject> TutorialTarget() = 0;
};

// The "your turn" banner at each roll; tutorials keep it quiet while they run.
class IYourTurn : public virtual kestrel::engine::IComponent {
  public:
    virtual bool Skip() const = 0;
    virtual void SetSkip(bool skip) = 0;
};

// The strip of treasures collected in a level; the end dialogs slide it away before they show the loot.
class ITreasureCollection : public virtual kestrel::engine::IComponent {
  public:
    virtual plat::Ref<plat::Promise<>> HideAll() = 0;
};

}  // namespace Harrowdel

// Curses on the player's dice: laid by a monster skill with a chain of lightning, aged turn by turn and lifted.
#pragma once

#include "platform/core/object.h"
#include "platform/core/promise.h"

namespace Harrowdel {

class IDiceView;
class IEffect;

// What the controller reads of a monster skill that curses dice.
class ICurseDice {
  public:
    virtual ~ICurseDice() = default;
    // How many more dice to curse.
    virtual int Curses() const = 0;
    // Seconds between two hops of the lightning.
    virtual float ChainEffectDelay() const = 0;
    // The lightning that hops from the player's health bar to each newly cursed die; may be none.
    virtual plat::Ref<IEffect> ChainEffect() const = 0;
};

class ICurseDiceController {
  public:
    virtual ~ICurseDiceController() = default;
    // Resolves when the chain animation has ended.
    virtual plat::Ref<plat::Promise<>> AddCurses(const ICurseDice& curseSkill) = 0;
    virtual void AddCurse() = 0;
    // Ages a curse of this turn or lifts an older one; false when the die was not cursed.
    virtual bool RemoveCurse(plat::Ref<IDiceView> die) = 0;
    virtual bool IsOlderCurse(plat::Ref<IDiceView> die) const = 0;
    virtual void RemoveAllCurses() = 0;
};

}  // namespace Harrowdel

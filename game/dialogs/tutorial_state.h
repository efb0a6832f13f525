// Whether a tutorial owns the screen: dialogs and the back key then leave the back press to the tutorial. The meta
// scene answers through its tutorial controller; every other scene through a state that is never active.
#pragma once

#include "platform/core/object.h"

namespace Harrowdel {

class ITutorialState {
  public:
    virtual ~ITutorialState() = default;
    virtual bool TutorialActive() const = 0;
    // Whether the running tutorial wants the back press in a die's info card to press its level-up button.
    virtual bool BackPressesLevelUp() const { return false; }
};

// The state of scenes in which no tutorial takes the back press (the level's tutorials never do).
class DummyTutorialState : public plat::Object, public virtual ITutorialState {
  public:
    bool TutorialActive() const override { return false; }
};

}  // namespace Harrowdel

// What the meta tutorial controller asks of a running meta tutorial: its routine, whether it is done, whether it may
// start now and under which progress, and the admission callback through which it asks to own the screen.
#pragma once

#include <functional>
#include <string>

#include "framework/engine/level_kinds.h"
#include "game/data/executor.h"
#include "platform/scene/routine.h"

namespace Harrowdel {

class IMetaTutorialExecutor;

// A progress condition: off, it always holds; on, the value must reach the level (or equal it, when exact).
struct MetaProgressCondition {
    bool require = false;
    bool requireExactly = false;
    int requireAtLevel = 0;
    ProgressionMode requireMode = ProgressionMode::Normal;
};

bool IsRequirementMet(const MetaProgressCondition& condition, int value);

// The executor's request to become the active tutorial; answers whether it was admitted.
using MetaTutorialTriggered = std::function<bool(const plat::Ref<IMetaTutorialExecutor>&)>;

class IMetaTutorialExecutor : public virtual IExecutor {
  public:
    // The record's name, which the player record keeps once the tutorial is done.
    virtual std::string CompletionName() const = 0;
    virtual bool Completed() const = 0;
    virtual bool CanActivate() = 0;
    // The tutorial's frame-stepped routine; most scripts set up their listeners and end at once.
    virtual plat::Routine Activate() = 0;
    // Handed over before Activate. A tutorial that is not force-shown asks for admission at once.
    virtual void SetOnTriggered(MetaTutorialTriggered onTriggered) = 0;
    virtual MetaProgressCondition RequireProgress() const = 0;
    virtual MetaProgressCondition RequirePlayerLevel() const = 0;
    // While this tutorial is the active one and not done, the rest of the meta start-up waits.
    virtual bool BlockStartup() const = 0;
    // While this tutorial is the active one, the resource bar takes no touches.
    virtual bool BlockResources() const = 0;
};

}  // namespace Harrowdel

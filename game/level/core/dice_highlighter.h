// Lights up the rolled faces one after another, and the one switch that allows or blocks locking, rolling and
// examining, for all dice or only for some.
#pragma once

#include <vector>

#include "platform/core/object.h"
#include "platform/scene/routine.h"

namespace Harrowdel {

class IDiceLifter;
class IDiceView;

class IDiceHighlighter {
  public:
    virtual ~IDiceHighlighter() = default;
    virtual plat::Routine Highlight() = 0;
    virtual plat::Routine Highlight(float individualDelay, float delayAfter) = 0;
};

class IDiceInteraction {
  public:
    virtual ~IDiceInteraction() = default;
    // With `exclusive`, only the given dice take the action.
    virtual void Locking(bool enabled, bool exclusive, const std::vector<plat::Ref<IDiceView>>& dice) = 0;
    virtual void Rolling(bool enabled, bool exclusive, const std::vector<plat::Ref<IDiceView>>& dice) = 0;
    virtual void Examining(bool enabled, bool exclusive, const std::vector<plat::Ref<IDiceView>>& dice) = 0;
    // All dice touches.
    virtual bool Blocked() const = 0;
    virtual void SetBlocked(bool blocked) = 0;
    virtual plat::Ref<IDiceLifter> DiceLifter() const = 0;
};

}  // namespace Harrowdel

// Moves the dice up and down as their states change, and makes a floating die sway.
#pragma once

#include "platform/core/object.h"

namespace Harrowdel {

class IDiceView;

class IDiceLifter {
  public:
    virtual ~IDiceLifter() = default;
    // Some die is moving up or down.
    virtual bool VerticalMovement() const = 0;
    virtual void Register(plat::Ref<IDiceView> die) = 0;
    virtual void Unregister(plat::Ref<IDiceView> die) = 0;
};

class IDiceSwayer {
  public:
    virtual ~IDiceSwayer() = default;
    virtual void Stop(plat::Ref<IDiceView> die) = 0;
    virtual void Sway(plat::Ref<IDiceView> die) = 0;
};

}  // namespace Harrowdel

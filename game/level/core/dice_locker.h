// Locks and unlocks dice during the roll phase; each lock costs one of the level's locks.
#pragma once

#include "platform/core/object.h"

namespace Harrowdel {

class IDiceView;

class IDiceLocker {
  public:
    virtual ~IDiceLocker() = default;
    virtual bool Blocked() const = 0;
    virtual void SetBlocked(bool blocked) = 0;
    virtual void Lock(plat::Ref<IDiceView> die) = 0;
    virtual void Unlock(plat::Ref<IDiceView> die) = 0;
    virtual void ToggleLock(plat::Ref<IDiceView> die) = 0;
};

}  // namespace Harrowdel

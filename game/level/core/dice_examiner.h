// Holding a die examines it: it rises and spins above a dim, and a charged skill is aimed by dragging and fired by
// releasing.
#pragma once

#include "framework/engine/toucher.h"
#include "game/data/board_records.h"
#include "game/level/core/touch_targeting.h"
#include "platform/core/object.h"
#include "platform/core/promise.h"

namespace Harrowdel {

class IDiceView;
class IPlayerSkillExecutor;

class IDiceExaminer : public kestrel::touch::IOnTouchBegin,
                      public kestrel::touch::IOnTouchMove,
                      public kestrel::touch::IOnTouchEnd,
                      public Harrowdel::IOnTouchBegin<IDiceView>,
                      public Harrowdel::IOnTouchMove<IDiceView>,
                      public Harrowdel::IOnTouchHold<IDiceView>,
                      public Harrowdel::IOnTouchEnd<IDiceView> {
  public:
    using Harrowdel::IOnTouchEnd<IDiceView>::Release;
    virtual void Update(float deltaTime) = 0;
    virtual bool Blocked() const = 0;
    virtual void SetBlocked(bool blocked) = 0;
    // Resolves when the die has become Examined; the die is expected to be pressed first.
    virtual plat::Ref<plat::Promise<>> Examine(plat::Ref<IDiceView> die) = 0;
    // Ends the examination, firing a readied skill; resolves once everything settled.
    virtual plat::Ref<plat::Promise<>> Release() = 0;
    virtual plat::Ref<IPlayerSkillExecutor> SkillExecutor() const = 0;
    // Resolved while no examination is pending.
    virtual plat::Ref<plat::Promise<>> WaitUntilReleased() const = 0;
};

}  // namespace Harrowdel

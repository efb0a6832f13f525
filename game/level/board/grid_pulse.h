// A wave over the board that reaches occupants in order of their tiles' distance from its origin.
#pragma once

#include "framework/core/coroutine_starter.h"
#include "framework/engine/engine_services.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/grid_pulse.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

class GridPulse : public plat::Object, public IGridPulse {
  public:
    plat::Inject<IGridController> gridController;
    plat::Inject<kestrel::context::ICoroutineStarter> coroutineStarter;
    plat::Inject<kestrel::engine::ITime> time;

    // The occupants a wave reaches and the cells where it reaches them.
    void GetOccupants(const plat::Ref<ITileOccupantView>& origin, int maxDistance,
                      const std::function<bool(const plat::Ref<ITileOccupantView>&)>& isKind, Affected& result) const;

  protected:
    plat::Ref<plat::IPromise<>> Run(const plat::Ref<ITileOccupantView>& origin, int maxDistance, float speed,
                                    float startDelay, std::function<bool(const plat::Ref<ITileOccupantView>&)> isKind,
                                    OnPulse onPulse, std::shared_ptr<Affected> affected) override;
};

}  // namespace Harrowdel

// A wave over the board from an occupant that reaches the others one after another by their distance on screen,
// calling back for each as the wave front passes it.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "framework/util/coordinate.h"
#include "game/level/core/level_views_fwd.h"
#include "platform/core/object.h"
#include "platform/core/promise.h"

namespace Harrowdel {

// The occupants a wave will reach, each with the cell at which it is reached, and the promise that it has passed
// them all. The list belongs to the wave: holders must not use it after the completion resolved.
template <class O>
struct Pulse {
    std::shared_ptr<std::vector<std::pair<plat::Ref<O>, kestrel::geom::Coordinate>>> affectedOccupants;
    plat::Ref<plat::IPromise<>> completion;
};

class IGridPulse {
  public:
    using Coordinate = kestrel::geom::Coordinate;
    using OnPulse = std::function<void(const plat::Ref<ITileOccupantView>&, Coordinate)>;
    using Affected = std::vector<std::pair<plat::Ref<ITileOccupantView>, Coordinate>>;

    virtual ~IGridPulse() = default;

    // speed in world units per scaled second, startDelay in scaled seconds, maxDistance in cells (below 1: the
    // whole visible board). Only occupants whose view is an O are reached.
    template <class O>
    Pulse<O> Start(const plat::Ref<ITileOccupantView>& origin, int maxDistance, float speed, float startDelay,
                   std::function<void(const plat::Ref<O>&, Coordinate)> onPulse) {
        auto typed = std::make_shared<std::vector<std::pair<plat::Ref<O>, Coordinate>>>();
        auto all = std::make_shared<Affected>();
        auto completion = Run(
            origin, maxDistance, speed, startDelay,
            [](const plat::Ref<ITileOccupantView>& occupant) { return plat::Cast<O>(occupant).IsReadable(); },
            [onPulse](const plat::Ref<ITileOccupantView>& occupant, Coordinate cell) {
                if (onPulse) onPulse(plat::Cast<O>(occupant), cell);
            },
            all);
        for (auto& [occupant, cell] : *all) typed->emplace_back(plat::Cast<O>(occupant), cell);
        return Pulse<O>{typed, completion};
    }
    template <class O>
    Pulse<O> Start(const plat::Ref<ITileOccupantView>& origin, float speed, float startDelay,
                   std::function<void(const plat::Ref<O>&, Coordinate)> onPulse) {
        return Start<O>(origin, -1, speed, startDelay, std::move(onPulse));
    }

  protected:
    // Collects the occupants the kind test accepts into affected, starts the wave and answers its completion.
    virtual plat::Ref<plat::IPromise<>> Run(const plat::Ref<ITileOccupantView>& origin, int maxDistance, float speed,
                                            float startDelay,
                                            std::function<bool(const plat::Ref<ITileOccupantView>&)> isKind,
                                            OnPulse onPulse, std::shared_ptr<Affected> affected) = 0;
};

}  // namespace Harrowdel

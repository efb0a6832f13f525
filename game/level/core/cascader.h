// Falling into emptied cells: the cascader picks which occupant moves into each emptied tile, keeps the occupants
// waiting to move and moving, and steps them once a frame along their cascade rules until they are blocked.
#pragma once

#include <vector>

#include "framework/util/coordinate.h"
#include "game/data/board_records.h"
#include "game/level/core/level_views_fwd.h"
#include "platform/core/object.h"

namespace Harrowdel {

class ICascader {
  public:
    using Coordinate = kestrel::geom::Coordinate;
    using Occupants = std::vector<plat::Ref<ITileOccupantView>>;

    virtual ~ICascader() = default;

    // Something waits for its delay or moves.
    virtual bool Cascading() const = 0;
    // Whether some occupant would move into the cells. With test false the movers are queued; with test true
    // nothing changes and the cells count as free.
    virtual bool Vacated(const std::vector<Coordinate>& emptied, bool test) = 0;
    virtual bool Vacated(const std::vector<Coordinate>& emptied, bool test, bool canCascadeToVacated) = 0;
    // Fills results with the occupants that would move into the cells, treating them as free; nothing changes.
    virtual void Vacated(const std::vector<Coordinate>& coords, Occupants& results) = 0;
    // The per-frame step. Answers the occupants that started to move in it; the list is the cascader's own and
    // is valid until the next step.
    virtual const Occupants& Update() = 0;
    // Cells that nothing may cascade into until the reservations are cleared.
    virtual void Reserve(const std::vector<Coordinate>& coordinates) = 0;
    virtual void ClearReservations() = 0;
    // Makes the occupant cascade from where it stands, covering only the rest of its first tile.
    virtual void ForceCascade(const plat::Ref<ITileOccupantView>& occupant) = 0;
    virtual const std::vector<Coordinate>& Reservations() const = 0;
};

}  // namespace Harrowdel

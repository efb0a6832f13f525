// Giving occupants their bodies: the creator turns settings into a live occupant on the grid, the sorter hands
// out drawing orders so that later and new kinds draw above earlier ones, and the outliner draws outlines.
#pragma once

#include "framework/util/coordinate.h"
#include "game/level/core/level_views_fwd.h"
#include "platform/core/color.h"
#include "platform/core/object.h"

namespace Harrowdel {

class ITileOccupantSettings;
class TileOccupantSettingsHandle;
struct OccupantInformation;

class IOccupantCreator {
  public:
    using Coordinate = kestrel::geom::Coordinate;

    virtual ~IOccupantCreator() = default;
    // Loads the settings, then creates and sorts the occupant above the parts marked Top.
    virtual plat::Ref<ITileOccupantView> Create(const TileOccupantSettingsHandle& handle, Coordinate coord) = 0;
    // A placement of a level: its ingredients, loot, override view and replace group go with it.
    virtual plat::Ref<ITileOccupantView> Create(const OccupantInformation& occupant) = 0;
    // From settings alone; the parts marked Top keep their order.
    virtual plat::Ref<ITileOccupantView> Create(const plat::Ref<ITileOccupantSettings>& settings, Coordinate coord) = 0;
};

class IOccupantSorter {
  public:
    virtual ~IOccupantSorter() = default;
    // Undoes BringToFront, provided no frame or top part was sorted in between.
    virtual void Return(const plat::Ref<ITileOccupantView>& occupant) = 0;
    // Gives a new occupant its drawing order.
    virtual void Sort(const plat::Ref<ITileOccupantView>& occupant, bool ignoreTops) = 0;
    // Draws the occupant above everything while it acts.
    virtual void BringToFront(const plat::Ref<ITileOccupantView>& occupant) = 0;
    virtual int MaxOrder() const = 0;
};

class IOutliner {
  public:
    virtual ~IOutliner() = default;
    // A new outline view on the grid in the colour; highlighted outlines draw on the highlight layer.
    virtual plat::Ref<IOutlineView> Outline(plat::Color color, bool highlighted) = 0;
    virtual plat::Ref<IOutlineView> Outline(bool highlighted) = 0;
    // The in-game default targeting colour.
    virtual plat::Color DefaultColor() const = 0;
};

}  // namespace Harrowdel

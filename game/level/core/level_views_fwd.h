// Names of the level's view interfaces that the board's interfaces pass around without looking inside them.
#pragma once

namespace Harrowdel {

class ITileOccupantView;
class IMonsterView;
class IItemView;
class ITitanView;
class IGridView;
class ITileView;
class IOutlineView;
class IDiceView;
class IHealthBar;

// Dying 0, Moving 1, TileReached 2, Stopped 3, Looting 4, Detached 5, Hurting 6, Emerging 7.
enum class OccupantState : int;

}  // namespace Harrowdel

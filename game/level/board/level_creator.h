// Builds a level's board from its layout: loads the layout and its occupants' settings, adds the grid's rows and
// places the occupants one per frame, letting the level's challenge replace or remove them on the way.
#pragma once

#include "framework/core/coroutine_starter.h"
#include "framework/io/resource_manager.h"
#include "game/data/level_meta.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/level_challenges.h"
#include "game/level/core/occupant_creator.h"
#include "game/level/core/titan_view.h"
#include "platform/core/promise.h"
#include "platform/inject/inject.h"
#include "platform/scene/routine.h"

namespace Harrowdel {

class LevelCreator : public plat::Object {
  public:
    plat::Inject<IGridController> gridController;
    plat::Inject<IOccupantCreator> occupantCreator;
    plat::Inject<IOccupantReplacer> replacer;
    plat::Inject<kestrel::context::ICoroutineStarter> coroutine;
    plat::Inject<kestrel::io::IResourceManager> resourceManager;

    // Loads the layout and every placement, one placement a frame.
    plat::Ref<plat::IPromise<>> LoadLevel(plat::Ref<LevelMeta> meta);
    // Adds the missing rows at once, then places the occupants one a frame.
    plat::Ref<plat::IPromise<>> Populate(plat::Ref<LevelMeta> meta, plat::Ref<LevelEditorLevel> level);

    // Rows 0 to height + VisibleHeight: the level's own rows behind the visible window, the half row, and the
    // visible rows in front of it.
    void PopulateGrid(const LevelEditorLevel& level);
    // The occupant the entry gives, or the challenge's replacement; none when the challenge removes it.
    plat::Ref<ITileOccupantView> CreateOccupant(kestrel::geom::Coordinate coord, const OccupantInformation& entry);

  private:
    // A titan's companions, stacked up from its bottom row in the edge column away from it.
    void SpawnBeside(ITitanView& titan);
    plat::Routine LoadLevelRoutine(plat::Ref<LevelMeta> meta, plat::Ref<plat::IPromise<>> promise);
    plat::Routine PopulateOccupants(plat::Ref<LevelMeta> meta, plat::Ref<LevelEditorLevel> level,
                                    plat::Ref<plat::IPromise<>> promise);
};

}  // namespace Harrowdel

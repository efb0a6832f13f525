/*
 * Runs loading and populating as two coroutines that walk the same placement list of a layout by
 * index, one entry per step. Each hands its promise to the caller at once and resolves it after
 * the last entry. Populating asks the replacer about each occupant before creating it, and a titan
 * brings its companions along as soon as it stands.
 */
#include "game/level/board/level_creator.h"

#include "framework/util/play_random_weighted.h"
#include "game/level/core/grid_view.h"
#include "game/level/core/occupant_view.h"
#include "platform/core/log.h"

namespace Harrowdel {

using kestrel::geom::Coordinate;

plat::Ref<plat::IPromise<>> LevelCreator::LoadLevel(plat::Ref<LevelMeta> meta) {
    auto promise = plat::MakePromise<>();
    coroutine->Start(LoadLevelRoutine(std::move(meta), promise));
    return promise;
}

// The references are taken by value because the routine outlives the call that started it. The
// promise also resolves when the level has no layout or no placement list.
plat::Routine LevelCreator::LoadLevelRoutine(plat::Ref<LevelMeta> meta, plat::Ref<plat::IPromise<>> promise) {
    meta->LoadLevelResources(*resourceManager);
    if (plat::Ref<LevelEditorLevel> layout = meta->Level().Layout(); layout) {
        if (std::vector<OccupantInformation>* placements = layout->MutableOccupants()) {
            for (std::size_t i = 0; i < placements->size(); ++i) {
                (*placements)[i].Load(*resourceManager);
                co_await plat::NextFrame();
            }
        }
    }
    promise->Resolve();
}

// The grid rows go in before the routine starts, since every occupant is added to that grid.
plat::Ref<plat::IPromise<>> LevelCreator::Populate(plat::Ref<LevelMeta> meta, plat::Ref<LevelEditorLevel> level) {
    PopulateGrid(*level);
    auto promise = plat::MakePromise<>();
    coroutine->Start(PopulateOccupants(std::move(meta), std::move(level), promise));
    return promise;
}

void LevelCreator::PopulateGrid(const LevelEditorLevel& level) {
    plat::Ref<IGridView> grid = gridController->Grid();
    // With a height of 20 and a visible height of 9 this gives 30 rows, 0 to 29, and rows 20 to 29
    // pass true as the last argument.
    const int rows = level.Height() + gridController->VisibleHeight() + 1;
    for (int row = 0; row < rows; ++row) grid->AddRow(row, level.Width(), row >= level.Height());
    grid->Refresh();
}

plat::Routine LevelCreator::PopulateOccupants(plat::Ref<LevelMeta> meta, plat::Ref<LevelEditorLevel> level,
                                              plat::Ref<plat::IPromise<>> promise) {
    // The loading routine runs beside this one and loads each placement in the list itself, so every entry is read
    // from the list when its turn comes: a copy taken now would keep the handles that are not loaded yet.
    std::vector<OccupantInformation>* placements = level->MutableOccupants();
    // The count is fixed here, so entries appended later are not placed, and the list must not
    // shrink while the routine runs.
    const std::size_t count = placements ? placements->size() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const OccupantInformation entry = (*placements)[i];
        const bool hasSettings = entry.settings || entry.Settings();
        if (!hasSettings) {
            plat::Log(plat::LogLevel::Error,
                      "Occupant settings at coordinate {} is null. Modify and save level {} in level editor",
                      entry.Coordinate().ToString(), meta->Level().Name());
            // A skipped entry uses up no frame.
            continue;
        }
        plat::Ref<ITileOccupantView> occupant = CreateOccupant(entry.Coordinate(), entry);
        if (auto titan = plat::Cast<ITitanView>(occupant)) SpawnBeside(*titan);
        co_await plat::NextFrame();
    }
    promise->Resolve();
}

void LevelCreator::SpawnBeside(ITitanView& titan) {
    plat::Ref<OccupantSpawnSettings> spawn = titan.SpawnSettings();
    if (!spawn) return;
    const Coordinate at = titan.Location();
    // On a board 7 wide, a titan 3 high at (0, 5) gives (6, 7); one in any other column gives
    // column 0.
    const Coordinate bottom{at.x == 0 ? gridController->Width() - 1 : 0, at.y + titan.Height() - 1};
    auto picks = plat::New<kestrel::util::PlayRandomWeighted>();
    // Companions go straight to the creator, so the replacer is not asked about them.
    spawn->Spawn(
        [this](const TileOccupantSettingsHandle& handle, Coordinate coord) { occupantCreator->Create(handle, coord); },
        *picks, bottom);
}

plat::Ref<ITileOccupantView> LevelCreator::CreateOccupant(Coordinate coord, const OccupantInformation& entry) {
    plat::Ref<TileOccupantSettings> settings = entry.settings ? entry.settings : entry.Settings();
    // No value means no replacement, while an empty handle means removal. A replacement is created
    // from its handle and coordinate alone, so the entry's loot, ingredients and prefab override
    // do not carry over. The settings must not be null here; PopulateOccupants checks that first.
    if (std::optional<TileOccupantSettingsHandle> replacement = replacer->ReplaceFor(*settings)) {
        if (replacement->Empty()) return {};
        return occupantCreator->Create(*replacement, coord);
    }
    return occupantCreator->Create(entry);
}

}  // namespace Harrowdel

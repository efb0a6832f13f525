/*
 * Sends a wave out from an occupant and calls back for each occupant as the front reaches its
 * tile. Run gathers the targets, records their tile positions, listens for state changes and
 * starts the Travel coroutine, which widens a radius frame by frame. Travel and the state
 * listeners share one Wave object, whose pending list says who is still to be reached. The
 * returned promise resolves when that list is empty.
 */
#include "game/level/board/grid_pulse.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "framework/engine/transform.h"
#include "game/level/core/grid_view.h"
#include "game/level/core/occupant_view.h"

namespace Harrowdel {

using kestrel::geom::Coordinate;

namespace {

// One wave's progress: which entries the front has not reached yet.
class Wave : public plat::Object {
  public:
    // Shared with the caller of Run. The numbers in pending and the order of tilePositions both
    // index into this list, so it must not be reordered or shortened while the wave runs.
    std::shared_ptr<IGridPulse::Affected> affected;
    IGridPulse::OnPulse onPulse;
    std::vector<std::size_t> pending;
    // Recorded at the start, so the front is measured against where the tiles stood then.
    std::vector<glm::vec3> tilePositions;
    bool running = true;

    // An occupant that leaves the board before the front reaches it is called back as it leaves.
    void OnStateChange(const plat::Ref<ITileOccupantView>& occupant, OccupantState, OccupantState to) {
        // Only a change to Detached matters, and only until Travel has finished with the wave.
        if (!running || to != OccupantState::Detached) return;
        auto first = std::find_if(affected->begin(), affected->end(),
                                  [&](const auto& entry) { return entry.first == occupant; });
        if (first == affected->end()) return;
        const std::size_t index = static_cast<std::size_t>(first - affected->begin());
        auto waiting = std::find(pending.begin(), pending.end(), index);
        if (waiting == pending.end()) return;
        // Taken off the list before the callback, so the front will not reach this entry later and
        // a state change made inside the callback finds nothing waiting.
        pending.erase(waiting);
        // Reports where the occupant stands as it leaves, which may differ from the cell recorded
        // for it at the start.
        if (onPulse) onPulse(occupant, occupant->Location());
    }
};

plat::Routine Travel(plat::Ref<Wave> wave, plat::Ref<ITileOccupantView> origin, float speed, float startDelay,
                     plat::Ref<kestrel::engine::ITime> time, plat::Ref<plat::IPromise<>> completion) {
    co_await plat::WaitSeconds(startDelay);
    // Read once, after the delay: the origin may move while waiting, but later moves do not shift
    // the centre of the wave.
    const glm::vec3 from = origin->Transform()->Position();
    float travelled = 0.0f;
    while (!wave->pending.empty()) {
        std::vector<std::size_t> reached;
        // The test is strict and the radius starts at zero, so nothing is reached in the first
        // pass, not even at distance zero. The hits are gathered apart from pending, because the
        // loop below removes entries from it.
        for (std::size_t index : wave->pending)
            if (glm::distance(wave->tilePositions[index], from) < travelled) reached.push_back(index);
        // The front may pass several occupants in one frame, more of them the longer the frame: they are called
        // back nearest first, as shorter frames would reach them, and those at one distance in list order.
        std::sort(reached.begin(), reached.end(), [&](std::size_t a, std::size_t b) {
            const float toA = glm::distance(wave->tilePositions[a], from);
            const float toB = glm::distance(wave->tilePositions[b], from);
            return toA != toB ? toA < toB : a < b;
        });
        for (std::size_t index : reached) {
            std::erase(wave->pending, index);
            const auto& [occupant, cell] = (*wave->affected)[index];
            if (wave->onPulse) wave->onPulse(occupant, cell);
        }
        // At speed 10 and 0.02 seconds a frame the radius grows by 0.2, so a tile 0.5 away is
        // passed at 0.6, after three steps. The speed must be above zero for the front to advance.
        travelled += speed * time->DeltaTime();
        co_await plat::NextFrame();
    }
    // Also reached right after the delay when there was nobody to reach. The listeners are removed
    // before the promise resolves, so code waiting on it runs with the wave fully detached.
    wave->running = false;
    for (const auto& [occupant, cell] : *wave->affected)
        occupant->OccupantStateChange().RemoveListener(wave.Get(), &Wave::OnStateChange);
    completion->Resolve();
}

}  // namespace

void GridPulse::GetOccupants(const plat::Ref<ITileOccupantView>& origin, int maxDistance,
                             const std::function<bool(const plat::Ref<ITileOccupantView>&)>& isKind,
                             Affected& result) const {
    result.clear();
    auto accepts = [&](const plat::Ref<ITileOccupantView>& occupant) {
        return occupant.IsReadable() && occupant->Attached() && (!isKind || isKind(occupant));
    };
    // A distance of 1 or more scans a square around each of the origin's cells, on or off screen.
    // Zero or less takes the visible occupants instead, each with its own location.
    if (maxDistance >= 1) {
        std::vector<Coordinate> own;
        origin->GetAllLocation(own);
        std::vector<Coordinate> scanned;
        for (const Coordinate& center : own) {
            for (int x = center.x - maxDistance; x <= center.x + maxDistance; ++x) {
                for (int y = center.y - maxDistance; y <= center.y + maxDistance; ++y) {
                    const Coordinate cell = Coordinate::Get(x, y);
                    // The squares around neighbouring cells overlap. For an origin on (4, 4) and
                    // (5, 4) with distance 1 they cover 12 different cells, and without the
                    // origin's own two, 10 are looked up, each once.
                    if (std::find(scanned.begin(), scanned.end(), cell) != scanned.end()) continue;
                    if (std::find(own.begin(), own.end(), cell) != own.end()) continue;
                    scanned.push_back(cell);
                    plat::Ref<ITileOccupantView> occupant = gridController->GetOccupant(cell);
                    if (accepts(occupant)) result.emplace_back(occupant, cell);
                }
            }
        }
        return;
    }
    std::vector<plat::Ref<ITileOccupantView>> visible;
    gridController->GetVisibleOccupants<ITileOccupantView>(visible);
    for (const auto& occupant : visible)
        if (accepts(occupant)) result.emplace_back(occupant, occupant->Location());
}

plat::Ref<plat::IPromise<>> GridPulse::Run(const plat::Ref<ITileOccupantView>& origin, int maxDistance, float speed,
                                           float startDelay,
                                           std::function<bool(const plat::Ref<ITileOccupantView>&)> isKind,
                                           OnPulse onPulse, std::shared_ptr<Affected> affected) {
    // Filled before the coroutine starts, so the caller can read from its own list who will be
    // reached as soon as Run returns.
    GetOccupants(origin, maxDistance, isKind, *affected);
    auto completion = plat::MakePromise<>();
    auto wave = plat::New<Wave>();
    wave->affected = affected;
    wave->onPulse = std::move(onPulse);
    for (std::size_t i = 0; i < affected->size(); ++i) {
        const auto& [occupant, cell] = (*affected)[i];
        wave->pending.push_back(i);
        plat::Ref<ITileView> tile = gridController->GetTile(cell);
        // An entry is added even without a readable tile, because the positions must stay in step
        // with the indices in pending.
        wave->tilePositions.push_back(tile.IsReadable() ? tile->Transform()->Position() : glm::vec3(0.0f));
        occupant->OccupantStateChange().AddListener(wave.Get(), &Wave::OnStateChange);
    }
    // Started after the listeners are in place, so an occupant leaving during the start delay is
    // called back too.
    coroutineStarter->Start(Travel(wave, origin, speed, startDelay, time.Get(), completion));
    return completion;
}

}  // namespace Harrowdel

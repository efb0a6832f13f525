// Falling into emptied cells, updated once a frame by the cascade phase. With a clock, the falls advance in fixed
// steps of a sixtieth of a second, as many as the frame's time holds, so that who reaches which cell first, and who
// follows into it, does not depend on the frame rate; without one, each update is one step of the frame's time.
#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "framework/engine/engine_services.h"
#include "game/level/core/cascader.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/level_signals.h"
#include "platform/core/ordered_map.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

class Cascader : public plat::Object, public ICascader {
  public:
    plat::Inject<IGridController> gridController;
    plat::Inject<OccupantDestroyedSignal> occupantDestroyedSignal;
    plat::Inject<OccupantCreatedSignal> occupantCreatedSignal;
    plat::InjectOptional<kestrel::engine::ITime> time;

    // The length of one step of the falls.
    static constexpr float kStepTime = 1.0f / 60.0f;

    void PostConstruct();

    bool Cascading() const override { return !movers_.empty() || !pendingMovers_.empty() || !deferred_.empty(); }
    bool Vacated(const std::vector<Coordinate>& emptied, bool test) override { return Vacated(emptied, test, test); }
    bool Vacated(const std::vector<Coordinate>& emptied, bool test, bool canCascadeToVacated) override;
    void Vacated(const std::vector<Coordinate>& coords, Occupants& results) override;
    const Occupants& Update() override;
    void Reserve(const std::vector<Coordinate>& coordinates) override;
    void ClearReservations() override { reservations_.clear(); }
    void ForceCascade(const plat::Ref<ITileOccupantView>& occupant) override;
    const std::vector<Coordinate>& Reservations() const override { return reservations_; }

    void OnOccupantCreated(const plat::Ref<ITileOccupantView>& occupant);
    void OnOccupantDestroyed(const plat::Ref<ITileOccupantView>& occupant, const Occupants& replacements);

    const Occupants& Movers() const { return movers_; }
    const Occupants& PendingMovers() const { return pendingMovers_; }

  private:
    static bool AddTo(Occupants& list, const plat::Ref<ITileOccupantView>& occupant);
    // `kept`: the choice is acted on (not a test), so the cells' draws move on to their next.
    void TilesEmptied(const std::vector<Coordinate>& coords, Occupants& movingOccupants, bool canCascadeToVacated,
                      bool kept);
    bool CanCascade(Coordinate from, Coordinate to, const std::vector<Coordinate>& ignoreAvailability) const;
    void Cascade(Coordinate from, Coordinate to, Occupants& moversList, bool kept);
    bool IsReserved(Coordinate cell) const;
    // Every cell is not reserved, has a tile and the tile is empty.
    bool IsAvailable(const std::vector<Coordinate>& cells) const;
    // The same without the reservations.
    bool IsFree(Coordinate cell) const;
    void AddSnappers(std::vector<Coordinate>& vacated);
    // One step of the falls, over the given time or, when absent, the frame's.
    void Step(std::optional<float> deltaTime);
    void UpdateMoverVelocity(std::vector<Coordinate>& vacated, std::optional<float> deltaTime);
    void StopMovers(std::vector<Coordinate>& vacated);
    void RetargetMovers(std::vector<Coordinate>& vacated);
    void Stop(const plat::Ref<ITileOccupantView>& mover, std::vector<Coordinate>& vacated);
    bool IsForceStop(const plat::Ref<ITileOccupantView>& mover) const;

    Occupants movers_;
    Occupants pendingMovers_;
    Occupants stoppers_;
    Occupants startMoving_;
    float stepTimeLeft_ = 0.0f;  // frame time not yet stepped, less than one step
    std::vector<Coordinate> reservations_;
    std::vector<Coordinate> vacated_;
    // Emptied cells whose follower was still settling when they emptied, offered again after the step.
    std::vector<Coordinate> deferred_;
    plat::OrderedMap<Coordinate, std::vector<Coordinate>> potentialNewOccupants_;
    // How many followers each cell has drawn, and how many cascade delays were drawn for occupants setting off from
    // it. A draw is keyed by the cell and its count, not taken in turn from one stream: which cells empty on one
    // frame and which on the next depends on the frame rate, the n-th draw of a cell does not.
    std::unordered_map<Coordinate, int> followerDraws_;
    std::unordered_map<Coordinate, int> delayDraws_;
};

}  // namespace Harrowdel

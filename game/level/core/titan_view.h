// The guild boss's view as the level's phases, skills and recipes reach it: a monster several cells wide whose body
// cells are shields (a hit there does nothing) or critical areas (a hit there does multiplied damage), and whose
// attack grows with every turn it takes.
#pragma once

#include <functional>

#include <glm/vec3.hpp>

#include "framework/util/coordinate.h"
#include "game/data/tile_occupant_settings.h"
#include "game/level/core/monster_view.h"
#include "platform/core/promise.h"

namespace Harrowdel {

class ITitanView : public virtual IMonsterView {
  public:
    using Coordinate = kestrel::geom::Coordinate;

    // What the titan spawns beside itself; none when its settings name nothing.
    virtual plat::Ref<OccupantSpawnSettings> SpawnSettings() = 0;

    // Turns shields into critical areas: all of them (permanent ones too), or up to count of the others.
    virtual plat::Ref<plat::IPromise<>> ExposeCritAreas(bool all, int count) = 0;
    // Turns up to count critical areas back into shields.
    virtual void RecoverExposedShields(int count) = 0;
    // Restores up to count destroyed areas as shields.
    virtual void RecoverDestroyedShields(int count) = 0;
    // Moves the areas on by one turn; the seconds the phase waits for them.
    virtual float UpdateTargetAreas() = 0;
    // Raises the attack counter, which strengthens the titan's attacks and their camera shake.
    virtual void IncreaseDamage(int amount) = 0;
    virtual bool IsShield(Coordinate coordinate) = 0;
    // False when no shield is at the cell; onComplete runs once the area has settled as critical.
    virtual bool ExposeShield(Coordinate coordinate, std::function<void()> onComplete) = 0;
    virtual void RecoverShield(Coordinate coordinate) = 0;
    virtual bool IsPermanentShield(Coordinate coordinate) = 0;
    virtual void ShowCrits() = 0;
    virtual void RecordHitPointOffset(glm::vec3 offset) = 0;
};

}  // namespace Harrowdel

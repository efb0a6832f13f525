// The energy bar over the map: current and maximum energy, and while it is not full the time to the next refill.
// Its mediator applies the refill: what accrued since the record's stamp is added when the bar registers, one
// energy at each refill, and after energy changed elsewhere.
#pragma once

#include <cstdint>
#include <string>

#include "framework/backend/identity/server_time.h"
#include "framework/engine/component.h"
#include "framework/engine/view_mediator.h"
#include "game/data/feature_records.h"
#include "game/player/player.h"
#include "game/player/sync/resource_container.h"
#include "game/player/sync/syncable.h"
#include "platform/scene/routine.h"

namespace plat {
class GameObject;
class Text;
}  // namespace plat

namespace Harrowdel {

// Whole refills since the stamp, never negative.
int EnergySinceLastUpdate(std::int64_t nowMs, std::int64_t lastUpdateMs, int intervalSeconds);
// Seconds to the next refill; a refill that is already due counts 0.01 s.
double TimeUntilNextRefill(std::int64_t nowMs, std::int64_t lastUpdateMs, int intervalSeconds);
// Adds up to n energy, never past the maximum, and moves the record's stamp on by the refills added; a full bar,
// or one above its maximum, takes nothing. Returns the energy added.
int AddEnergy(Player& player, int n, int max, int intervalSeconds);
// The refill countdown as the bar shows it: "3 min 20 s", "45 s", "2 h 5 min".
std::string RefillText(double seconds);

class EnergyContainer : public kestrel::engine::EngineComponent {
  public:
    plat::Text* valueLabel = nullptr;
    plat::GameObject* timeRoot = nullptr;
    plat::Text* timeLabel = nullptr;

    void SetValues(int current, int max);
    void SetEnergy(int value) { SetValues(value, max_); }
    void SetTime(const std::string& text);
    int Energy() const { return current_; }
    int MaxEnergy() const { return max_; }

  protected:
    void Awake() override;

  private:
    void UpdateLabels();

    int current_ = 0;
    int max_ = 0;
};

class EnergyContainerMediator : public ViewMediator<EnergyContainer> {
  public:
    plat::Inject<kestrel::sync::ISyncable<Player>> PlayerRecord;
    plat::InjectOptional<IPlayerLevelsFeature> PlayerLevels;
    plat::InjectOptional<kestrel::network::IServerTime> ServerTime;
    plat::InjectOptional<EnergyChangedSignal> EnergyChanged;

    void OnRegister() override;
    // Shows the record's energy, adds what accrued and restarts the countdown.
    void Refresh();

  protected:
    void OnDestroy() override;

  private:
    void OnEnergyChanged(int energy);
    int Max() const;
    int Interval() const;
    std::int64_t Now() const;
    plat::Routine Countdown();

    plat::RoutineHandle countdown_;
};

}  // namespace Harrowdel

// The energy bar over the map: current and maximum energy, and while it is not full the time to the next refill.
// Its mediator applies the refill: what accrued since the record's stamp is added when the bar registers, one
// energy at each refill, and after energy changed elsewhere.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "framework/backend/analytics/engine_analytics.h"
#include "framework/backend/identity/server_time.h"
#include "framework/engine/component.h"
#include "framework/engine/view_mediator.h"
#include "framework/util/countdown.h"
#include "game/data/feature_records.h"
#include "game/player/player.h"
#include "game/player/sync/resource_container.h"
#include "game/player/sync/syncable.h"
#include "game/shop/energy/energy_shop_dialog.h"
#include "platform/scene/routine.h"

namespace plat {
class Button;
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

class EnergyContainer : public kestrel::engine::EngineComponent, public IEnergyContainer {
  public:
    plat::Text* valueLabel = nullptr;
    plat::GameObject* timeRoot = nullptr;
    plat::Text* timeLabel = nullptr;
    // Opens the energy shop; its "+" shows while it takes taps.
    plat::Ref<plat::Button> button;
    plat::Ref<plat::GameObject> plus;
    // Pulses as energy arrives.
    plat::Ref<plat::GameObject> icon;
    float countDuration = 0.6f;

    void SetValues(int current, int max);
    void SetEnergy(int value) override { SetValues(value, max_); }
    // Slides the bar up out of sight or back, over 0.3 s unless instant.
    plat::Ref<plat::Promise<>> SetVisibility(bool visible, bool instant) override;
    // Counts the label up to the record's energy while the icon pulses; onComplete runs when the count ends.
    plat::Ref<plat::Promise<>> AddEnergy(int amount, glm::vec3 origin, std::function<void()> onComplete) override;
    void SetButtonInteractable(bool interactable);
    void SetTutorialMode(bool on) override;
    void SetTime(const std::string& text);
    int Energy() const { return current_; }
    int MaxEnergy() const { return max_; }
    // The countdown's digit size; its unit letters are drawn smaller.
    int TimeFontSize() const;
    const std::string& Time() const { return time_; }

  protected:
    void Awake() override;

  private:
    void UpdateLabels();

    int current_ = 0;
    int max_ = 0;
    std::string time_;
    std::optional<glm::vec3> showPosition_;
};

class EnergyContainerMediator : public ViewMediator<EnergyContainer> {
  public:
    plat::Inject<kestrel::sync::ISyncable<Player>> PlayerRecord;
    plat::InjectOptional<IPlayerLevelsFeature> PlayerLevels;
    plat::InjectOptional<kestrel::network::IServerTime> ServerTime;
    plat::InjectOptional<EnergyChangedSignal> EnergyChanged;
    plat::InjectOptional<IEnergyShopDialog> EnergyShop;
    plat::InjectOptional<IRunewardEngineAnalytics> Analytics;
    plat::InjectOptional<kestrel::util::ICountdownService> CountdownService;

    void OnRegister() override;
    // Shows the record's energy, adds what accrued and restarts the countdown.
    void Refresh();

  protected:
    void OnDestroy() override;

  private:
    void OnEnergyChanged(int energy);
    void OnClick();
    int Max() const;
    int Interval() const;
    std::int64_t Now() const;
    // Restarts the countdown to the next refill, or clears it on a full bar.
    void InitCounter();
    void OnCountdownText(const std::string& text);
    void OnCountdownEnd();
    plat::Routine RefreshAfterASecond();

    plat::Ref<kestrel::util::ICounter> counter_;
    plat::RoutineHandle refresh_;
};

}  // namespace Harrowdel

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
#include "framework/engine/shine.h"
#include "framework/engine/view_mediator.h"
#include "framework/util/countdown.h"
#include "game/data/feature_records.h"
#include "game/player/player.h"
#include "game/player/sync/resource_container.h"
#include "game/player/sync/syncable.h"
#include "game/shop/energy/energy_shop_dialog.h"
#include "platform/scene/routine.h"
#include "platform/tween/tween_engine.h"

namespace plat {
class Button;
class GameObject;
class ParticleSystem;
class Text;
}  // namespace plat

namespace kestrel::engine {
class ParticleStream;
}

namespace Harrowdel {

class IParticleAttractor;

// Whole refills since the stamp, never negative.
int EnergySinceLastUpdate(std::int64_t nowMs, std::int64_t lastUpdateMs, int intervalSeconds);
// Seconds to the next refill; a refill that is already due counts 0.01 s.
double TimeUntilNextRefill(std::int64_t nowMs, std::int64_t lastUpdateMs, int intervalSeconds);
// Adds up to n energy, never past the maximum, and moves the record's stamp on by the refills added; a full bar,
// or one above its maximum, takes nothing. Returns the energy added.
int AddEnergy(Player& player, int n, int max, int intervalSeconds);

class EnergyContainer;

// The energy that flies into the bar: particles from where it was won, the bar counting up by one as each lands. A
// raised maximum flies in the same way.
class EnergyParticles : public kestrel::engine::EngineComponent, public ISingleResource {
  public:
    plat::Ref<plat::ParticleSystem> particles;
    plat::Ref<kestrel::engine::ParticleStream> particleStream;
    float particlesPerSecond = 20.0f;

    // The target the bar counts to; setting it leaves the bar alone.
    int Amount() const override { return amount_; }
    void SetAmount(int amount) override { amount_ = amount; }
    // Tweens the bar's energy to the new amount over half a second.
    void Change(int delta) override { Set(amount_ + delta, 0.5f); }
    plat::Ref<plat::Promise<>> AddFrom(int delta, glm::vec3 origin) override { return Add(delta, origin); }

    // delta energy from a world point: the bar shows the new energy less what is still in flight. Settles once the
    // stream's last particle has landed; duration, when given, receives the emission time.
    plat::Ref<plat::Promise<>> Add(int delta, glm::vec3 source, float delay = 0.0f, float* duration = nullptr);
    // A raised maximum flown in; with updateAmount the energy rises with it.
    plat::Ref<plat::Promise<>> AddMax(int delta, bool updateAmount, glm::vec3 source, float delay = 0.0f);
    plat::Ref<plat::Promise<>> Set(int amount, float duration = 0.5f);
    // Particles are never hidden.
    void Hide() {}
    int ToBeCollected() const { return toBeCollected_; }
    plat::Ref<IParticleAttractor> ParticleAttractor() const;
    // Called once, when the next particle lands.
    template <class F>
    void OnFirstLanding(plat::Object* owner, F call) {
        firstLanding_ = plat::Callback<>(owner, std::move(call));
    }

  protected:
    void Awake() override;

  private:
    EnergyContainer* Bar();
    plat::Ref<plat::Promise<>> Stream(int delta, glm::vec3 source, float delay, float* duration);
    void OnProgress(int landed);

    plat::Ref<EnergyContainer> energyContainer_;
    int amount_ = 0;
    int maxAmount_ = 0;
    int toBeCollected_ = 0;
    bool updatingAmount_ = false;
    bool updatingMaxAmount_ = false;
    plat::Tween amountAnim_;
    plat::Callback<> firstLanding_;
};

class EnergyContainer : public kestrel::engine::EngineComponent, public IEnergyContainer {
  public:
    plat::Ref<plat::Text> valueLabel;
    plat::Ref<plat::GameObject> timeRoot;
    plat::Ref<plat::Text> timeLabel;
    // Opens the energy shop; its "+" shows while it takes taps.
    plat::Ref<plat::Button> button;
    plat::Ref<plat::GameObject> addPlus;
    // Pulses as energy arrives.
    plat::Ref<plat::GameObject> icon;
    plat::Ref<EnergyParticles> energyParticles;
    // Where flying energy lands.
    plat::Ref<IParticleAttractor> refillParticles;
    // The one particle of a raised maximum, the sparkle over the bar as energy lands, and the flash of the new
    // maximum: a burst over the label, the label's punch, then the overlay and its shine.
    plat::Ref<kestrel::engine::ParticleStream> maxParticles;
    plat::Ref<plat::ParticleSystem> maxShower;
    float maxLabelEffect = 0.35f;
    plat::Ref<plat::ParticleSystem> maxEnergyIncreaseEffect;
    plat::Ref<plat::GameObject> overlay;
    plat::Ref<Shine> shine;
    float countDuration = 0.6f;
    // The level's bar waits out of sight above its place until a dialog slides it in.
    bool startHidden = false;

    void SetValues(int current, int max) override;
    void SetEnergy(int value) override;
    void SetMax(int value);
    // Slides the bar up out of sight or back, over 0.3 s unless instant.
    plat::Ref<plat::Promise<>> SetVisibility(bool visible, bool instant) override;
    // Flies the energy the record holds already in from a world point; the sparkle plays as the first lands and
    // onComplete runs when the last has.
    plat::Ref<plat::Promise<>> AddEnergy(int amount, glm::vec3 origin, std::function<void()> onComplete) override;
    // A raised maximum: one particle flies in, the label bursts and punches to the new maximum, the bar shines. A
    // second while one runs fails.
    plat::Ref<plat::Promise<>> AnimateMaxIncrease(int newMax, glm::vec3 from, float delay);
    void ShootParticles();
    const plat::Ref<plat::Button>& Button() const { return button; }
    const plat::Ref<IParticleAttractor>& RefillParticles() const { return refillParticles; }
    void SetButtonInteractable(bool interactable) override;
    // In a lesson the bar opens no shop and shows no "+".
    void SetTutorialMode(bool on) override;
    void SetTime(const std::string& text);
    int Energy() const { return current_; }
    int MaxEnergy() const { return max_; }
    bool PreventLabelChanges() const { return preventLabelChanges_; }
    // The countdown's digit size; its unit letters are drawn smaller.
    int TimeFontSize() const;
    const std::string& Time() const { return time_; }

  protected:
    void Awake() override;

  private:
    void UpdateLabels();
    void CountUp(int amount);

    int current_ = 0;
    int max_ = 0;
    bool preventLabelChanges_ = false;
    plat::Ref<plat::Promise<>> maxAnimPromise_;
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

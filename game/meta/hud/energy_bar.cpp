#include "game/meta/hud/energy_bar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(EnergyContainer, kestrel::engine::EngineComponent, valueLabel, timeRoot, timeLabel);
PLAT_REGISTER(EnergyContainerMediator, plat::Component);

int EnergySinceLastUpdate(std::int64_t nowMs, std::int64_t lastUpdateMs, int intervalSeconds) {
    if (intervalSeconds <= 0) return 0;
    double elapsed = static_cast<double>(nowMs - lastUpdateMs);
    double refills = std::floor(elapsed / (static_cast<double>(intervalSeconds) * 1000.0));
    return refills < 0.0 ? 0 : static_cast<int>(refills);
}

double TimeUntilNextRefill(std::int64_t nowMs, std::int64_t lastUpdateMs, int intervalSeconds) {
    double left = static_cast<double>(intervalSeconds) - static_cast<double>(nowMs - lastUpdateMs) / 1000.0;
    return std::max(left, 0.01);
}

int AddEnergy(Player& player, int n, int max, int intervalSeconds) {
    if (n <= 0) return 0;
    n = std::min(n, max - player.energy);
    if (n <= 0) return 0;
    player.energy += n;
    player.lastEnergyUpdate = player.lastEnergyUpdate.value + static_cast<std::int64_t>(n) * intervalSeconds * 1000;
    return n;
}

std::string RefillText(double seconds) {
    long total = static_cast<long>(std::ceil(seconds));
    if (total < 60) return std::to_string(total) + " s";
    if (total < 3600) return std::to_string(total / 60) + " min " + std::to_string(total % 60) + " s";
    return std::to_string(total / 3600) + " h " + std::to_string(total % 3600 / 60) + " min";
}

void EnergyContainer::Awake() {
    EngineComponent::Awake();
    if (timeRoot) timeRoot->SetActive(false);
}

void EnergyContainer::SetValues(int current, int max) {
    current = std::max(current, 0);
    if (current == current_ && max == max_) return;
    current_ = current;
    max_ = max;
    UpdateLabels();
}

void EnergyContainer::SetTime(const std::string& text) {
    if (timeLabel) timeLabel->SetText(text);
    UpdateLabels();
}

void EnergyContainer::UpdateLabels() {
    if (valueLabel) valueLabel->SetText(std::to_string(current_) + "/" + std::to_string(max_));
    if (timeRoot) timeRoot->SetActive(current_ < max_);
}

int EnergyContainerMediator::Max() const {
    const auto& data = PlayerRecord->Data();
    return data && PlayerLevels ? PlayerLevels->GetLevel(data->playerLevel).MaxEnergy() : 0;
}

int EnergyContainerMediator::Interval() const {
    const auto& data = PlayerRecord->Data();
    return data && PlayerLevels ? PlayerLevels->GetLevel(data->playerLevel).EnergyRefreshSpeed() : 0;
}

std::int64_t EnergyContainerMediator::Now() const {
    return ServerTime ? ServerTime->CurrentMillis() : 0;
}

void EnergyContainerMediator::OnRegister() {
    ViewMediator::OnRegister();
    Refresh();
    if (EnergyChanged) EnergyChanged->AddListener(this, &EnergyContainerMediator::OnEnergyChanged);
    // TODO(shop): the bar's button opens the energy shop, once the shop exists.
}

void EnergyContainerMediator::OnDestroy() {
    if (EnergyChanged) EnergyChanged->RemoveListener(this, &EnergyContainerMediator::OnEnergyChanged);
    ViewMediator::OnDestroy();
}

// The record holds the new energy already; the bar shows it and counts the refill from there.
void EnergyContainerMediator::OnEnergyChanged(int /*energy*/) {
    Refresh();
}

void EnergyContainerMediator::Refresh() {
    const auto& data = PlayerRecord->Data();
    if (!data || !PlayerLevels || !ServerTime) return;
    int max = Max();
    int interval = Interval();
    View()->SetValues(data->energy, max);
    // Energy that accrued meanwhile is always paid out against the stamp, so that no time is paid twice.
    AddEnergy(*data, EnergySinceLastUpdate(Now(), data->lastEnergyUpdate, interval), max, interval);
    View()->SetEnergy(data->energy);
    // A stamp in the future is pulled back to now.
    data->lastEnergyUpdate = std::min<std::int64_t>(data->lastEnergyUpdate, Now());
    if (countdown_) StopRoutine(countdown_);
    countdown_ = {};
    if (data->energy >= max) {
        View()->SetTime({});
        return;
    }
    countdown_ = StartRoutine(Countdown());
}

plat::Routine EnergyContainerMediator::Countdown() {
    for (;;) {
        const auto& data = PlayerRecord->Data();
        if (!data) co_return;
        double left = TimeUntilNextRefill(Now(), data->lastEnergyUpdate, Interval());
        View()->SetTime(RefillText(left));
        if (left <= 0.01) break;
        co_await plat::WaitSeconds(std::min(1.0f, static_cast<float>(left)));
    }
    countdown_ = {};
    if (const auto& data = PlayerRecord->Data()) AddEnergy(*data, 1, Max(), Interval());
    co_await plat::WaitSeconds(1.0f);
    Refresh();
}

}  // namespace Harrowdel

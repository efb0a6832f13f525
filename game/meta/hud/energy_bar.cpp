/*
 * Shows energy as current and maximum with a countdown to the next refill, and pays accrued
 * refills into the player record. The mediator drives the timing: Refresh shows the record, pays
 * what has accrued since its stamp and starts a countdown, whose end pays one energy and schedules
 * the next Refresh. The container keeps the numbers on display, and the particle component moves
 * them towards a target as particles land. The free functions hold the refill arithmetic; payouts
 * move the stamp by whole intervals, so a partly elapsed interval is kept.
 */
#include "game/meta/hud/energy_bar.h"

#include <algorithm>
#include <cmath>

#include "framework/engine/particle_helpers.h"
#include "framework/util/counter_format.h"
#include "game/level/views/hud/resource_counters.h"
#include "platform/core/reflect.h"
#include "platform/core/resolved_promise.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(EnergyParticles, kestrel::engine::EngineComponent, particles, particleStream, particlesPerSecond);
PLAT_REGISTER(EnergyContainer, kestrel::engine::EngineComponent, valueLabel, timeRoot, timeLabel, button, addPlus, icon,
              energyParticles, refillParticles, maxParticles, maxShower, maxLabelEffect, maxEnergyIncreaseEffect,
              overlay, shine, countDuration, startHidden);
PLAT_REGISTER(EnergyContainerMediator, plat::Component);

int EnergySinceLastUpdate(std::int64_t nowMs, std::int64_t lastUpdateMs, int intervalSeconds) {
    // The mediator's Interval answers 0 when the record or the level data is missing; that means
    // no refills here, and no division by zero.
    if (intervalSeconds <= 0) return 0;
    double elapsed = static_cast<double>(nowMs - lastUpdateMs);
    // With a 600 s interval and 1,500 s elapsed, 2.5 intervals round down to 2 refills.
    double refills = std::floor(elapsed / (static_cast<double>(intervalSeconds) * 1000.0));
    // A stamp ahead of the clock gives a negative count, which pays nothing.
    return refills < 0.0 ? 0 : static_cast<int>(refills);
}

double TimeUntilNextRefill(std::int64_t nowMs, std::int64_t lastUpdateMs, int intervalSeconds) {
    // If the stamp is 300 s old and the interval is 600 s, 300 s are left. The lower bound keeps
    // the result positive when the refill is overdue.
    double left = static_cast<double>(intervalSeconds) - static_cast<double>(nowMs - lastUpdateMs) / 1000.0;
    return std::max(left, 0.01);
}

int AddEnergy(Player& player, int n, int max, int intervalSeconds) {
    if (n <= 0) return 0;
    // At 28 of 30 a payout of 5 is cut to 2. At 35 of 30 the result is -5, which the next check
    // turns away, so energy above the maximum is not taken back.
    n = std::min(n, max - player.energy);
    if (n <= 0) return 0;
    player.energy += n;
    // Moves by the energy added, not to the present: 2 refills of 600 s move it 1,200 s, and of
    // 1,500 s elapsed 300 s still count towards the next. The cast comes first so that the product
    // is computed in 64 bits.
    player.lastEnergyUpdate = player.lastEnergyUpdate.value + static_cast<std::int64_t>(n) * intervalSeconds * 1000;
    return n;
}

void EnergyParticles::Awake() {
    EngineComponent::Awake();
    energyContainer_ = GameObject().GetComponent<EnergyContainer>();
}

// The bar beside the particles, whichever of the two woke first.
EnergyContainer* EnergyParticles::Bar() {
    if (!energyContainer_) energyContainer_ = GameObject().GetComponent<EnergyContainer>();
    return energyContainer_ ? energyContainer_.Get() : nullptr;
}

plat::Ref<IParticleAttractor> EnergyParticles::ParticleAttractor() const {
    auto bar = GameObject().GetComponent<EnergyContainer>();
    return bar ? bar->refillParticles : plat::Ref<IParticleAttractor>();
}

plat::Ref<plat::Promise<>> EnergyParticles::Add(int delta, glm::vec3 source, float delay, float* duration) {
    updatingAmount_ = true;
    updatingMaxAmount_ = false;
    // The target is built on what the bar shows, so the bar must still show the old energy: at 10,
    // a delta of 5 aims for 15. A bar already on the new value would overshoot.
    amount_ = (Bar() ? Bar()->Energy() : amount_) + delta;
    return Stream(delta, source, delay, duration);
}

plat::Ref<plat::Promise<>> EnergyParticles::AddMax(int delta, bool updateAmount, glm::vec3 source, float delay) {
    updatingAmount_ = updateAmount;
    updatingMaxAmount_ = true;
    // From 10/30 a delta of 5 aims for 15/35 with updateAmount and for 10/35 without it.
    if (updateAmount) amount_ = (Bar() ? Bar()->Energy() : amount_) + delta;
    maxAmount_ = (Bar() ? Bar()->MaxEnergy() : maxAmount_) + delta;
    return Stream(delta, source, delay, nullptr);
}

plat::Ref<plat::Promise<>> EnergyParticles::Stream(int delta, glm::vec3 source, float delay, float* duration) {
    int count = ResourceParticleCount(delta);
    toBeCollected_ += count;
    // 10 particles at 20 a second take 0.5 s to emit; a rate of 0 gives 0 s instead of a division
    // by zero.
    float emission = particlesPerSecond > 0.0f ? static_cast<float>(count) / particlesPerSecond : 0.0f;
    if (duration) *duration = emission;
    // Without a stream everything outstanding is reported as landed in one call, which brings the
    // count in flight to 0 and the bar to its target.
    if (!particleStream || count == 0) {
        // Nothing flies: the bar shows the target at once.
        OnProgress(toBeCollected_);
        return plat::ResolvedPromise();
    }
    return particleStream->Emit(count, source, emission, delay, [this](int landed) { OnProgress(landed); });
}

// The bar jumps to the target less what is still in flight, so it counts up by one for each particle that lands.
void EnergyParticles::OnProgress(int landed) {
    // With a target of 15 and 5 particles in flight, the first landing leaves 4 and the bar shows
    // 11; the last leaves 0 and it shows 15. The lower bound keeps the bar from passing the
    // target.
    toBeCollected_ = std::max(0, toBeCollected_ - landed);
    // The callback is taken out before it runs, so it fires once, and one registered during the
    // call is kept for the next landing.
    if (landed > 0 && !firstLanding_.IsEmpty()) std::exchange(firstLanding_, {}).Invoke();
    EnergyContainer* bar = Bar();
    if (!bar) return;
    if (updatingMaxAmount_) bar->SetMax(maxAmount_ - toBeCollected_);
    if (updatingAmount_) bar->SetEnergy(amount_ - toBeCollected_);
}

plat::Ref<plat::Promise<>> EnergyParticles::Set(int amount, float duration) {
    // The earlier tween must stop first, or two would write different values to the bar.
    amountAnim_.Cancel();
    auto done = plat::MakePromise<>();
    // Read before amount_ is overwritten: the count starts from the previous target, not from what
    // the bar shows.
    float from = static_cast<float>(amount_);
    amount_ = amount;
    plat::Ref<EnergyContainer> bar(Bar());
    amountAnim_ =
        plat::tween::Value<float>(plat::Tweens(), this, from, static_cast<float>(amount), duration, [bar](float value) {
            // The cast drops the fraction, so counting up, a number appears only once it is fully
            // reached.
            if (bar) bar->SetEnergy(static_cast<int>(value));
        });
    amountAnim_.OnComplete(this, [done] {
        if (done->IsPending()) done->Resolve();
    });
    return done;
}

void EnergyContainer::Awake() {
    EngineComponent::Awake();
    if (overlay) overlay->SetActive(false);
    if (timeRoot) timeRoot->SetActive(false);
    // Done at once, so the bar is not seen sliding away; this call also records the position to
    // come back to.
    if (startHidden) SetVisibility(false, true);
}

void EnergyContainer::SetValues(int current, int max) {
    current = std::max(current, 0);
    // Both numbers are stored before one label update, so the label never pairs a new energy with
    // an old maximum.
    if (current == current_ && max == max_) return;
    current_ = current;
    max_ = max;
    UpdateLabels();
}

void EnergyContainer::SetEnergy(int value) {
    if (value == current_) return;
    current_ = value;
    UpdateLabels();
}

void EnergyContainer::SetMax(int value) {
    if (value == max_) return;
    max_ = value;
    UpdateLabels();
}

plat::Ref<plat::Promise<>> EnergyContainer::SetVisibility(bool visible, bool instant) {
    plat::Transform& transform = GameObject().Transform();
    // Recorded on the first call, before the bar has been moved by this method. Reading it on each
    // call would take a hidden or half-way position for the proper one.
    if (!showPosition_) showPosition_ = transform.LocalPosition();
    float height = 0.0f;
    if (auto* rect = dynamic_cast<plat::RectTransform*>(&transform)) height = rect->Rect().height;
    // A bar 50 high hides 200 above its place. A transform that is not a RectTransform has height
    // 0 here, so hiding does not move it.
    const glm::vec3 target = visible ? *showPosition_ : *showPosition_ + glm::vec3(0.0f, 4.0f * height, 0.0f);
    // Cancelled first so that an earlier slide does not compete with the new one.
    plat::Tweens().Cancel(&GameObject());
    auto done = plat::MakePromise<>();
    if (instant) {
        transform.SetLocalPosition(target);
        done->Resolve();
        return done;
    }
    plat::tween::MoveLocal(plat::Tweens(), transform, target, 0.3f).SetRealTime().OnComplete(this, [done] {
        done->Resolve();
    });
    return done;
}

void EnergyContainer::ShootParticles() {
    if (maxShower) maxShower->Play();
}

plat::Ref<plat::Promise<>> EnergyContainer::AddEnergy(int amount, glm::vec3 origin, std::function<void()> onComplete) {
    auto done = plat::MakePromise<>();
    // Shared by both paths below: the label is brought up to date, then onComplete runs, and only
    // then does the promise settle.
    auto finish = [this, done, onComplete] {
        UpdateLabels();
        if (onComplete) onComplete();
        if (done->IsPending()) done->Resolve();
    };
    if (!energyParticles || !energyParticles->particleStream) {
        // A bar without particles counts its label up instead.
        CountUp(amount);
        // This tween changes nothing and serves as a timer: it runs as long as the label's count,
        // so finish comes when the count is over.
        plat::tween::Value<float>(plat::Tweens(), this, 0.0f, 1.0f, countDuration, [](float) {})
            .SetRealTime()
            .OnComplete(this, finish);
        return done;
    }
    // The record holds the new energy already: the particles count the bar up to it from what it was.
    const int to = current_;
    // The bar steps back to what it showed before: at 15 with an amount of 5 it returns to 10, and
    // 5 fly in. An amount of 20 is held at 0 and 15 fly, so the bar still ends on 15; a negative
    // amount counts as 0.
    current_ = std::max(0, to - std::max(0, amount));
    UpdateLabels();
    energyParticles->particleStream->Stop();
    // The sparkle as the first particle lands.
    energyParticles->OnFirstLanding(this, [this] { ShootParticles(); });
    plat::Ref<plat::Promise<>> landed = energyParticles->Add(std::max(0, to - current_), origin);
    landed->Then(this, finish);
    return done;
}

// The label counts from what it showed to the record's energy while the icon pulses.
void EnergyContainer::CountUp(int amount) {
    // current_ keeps its final value throughout; only the text runs.
    const int to = current_;
    const float from = static_cast<float>(std::max(0, to - std::max(0, amount)));
    if (icon) {
        plat::Transform& pulse = icon->Transform();
        // Reset first, since a pulse that is interrupted may have left the icon enlarged.
        pulse.SetLocalScale(glm::vec3(1.0f));
        // Half the count up and half back: 0.3 s each for a count of 0.6 s, so pulse and count end
        // together.
        plat::tween::Scale(plat::Tweens(), pulse, glm::vec3(1.3f), countDuration / 2.0f)
            .SetRealTime()
            .SetEase(plat::Ease::OutQuad)
            .OnComplete(this, [this] {
                if (icon)
                    plat::tween::Scale(plat::Tweens(), icon->Transform(), glm::vec3(1.0f), countDuration / 2.0f)
                        .SetRealTime();
            });
    }
    plat::tween::Value<float>(
        plat::Tweens(), valueLabel ? static_cast<plat::Object*>(valueLabel.Get()) : this, from, static_cast<float>(to),
        countDuration,
        [this](float value) {
            // The text is left alone while a maximum animation holds the label.
            if (valueLabel && !preventLabelChanges_)
                valueLabel->SetText(std::to_string(static_cast<int>(value)) + "/" + std::to_string(max_));
        })
        .SetRealTime();
}

plat::Ref<plat::Promise<>> EnergyContainer::AnimateMaxIncrease(int newMax, glm::vec3 from, float delay) {
    // The stored promise marks a running animation. A second call gets a promise that has already
    // failed, and the running one is not disturbed.
    if (maxAnimPromise_) {
        auto failed = plat::MakePromise<>();
        failed->ReportFail(plat::Error(std::runtime_error("")));
        return failed;
    }
    auto done = plat::MakePromise<>();
    maxAnimPromise_ = done;
    // Holds the label on the old maximum while the particle flies, although MaxEnergy already
    // answers the new one.
    preventLabelChanges_ = true;
    max_ = newMax;
    // The steps are built last to first because each captures the one that follows it; they run as
    // arrived, flash, end.
    auto end = [this, done] {
        if (overlay) overlay->SetActive(false);
        // Must be cleared before UpdateLabels, which otherwise returns at once.
        preventLabelChanges_ = false;
        UpdateLabels();
        // Cleared before the promise settles, so that a listener can start the next animation
        // straight away.
        maxAnimPromise_ = nullptr;
        if (done->IsPending()) done->Resolve();
    };
    auto flash = [this, end] {
        if (maxShower) maxShower->Play();
        if (overlay) overlay->SetActive(true);
        if (shine) shine->Animate(0.1f, 0.0f, true);
        // A timer again: it keeps the overlay up for 0.1 s before end removes it.
        plat::tween::Value<float>(plat::Tweens(), this, 0.0f, 1.0f, 0.1f, [](float) {})
            .SetRealTime()
            .OnComplete(this, end);
    };
    auto arrived = [this, flash] {
        // The hold is lifted for this one update, which shows the new maximum, and is set again
        // until the flash is over.
        preventLabelChanges_ = false;
        UpdateLabels();
        if (maxEnergyIncreaseEffect) maxEnergyIncreaseEffect->Play();
        preventLabelChanges_ = true;
        // With no label or no punch time the flash follows directly, so the animation still
        // reaches its end.
        if (!valueLabel || maxLabelEffect <= 0.0f) {
            flash();
            return;
        }
        // The label's punch: up and back.
        plat::Transform& label = valueLabel->GameObject().Transform();
        plat::tween::Scale(plat::Tweens(), label, glm::vec3(1.35f), maxLabelEffect / 2.0f)
            .SetRealTime()
            .SetEase(plat::Ease::OutQuad)
            .OnComplete(this, [this, flash] {
                // The label may have gone during the first half; flashing anyway lets end release
                // the hold and settle the promise.
                if (!valueLabel) return flash();
                plat::tween::Scale(plat::Tweens(), valueLabel->GameObject().Transform(), glm::vec3(1.0f),
                                   maxLabelEffect / 2.0f)
                    .SetRealTime()
                    .OnComplete(this, flash);
            });
    };
    // Without a particle stream the new maximum is shown immediately and the delay is not used.
    if (!maxParticles) {
        arrived();
        return done;
    }
    maxParticles->Emit(1, from, 0.6f, delay)->Then(this, arrived);
    return done;
}

void EnergyContainer::SetTutorialMode(bool on) {
    if (addPlus) addPlus->SetActive(!on);
    SetButtonInteractable(!on);
}

void EnergyContainer::SetButtonInteractable(bool interactable) {
    if (button) button->SetInteractable(interactable);
}

int EnergyContainer::TimeFontSize() const {
    return timeLabel ? static_cast<int>(timeLabel->FontSize()) : 0;
}

void EnergyContainer::SetTime(const std::string& text) {
    time_ = text;
    if (timeLabel) timeLabel->SetText(text);
    // Brings the time group's visibility in line with the current energy; while the label is held,
    // only the time text changes.
    UpdateLabels();
}

void EnergyContainer::UpdateLabels() {
    // The hold covers the time group too, so it neither appears nor disappears during a maximum
    // animation.
    if (preventLabelChanges_) return;
    if (valueLabel) valueLabel->SetText(std::to_string(current_) + "/" + std::to_string(max_));
    // Hidden at the maximum and above it: both 30/30 and 35/30 show no time.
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
    if (View()->button) View()->button->onClick.AddListener(this, &EnergyContainerMediator::OnClick);
    // A bar already shut (the shop is not open to the player yet) keeps its "+" hidden.
    if (View()->addPlus)
        View()->addPlus->SetActive(EnergyShop.Get() != nullptr && (!View()->button || View()->button->Interactable()));
}

void EnergyContainerMediator::OnClick() {
    if (!EnergyShop) return;
    if (Analytics) Analytics->MetaButtonPressed(MetaButtonType::EnergyShop);
    // Shut while the dialog is open, so a second tap cannot open another; success and failure both
    // open it again.
    View()->SetButtonInteractable(false);
    plat::Ref<EnergyContainer> bar = View();
    auto back = [bar] {
        if (bar) bar->SetButtonInteractable(true);
    };
    EnergyShop->DirectOpen(EnergyShopArgs::AsDialog())
        ->Then(this, [back](const std::string&) { back(); })
        .Fail(this, [back](const plat::Error&) { back(); });
}

void EnergyContainerMediator::OnDestroy() {
    // The signal and the countdown call back into this mediator, so both are released before the
    // base class tears down.
    if (EnergyChanged) EnergyChanged->RemoveListener(this, &EnergyContainerMediator::OnEnergyChanged);
    if (counter_) counter_->Cancel();
    counter_ = nullptr;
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
    // Sets the maximum as well as the energy, and comes before the payout, so SetEnergy below
    // redraws only if something was added.
    View()->SetValues(data->energy, max);
    // Energy that accrued meanwhile is always paid out against the stamp, so that no time is paid twice.
    AddEnergy(*data, EnergySinceLastUpdate(Now(), data->lastEnergyUpdate, interval), max, interval);
    View()->SetEnergy(data->energy);
    // Comes after the payout because the countdown is measured from the stamp the payout moved.
    InitCounter();
}

void EnergyContainerMediator::InitCounter() {
    // The record is not checked here: Refresh, the one caller, has already done so.
    const auto& data = PlayerRecord->Data();
    // A stamp in the future is pulled back to now.
    data->lastEnergyUpdate = std::min<std::int64_t>(data->lastEnergyUpdate, Now());
    // The old countdown goes before the full-bar check, so a bar that has filled up keeps none
    // running.
    if (counter_) counter_->Cancel();
    counter_ = nullptr;
    if (data->energy >= Max() || !CountdownService) {
        View()->SetTime({});
        return;
    }
    double left = TimeUntilNextRefill(Now(), data->lastEnergyUpdate, Interval());
    // The seconds become whole milliseconds and then ticks: 300.25 s is 300,250 ms. The smallest
    // wait of 0.01 s gives 10 ms, so the span is never empty.
    counter_ = CountdownService->Countdown(kestrel::util::TimeSpan(
        static_cast<std::int64_t>(std::llround(left * 1000.0)) * kestrel::util::kTicksPerMillisecond));
    counter_->SetFormatter(std::make_shared<kestrel::util::ScaledCounterFormatter>(View()->TimeFontSize(), -6));
    counter_->OnRemainingTimeChanged(this, &EnergyContainerMediator::OnCountdownText);
    counter_->OnComplete(this, &EnergyContainerMediator::OnCountdownEnd);
}

void EnergyContainerMediator::OnCountdownText(const std::string& text) {
    if (View()) View()->SetTime(text);
}

// One energy per refill; the next countdown starts a second later, from the record's moved stamp.
void EnergyContainerMediator::OnCountdownEnd() {
    // This countdown has ended, so the reference is dropped and the coming Refresh has nothing to
    // cancel.
    counter_ = nullptr;
    if (const auto& data = PlayerRecord->Data()) {
        // This moves the stamp a full interval on, so the coming Refresh does not pay the same
        // refill again: with 600 s and a stamp at 0, the end at 600 s puts the stamp at 600, and a
        // second later 1 s has elapsed, no refill is due and 599 s are left.
        AddEnergy(*data, 1, Max(), Interval());
        if (View()) View()->SetEnergy(data->energy);
    }
    // A refresh still waiting is replaced, so at most one is pending.
    if (refresh_) StopRoutine(refresh_);
    refresh_ = StartRoutine(RefreshAfterASecond());
}

plat::Routine EnergyContainerMediator::RefreshAfterASecond() {
    co_await plat::WaitSeconds(1.0f);
    // Cleared because this routine is about to finish, so a later countdown end does not try to
    // stop it.
    refresh_ = {};
    Refresh();
}

}  // namespace Harrowdel

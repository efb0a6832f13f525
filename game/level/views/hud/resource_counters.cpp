/*
 * Keeps each counter's real amount apart from what its label shows. The amount changes at once,
 * while the label catches up either through a half-second tween or as particles land, and Show
 * subtracts the particles still in flight in both cases. Add raises the in-flight count, OnLanded
 * lowers it and Clear zeroes it when the stream ends. The panel passes wallet values to the two
 * counters and guards its own canvas group, and its mediator refills it when resources change.
 */
#include "game/level/views/hud/resource_counters.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/engine/particle_helpers.h"
#include "game/dialogs/dialog.h"
#include "game/level/views/hud/xp_container.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "platform/core/reflect.h"
#include "platform/core/resolved_promise.h"
#include "platform/scene/engine.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(SingleResource, kestrel::engine::EngineComponent, label, icon, particleStream, particlesPerSecond,
              particles, allowHiding, gainSound, loopSound);
PLAT_REGISTER(ResourceContainer, BlurAware, gold, diamond, shopButton, energyContainer, xpContainer, notification,
              storeAddPlus);

// Each band adds to the ones below it: a gain of 120 gives 10 + 15 + 20 = 45 particles. The last
// band is full at a gain of 360, so the result never exceeds 75.
int ResourceParticleCount(int gain) {
    if (gain < 1) return 0;
    int particles = std::min(gain, 10);
    if (gain > 10) particles += (std::min(gain, 40) - 10) / 2;
    if (gain > 40) particles += (std::min(gain, 120) - 40) / 4;
    if (gain > 120) particles += std::min((gain - 120) / 8, 30);
    return particles;
}

int SingleResource::Shown(float value, int inFlight) {
    // The default rounding mode sends halves to the even neighbour.
    return static_cast<int>(std::nearbyint(value)) - inFlight;
}

// Count steps and landings both write the label through here, so either one takes the other's
// particles in flight into account.
void SingleResource::Show(float value) {
    if (label) label->SetText(std::to_string(Shown(value, toBeCollected_)));
}

// The promise is taken out of countDone_ before it resolves, so whatever runs in response finds no
// count pending.
void SingleResource::EndCount() {
    amountAnim_.Cancel();
    amountAnim_ = {};
    // A count cut short still answers its caller, who would otherwise wait for ever.
    if (auto done = std::exchange(countDone_, nullptr); done && done->IsPending()) done->Resolve();
}

void SingleResource::SetAmount(int amount) {
    // The running tween has to end first, or its next step would write the old count over the new
    // amount.
    EndCount();
    amount_ = amount;
    Show(static_cast<float>(amount_));
}

// A zero delta returns before EndCount, so it leaves a running count alone. Otherwise the new
// count starts from amount_, which is already the target of the one it cuts short: going from 10
// by 5 and then by 3 at once, the second count runs from 15 to 18.
plat::Ref<plat::Promise<>> SingleResource::CountBy(int delta) {
    if (delta == 0) return plat::ResolvedPromise();
    EndCount();
    auto done = plat::MakePromise<>();
    countDone_ = done;
    float from = static_cast<float>(amount_);
    amountAnim_ = plat::tween::Value(plat::Tweens(), &GameObject(), from, from + static_cast<float>(delta), 0.5f,
                                     [this](float value) { Show(value); });
    amountAnim_.OnComplete(this, [this, done] {
        amountAnim_ = {};
        // The field is emptied only if it still holds this count's promise, so a later count keeps
        // its own.
        if (countDone_ == done) countDone_ = nullptr;
        if (done->IsPending()) done->Resolve();
    });
    amountAnim_.OnOwnerDestroyed(this, [done] {
        if (done->IsPending()) done->Resolve();
    });
    amount_ += delta;
    return done;
}

// The label is not touched here when there is a stream; it moves with the first landing. From 50,
// a gain of 5 makes the amount 55 with 5 in flight, and one landing shows 55 - 4 = 51. The
// in-flight number counts particles, not units, so a gain of 100 holds back just 40 and the rest
// appears with the first landing. Gains below 1 change nothing.
plat::Ref<plat::Promise<>> SingleResource::Add(int delta, glm::vec3 sourceWorldPos, float delay, float* duration) {
    if (duration) *duration = 0.0f;
    if (delta < 1) return plat::ResolvedPromise();
    int count = ResourceParticleCount(delta);
    amount_ += delta;
    toBeCollected_ += count;
    if (AudioPlayer && gainSound)
        if (plat::AudioClipPtr clip = gainSound->Clip()) AudioPlayer->Play(clip, "Sfx", delay);
    // This is read before Emit so that it tells whether an earlier gain's stream is still going.
    bool running = particleStream && particleStream->IsActive();
    // At the default rate of 30 a second, 40 particles take about 1.33 seconds. The delay is not
    // part of this time.
    float emission = static_cast<float>(count) / particlesPerSecond;
    if (duration) *duration = emission;
    if (!particleStream) {
        // Nothing to fly the particles: the gain shows at once.
        Clear();
        return plat::ResolvedPromise();
    }
    plat::Ref<plat::Promise<>> stream =
        particleStream->Emit(count, sourceWorldPos, emission, delay, [this](int landed) { OnLanded(landed); });
    // Only the gain that started the stream resets the count, once every joined gain has landed too.
    if (!running) stream->Then(this, [this] { Clear(); });
    return stream;
}

void SingleResource::Clear() {
    toBeCollected_ = 0;
    Show(static_cast<float>(amount_));
}

// The count stops at zero, so surplus landings cannot push the label above the amount. The loop
// starts only while at least two particles are still out, which keeps it from sounding for the
// very last one.
void SingleResource::OnLanded(int landed) {
    timeSinceLastCollection_ = 0.0f;
    toBeCollected_ = std::max(0, toBeCollected_ - landed);
    if (toBeCollected_ >= 2 && !loopHandle_.IsPlaying() && AudioPlayer && loopSound) {
        if (plat::AudioClipPtr clip = loopSound->Clip()) loopHandle_ = AudioPlayer->PlayOnLoop(clip, "Sfx", 0.0f, 0.0f);
        // Failsafe lives until nothing is in flight, so a loop restarted meanwhile is watched by
        // the routine already running.
        if (!failsafeRoutine_) failsafeRoutine_ = StartRoutine(Failsafe());
    }
    Show(static_cast<float>(amount_));
}

void SingleResource::StopLoop() {
    if (loopHandle_.IsPlaying()) loopHandle_.Stop();
}

plat::Routine SingleResource::Failsafe() {
    // Particles that never arrive (a stream cut short) must not leave the loop sounding.
    while (toBeCollected_ >= 1) {
        co_await plat::NextFrame();
        // Unscaled time keeps this clock going while the game's time scale is zero. OnLanded
        // resets it, so one second without a landing silences the loop, and a late landing may
        // start it again.
        timeSinceLastCollection_ += plat::Engine::Current().Time().UnscaledDeltaTime();
        if (timeSinceLastCollection_ >= 1.0f) StopLoop();
    }
    StopLoop();
    failsafeRoutine_ = {};
}

// Emptying the handle matters as much as stopping the sound: OnLanded starts a new Failsafe only
// when the handle is empty.
void SingleResource::OnDisable() {
    StopLoop();
    failsafeRoutine_ = {};
    EngineComponent::OnDisable();
}

plat::Ref<IParticleAttractor> SingleResource::ParticleAttractor() {
    // The type is qualified because this method's own name hides it inside the class.
    return plat::Ref<IParticleAttractor>(GameObject().GetComponent<Harrowdel::ParticleAttractor>());
}

// Only the label and icon are switched off; the counter's object stays active.
void SingleResource::Hide() {
    if (!allowHiding) return;
    if (label) label->GameObject().SetActive(false);
    if (icon) icon->GameObject().SetActive(false);
}

void SingleResource::GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) {
    result.clear();
    result.push_back(plat::Ref<plat::GameObject>(&GameObject()));
}

void ResourceContainer::SetResources(const GameResources& resources) {
    gameResources_ = resources;
    if (gold) gold->SetAmount(resources.Gold());
    if (diamond) diamond->SetAmount(resources.Diamonds());
}

plat::Ref<ISingleResource> ResourceContainer::Gold() const {
    return plat::Ref<ISingleResource>(gold);
}
plat::Ref<ISingleResource> ResourceContainer::Diamonds() const {
    return plat::Ref<ISingleResource>(diamond);
}

plat::Ref<SingleResource> ResourceContainer::ContainerFor(ResourceType resource) const {
    switch (resource) {
        case ResourceType::Gold:
            return gold;
        case ResourceType::Diamond:
            return diamond;
    }
    return nullptr;
}

plat::Ref<plat::CanvasGroup> ResourceContainer::Group() const {
    // The cast is there just to reach GameObject() from const callers. The result is empty when
    // the panel has no canvas group, so callers check it.
    return const_cast<ResourceContainer*>(this)->GameObject().GetComponent<plat::CanvasGroup>();
}

bool ResourceContainer::Interactable() const {
    auto group = Group();
    return group && group->Interactable();
}

void ResourceContainer::SetInteractable(bool interactable) {
    // A block outranks the request: asking for true while blocked sets false.
    if (auto group = Group()) group->SetInteractable(interactable && !blockInteraction_);
}

// Lifting the block does not make the panel interactable again; that takes a later
// SetInteractable(true).
void ResourceContainer::SetBlockInteraction(bool block) {
    blockInteraction_ = block;
    if (block) SetInteractable(false);
}

plat::Ref<IEnergyContainer> ResourceContainer::EnergyContainer() const {
    return energyContainer;
}

plat::Ref<IXpContainer> ResourceContainer::XpContainer() const {
    return plat::Ref<IXpContainer>(xpContainer);
}

void ResourceContainer::SetTutorialMode(bool value) {
    if (storeAddPlus) storeAddPlus->GameObject().SetActive(!value);
    if (shopButton) shopButton->SetInteractable(!value);
    if (auto energy = EnergyContainer()) energy->SetTutorialMode(value);
}

void ResourceContainer::Hide() {
    GameObject().SetActive(false);
}

float ResourceContainer::Alpha() const {
    auto group = Group();
    // Without a canvas group the panel counts as fully opaque.
    return group ? group->Alpha() : 1.0f;
}

void ResourceContainer::SetAlpha(float alpha) {
    if (auto group = Group()) group->SetAlpha(alpha);
}

bool ResourceContainer::DoBlur(IDialog& dialog) {
    return !dialog.ShowResources();
}

plat::Ref<IResourceContainer> ResourceContainer::BoundInstance() {
    return BoundResourceContainer::Get();
}

void ResourceContainer::SetBoundInstance(plat::Ref<ResourceContainer> panel) {
    BoundResourceContainer::Set(plat::Ref<IResourceContainer>(panel));
}

void LevelResourceContainerMediator::OnRegister() {
    ViewMediator::OnRegister();
    // The panel is filled once here, since the signal only reports later changes.
    Refresh();
    if (ResourcesChanged) ResourcesChanged->AddListener(this, &LevelResourceContainerMediator::Refresh);
}

void LevelResourceContainerMediator::Refresh() {
    // This goes through SetAmount, so a refresh ends a running count, while particles in flight
    // remain subtracted from the label.
    if (view && PlayerRecord) view->SetResources(PlayerRecord->Data()->resources);
}

}  // namespace Harrowdel

/*
 * Plays a combo on its sources and, after a wait, a second set of items on targeters, which are
 * either the sources themselves or pooled copies aimed at one recipient each. The asset side works
 * out the timing and finds items in both lists. The player side starts the source combo, then a
 * routine that waits, makes the targeters and plays on them, and joins both promises into the one
 * it returns. Late callbacks compare the play serial taken at the start with the current one, and
 * Clear returns the copies to their pool.
 */
#include "game/effects/targeting_effect.h"

#include <algorithm>

#include "platform/core/codec.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"

namespace Harrowdel {

PLAT_REGISTER(TargetingEffect, ComboEffect, selfAsTargeter, targeterPrefab, targeterOriginType, createTargeterAtStart,
              startWithPrevious, delay, createTargeterToSceneRoot, moveTargeterChildrenToTarget, targeterEffects,
              recipientEffects);
PLAT_REGISTER(TargetingEffect::Player, plat::Object);

// --- The asset ---

float TargetingEffect::TargetingStart(float speed) {
    if (startWithPrevious) return std::max(0.0f, delay);
    // A negative delay overlaps the source items but never starts before the play: a 2 second
    // combo with delay -0.5 starts targeting at 1.5, with delay -3 at 0. Speed is applied to the
    // combo part only.
    return std::max(0.0f, ComboEffect::GetDuration(speed) + delay);
}

float TargetingEffect::GetDuration(float speed) {
    // The later of the two ends counts. A source combo of 1 second, delay 0.25 and targeter items
    // of 0.5 give max(1, 1.75) = 1.75; with startWithPrevious set it is max(1, 0.75) = 1.
    return std::max(ComboEffect::GetDuration(speed), TargetingStart(speed) + TargeterPlayable().GetDuration(speed));
}

void TargetingEffect::DoFilter(std::vector<plat::Ref<IEffect>>& result, const EffectFilter& filter) {
    ComboEffect::DoFilter(result, filter);
    for (const ComboItem& item : targeterEffects) {
        plat::Ref<IEffect> effect = item.Effect();
        if (!effect) continue;
        std::vector<plat::Ref<IEffect>> found;
        effect->DoFilter(found, filter);
        result.insert(result.end(), found.begin(), found.end());
    }
}

void TargetingEffect::FindItems(std::vector<const ComboItem*>& result, const std::function<bool(IEffect&)>& test) {
    ComboEffect::FindItems(result, test);
    FindComboItems(targeterEffects, result, test);
}

ComboEffectPlayable& TargetingEffect::TargeterPlayable() {
    // Built on first use and then kept. It is given the address of the item list, so it belongs to
    // this asset's own member.
    if (!targeterPlayable_) targeterPlayable_ = std::make_unique<ComboEffectPlayable>(&targeterEffects);
    return *targeterPlayable_;
}

ComboEffectPlayable& TargetingEffect::RecipientPlayable() {
    if (!recipientPlayable_) recipientPlayable_ = std::make_unique<ComboEffectPlayable>(&recipientEffects);
    return *recipientPlayable_;
}

// --- The player ---

TargetingEffect& TargetingEffect::Player::Settings() const {
    // The effect must be set and be a TargetingEffect: the reference cast throws on another type.
    // Clear therefore tests Effect() before it comes here.
    return dynamic_cast<TargetingEffect&>(*Effect());
}

std::shared_ptr<kestrel::util::Pool<GameObjectRef>> TargetingEffect::Player::Copies() {
    return resourceManager->GetPool<GameObjectRef>(Settings().targeterPrefab.Path());
}

GameObjectRef TargetingEffect::Player::TakeCopy() {
    auto copies = Copies();
    if (!copies) return {};
    while (copies->FreeInstances() > 0) {
        GameObjectRef copy = copies->Acquire();
        if (copy) return copy;  // copies destroyed while idle are passed over
    }
    kestrel::io::PrefabHandle<>& prefab = Settings().targeterPrefab;
    try {
        // Reached only when the pool has no living idle copy. A failed load is logged and gives an
        // empty reference, which makes CreateTargeters skip that recipient instead of breaking the
        // play.
        if (!prefab.Loaded()) resourceManager->LoadPrefab(prefab);
    } catch (const std::exception& e) {
        plat::Log(plat::LogLevel::Error, "[TargetingEffect] the targeter {} cannot be loaded: {}", prefab.Path(),
                  e.what());
        return {};
    }
    GameObjectRef copy = prefab.Get(false, nullptr);
    if (copy) copies->Add(copy, true);
    return copy;
}

void TargetingEffect::Player::ReportToCallback(const plat::Ref<IEffector>& target, EffectLifecycle lifecycle,
                                               const GameObjects& objects) {
    if (!target.IsReadable()) return;
    plat::Ref<IEffect> effect = Executable();
    // A play without objects is still reported, once, with an empty object.
    if (objects.empty()) {
        target->OnEffect(effect, lifecycle, GameObjectRef());
    } else {
        for (const auto& object : objects) target->OnEffect(effect, lifecycle, object);
    }
}

plat::Ref<plat::Promise<>> TargetingEffect::Player::DoPlay() {
    TargetingEffect& settings = Settings();
    // The callback, serial and sources are copied because the callbacks and the routine below run
    // later, when the player's own fields may belong to another play.
    plat::Ref<IEffector> handle = callback;
    const std::uint64_t serial = PlaySerial();
    GameObjects sources = gameObjects;
    auto promises = std::make_shared<std::vector<plat::Ref<plat::Promise<>>>>();

    plat::Ref<plat::Promise<>> source = PlayCombo(speed, handle, settings.Playable(), sources);
    promises->push_back(source);
    source->Then(this, [this, handle, sources, serial] {
        // A stopped play reports nothing more.
        if (serial == PlaySerial() && !cancel) ReportToCallback(handle, EffectLifecycle::TargetingSourceEnd, sources);
    });
    // The routine adds its own promise to the shared list, so it has to be started before GetAll
    // reads that list.
    plat::RoutineHandle routine = coroutineStarter->Start(TargetingRoutine(promises, speed, sources, handle, serial));
    if (routine) comboRoutines.push_back(routine);

    plat::Ref<plat::Promise<>> all = GetAll(*promises);
    all->Then(this, [this, serial] {
        if (serial == PlaySerial()) Clear();
    });
    return all;
}

plat::Routine TargetingEffect::Player::TargetingRoutine(
    std::shared_ptr<std::vector<plat::Ref<plat::Promise<>>>> promises, float playSpeed, GameObjects sources,
    plat::Ref<IEffector> handle, std::uint64_t serial) {
    plat::Ref<Player> self(this);
    plat::Ref<plat::Promise<>> targeting = plat::MakePromise<>();
    promises->push_back(targeting);
    targeting_ = targeting;
    TargetingEffect& settings = Settings();
    float wait = settings.TargetingStart(playSpeed);
    if (settings.createTargeterAtStart) CreateTargeters(sources);
    co_await plat::WaitSeconds(wait);
    // The player may have been stopped or started again during the wait. The promise is still
    // resolved, so that nothing joined to it waits forever.
    if (serial != PlaySerial() || cancel) {
        targeting->Resolve();
        co_return;
    }
    ReportToCallback(handle, EffectLifecycle::TargetingSourceStart, sources);
    // Also makes a second attempt when creation at the start yielded no targeters.
    if (targeters.empty()) CreateTargeters(sources);
    plat::Ref<plat::Promise<>> played =
        PlayCombo(playSpeed, handle, Settings().TargeterPlayable(), GameObjects(targeters.begin(), targeters.end()));
    // The copies go back to the pool before the promise resolves, so whoever waits on it finds
    // them already released. An outdated play must not clear the targeters of the current one.
    played->Then(this, [this, serial, targeting] {
        if (serial == PlaySerial()) Clear();
        targeting->Resolve();
    });
}

void TargetingEffect::Player::CreateTargeters(const GameObjects& sources) {
    TargetingEffect& settings = Settings();
    if (settings.selfAsTargeter) {
        targeters.insert(targeters.end(), sources.begin(), sources.end());
        return;
    }
    plat::Ref<plat::GameObject> prototype = settings.targeterPrefab.PrototypeObject();
    // One copy is made per recipient of each source: two sources with 3 and 1 recipients give 4
    // targeters. Sources without an EffectTarget add none.
    for (const auto& source : sources) {
        if (!source) continue;
        plat::Ref<EffectTarget> target = source->GetComponent<EffectTarget>();
        if (!target) continue;
        std::vector<GameObjectRef> recipients = target->TargetGameObjects();
        for (const auto& recipient : recipients) {
            GameObjectRef copy = TakeCopy();
            if (!copy) continue;
            // The prototype can be empty until TakeCopy has loaded the template, hence the second
            // request.
            if (!prototype) prototype = settings.targeterPrefab.PrototypeObject();
            copy->SetActive(true);
            targeters.push_back(copy);
            plat::Ref<EffectTarget> aim = copy->GetOrAddComponent<EffectTarget>();
            // The source's aim is copied first and then narrowed to this one recipient.
            aim->Copy(*target);
            aim->SetTargets(recipient);
            GameObjectRef origin = TargetingEffectOrigin::FindOrigin(source->Transform(), settings.targeterOriginType);
            if (!origin) origin = source;
            // Parenting comes before the world position and rotation are set, because it does not
            // keep the world placement.
            if (!settings.createTargeterToSceneRoot) copy->Transform().SetParent(&origin->Transform(), false);
            copy->Transform().SetPosition(origin->Transform().Position());
            if (prototype) copy->Transform().SetRotation(prototype->Transform().Rotation());
        }
    }
}

void TargetingEffect::Player::Clear() {
    if (!targeters.empty() && Effect() && !Settings().selfAsTargeter) {
        auto pooled = Copies();
        plat::Ref<plat::GameObject> holder = pool.Get();
        // Moving the list out empties the member first, so a nested call would find no copies to
        // return twice.
        auto copies = std::move(targeters);
        for (const auto& copy : copies) {
            if (!copy) continue;  // destroyed by someone else while in use
            if (Settings().moveTargeterChildrenToTarget) {
                plat::Transform* parent = copy->Transform().Parent();
                // The children are collected before any is moved, since reparenting changes the
                // child list being indexed. They must leave before the copy itself goes under the
                // pool's holder, or they would be put away with it.
                std::vector<plat::Transform*> children;
                for (int i = 0; i < copy->Transform().ChildCount(); ++i)
                    children.push_back(&copy->Transform().Child(i));
                for (auto* child : children) child->SetParent(parent, true);
            }
            copy->Transform().SetParent(holder ? &holder->Transform() : nullptr, true);
            copy->SetActive(false);
            if (pooled) pooled->Return(copy);
        }
    }
    targeters.clear();
}

void TargetingEffect::Player::Reset(bool nullPromise) {
    // Before the base lets go of the settings, which name the targeters' pool.
    Clear();
    ComboEffect::Player<IComboEffect>::Reset(nullPromise);
}

void TargetingEffect::Player::DoStop() {
    ComboEffect::Player<IComboEffect>::DoStop();
    // Runs after the base has stopped the combo, so the items are no longer playing on the copies
    // when these are put away.
    Clear();
    // The targeting part of a stopped play ends with it.
    if (plat::Ref<plat::Promise<>> targeting = targeting_; targeting) targeting->Resolve();
    targeting_.Reset();
}

}  // namespace Harrowdel

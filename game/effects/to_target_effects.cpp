#include "game/effects/to_target_effects.h"

#include <algorithm>
#include <cmath>

#include "framework/util/object_ext.h"
#include "game/effects/effect_tweening.h"
#include "platform/core/codec.h"
#include "platform/scene/game_object.h"

namespace Harrowdel {

PLAT_RECORD(ToTargetWaypoint, distance, easingX, easingY, easingZ, offset, randomOffset);
PLAT_REGISTER(ToTargetEffectInline, EffectInline, duration, lockX, lockY, lockZ, waypoints);
PLAT_REGISTER(ToTargetEffect, Effect, toTarget);
PLAT_REGISTER(ToTargetArcEffectInline, EffectInline, duration, steepness, easeUp, easeDown, ease);
PLAT_REGISTER(ToTargetArcEffect, Effect, toTargetArc);
PLAT_REGISTER(ToTargetParticleEffectInline, EffectInline, duration, originType, particleSystem, followTarget);
PLAT_REGISTER(ToTargetParticleEffect, Effect, toTarget);
PLAT_REGISTER(InstantToTargetEffectInline, EffectInline);
PLAT_REGISTER(InstantToTargetEffect, Effect, toTarget);

namespace {

plat::Ref<EffectTarget> TargetOf(const GameObjectRef& go) {
    return go ? go->GetComponent<EffectTarget>() : plat::Ref<EffectTarget>();
}

// The first target object's own position, without cameras or offset.
std::optional<glm::vec3> FirstTargetPosition(const GameObjectRef& go) {
    plat::Ref<EffectTarget> aim = TargetOf(go);
    if (!aim || aim->TargetGameObjects().empty() || !aim->TargetGameObjects().front()) return std::nullopt;
    return aim->TargetGameObjects().front()->Transform().Position();
}

}  // namespace

plat::Ref<plat::Promise<>> ToTargetEffectInline::Player::DoPlay() {
    const plat::Ref<ToTargetEffectInline>& settings = Effect();
    // Without stops nothing would ever move the objects there; such a flight lands at once, as an instant one.
    if (settings->duration == 0.0f || settings->waypoints.empty()) {
        DoInstantTargeting();
    } else {
        for (const GameObjectRef& go : gameObjects) promises.push_back(SingleToTarget(go));
    }
    return GetAll(promises);
}

void ToTargetEffectInline::Player::DoInstantTargeting() {
    for (const GameObjectRef& go : gameObjects)
        if (auto position = FirstTargetPosition(go)) go->Transform().SetPosition(*position);
    plat::Ref<plat::Promise<>> promise = PromisePool().Acquire();
    NotifyLifecycle(EffectLifecycle::InvokeTarget, gameObjects);
    promise->Resolve();
    promises.push_back(promise);
}

void ToTargetEffectInline::Player::Arrive(const plat::Ref<plat::Promise<>>& promise, std::uint64_t serial) {
    if (!promise->IsPending() || serial != PlaySerial()) return;
    NotifyLifecycle(EffectLifecycle::InvokeTarget, gameObjects);
    promise->Resolve();
}

plat::Ref<plat::Promise<>> ToTargetEffectInline::Player::SingleToTarget(const GameObjectRef& go) {
    const plat::Ref<ToTargetEffectInline>& settings = Effect();
    plat::Ref<plat::Promise<>> promise = PromisePool().Acquire();
    plat::Ref<EffectTarget> aim = TargetOf(go);
    if (!go || !aim) {
        promise->Resolve();
        return promise;
    }
    plat::Transform& transform = go->Transform();
    const glm::vec3 start = transform.Position();
    glm::vec3 destination = aim->TargetPosition();
    if (settings->lockX) destination.x = start.x;
    if (settings->lockY) destination.y = start.y;
    if (settings->lockZ) destination.z = start.z;

    const float time = settings->duration / speed;
    const std::uint64_t serial = PlaySerial();
    float delay = 0.0f;
    glm::vec3 previous = start;
    // The axis updates are made once per object and shared by its stops.
    plat::GameObject* object = go.Get();
    auto setX = [object](float x) {
        glm::vec3 p = object->Transform().Position();
        object->Transform().SetPosition({x, p.y, p.z});
    };
    auto setY = [object](float y) {
        glm::vec3 p = object->Transform().Position();
        object->Transform().SetPosition({p.x, y, p.z});
    };
    auto setZ = [object](float z) {
        glm::vec3 p = object->Transform().Position();
        object->Transform().SetPosition({p.x, p.y, z});
    };
    for (std::size_t i = 0; i < settings->waypoints.size(); ++i) {
        const ToTargetWaypoint& waypoint = settings->waypoints[i];
        const bool last = i + 1 == settings->waypoints.size();
        glm::vec3 offset = waypoint.offset;
        if (waypoint.randomOffset) offset *= effects::InsideUnitSphere();
        const glm::vec3 stop = effects::PointTowards(start, destination, waypoint.distance) + offset;
        // A stop nearer than the one before would give a negative time; it is reached at once instead.
        const float t = std::max(time * waypoint.distance - delay, 0.0f);
        auto complete = [this, promise, serial, last] {
            if (last) Arrive(promise, serial);
        };
        auto gone = [this, promise, serial, last] {
            if (last) Arrive(promise, serial);
            promise->Resolve();
        };
        if (waypoint.easingX == waypoint.easingY && waypoint.easingY == waypoint.easingZ) {
            plat::Tween move = tweenLib->Move(*go, stop, t);
            effects::Eased(move, waypoint.easingX)
                .SetDelay(delay)
                .OnComplete(this, complete)
                .OnOwnerDestroyed(this, gone);
            tweens->Add(go, move);
        } else {
            plat::Tween x = tweenLib->Value(*go, previous.x, stop.x, t, plat::Callback<float>(object, setX));
            effects::Eased(x, waypoint.easingX).SetDelay(delay);
            tweens->Add(go, x);
            plat::Tween y = tweenLib->Value(*go, previous.y, stop.y, t, plat::Callback<float>(object, setY));
            effects::Eased(y, waypoint.easingY).SetDelay(delay);
            tweens->Add(go, y);
            plat::Tween z = tweenLib->Value(*go, previous.z, stop.z, t, plat::Callback<float>(object, setZ));
            effects::Eased(z, waypoint.easingZ).SetDelay(delay).OnComplete(this, complete).OnOwnerDestroyed(this, gone);
            tweens->Add(go, z);
        }
        delay += t;
        previous = stop;
    }
    return promise;
}

void ToTargetEffectInline::Player::DoStop() {
    tweens->Stop();
}

void ToTargetEffectInline::Player::DoRelease() {
    for (auto& promise : promises) PromisePool().Return(promise);
    promises.clear();
}

plat::Ref<plat::Promise<>> ToTargetArcEffectInline::Player::DoPlay() {
    for (const GameObjectRef& go : gameObjects) promises.push_back(SingleToTargetArc(go));
    plat::Ref<plat::Promise<>> all = GetAll(promises);
    const std::uint64_t serial = PlaySerial();
    GameObjects objects = gameObjects;
    all->Then(this, [this, serial, objects] {
        if (serial == PlaySerial()) NotifyLifecycle(EffectLifecycle::InvokeTarget, objects);
    });
    return all;
}

plat::Ref<plat::Promise<>> ToTargetArcEffectInline::Player::SingleToTargetArc(const GameObjectRef& go) {
    const plat::Ref<ToTargetArcEffectInline>& settings = Effect();
    plat::Ref<plat::Promise<>> promise = PromisePool().Acquire();
    plat::Ref<EffectTarget> aim = TargetOf(go);
    if (!go || !aim) {
        promise->Resolve();
        return promise;
    }
    plat::GameObject* object = go.Get();
    const glm::vec3 start = object->Transform().Position();
    const glm::vec3 destination = aim->TargetPosition() + aim->Offset();
    const float time = settings->GetDuration(speed);
    const float steepness = settings->steepness;

    plat::Tween across =
        tweenLib->Value(*go, 0.0f, 1.0f, time, plat::Callback<float>(object, [object, start, destination](float p) {
            float c = std::clamp(p, 0.0f, 1.0f);
            glm::vec3 at = object->Transform().Position();
            object->Transform().SetPosition(
                {start.x + c * (destination.x - start.x), at.y, start.z + c * (destination.z - start.z)});
        }));
    // An object destroyed on the way ends its hop, which the tweening would otherwise drop unfinished.
    effects::Eased(across, settings->ease)
        .OnComplete(promise.Get(), [promise] { promise->Resolve(); })
        .OnOwnerDestroyed(promise.Get(), [promise] { promise->Resolve(); });
    tweens->Add(go, across);

    auto height = [object, start, destination, steepness](float p, float lift) {
        float c = std::clamp(p, 0.0f, 1.0f);
        glm::vec3 at = object->Transform().Position();
        object->Transform().SetPosition(
            {at.x, start.y + c * (destination.y - start.y) + 2.0f * lift * steepness, at.z});
    };
    plat::Tween rise = tweenLib->Value(*go, 0.0f, 0.5f, time * 0.5f,
                                       plat::Callback<float>(object, [height](float p) { height(p, p); }));
    plat::Ref<ToTargetArcEffectInline> kept = settings;
    plat::Ref<ITweenContainer> container = tweens.Get();
    plat::Ref<kestrel::util::ITweenLib> lib = tweenLib.Get();
    effects::Eased(rise, settings->easeUp).OnComplete(object, [object, go, height, time, kept, container, lib] {
        plat::Tween fall = lib->Value(*object, 0.5f, 1.0f, time * 0.5f,
                                      plat::Callback<float>(object, [height](float p) { height(p, 1.0f - p); }));
        effects::Eased(fall, kept->easeDown);
        container->Add(go, fall);
    });
    tweens->Add(go, rise);
    return promise;
}

void ToTargetArcEffectInline::Player::DoStop() {
    tweens->Stop();
}

void ToTargetArcEffectInline::Player::DoRelease() {
    for (auto& promise : promises) PromisePool().Return(promise);
    promises.clear();
}

// One particle play: its promise, speed, objects and the systems it made.
struct ToTargetParticleEffectInline::Player::Play {
    plat::Ref<ToTargetParticleEffectInline> settings;
    plat::Ref<plat::Promise<>> promise;
    GameObjects objects;
    std::vector<plat::Ref<plat::ParticleSystem>> systems;
    float speed = 1.0f;
};

void ToTargetParticleEffectInline::Player::DirectBox(plat::ParticleSystem& system, plat::GameObject& anchor,
                                                     glm::vec3 destination) {
    plat::Transform& transform = system.Transform();
    transform.SetParent(&anchor.Transform(), false);
    transform.SetLocalPosition(glm::vec3(0.0f));
    const glm::vec3 from = transform.Position();
    const glm::vec3 way = destination - from;
    const float length = glm::length(way);
    // A destination on the anchor has no direction: the system keeps its turn and shrinks to nothing.
    if (length > 0.0f) transform.SetRotation(effects::RotationFromForward(way / length));
    kestrel::util::SetWorldScale(transform, {1.0f, 1.0f, std::max(length / 10.0f, 1e-4f)});
    transform.SetPosition(from + way * 0.5f);
}

plat::Ref<plat::Promise<>> ToTargetParticleEffectInline::Player::DoPlay() {
    auto play = std::make_shared<Play>();
    play->settings = Effect();
    play->promise = plat::MakePromise<>();
    play->objects = gameObjects;
    play->speed = speed;
    current_ = play;
    routine = coroutineStarter->Start(ToTargetRoutine(play));
    if (!routine && play->promise->IsPending()) {
        Clear(*play);
        play->promise->Resolve();
    }
    return play->promise;
}

plat::Routine ToTargetParticleEffectInline::Player::ToTargetRoutine(std::shared_ptr<Play> play) {
    plat::Ref<kestrel::engine::ITime> clock = time.Get();
    ToTargetParticleEffectInline& settings = *play->settings;
    auto anchorOf = [&](const GameObjectRef& go) -> GameObjectRef {
        GameObjectRef origin = TargetingEffectOrigin::FindOrigin(go->Transform(), settings.originType);
        return origin ? origin : go;
    };
    if (settings.particleSystem) {
        for (const GameObjectRef& go : play->objects) {
            plat::Ref<EffectTarget> aim = TargetOf(go);
            if (!aim) continue;
            GameObjectRef copy = settings.particleSystem->GameObject().Clone();
            copy->SetActive(true);
            plat::Ref<plat::ParticleSystem> system = copy->GetComponent<plat::ParticleSystem>();
            DirectBox(*system, *anchorOf(go), aim->TargetPosition());
            play->systems.push_back(system);
        }
    }
    const float started = clock->FixedTime();
    while (true) {
        if (!(settings.GetDuration(play->speed) > clock->FixedTime() - started) || play->systems.empty()) {
            Clear(*play);
            play->promise->Resolve();
            co_return;
        }
        std::erase_if(play->systems, [](const plat::Ref<plat::ParticleSystem>& system) {
            GameObjectRef object = system.IsReadable() ? GameObjectRef(&system->GameObject()) : GameObjectRef();
            if (system && object && system->IsAlive()) return false;
            if (object) object->DestroyImmediate();
            return true;
        });
        if (settings.followTarget) {
            for (const GameObjectRef& go : play->objects) {
                plat::Ref<EffectTarget> aim = TargetOf(go);
                if (!aim) continue;
                GameObjectRef anchor = anchorOf(go);
                for (auto& system : play->systems) DirectBox(*system, *anchor, aim->TargetPosition());
            }
        }
        co_await plat::NextFrame();
    }
}

void ToTargetParticleEffectInline::Player::Clear(Play& play) {
    for (auto& system : play.systems)
        if (system) system->GameObject().DestroyImmediate();
    play.systems.clear();
}

void ToTargetParticleEffectInline::Player::DoStop() {
    if (routine) coroutineStarter->Stop(routine);
    routine.Reset();
    if (current_) Clear(*current_);
}

plat::Ref<plat::Promise<>> InstantToTargetEffectInline::Player::DoPlay() {
    for (const GameObjectRef& go : gameObjects)
        if (plat::Ref<EffectTarget> aim = TargetOf(go)) go->Transform().SetPosition(aim->TargetPosition());
    plat::Ref<plat::Promise<>> promise = plat::MakePromise<>();
    promise->Resolve();
    return promise;
}

}  // namespace Harrowdel

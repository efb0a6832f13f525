/*
 * Moves objects, or draws lines and particle boxes, from an object to what its EffectTarget aims
 * at. Each player's DoPlay starts the work and returns a promise for its end; the waypoint, arc
 * and line players make one promise per object and join them. Those three also send InvokeTarget
 * on arrival, guarded by the play serial so that an outdated play stays silent. An object without
 * an aim gets a promise that is already resolved and so never holds up the others. Lines are
 * reused through a pool shared by all line players, while particle systems are cloned for a play
 * and destroyed with it.
 */
#include "game/effects/to_target_effects.h"

#include <algorithm>
#include <cmath>
#include <map>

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
PLAT_REGISTER(ToTargetLineEffectInline, EffectInline, ignoreTimescale, startOffset, randomEndOffsetMin,
              randomEndOffsetMax, line, curvature, steepness, smoothness, duration, easeTo, returnTrip, returnDuration,
              returnDelay, easeBack);
PLAT_REGISTER(ToTargetLineEffect, Effect, ToTargetLine);
PLAT_REGISTER(ToTargetParticleEffectInline, EffectInline, duration, originType, particleSystem, followTarget);
PLAT_REGISTER(ToTargetParticleEffect, Effect, toTarget);
PLAT_REGISTER(InstantToTargetEffectInline, EffectInline);
PLAT_REGISTER(InstantToTargetEffect, Effect, toTarget);
PLAT_REGISTER(ToTargetEffectInline::Player, plat::Object);
PLAT_REGISTER(ToTargetArcEffectInline::Player, plat::Object);
PLAT_REGISTER(ToTargetLineEffectInline::Player, plat::Object);
PLAT_REGISTER(ToTargetParticleEffectInline::Player, plat::Object);
PLAT_REGISTER(InstantToTargetEffectInline::Player, plat::Object);

namespace {

// An empty object and one without the component give the same empty reference, so callers need a
// single test.
plat::Ref<EffectTarget> TargetOf(const GameObjectRef& go) {
    return go ? go->GetComponent<EffectTarget>() : plat::Ref<EffectTarget>();
}

// The first target object's own position, without cameras or offset.
std::optional<glm::vec3> FirstTargetPosition(const GameObjectRef& go) {
    plat::Ref<EffectTarget> aim = TargetOf(go);
    // No aim, an empty target list and a first target that is gone all give no position, and the
    // caller then leaves the object where it is.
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

// One promise covers all the objects here. The target's own position is used as it is, without
// axis locks or waypoint offsets, and InvokeTarget goes out before the promise resolves.
void ToTargetEffectInline::Player::DoInstantTargeting() {
    for (const GameObjectRef& go : gameObjects)
        if (auto position = FirstTargetPosition(go)) go->Transform().SetPosition(*position);
    plat::Ref<plat::Promise<>> promise = PromisePool().Acquire();
    NotifyLifecycle(EffectLifecycle::InvokeTarget, gameObjects);
    promise->Resolve();
    promises.push_back(promise);
}

void ToTargetEffectInline::Player::Arrive(const plat::Ref<plat::Promise<>>& promise, std::uint64_t serial) {
    // Lets the arrival count once: a promise already settled, or one from an earlier play, sends
    // no InvokeTarget.
    if (!promise->IsPending() || serial != PlaySerial()) return;
    NotifyLifecycle(EffectLifecycle::InvokeTarget, gameObjects);
    promise->Resolve();
}

plat::Ref<plat::Promise<>> ToTargetEffectInline::Player::SingleToTarget(const GameObjectRef& go) {
    const plat::Ref<ToTargetEffectInline>& settings = Effect();
    plat::Ref<plat::Promise<>> promise = PromisePool().Acquire();
    plat::Ref<EffectTarget> aim = TargetOf(go);
    // Resolved at once, since GetAll would otherwise wait for an object that never flies.
    if (!go || !aim) {
        promise->Resolve();
        return promise;
    }
    plat::Transform& transform = go->Transform();
    const glm::vec3 start = transform.Position();
    glm::vec3 destination = aim->TargetPosition();
    // A locked axis takes the start's coordinate. From (0, 0, 0) to (10, 5, 0) with lockY the
    // destination is (10, 0, 0). Waypoint offsets are added later and can still move the object
    // along a locked axis.
    if (settings->lockX) destination.x = start.x;
    if (settings->lockY) destination.y = start.y;
    if (settings->lockZ) destination.z = start.z;

    const float time = settings->duration / speed;
    const std::uint64_t serial = PlaySerial();
    float delay = 0.0f;
    // Each stop is queued now, with a delay equal to the time of the stops before it. A duration
    // of 2 at speed 1 with distances 0.25 and 1 gives the first stop 0.5 seconds at delay 0 and
    // the second 1.5 seconds at delay 0.5.
    glm::vec3 previous = start;
    // The axis updates are made once per object and shared by its stops.
    plat::GameObject* object = go.Get();
    // Reads the current position and replaces one coordinate, so that three axis tweens can run on
    // the same object without undoing each other.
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
        // The product is taken per axis, so the waypoint's offset becomes the limit of the random
        // shift on each axis, in either direction.
        if (waypoint.randomOffset) offset *= effects::InsideUnitSphere();
        const glm::vec3 stop = effects::PointTowards(start, destination, waypoint.distance) + offset;
        // A stop nearer than the one before would give a negative time; it is reached at once instead.
        const float t = std::max(time * waypoint.distance - delay, 0.0f);
        // Only the last stop ends the flight; the earlier ones finish without a report.
        auto complete = [this, promise, serial, last] {
            if (last) Arrive(promise, serial);
        };
        // Arrive does nothing for an outdated play, so the promise is resolved here as well. A
        // destroyed object thus settles its flight even at an early stop.
        auto gone = [this, promise, serial, last] {
            if (last) Arrive(promise, serial);
            promise->Resolve();
        };
        // With one easing for all axes a single move does the work. Different easings need a tween
        // per axis, each starting from the previous stop's coordinate.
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
            // The z tween reports for all three axes, which share the same duration and delay.
            effects::Eased(z, waypoint.easingZ).SetDelay(delay).OnComplete(this, complete).OnOwnerDestroyed(this, gone);
            tweens->Add(go, z);
        }
        // The delay grows by the clamped time. With distances 0.5 and then 0.25 over 2 seconds,
        // the second stop gets max(0.5 - 1, 0) = 0 and the delay stays at 1.
        delay += t;
        previous = stop;
    }
    return promise;
}

plat::Ref<plat::Promise<>> ToTargetArcEffectInline::Player::DoPlay() {
    for (const GameObjectRef& go : gameObjects) promises.push_back(SingleToTargetArc(go));
    plat::Ref<plat::Promise<>> all = GetAll(promises);
    const std::uint64_t serial = PlaySerial();
    // The list is copied because the player's own may have changed by the time every hop has
    // landed. InvokeTarget goes out once for the whole group, not once per object.
    GameObjects objects = gameObjects;
    all->Then(this, [this, serial, objects] {
        if (serial == PlaySerial()) NotifyLifecycle(EffectLifecycle::InvokeTarget, objects);
    });
    return all;
}

// Splits a hop into independent tweens on the same object: one drives x and z for the full time,
// and two in sequence drive y, rising for the first half and falling for the second. Each writes
// only its own coordinates and keeps the others as it finds them.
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
            // An easing that overshoots cannot carry the object past its start or destination.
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

    // Height is the straight line between the ends plus a lift that peaks at p = 0.5. From y 0 to
    // y 2 with steepness 3, the middle is 1 + 2 * 0.5 * 3 = 4, and at p = 1 the lift is 0 and y is
    // 2.
    auto height = [object, start, destination, steepness](float p, float lift) {
        float c = std::clamp(p, 0.0f, 1.0f);
        glm::vec3 at = object->Transform().Position();
        object->Transform().SetPosition(
            {at.x, start.y + c * (destination.y - start.y) + 2.0f * lift * steepness, at.z});
    };
    plat::Tween rise = tweenLib->Value(*go, 0.0f, 0.5f, time * 0.5f,
                                       plat::Callback<float>(object, [height](float p) { height(p, p); }));
    // The fall is created only when the rise completes, when the player may already hold other
    // settings. The callback therefore carries its own references and never touches the player.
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

std::vector<glm::vec3> ToTargetLineEffectInline::GetPoints(glm::vec3 start, glm::vec3 end) const {
    // The control point lies the curvature's share of the way from start to end in x and z, while
    // its y is the steepness itself, not a height above the start.
    const float c = std::clamp(curvature, 0.0f, 1.0f);
    const glm::vec3 control(start.x + (end.x - start.x) * c, steepness, start.z + (end.z - start.z) * c);
    std::vector<glm::vec3> points;
    // The start itself is not among the points: a smoothness of 4 samples 0.25, 0.5, 0.75 and 1. A
    // smoothness of zero or less gives an empty list, which UpdateLine accepts.
    for (int i = 1; i <= smoothness; ++i)
        points.push_back(GetArcPoint(start, control, end, static_cast<float>(i) / static_cast<float>(smoothness)));
    return points;
}

glm::vec3 ToTargetLineEffectInline::GetArcPoint(glm::vec3 start, glm::vec3 intermediate, glm::vec3 end, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Blending twice gives a quadratic Bezier curve, which is pulled towards the intermediate
    // point without reaching it. With start (0, 0, 0), intermediate (5, 4, 0), end (10, 0, 0) and
    // t 0.5, a is (2.5, 2, 0), b is (7.5, 2, 0) and the result is (5, 2, 0).
    glm::vec3 a = start + (intermediate - start) * t;
    glm::vec3 b = intermediate + (end - intermediate) * t;
    return a + (b - a) * t;
}

int ToTargetLineEffectInline::UpdateLine(const std::vector<glm::vec3>& points, plat::LineRenderer& line,
                                         float percentage, int prevIndex) {
    if (points.empty()) return prevIndex;
    // Halves go to the even index.
    const int n = static_cast<int>(std::nearbyint(static_cast<float>(points.size() - 1) * percentage));
    // The line is rewritten only when the index changes. With 5 points, 0.5 gives index 2 and 0.6
    // gives 2.4, again 2, so nothing is touched.
    if (n == prevIndex) return n;
    // An overshooting easing can ask for an index outside the list. What is drawn is clamped,
    // while the unclamped index is returned for the next comparison.
    const int shown = std::clamp(n, 0, static_cast<int>(points.size()) - 1);
    line.SetPositionCount(shown + 1);
    for (int k = 0; k <= shown; ++k) line.SetPosition(k, points[static_cast<std::size_t>(k)]);
    return n;
}

namespace {
// Free lines per template; lines belong to their scenes, so dead ones are dropped as they are met.
std::map<const plat::LineRenderer*, std::vector<plat::Ref<plat::LineRenderer>>>& LinePools() {
    // The key is the template's address, so a line is reused only for the template it was cloned
    // from. The pools outlive any single player.
    static std::map<const plat::LineRenderer*, std::vector<plat::Ref<plat::LineRenderer>>> pools;
    return pools;
}
}  // namespace

int ToTargetLineEffectInline::Player::FreeLines(const plat::LineRenderer& line) {
    // A lookup by find leaves the map unchanged when the template has no pool yet. Destroyed lines
    // are removed first so that they are not counted.
    auto found = LinePools().find(&line);
    if (found == LinePools().end()) return 0;
    std::erase_if(found->second, [](const plat::Ref<plat::LineRenderer>& l) { return !l; });
    return static_cast<int>(found->second.size());
}

plat::Ref<plat::Promise<>> ToTargetLineEffectInline::Player::DoPlay() {
    for (const GameObjectRef& go : gameObjects) promises.push_back(SingleToTargetLine(go));
    return GetAll(promises);
}

plat::Ref<plat::Promise<>> ToTargetLineEffectInline::Player::SingleToTargetLine(const GameObjectRef& go) {
    const plat::Ref<ToTargetLineEffectInline>& settings = Effect();
    plat::Ref<plat::Promise<>> drawn = PromisePool().Acquire();
    plat::Ref<EffectTarget> aim = TargetOf(go);
    // A missing line template ends the object's part at once, like a missing aim.
    if (!go || !aim || !settings->line) {
        drawn->Resolve();
        return drawn;
    }
    const glm::vec3 start = go->Transform().Position() + settings->startOffset;
    glm::vec3 endOffset(0.0f);
    // With both limits at zero the line ends exactly on the target position.
    if (!effects::IsZero(settings->randomEndOffsetMax) || !effects::IsZero(settings->randomEndOffsetMin))
        endOffset = effects::RandomBetween(settings->randomEndOffsetMin, settings->randomEndOffsetMax);
    // The curve is worked out once, here, and shared by drawing and retraction. A target that
    // moves afterwards does not bend it.
    auto points =
        std::make_shared<std::vector<glm::vec3>>(settings->GetPoints(start, aim->TargetPosition() + endOffset));

    plat::Ref<plat::LineRenderer> line;
    auto& free = LinePools()[settings->line.Peek()];
    // Takes idle lines from the back until a living one turns up; destroyed ones are dropped on
    // the way. If none is left, the template is cloned.
    while (!free.empty() && !line) {
        line = free.back();
        free.pop_back();
    }
    if (line) {
        line->GameObject().SetActive(true);
    } else {
        GameObjectRef copy = settings->line->GameObject().Clone();
        copy->SetActive(true);
        line = copy->GetComponent<plat::LineRenderer>();
    }
    // A reused line still holds the points of its last play, so it is emptied before anything new
    // is drawn.
    line->SetPositionCount(0);
    plat::GameObject& lineObject = line->GameObject();
    lineObject.Transform().SetParent(go->Transform().Parent(), true);

    // The index shown, shared by the drawing and the retraction.
    auto index = std::make_shared<int>(0);
    // Does nothing once the line has been destroyed.
    auto update = [points, line, index](float v) {
        if (line) *index = UpdateLine(*points, *line, v, *index);
    };
    const std::uint64_t serial = PlaySerial();
    // The tweens belong to the line, so the line finishes even when its source goes first.
    plat::Tween draw = tweenLib->Value(lineObject, 0.0f, 1.0f, settings->GetThereDuration(speed),
                                       plat::Callback<float>(&lineObject, update));
    effects::Eased(draw, settings->easeTo)
        .OnComplete(this,
                    [this, go, drawn, serial] {
                        // Only the current play reports the arrival, but the promise resolves in
                        // either case, so a waiting GetAll can finish.
                        if (serial == PlaySerial()) NotifyLifecycle(EffectLifecycle::InvokeTarget, GameObjects{go});
                        drawn->Resolve();
                    })
        .OnOwnerDestroyed(drawn.Get(), [drawn] { drawn->Resolve(); });
    if (!settings->returnTrip) return drawn;

    *index = static_cast<int>(points->size()) - 1;
    plat::Ref<plat::Promise<>> retracted = PromisePool().Acquire();
    // The template and holder are captured by the completion callback, which may run after the
    // player has taken on other settings.
    plat::Ref<plat::LineRenderer> lineTemplate = settings->line;
    plat::Ref<plat::GameObject> holder = Pool.Get();
    plat::Tween retract = tweenLib->Value(lineObject, 1.0f, 0.0f, settings->GetReturnDuration(speed),
                                          plat::Callback<float>(&lineObject, update));
    effects::Eased(retract, settings->easeBack)
        .SetDelay(settings->returnDelay)
        .OnComplete(retracted.Get(),
                    [line, lineTemplate, holder, retracted] {
                        // The line is moved under the holder and switched off before it enters the
                        // pool, so a later play can take it straight away. A destroyed line is not
                        // pooled.
                        if (line) {
                            line->Transform().SetParent(holder ? &holder->Transform() : nullptr, true);
                            line->GameObject().SetActive(false);
                            LinePools()[lineTemplate.Peek()].push_back(line);
                        }
                        retracted->Resolve();
                    })
        .OnOwnerDestroyed(retracted.Get(), [retracted] { retracted->Resolve(); });
    // With a return trip the object's part is over only after both the drawing and the retraction.
    return GetAll({drawn, retracted});
}

// One particle play: its promise, speed, objects and the systems it made.
struct ToTargetParticleEffectInline::Player::Play {
    // Held by the play itself, so the routine keeps reading the settings it was started with.
    plat::Ref<ToTargetParticleEffectInline> settings;
    plat::Ref<plat::Promise<>> promise;
    GameObjects objects;
    std::vector<plat::Ref<plat::ParticleSystem>> systems;
    float speed = 1.0f;
};

// Stretches a system between the anchor and the destination: turned along the way, scaled by its
// length and centred on its middle. With the anchor at the origin and a destination at (0, 0, 20),
// the world scale in z is 2 and the position is (0, 0, 10).
void ToTargetParticleEffectInline::Player::DirectBox(plat::ParticleSystem& system, plat::GameObject& anchor,
                                                     glm::vec3 destination) {
    plat::Transform& transform = system.Transform();
    transform.SetParent(&anchor.Transform(), false);
    // A zero local position puts the system on the anchor, so the world position read next is the
    // start of the way.
    transform.SetLocalPosition(glm::vec3(0.0f));
    const glm::vec3 from = transform.Position();
    const glm::vec3 way = destination - from;
    const float length = glm::length(way);
    // A destination on the anchor has no direction: the system keeps its turn and shrinks to nothing.
    if (length > 0.0f) transform.SetRotation(effects::RotationFromForward(way / length));
    // World scale is set after parenting, because it depends on the parent. The lower bound keeps
    // the z scale above zero when both ends coincide.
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
    // If no routine was started, nothing else would ever settle this promise, so it is done here.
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
        // Objects without an origin of the wanted type serve as their own anchor.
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
        // Tested before the first wait, so a play that made no systems or has no duration ends at
        // once. The negated comparison also ends a play whose duration is not a number.
        if (!(settings.GetDuration(play->speed) > clock->FixedTime() - started) || play->systems.empty()) {
            Clear(*play);
            play->promise->Resolve();
            co_return;
        }
        // Finished systems are destroyed together with their objects; for one whose object is
        // already gone only the reference is dropped. If this empties the list, the next pass ends
        // the play before its time is up.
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

// Can be called again at any time: destroyed systems are skipped and the list is left empty.
void ToTargetParticleEffectInline::Player::Clear(Play& play) {
    for (auto& system : play.systems)
        if (system) system->GameObject().DestroyImmediate();
    play.systems.clear();
}

void ToTargetParticleEffectInline::Player::DoStop() {
    // The routine is stopped before its systems are destroyed, so it cannot go on working with
    // them.
    StopRoutine();
    if (current_) Clear(*current_);
}

plat::Ref<plat::Promise<>> InstantToTargetEffectInline::Player::DoPlay() {
    // The jump goes to the aim's TargetPosition, unlike the instant landing of the waypoint
    // player, which takes the first target object's own position. Objects without an aim stay
    // where they are.
    for (const GameObjectRef& go : gameObjects)
        if (plat::Ref<EffectTarget> aim = TargetOf(go)) go->Transform().SetPosition(aim->TargetPosition());
    plat::Ref<plat::Promise<>> promise = plat::MakePromise<>();
    // Resolved before it is returned, since the whole effect is already done.
    promise->Resolve();
    return promise;
}

}  // namespace Harrowdel

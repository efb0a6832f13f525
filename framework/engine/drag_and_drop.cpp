/*
 * Runs one drag at a time as a small state machine fed by update. Each touch becomes a camera ray
 * and, where it meets the surface, a surface position; the phase then leads to Start, Move or End.
 * Start copies the chosen draggable into current_, whose presence means a drag is in progress.
 * Move keeps lastSurfacePos_ up to date, and End falls back on it when it gets no position. A
 * camera and a surface must be set before touches have an effect.
 */
#include "framework/engine/drag_and_drop.h"

#include "framework/util/component_ext.h"
#include "framework/util/object_ext.h"
#include "platform/physics/physics.h"
#include "platform/scene/transform.h"

namespace kestrel::touch {
namespace {

constexpr float kCastDistance = 1000.0f;

// The middle of a collider's shape in the world, where its kind tells it; else its object's position.
glm::vec3 BoundsCenter(const plat::Collider& collider) {
    // The collider's centre is in local space, so it goes through the transform to reach world
    // space.
    if (auto* box = dynamic_cast<const plat::BoxCollider*>(&collider))
        return collider.Transform().TransformPoint(box->Center());
    if (auto* sphere = dynamic_cast<const plat::SphereCollider*>(&collider))
        return collider.Transform().TransformPoint(sphere->Center());
    return collider.Transform().Position();
}

}  // namespace

void DragAndDrop::setCamera(plat::Ref<plat::Camera> camera) {
    // Ends the drag while the old camera is still in place; without a position, the drop is
    // reported at the last surface point.
    End(std::nullopt);
    camera_ = std::move(camera);
}

void DragAndDrop::setSurface(plat::Rect rect) {
    End(std::nullopt);
    // A fresh Surface starts with a screen size of 0 by 0, which makes SurfacePosition work out
    // the pixel rectangle on its next use.
    surface_.emplace(rect);
}

void DragAndDrop::setSurface(plat::Ref<plat::Collider> collider) {
    End(std::nullopt);
    surface_.reset();
    if (collider) surface_.emplace(std::move(collider));
}

void DragAndDrop::setDraggables(const std::vector<plat::Ref<plat::Collider>>& colliders) {
    End(std::nullopt);
    draggables_.clear();
    for (const auto& collider : colliders)
        if (collider) draggables_.emplace_back(collider);
}

void DragAndDrop::setBehaviour(BoundsBehaviour behaviour) {
    End(std::nullopt);
    boundsBehaviour_ = behaviour;
}

// Leaves a drag in progress running: the new value counts from its next move, unless the threshold
// was already passed.
void DragAndDrop::setStartTreshold(float treshold) {
    treshold_ = std::max(treshold, 0.0f);
}

void DragAndDrop::setCallbacks(Callback onPickUp, Callback onDrag, Callback onDrop) {
    onPickUp_ = std::move(onPickUp);
    onDrag_ = std::move(onDrag);
    onDrop_ = std::move(onDrop);
}

void DragAndDrop::setConflictResolver(ConflictResolver resolver) {
    conflictResolver_ = std::move(resolver);
}

void DragAndDrop::update(const TouchInput& touch) {
    if (!surface_ || !camera_) return;
    // The finger that picked the object up owns the drag until it ends; touches of other fingers
    // are ignored meanwhile.
    if (current_ && touch.fingerId != firstTouch_.fingerId) return;
    plat::Ray ray = plat::physics::ScreenPointToRay(camera_->View(), touch.position);
    std::optional<glm::vec3> surfacePos = SurfacePosition(ray, touch.position);
    // Off the surface, a touch matters only to a drag in progress, which may have to drop, hold or
    // follow the edge.
    if (!surfacePos && !current_) return;
    const bool began = touch.phase == TouchPhase::Began;
    const bool moving = touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary;
    const bool ending = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    if (began && !current_)
        Start(touch, ray, surfacePos);
    else if (moving && current_)
        Move(touch, ray, surfacePos);
    else if (ending && current_)
        End(surfacePos);
}

std::optional<glm::vec3> DragAndDrop::SurfacePosition(const plat::Ray& ray, glm::vec2 touchPosition) {
    if (!surface_) return std::nullopt;
    Surface& surface = *surface_;
    if (surface.rect) {
        glm::ivec2 screen = plat::Camera::ScreenPixels();
        // The pixel rectangle is worked out again only when the screen size changes. On a 1920 by
        // 1080 screen, a rectangle at (0.25, 0) sized 0.5 by 1 becomes (480, 0) sized 960 by 1080.
        if (screen.x != surface.screenWidth || screen.y != surface.screenHeight) {
            surface.screenWidth = screen.x;
            surface.screenHeight = screen.y;
            const plat::Rect& r = *surface.rect;
            auto w = static_cast<float>(screen.x);
            auto h = static_cast<float>(screen.y);
            surface.screenRect = plat::Rect{r.x * w, r.y * h, r.width * w, r.height * h};
        }
        // For a rectangle the position is the origin of the touch ray, not a point further along
        // it.
        if (surface.screenRect.Contains(touchPosition)) return ray.origin;
        return std::nullopt;
    }
    if (surface.collider) {
        if (auto contact = surface.collider->Cast(ray, kCastDistance)) return contact->point;
    }
    return std::nullopt;
}

void DragAndDrop::Start(const TouchInput& touch, const plat::Ray& ray, std::optional<glm::vec3> surfacePos) {
    // End leaves this flag as it was, so it must be cleared before each new drag.
    isOverTreshold_ = false;
    if (!surfacePos) return;
    const Draggable* found = nullptr;
    auto hits = [&ray](const Draggable& draggable) {
        return draggable.collider && draggable.collider->Cast(ray, kCastDistance).has_value();
    };
    // Without a resolver the first hit in the order given to setDraggables wins, whatever its
    // distance.
    if (!conflictResolver_) {
        for (const Draggable& draggable : draggables_)
            if (hits(draggable)) {
                found = &draggable;
                break;
            }
    } else {
        std::vector<const Draggable*> all;
        for (const Draggable& draggable : draggables_)
            if (hits(draggable)) all.push_back(&draggable);
        if (all.size() == 1) {
            found = all.front();
        } else if (all.size() > 1) {
            std::vector<plat::Transform*> candidates;
            for (const Draggable* draggable : all) candidates.push_back(&draggable->Transform());
            // Asked only when two or more draggables are hit. A null answer, or a transform that
            // is not a candidate, picks up nothing.
            plat::Transform* answer = conflictResolver_(candidates);
            for (const Draggable* draggable : all)
                if (&draggable->Transform() == answer) {
                    found = draggable;
                    break;
                }
        }
    }
    if (!found) return;
    // A copy, so the drag doesn't depend on an element of draggables_ staying in place.
    current_ = *found;
    firstTouch_ = touch;
    lastSurfacePos_ = *surfacePos;
    // Runs at touch down, before any threshold is passed, so a tap that never passes it gets this
    // callback but no onDrag_ or onDrop_.
    if (onPickUp_) onPickUp_(current_->Transform(), ray.origin);
}

void DragAndDrop::Move(const TouchInput& touch, const plat::Ray& ray, std::optional<glm::vec3> surfacePos) {
    if (!current_) return;
    if (!surfacePos && boundsBehaviour_ == BoundsBehaviour::Drop) {
        End(lastSurfacePos_);
        return;
    }
    // Measured in screen units from the first touch and strictly greater: with a threshold of 10,
    // a move by (6, 8) is exactly 10 and does not count, while (7, 8) does. Once passed, it stays
    // passed even if the finger comes back.
    if (!isOverTreshold_ && glm::distance(touch.position, firstTouch_.position) > treshold_) isOverTreshold_ = true;
    // This value stands when the touch is off the surface under HoldStill or when no closest point
    // is found; onDrag_ still runs, with the old position.
    glm::vec3 position = lastSurfacePos_;
    if (surfacePos) {
        position = *surfacePos;
    } else if (boundsBehaviour_ == BoundsBehaviour::FindClosestPoint) {
        if (auto closest = ClosestPoint(ray)) position = *closest;
    }
    lastSurfacePos_ = position;
    if (isOverTreshold_ && onDrag_) onDrag_(current_->Transform(), position);
}

void DragAndDrop::End(std::optional<glm::vec3> position) {
    if (!current_) return;
    // The drag is cleared before the callback runs, so an onDrop_ that calls a setter finds
    // nothing to end and the drop isn't reported twice.
    Draggable dropped = *current_;
    current_.reset();
    if (isOverTreshold_ && onDrop_ && dropped.collider)
        onDrop_(dropped.Transform(), position.value_or(lastSurfacePos_));
}

std::optional<glm::vec3> DragAndDrop::ClosestPoint(const plat::Ray& ray) const {
    if (!surface_) return std::nullopt;
    const Surface& surface = *surface_;
    if (surface.rect) {
        glm::vec2 worldSize = util::GetWorldSize(camera_->View());
        glm::vec2 cameraPos = glm::vec2(camera_->Transform().Position());
        const plat::Rect& r = *surface.rect;
        // Screen fractions count from the corner and the camera looks at the middle, hence the
        // 0.5. With the camera at (0, 0) and a 16 by 9 view, a minimum of (0.25, 0) lands at (-4,
        // -4.5).
        glm::vec2 corner = cameraPos + worldSize * (r.Min() - glm::vec2(0.5f));
        glm::vec2 size = worldSize * r.Size();
        glm::vec2 point =
            util::GetClosestPointInBounds(plat::Rect{corner.x, corner.y, size.x, size.y}, glm::vec2(ray.origin));
        return glm::vec3(point, 0.0f);
    }
    if (!surface.collider) return std::nullopt;
    glm::vec3 toCenter = BoundsCenter(*surface.collider) - ray.origin;
    float length = glm::length(toCenter);
    // Avoids dividing by zero when the ray starts at the centre; the direction is then zero.
    glm::vec3 direction = length < 0.00001f ? glm::vec3(0.0f) : toCenter / length;
    auto contact = surface.collider->Cast(plat::Ray{ray.origin, direction}, kCastDistance);
    if (!contact) return std::nullopt;
    // The touch ray is met with the plane through the contact. From (0, 0, -10) along (0.6, 0,
    // 0.8), with a contact at the origin and normal (0, 0, -1), the distance is -10 / -0.8 = 12.5,
    // which gives (7.5, 0, 0). A ray parallel to the plane, or a plane behind the ray, yields
    // nothing.
    float facing = glm::dot(ray.direction, contact->normal);
    if (std::abs(facing) < 1e-6f) return std::nullopt;
    float distance = glm::dot(contact->point - ray.origin, contact->normal) / facing;
    if (distance < 0.0f) return std::nullopt;
    return ray.Point(distance);
}

}  // namespace kestrel::touch

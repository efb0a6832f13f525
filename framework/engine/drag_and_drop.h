// Picking up draggable colliders with a touch, moving them over a surface and dropping them; fed by its owner with
// the touch source's held touch.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "framework/engine/toucher.h"
#include "platform/physics/collider.h"
#include "platform/scene/rect_transform.h"
#include "platform/world/camera.h"

namespace kestrel::touch {

class DragAndDrop {
  public:
    // What a drag does when the touch leaves the surface.
    enum class BoundsBehaviour { Drop = 0, HoldStill = 1, FindClosestPoint = 2 };

    // A rectangle in fractions of the screen, or a collider.
    class Surface {
      public:
        explicit Surface(plat::Rect rect) : rect(rect) {}
        explicit Surface(plat::Ref<plat::Collider> collider) : collider(std::move(collider)) {}

        std::optional<plat::Rect> rect;
        plat::Ref<plat::Collider> collider;
        // The rectangle in pixels for the screen size it was last worked out for.
        int screenWidth = 0;
        int screenHeight = 0;
        plat::Rect screenRect;
    };

    class Draggable {
      public:
        explicit Draggable(plat::Ref<plat::Collider> collider) : collider(std::move(collider)) {}
        plat::Transform& Transform() const { return collider->Transform(); }

        plat::Ref<plat::Collider> collider;
    };

    using Callback = std::function<void(plat::Transform& dragged, glm::vec3 position)>;
    using ConflictResolver = std::function<plat::Transform*(const std::vector<plat::Transform*>& candidates)>;

    // The setters of camera, surface, draggables and behaviour end a drag in progress first.
    void setCamera(plat::Ref<plat::Camera> camera);
    void setSurface(plat::Rect rect);
    // An absent collider leaves no surface.
    void setSurface(plat::Ref<plat::Collider> collider);
    // Absent entries are skipped.
    void setDraggables(const std::vector<plat::Ref<plat::Collider>>& colliders);
    void setBehaviour(BoundsBehaviour behaviour);
    // Negative values count as 0.
    void setStartTreshold(float treshold);
    void setCallbacks(Callback onPickUp, Callback onDrag, Callback onDrop);
    void setConflictResolver(ConflictResolver resolver);
    void update(const TouchInput& touch);

    // A draggable is held and the start threshold is passed.
    bool IsDragging() const { return current_.has_value() && isOverTreshold_; }
    plat::Transform* Current() const { return current_ ? &current_->Transform() : nullptr; }

  private:
    std::optional<glm::vec3> SurfacePosition(const plat::Ray& ray, glm::vec2 touchPosition);
    std::optional<glm::vec3> ClosestPoint(const plat::Ray& ray) const;
    void Start(const TouchInput& touch, const plat::Ray& ray, std::optional<glm::vec3> surfacePos);
    void Move(const TouchInput& touch, const plat::Ray& ray, std::optional<glm::vec3> surfacePos);
    void End(std::optional<glm::vec3> position);

    plat::Ref<plat::Camera> camera_;
    std::optional<Surface> surface_;
    BoundsBehaviour boundsBehaviour_ = BoundsBehaviour::Drop;
    float treshold_ = 0.0f;
    Callback onPickUp_;
    Callback onDrag_;
    Callback onDrop_;
    ConflictResolver conflictResolver_;
    std::vector<Draggable> draggables_;
    std::optional<Draggable> current_;
    bool isOverTreshold_ = false;
    TouchInput firstTouch_;
    glm::vec3 lastSurfacePos_{0.0f};
};

}  // namespace kestrel::touch

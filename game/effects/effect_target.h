// Where moving effects aim (EffectTarget), where launched things start (TargetingEffectOrigin), the plane of
// camera-to-camera targeting (HasPlane), and the tweens of one player that a stop cancels together (TweenContainer).
#pragma once

#include <map>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "game/effects/effect.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_engine.h"

namespace kestrel::engine {
class ICamera;
}

namespace Harrowdel {

// A plane: the points p with dot(normal, p) + distance == 0.
struct Plane {
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    static Plane Through(glm::vec3 normal, glm::vec3 point) { return Plane{normal, -glm::dot(normal, point)}; }
    // Where the ray meets the plane, or nothing when it runs parallel or away from it.
    std::optional<glm::vec3> Raycast(glm::vec3 origin, glm::vec3 direction) const;
};

class IHasPlane {
  public:
    virtual ~IHasPlane() = default;
    virtual Plane GetPlane() const = 0;
    virtual Plane GetOffsetPlane(glm::vec3 offset) const = 0;
};

// A plane through its object, facing along the object's up vector.
class HasPlane : public plat::Component, public IHasPlane {
  public:
    float x = 1.0f;  // extent, for the editor's guide only
    float z = 1.0f;
    Plane GetPlane() const override;
    Plane GetOffsetPlane(glm::vec3 offset) const override;
};

class IEffectTarget {
  public:
    virtual ~IEffectTarget() = default;
    virtual glm::vec3 TargetPosition() = 0;
    virtual void TargetWithCameras(const plat::Ref<kestrel::engine::ICamera>& fromCamera,
                                   const plat::Ref<kestrel::engine::ICamera>& toCamera, const IHasPlane& plane,
                                   bool switchCamerasOnStart) = 0;
    virtual std::vector<GameObjectRef>& TargetGameObjects() = 0;
};

// Sits on the object an effect is played on and tells moving effects where to go.
class EffectTarget : public plat::Component, public IEffectTarget {
  public:
    glm::vec3 TargetPosition() override;
    void TargetWithCameras(const plat::Ref<kestrel::engine::ICamera>& fromCamera,
                           const plat::Ref<kestrel::engine::ICamera>& toCamera, const IHasPlane& plane,
                           bool switchCamerasOnStart) override;
    std::vector<GameObjectRef>& TargetGameObjects() override { return targetGameObjects; }

    // Clears the cameras, the targets, the switch and the offset; the plane stays.
    void Reset();
    void SetTargets(const GameObjectRef& target, const std::vector<GameObjectRef>* more = nullptr);
    // Takes over another target's targets, cameras, plane, switch and offset.
    void Copy(const EffectTarget& other);

    const plat::Ref<kestrel::engine::ICamera>& ToCamera() const { return toCamera; }
    void SetToCamera(plat::Ref<kestrel::engine::ICamera> camera) { toCamera = std::move(camera); }
    const plat::Ref<kestrel::engine::ICamera>& FromCamera() const { return fromCamera; }
    void SetFromCamera(plat::Ref<kestrel::engine::ICamera> camera) { fromCamera = std::move(camera); }
    glm::vec3 Offset() const { return offset; }
    void SetOffset(glm::vec3 value) { offset = value; }
    bool ViewEnabled() const { return Enabled(); }

    std::vector<GameObjectRef> targetGameObjects;
    plat::Ref<kestrel::engine::ICamera> toCamera;
    plat::Ref<kestrel::engine::ICamera> fromCamera;
    Plane plane;
    bool switchCamerasOnStart = false;
    glm::vec3 offset{0.0f};
};

// Marks, below a source object, the point something is launched from.
class TargetingEffectOrigin : public plat::Component {
  public:
    enum class Type { None = 0, Skill = 1, Attack = 2 };

    Type type = Type::Skill;
    bool useAsFallback = false;

    // The first marker of the type below from (from itself left out), else the last fallback passed, else none.
    static GameObjectRef FindOrigin(const plat::Transform& from, Type type);
};

class ITweenContainer {
  public:
    virtual ~ITweenContainer() = default;
    virtual void Add(const GameObjectRef& go, const plat::Tween& tween) = 0;
    // Cancels the tweens added, of objects that still exist, and forgets them.
    virtual void Stop() = 0;
};

// Keeps tween ids per object; a stale id (a tween that ended) cancels nothing.
class TweenContainer : public plat::Object, public ITweenContainer {
  public:
    void Add(const GameObjectRef& go, const plat::Tween& tween) override;
    void Stop() override;
    std::size_t Count() const;

  private:
    struct Entry {
        GameObjectRef object;
        std::vector<plat::TweenId> ids;
    };
    std::vector<Entry> tweens_;
};

}  // namespace Harrowdel

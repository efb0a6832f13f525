/*
 * Keeps the list of enabled colliders and works out where a world ray meets each shape. Boxes and
 * the flat shapes are tested in the object's own space, where they are axis-aligned or lie at z =
 * 0, and their contacts are turned back to world space; spheres are tested in the world directly.
 * Casts expect a ray of unit direction, so that the ray parameter is also the world distance.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"

namespace plat {

// Content gives scene objects their colliders like any other component.
PLAT_REGISTER(Collider, Component, PLAT_PROPERTY(isTrigger, IsTrigger, SetTrigger));
PLAT_REGISTER(BoxCollider, Collider, PLAT_PROPERTY(center, Center, SetCenter), PLAT_PROPERTY(size, Size, SetSize));
PLAT_REGISTER(SphereCollider, Collider, PLAT_PROPERTY(center, Center, SetCenter),
              PLAT_PROPERTY(radius, Radius, SetRadius));
PLAT_REGISTER(PolygonCollider2D, Collider, PLAT_PROPERTY(points, Points, SetPoints),
              PLAT_PROPERTY(offset, Offset, SetOffset));
PLAT_REGISTER(EdgeCollider2D, Collider, PLAT_PROPERTY(points, Points, SetPoints),
              PLAT_PROPERTY(edgeRadius, EdgeRadius, SetEdgeRadius));

namespace {

// A static inside a function is made on first use, so the list exists whenever a collider first
// asks for it.
std::vector<Collider*>& ActiveList() {
    static std::vector<Collider*> list;
    return list;
}

// The ray in the object's own space; the direction keeps the scale, so a parameter t means the same point in both.
Ray ToLocal(const Transform& transform, const Ray& ray) {
    const glm::mat4 toLocal = transform.WorldToLocal();
    return {glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f)), glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f))};
}

glm::vec3 NormalToWorld(const Transform& transform, glm::vec3 localNormal) {
    // The inverse transpose keeps a normal perpendicular to its surface when the scale differs
    // between axes; the plain matrix would tilt it.
    const glm::mat3 m = glm::transpose(glm::inverse(glm::mat3(transform.LocalToWorld())));
    const glm::vec3 n = m * localNormal;
    const float length = glm::length(n);
    return length > 0.0f ? n / length : localNormal;
}

// Where the object's ray meets its local plane z = 0, as the ray parameter and the local point.
std::optional<std::pair<float, glm::vec2>> HitLocalPlane(const Ray& local, float maxDistance) {
    // The limit is relative to the direction's length, since the local direction carries the
    // object's scale.
    if (std::abs(local.direction.z) <= 1e-6f * glm::length(local.direction)) return std::nullopt;  // edge-on
    const float t = -local.origin.z / local.direction.z;
    if (t < 0.0f || t > maxDistance) return std::nullopt;
    const glm::vec3 p = local.Point(t);
    return std::pair{t, glm::vec2(p)};
}

float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    // The clamp keeps the nearest point between a and b; a segment of no length counts as the
    // point a.
    const float s = lengthSquared > 0.0f ? std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * s));
}

// Even-odd rule: each edge crossed to the right of p flips the answer, so an odd count means
// inside. The first test skips level edges, which also keeps the division away from zero. With j
// starting at the last point, the polygon closes itself.
bool InsidePolygon(glm::vec2 p, const std::vector<glm::vec2>& points, glm::vec2 offset) {
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const glm::vec2 a = points[i] + offset;
        const glm::vec2 b = points[j] + offset;
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// A flat shape can be hit from both sides, so the normal is flipped to face the ray's origin.
RayContact PlaneContact(const Transform& transform, const Ray& ray, float t) {
    glm::vec3 normal = NormalToWorld(transform, {0.0f, 0.0f, -1.0f});
    if (glm::dot(normal, ray.direction) > 0.0f) normal = -normal;
    return {t, ray.Point(t), normal};
}

}  // namespace

Collider::~Collider() {
    // The list holds plain pointers, so a collider still listed must leave it before its memory
    // goes.
    if (listed_) std::erase(ActiveList(), this);
}

int Collider::Layer() const {
    return GameObject().Layer();
}

const std::vector<Collider*>& Collider::Active() {
    return ActiveList();
}

void Collider::OnEnable() {
    // The flag keeps a collider from being listed twice, which would report each hit twice.
    if (!listed_) ActiveList().push_back(this);
    listed_ = true;
}

void Collider::OnDisable() {
    if (listed_) std::erase(ActiveList(), this);
    listed_ = false;
}

// Narrows the ray to the stretch that lies between both faces on every axis; it misses once that
// stretch is empty. For a unit box at the origin and a ray from z = -2 along +z, the z faces give
// t0 = 1.5 and t1 = 2.5, so the hit is at 1.5 with normal -z.
std::optional<RayContact> BoxCollider::Cast(const Ray& ray, float maxDistance) const {
    const Ray local = ToLocal(Transform(), ray);
    const glm::vec3 lo = center_ - size_ * 0.5f;
    const glm::vec3 hi = center_ + size_ * 0.5f;
    float enter = 0.0f;
    float exit = maxDistance;
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = local.origin[axis];
        const float d = local.direction[axis];
        // A ray parallel to these two faces never crosses them, so it only has to start between
        // them; dividing by d would blow up.
        if (std::abs(d) < 1e-12f) {
            if (o < lo[axis] || o > hi[axis]) return std::nullopt;
            continue;
        }
        float t0 = (lo[axis] - o) / d;
        float t1 = (hi[axis] - o) / d;
        float sign = -1.0f;
        // Travelling towards the negative side, the ray meets the high face first, so the faces
        // swap and the normal points to plus.
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        // As enter starts at 0, no axis is recorded when the ray starts inside the box or on its
        // near face.
        if (t0 > enter) {
            enter = t0;
            enterAxis = axis;
            enterSign = sign;
        }
        exit = std::min(exit, t1);
        if (enter > exit) return std::nullopt;
    }
    glm::vec3 localNormal(0.0f);
    if (enterAxis >= 0)
        localNormal[enterAxis] = enterSign;
    else
        localNormal = -glm::normalize(ray.direction);  // the ray starts inside
    return RayContact{enter, ray.Point(enter), enterAxis >= 0 ? NormalToWorld(Transform(), localNormal) : localNormal};
}

// Solves the ray-sphere quadratic in the short form that holds only for a unit direction. With the
// centre 5 ahead and radius 1, b = -5 and c = 24, so the discriminant is 1 and the near hit is at
// 5 - 1 = 4.
std::optional<RayContact> SphereCollider::Cast(const Ray& ray, float maxDistance) const {
    const glm::vec3 scale = glm::abs(Transform().LossyScale());
    const float radius = radius_ * std::max({scale.x, scale.y, scale.z});
    const glm::vec3 center = Transform().TransformPoint(center_);
    const glm::vec3 toCenter = ray.origin - center;
    const float b = glm::dot(toCenter, ray.direction);
    const float c = glm::dot(toCenter, toCenter) - radius * radius;
    const float discriminant = b * b - c;
    if (discriminant < 0.0f) return std::nullopt;
    const float root = std::sqrt(discriminant);
    float t = -b - root;
    // When the origin is outside and the near root is negative, the sphere lies behind; the far
    // root is then negative too and the next line rejects it.
    if (t < 0.0f) t = c <= 0.0f ? 0.0f : -b + root;  // inside: the hit is at the origin
    if (t < 0.0f || t > maxDistance) return std::nullopt;
    const glm::vec3 point = ray.Point(t);
    const glm::vec3 outward = point - center;
    const float length = glm::length(outward);
    return RayContact{t, point, length > 0.0f ? outward / length : -ray.direction};
}

std::optional<RayContact> PolygonCollider2D::Cast(const Ray& ray, float maxDistance) const {
    if (points_.size() < 3) return std::nullopt;
    const auto hit = HitLocalPlane(ToLocal(Transform(), ray), maxDistance);
    if (!hit || !InsidePolygon(hit->second, points_, offset_)) return std::nullopt;
    return PlaneContact(Transform(), ray, hit->first);
}

std::optional<RayContact> EdgeCollider2D::Cast(const Ray& ray, float maxDistance) const {
    if (points_.empty()) return std::nullopt;
    const auto hit = HitLocalPlane(ToLocal(Transform(), ray), maxDistance);
    if (!hit) return std::nullopt;
    float nearest = std::numeric_limits<float>::max();
    // A lone point has no segments for the loop below, so it is measured as a disc.
    if (points_.size() == 1) nearest = glm::length(hit->second - points_[0]);
    for (std::size_t i = 1; i < points_.size(); ++i)
        nearest = std::min(nearest, DistanceToSegment(hit->second, points_[i - 1], points_[i]));
    // Compared in local units, so the thickness scales with the object.
    if (nearest > edgeRadius_) return std::nullopt;
    return PlaneContact(Transform(), ray, hit->first);
}

}  // namespace plat

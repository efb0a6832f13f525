/*
 * Wraps engine components in small stateless functions that read a component, compute a value and
 * mostly write it straight back. Collider changes run through EditPoints, which hands a copy of
 * the points to a callback and stores the result. Populate builds a two-sided mesh from an
 * outline, and the animator queries all walk the list from GetParameters. The timeline and text
 * helpers depend on call order: a time is set before it is evaluated, and a label's colour before
 * its effects.
 */
#include "framework/util/component_ext.h"

#include <cmath>
#include <limits>

#include "framework/util/polygon.h"

namespace kestrel::util {

namespace {
// Reads the points once, changes the copy and writes it back once.
template <class C, class F>
void EditPoints(C& collider, F change) {
    // Works on a copy, so the collider keeps its old outline until SetPoints, even if the change
    // throws.
    std::vector<glm::vec2> points = collider.Points();
    change(points);
    collider.SetPoints(std::move(points));
}

// Scales about (0, 0): a factor of 0 collapses the outline to a point and a negative one mirrors
// it.
void Multiply(std::vector<glm::vec2>& points, float inflate) {
    for (glm::vec2& p : points) p *= inflate;
}
}  // namespace

void Inflate(plat::EdgeCollider2D& collider, float inflate) {
    EditPoints(collider, [&](std::vector<glm::vec2>& points) { Multiply(points, inflate); });
}

void ComplexInflate(plat::EdgeCollider2D& collider, float inflate) {
    // Edge colliders here carry no offset of their own.
    EditPoints(collider, [&](std::vector<glm::vec2>& points) {
        geom::Polygon::ScalePathWithOffset(points, inflate, glm::vec2(0.0f));
    });
}

// Three points become four, the last equal to the first. An empty path has no front to repeat and
// is written as an empty list.
void SetPath(plat::EdgeCollider2D& collider, std::span<const glm::vec2> path) {
    std::vector<glm::vec2> points(path.begin(), path.end());
    if (!path.empty()) points.push_back(path.front());
    collider.SetPoints(std::move(points));
}

void Expand(plat::PolygonCollider2D& collider, float inflate) {
    EditPoints(collider, [&](std::vector<glm::vec2>& points) { geom::Polygon::Expand(points, inflate); });
}

void Inflate(plat::PolygonCollider2D& collider, float inflate) {
    EditPoints(collider, [&](std::vector<glm::vec2>& points) { Multiply(points, inflate); });
}

// Unlike the edge version, this passes the collider's own offset on to the scaling.
void ComplexInflate(plat::PolygonCollider2D& collider, float inflate) {
    EditPoints(collider, [&](std::vector<glm::vec2>& points) {
        geom::Polygon::ScalePathWithOffset(points, inflate, collider.Offset());
    });
}

// Takes points from the source's local space to world space and on into newParent's local space,
// dropping the resulting z. Only points are copied; the collider offsets are not read. The new
// list is complete before target is written.
plat::PolygonCollider2D& Copy(const plat::PolygonCollider2D& source, plat::PolygonCollider2D& target,
                              const plat::Transform& newParent) {
    std::vector<glm::vec2> points;
    points.reserve(source.Points().size());
    for (glm::vec2 p : source.Points()) {
        glm::vec3 local = newParent.InverseTransformPoint(source.Transform().TransformPoint({p.x, p.y, 0.0f}));
        points.emplace_back(local.x, local.y);
    }
    target.SetPoints(std::move(points));
    return target;
}

plat::Ref<plat::PolygonCollider2D> Copy(const plat::PolygonCollider2D& source, plat::Transform& newParent) {
    plat::Ref<plat::PolygonCollider2D> target = newParent.GameObject().AddComponent<plat::PolygonCollider2D>();
    Copy(source, *target, newParent);
    return target;
}

// Vertices 0 to n - 1 form the front and n to 2n - 1 repeat the same positions for the back. The
// sides share no vertex, so faces pointing opposite ways do not meet in one when normals are
// computed.
void Populate(plat::render::Mesh& mesh, std::span<const glm::vec2> poly, glm::vec2 uvOffset, glm::vec2 uvVertexOffset,
              glm::vec2 uvScale) {
    std::vector<int> triangles = geom::Triangulator(poly).Triangulate();
    const std::size_t n = poly.size();
    std::vector<plat::render::Vertex> vertices(2 * n);
    for (std::size_t i = 0; i < 2 * n; ++i) {
        glm::vec2 p = poly[i % n];
        vertices[i].position = {p.x, p.y, 0.0f};
        // With uvVertexOffset (1, 1), uvScale (0.5, 0.5) and no uvOffset, the point (3, 5) gets uv
        // (1, 2).
        vertices[i].uv = uvOffset + uvScale * (p - uvVertexOffset);
    }
    std::vector<std::uint32_t> indices;
    indices.reserve(triangles.size() * 2);
    for (int index : triangles) indices.push_back(static_cast<std::uint32_t>(index));
    const auto offset = static_cast<std::uint32_t>(n);
    // Reversing the corner order turns the face round: with n = 4, triangle (0, 1, 2) adds (6, 5,
    // 4). Testing t + 2 rather than size() - 2 avoids unsigned wrap-around on an empty
    // triangulation.
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        indices.push_back(static_cast<std::uint32_t>(triangles[t + 2]) + offset);
        indices.push_back(static_cast<std::uint32_t>(triangles[t + 1]) + offset);
        indices.push_back(static_cast<std::uint32_t>(triangles[t]) + offset);
    }
    // Vertices and indices must be in place before the normals are recalculated. The assignment
    // leaves the mesh with a single submesh, replacing earlier ones.
    mesh.vertices = std::move(vertices);
    mesh.subMeshes = {std::move(indices)};
    mesh.RecalculateNormals();
}

// Parameters are compared by the hash of their name, computed anew on every call, so the cost
// grows with the parameter count. The name overload hashes its text and lands here.
bool HasParameter(const plat::Animator& animator, int hash) {
    for (const plat::AnimatorParameter& parameter : GetParameters(animator))
        if (plat::Animator::StringToHash(parameter.name) == hash) return true;
    return false;
}

bool HasParameter(const plat::Animator& animator, std::string_view name) {
    return HasParameter(animator, plat::Animator::StringToHash(name));
}

// Hash and type must match on the same parameter.
bool HasParameterOfType(const plat::Animator& animator, int hash, plat::AnimatorParameterType type) {
    for (const plat::AnimatorParameter& parameter : GetParameters(animator))
        if (plat::Animator::StringToHash(parameter.name) == hash && parameter.type == type) return true;
    return false;
}

bool HasParameterOfType(const plat::Animator& animator, std::string_view name, plat::AnimatorParameterType type) {
    return HasParameterOfType(animator, plat::Animator::StringToHash(name), type);
}

// The span looks into the controller's own list and is valid only while that list lives unchanged.
// Without a controller it is empty, so the queries above answer false.
std::span<const plat::AnimatorParameter> GetParameters(const plat::Animator& animator) {
    if (!animator.controller) return {};
    return animator.controller->parameters;
}

// The sign of the pitch does not matter: 10 seconds at pitch 2 or -2 gives 5.
float GetLengthWithPitch(float clipLength, float pitch) {
    float magnitude = std::fabs(pitch);
    return magnitude == 0.0f ? std::numeric_limits<float>::infinity() : clipLength / magnitude;
}

// The orthographic size is half the height: size 5 with aspect 1.6 shows 16 by 10.
glm::vec2 GetWorldSize(const plat::render::Camera& camera) {
    float height = 2.0f * camera.OrthographicSize();
    return {height * camera.Aspect(), height};
}

float GetAlpha(const plat::CanvasGroup& group) {
    return group.Alpha();
}

void SetAlpha(plat::CanvasGroup& group, float alpha) {
    group.SetAlpha(alpha);
}

float GetAlpha(const plat::Graphic& graphic) {
    return graphic.Colour().w;
}

void SetAlpha(plat::Graphic& graphic, float alpha) {
    glm::vec4 colour = graphic.Colour();
    colour.w = alpha;
    graphic.SetColour(colour);
}

void SetColor(plat::Graphic& graphic, glm::vec4 color) {
    graphic.SetColour(color);
}

void SetHorizontalNormalizedPosition(plat::ScrollRect& scroll, float value) {
    scroll.SetHorizontalNormalizedPosition(value);
}

void SetVerticalNormalizedPosition(plat::ScrollRect& scroll, float value) {
    scroll.SetVerticalNormalizedPosition(value);
}

void PlayAndEnableEmission(plat::ParticleSystem& system, bool withChildren) {
    // Emission is switched on by playing: only a stopped system stops emitting.
    system.Play(withChildren);
}

// Durations are compared, not added: a system of 2 with a sub-emitter of 5 gives 5. Null
// references are skipped.
float TotalDuration(const plat::ParticleSystem& system) {
    float longest = system.duration;
    for (const plat::Ref<plat::ParticleSystem>& sub : system.SubEmitterSystems())
        if (sub) longest = std::max(longest, sub->duration);
    return longest;
}

// The negative test must precede the cast, which would turn -1 into a huge index. The pointer
// leads into timeline.tracks, so changing that vector can invalidate it.
const plat::TimelineTrack* TryGetBindingAt(const plat::Timeline& timeline, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= timeline.tracks.size()) return nullptr;
    return &timeline.tracks[static_cast<std::size_t>(index)];
}

// Evaluate applies the pose at the time just set, so it has to run between SetTime and Stop.
void ResetToStart(plat::TimelineDirector& director) {
    director.SetTime(0.0f);
    director.Evaluate();
    director.Stop();
}

// Without a timeline the end time falls back to 0.
void ResetToEnd(plat::TimelineDirector& director) {
    director.SetTime(director.timeline ? director.timeline->Duration() : 0.0f);
    director.Evaluate();
    director.Stop();
}

void PlayFromStart(plat::TimelineDirector& director) {
    director.SetTime(0.0f);
    director.Stop();
    director.Play();
}

// The colour must be set before the effects, because SetTextEffect reads the label's alpha from
// it.
void SetShadowAndOutline(plat::Text& label, const TextColor& colorText, const std::string* text) {
    if (text) label.SetText(*text);
    label.SetColour(colorText.color);
    SetTextEffect(label, TextEffectKind::Shadow, colorText.shadow);
    SetTextEffect(label, TextEffectKind::Outline, colorText.outline);
}

void SetTextEffect(plat::Text& label, TextEffectKind kind, const std::optional<TextEffect>& effect) {
    const bool on = effect && effect->enabled;
    glm::vec4 colour = on ? effect->color : glm::vec4(0.0f);
    // An effect alpha of 0.5 on a label with alpha 0.4 gives 0.2. The product is taken at this
    // moment, so a later change of the label's alpha needs another call.
    if (on && effect->useGraphicAlpha) colour.w *= label.Colour().w;
    if (kind == TextEffectKind::Shadow) {
        if (on)
            label.SetShadow(true, effect->distance, colour);
        else
            label.SetShadow(false);
    } else {
        // An outline has one width, so the larger absolute component of the distance is used: (1,
        // -3) gives 3.
        if (on)
            label.SetOutline(std::max(std::fabs(effect->distance.x), std::fabs(effect->distance.y)), colour);
        else
            label.SetOutline(0.0f);
    }
}

}  // namespace kestrel::util

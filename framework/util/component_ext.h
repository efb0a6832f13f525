// Helpers on engine components of one kind each: colliders, meshes, animators, cameras, canvas groups, graphics,
// scroll views, particle systems, timelines and texts.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/animation/animator.h"
#include "platform/animation/timeline.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_text.h"

namespace kestrel::util {

// --- 2D colliders: the points are read once, changed and written back once ---

// Scales every point about the collider's local origin.
void Inflate(plat::EdgeCollider2D& collider, float inflate);
// Scales the points about their centroid, shifted by the collider's offset.
void ComplexInflate(plat::EdgeCollider2D& collider, float inflate);
// The path and its first point again, which closes the outline.
void SetPath(plat::EdgeCollider2D& collider, std::span<const glm::vec2> path);
// Moves the points along their edges' normals.
void Expand(plat::PolygonCollider2D& collider, float inflate);
void Inflate(plat::PolygonCollider2D& collider, float inflate);
void ComplexInflate(plat::PolygonCollider2D& collider, float inflate);
// Writes the source's outline into target as seen from newParent's space; returns target.
plat::PolygonCollider2D& Copy(const plat::PolygonCollider2D& source, plat::PolygonCollider2D& target,
                              const plat::Transform& newParent);
// The same into a new collider on newParent's object.
plat::Ref<plat::PolygonCollider2D> Copy(const plat::PolygonCollider2D& source, plat::Transform& newParent);

// --- meshes ---

// A flat two-sided mesh of the outline: the triangulation on the first copy of the points, reversed on the second.
void Populate(plat::render::Mesh& mesh, std::span<const glm::vec2> poly, glm::vec2 uvOffset = {0.0f, 0.0f},
              glm::vec2 uvVertexOffset = {0.0f, 0.0f}, glm::vec2 uvScale = {1.0f, 1.0f});

// --- animators ---

bool HasParameter(const plat::Animator& animator, int hash);
bool HasParameter(const plat::Animator& animator, std::string_view name);
bool HasParameterOfType(const plat::Animator& animator, int hash, plat::AnimatorParameterType type);
bool HasParameterOfType(const plat::Animator& animator, std::string_view name, plat::AnimatorParameterType type);
std::span<const plat::AnimatorParameter> GetParameters(const plat::Animator& animator);

// --- audio ---

// A clip's length played at pitch; pitch 0 gives an infinite length.
float GetLengthWithPitch(float clipLength, float pitch);

// --- cameras ---

// The world area an orthographic camera shows.
glm::vec2 GetWorldSize(const plat::render::Camera& camera);

// --- canvas groups and graphics ---

float GetAlpha(const plat::CanvasGroup& group);
void SetAlpha(plat::CanvasGroup& group, float alpha);
float GetAlpha(const plat::Graphic& graphic);
// Replaces only the alpha of the colour.
void SetAlpha(plat::Graphic& graphic, float alpha);
void SetColor(plat::Graphic& graphic, glm::vec4 color);

// --- scroll views ---

void SetHorizontalNormalizedPosition(plat::ScrollRect& scroll, float value);
void SetVerticalNormalizedPosition(plat::ScrollRect& scroll, float value);

// --- particle systems ---

void PlayAndEnableEmission(plat::ParticleSystem& system, bool withChildren = false);
// The longest duration of the system and its sub-emitters.
float TotalDuration(const plat::ParticleSystem& system);

// --- timelines ---

// The track bound at index, or none when there are fewer tracks.
const plat::TimelineTrack* TryGetBindingAt(const plat::Timeline& timeline, int index);
// Time 0, applied, stopped.
void ResetToStart(plat::TimelineDirector& director);
// The end time, applied, stopped.
void ResetToEnd(plat::TimelineDirector& director);
void PlayFromStart(plat::TimelineDirector& director);

// --- texts ---

// A shadow or outline setting of a text style.
struct TextEffect {
    bool enabled = false;
    glm::vec2 distance{1.0f, -1.0f};
    glm::vec4 color{0.0f, 0.0f, 0.0f, 0.5f};
    bool useGraphicAlpha = true;
};
// A text's colour with its shadow and outline.
struct TextColor {
    glm::vec4 color{1.0f};
    std::optional<TextEffect> shadow;
    std::optional<TextEffect> outline;
};
enum class TextEffectKind { Shadow, Outline };

// Sets the string (kept when text is null), the colour, then the shadow and the outline.
void SetShadowAndOutline(plat::Text& label, const TextColor& colorText, const std::string* text = nullptr);
// An enabled effect is applied; a missing or disabled one switches the effect off.
void SetTextEffect(plat::Text& label, TextEffectKind kind, const std::optional<TextEffect>& effect);

}  // namespace kestrel::util

/*
 * Moves interface objects by two routes: tweens started once, as for the bob and the mask, and
 * per-frame updates that recompute a value from the current state, as for the reveal, the lock and
 * the screen scale. Awake and Measure capture rest values first, and later steps work from those
 * instead of adding to the last result. The viewport helpers put camera and overlay canvases into
 * the same 0 to 1 space, which the reveal shader and the screen scale share.
 */
#include "framework/engine/animated_widgets.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "framework/engine/resource_assets.h"
#include "framework/util/object_ext.h"
#include "platform/core/reflect.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/scene/game_object.h"
#include "platform/tween/ease_codec.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_text.h"
#include "platform/world/camera.h"

namespace Harrowdel {

// With autoPlay the pulse follows the enabled state: OnDisable cancels it on the same object.
// Without it, callers start and cancel the pulse themselves.
void Pulser::OnEnable() {
    if (autoPlay) settings.Pulse(GameObject());
}

void Pulser::OnDisable() {
    if (autoPlay) settings.Cancel(GameObject());
}

// The rest values must be stored before the tween starts, because Step computes from them; reading
// the current values there would make the motion build up.
void FloatingAnimation::Awake() {
    startPos_ = Transform().LocalPosition();
    if (shadow) {
        shadowStartScale_ = shadow->Transform().LocalScale();
        shadowStartAlpha_ = shadow->Colour().w;
    }
    plat::Ref<FloatingAnimation> self(this);
    tween.Value(GameObject(), this, [self](float t) { self->Step(t); }, 0.0f, 1.0f).SetPingPong(-1);
}

// With the default settings, t = 0.5 lifts the object by 10 and gives the shadow 0.9 of its
// starting scale and 0.8 of its starting alpha. An overshoot to t = 1.1 lifts it by 22, while the
// clamped c keeps the shadow at its t = 1 look.
void FloatingAnimation::Step(float t) {
    Transform().SetLocalPosition(startPos_ + glm::vec3(0.0f, yMovement * t, 0.0f));
    if (!shadow) return;
    float c = std::clamp(t, 0.0f, 1.0f);
    shadow->Transform().SetLocalScale(shadowStartScale_ * (1.0f + c * (shadowScale - 1.0f)));
    glm::vec4 colour = shadow->Colour();
    colour.w = shadowStartAlpha_ * (1.0f + c * (shadowAlpha - 1.0f));
    shadow->SetColour(colour);
}

void FloatingAnimation::OnEnable() {
    if (shadow) shadow->GameObject().SetActive(true);
}

void FloatingAnimation::OnDisable() {
    if (shadow) shadow->GameObject().SetActive(false);
}

// On an overlay canvas, world x 270 at scale 2 and origin 0 is pixel 540, or 0.5 of a 1080 wide
// screen. Without a canvas the world point is taken as pixels, and a screen side of zero yields 0
// instead of a division by zero.
glm::vec3 CanvasViewportPoint(const plat::Transform& member, glm::vec3 world) {
    plat::Ref<plat::Canvas> canvas = member.GameObject().GetComponentInParent<plat::Canvas>(true);
    if (canvas && canvas->WorldCamera()) return canvas->WorldCamera()->WorldToViewportPoint(world);
    glm::vec2 screen = glm::vec2(plat::Camera::ScreenPixels());
    float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    glm::vec2 origin = canvas ? canvas->ScreenOrigin() : glm::vec2(0.0f);
    glm::vec2 pixels = glm::vec2(world) * scale + origin;
    return {screen.x > 0.0f ? pixels.x / screen.x : 0.0f, screen.y > 0.0f ? pixels.y / screen.y : 0.0f, 0.0f};
}

namespace {
// Width over height of the view that CanvasViewportPoint measures against; 1 when the screen has
// no height.
float ViewAspect(const plat::Transform& member) {
    plat::Ref<plat::Canvas> canvas = member.GameObject().GetComponentInParent<plat::Canvas>(true);
    if (canvas && canvas->WorldCamera()) return canvas->WorldCamera()->Aspect();
    glm::vec2 screen = glm::vec2(plat::Camera::ScreenPixels());
    return screen.y > 0.0f ? screen.x / screen.y : 1.0f;
}

const char* kRevealEffect = R"(
uniform vec4 _RevealStartPos;
uniform vec4 _RevealDir;
uniform float _Reveal;
uniform float _RevealFade;
vec4 Effect(vec4 colour, vec2 uv) {
    vec2 viewport = (gl_FragCoord.xy - u_viewport.xy) / u_viewport.zw;
    vec2 dir = _RevealDir.xy;
    // Distance along the direction in the same units as _Reveal: x counts in heights, as the direction does.
    vec2 offset = viewport - _RevealStartPos.xy;
    float along = dot(offset, dir);
    float fade = max(_RevealFade, 1e-4);
    colour.a *= 1.0 - smoothstep(_Reveal - fade, _Reveal, along);
    return colour;
}
)";

// Coverage is inverted, so the opaque shape becomes the hole and its surroundings the cover. A
// sprite alpha of 0.3 gives a cover of 0.7 with the soft edge, but a full cover of 1 when _Cut is
// set.
const char* kMaskEffect = R"(
uniform float _Cut;
vec4 Effect(vec4 colour, vec2 uv) {
    float inside = colour.a;
    if (_Cut > 0.5) inside = step(0.5, inside);
    return vec4(colour.rgb, 1.0 - inside);
}
)";
}  // namespace

// Sets just the fade; Measure supplies the start and direction, and LateUpdate the progress.
std::shared_ptr<plat::render::Material> MakeRevealMaterial(plat::render::Renderer& renderer) {
    auto material = plat::render::Material::Make(plat::render::ShaderKind::Sprite, "UIReveal");
    material->SetCustom(renderer.CompileShader("UIReveal", plat::render::ShaderKind::Sprite, kRevealEffect));
    material->SetFloat(ShaderProperties::Name(ShaderProperties::RevealFade), 0.04f);
    return material;
}

// Both variants compile the same source under the same name and differ in the _Cut value.
std::shared_ptr<plat::render::Material> MakeMaskMaterial(plat::render::Renderer& renderer, bool useAlpha) {
    auto material = plat::render::Material::Make(plat::render::ShaderKind::Sprite, useAlpha ? "MaskAlpha" : "Mask");
    material->SetCustom(renderer.CompileShader("TransitionMask", plat::render::ShaderKind::Sprite, kMaskEffect));
    material->SetFloat("_Cut", useAlpha ? 0.0f : 1.0f);
    return material;
}

// A material assigned beforehand wins over the graphic's own. Measure runs even when neither
// exists.
void UIRevealAnimator::Awake() {
    if (!revealMaterial)
        if (auto graphic = GameObject().GetComponent<plat::Graphic>()) revealMaterial = graphic->Material();
    Measure();
}

// The end corner mirrors the start: (0, 0) pairs with (1, 1), and (0, 0.5) with (1, 0.5). The
// multiplier is the start-to-end distance projected on the direction, so reveal = 1 reaches the
// end corner. Corners at x 0.2 and 0.8 with direction (1, 0) give 0.6, and reveal 0.5 then sends
// 0.3 to the shader.
void UIRevealAnimator::Measure() {
    auto* rect = dynamic_cast<plat::RectTransform*>(&Transform());
    if (!rect) return;
    plat::Rect r = rect->Rect();
    glm::vec2 start{r.x + r.width * revealStart.x, r.y + r.height * revealStart.y};
    glm::vec2 end{r.x + r.width * (1.0f - revealStart.x), r.y + r.height * (1.0f - revealStart.y)};
    glm::mat4 toWorld = rect->LocalToWorld();
    startCorner_ = CanvasViewportPoint(*rect, glm::vec3(toWorld * glm::vec4(start, 0.0f, 1.0f)));
    endCorner_ = CanvasViewportPoint(*rect, glm::vec3(toWorld * glm::vec4(end, 0.0f, 1.0f)));
    glm::vec2 d{revealDir.x * ViewAspect(*rect), revealDir.y};
    float length = glm::length(d);
    // A direction of almost no length becomes zero, which also makes the multiplier zero, instead
    // of dividing by it.
    d = length > 1e-5f ? d / length : glm::vec2(0.0f);
    revealMultiplier_ = d.x * (endCorner_.x - startCorner_.x) + d.y * (endCorner_.y - startCorner_.y);
    if (!revealMaterial) return;
    revealMaterial->SetColor(ShaderProperties::Name(ShaderProperties::RevealStartPos),
                             glm::vec4(startCorner_.x, startCorner_.y, startCorner_.z, 0.0f));
    revealMaterial->SetColor(ShaderProperties::Name(ShaderProperties::RevealDir), glm::vec4(d.x, d.y, 0.0f, 0.0f));
}

// The start and direction stay as Measure last left them, so call Measure again after the rect
// moves or changes size.
void UIRevealAnimator::LateUpdate() {
    if (revealMaterial)
        revealMaterial->SetFloat(ShaderProperties::Name(ShaderProperties::Reveal), reveal * revealMultiplier_);
}

plat::Ref<plat::Promise<>> MaskedTransition::Close(float duration) {
    GameObject().SetActive(true);
    auto promise = plat::MakePromise<>();
    if (!maskImage || !animatedMask) {
        // With nothing to animate, the promise is resolved at once so that a waiting caller can go
        // on.
        open_ = false;
        promise->Resolve();
        return promise;
    }
    plat::Ref<plat::CanvasScaler> scaler = GameObject().GetComponentInParent<plat::CanvasScaler>(true);
    // A scale below 1 counts as 1, so the default 0 covers the reference height, and 1.5 on a
    // height of 1920 gives 2880.
    float h = (scaler ? scaler->ReferenceResolution().y : 1920.0f) * std::max(scale, 1.0f);
    const plat::render::Sprite* sprite = maskImage->Sprite();
    glm::vec2 native = sprite ? sprite->PixelSize() : glm::vec2(1.0f);
    maskImage->Rect().SetSizeDelta(native);
    maskImage->SetMaterial(useAlpha ? alphaMat : noAlphaMat);
    // The mask keeps the sprite's proportions: a 512 by 256 sprite at height 1920 becomes 3840
    // wide.
    float aspect = native.y > 0.0f ? native.x / native.y : 1.0f;
    animatedMask->SetSizeWithCurrentAnchors(0, h * aspect);
    animatedMask->SetSizeWithCurrentAnchors(1, h);
    animatedMask->SetLocalPosition(glm::vec3(0.0f));
    open_ = false;
    plat::tween::RotateAround(plat::Tweens(), *animatedMask, {0.0f, 0.0f, 1.0f}, inRotation, duration)
        .SetEase(inRotationEasing)
        .SetRealTime();
    // Both tweens last equally long, but the scaling one alone resolves the promise, which its
    // callback keeps alive until then.
    plat::tween::Scale(plat::Tweens(), *animatedMask, glm::vec3(0.0f), duration)
        .SetEase(inScalingEasing)
        .SetRealTime()
        .OnComplete(this, [promise] { promise->Resolve(); });
    return promise;
}

// IsOpen turns true here, before the delay and the motion. The object stays active until the mask
// has grown to full scale, since deactivating it sooner would hide the animation.
void MaskedTransition::Open(float delay) {
    open_ = true;
    if (!animatedMask) {
        GameObject().SetActive(false);
        return;
    }
    plat::tween::RotateAround(plat::Tweens(), *animatedMask, {0.0f, 0.0f, 1.0f}, outRotation, outDuration)
        .SetEase(outRotationEasing)
        .SetDelay(delay)
        .SetRealTime();
    plat::tween::Scale(plat::Tweens(), *animatedMask, glm::vec3(1.0f), outDuration)
        .SetEase(outScalingEasing)
        .SetDelay(delay)
        .SetRealTime()
        .OnComplete(this, [this] { GameObject().SetActive(false); });
}

// Flags combine, so 2 | 8 locks position and scale at their present world values. A flag left out
// keeps its earlier lock; OnDisable is what releases locks.
void TransformLock::SetMode(int mode) {
    plat::Transform& tm = Transform();
    if (mode & Position) position_ = tm.Position();
    if (mode & Rotation) rotation_ = tm.Rotation();
    if (mode & Scale) scale_ = tm.LossyScale();
}

// World values are written again after any movement of the parent, so the object does not follow
// it.
void TransformLock::LateUpdate() {
    plat::Transform& tm = Transform();
    if (position_) tm.SetPosition(*position_);
    if (rotation_) tm.SetRotation(*rotation_);
    if (scale_) kestrel::util::SetWorldScale(tm, *scale_);
}

void TransformLock::OnDisable() {
    position_.reset();
    rotation_.reset();
    scale_.reset();
}

// Without a RectTransform to fall back on, target stays null and Update does nothing.
void ScaleByScreenPos::Awake() {
    if (!target) target = plat::Ref<plat::RectTransform>(dynamic_cast<plat::RectTransform*>(&Transform()));
    if (target) startlocalp_ = glm::vec2(target->LocalPosition());
    originalParent_ = Transform().Parent();
}

void ScaleByScreenPos::Update() {
    // The effect pauses while the object sits under another parent, because startlocalp_ is
    // relative to the original one.
    if (!target || Transform().Parent() != originalParent_.Peek()) return;
    plat::Rect r = target->Rect();
    glm::vec3 centre = glm::vec3(target->LocalToWorld() * glm::vec4(r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0, 1));
    glm::vec3 v = CanvasViewportPoint(*target, centre);
    float along = vertical ? v.y : v.x;
    // With the defaults, a centre at 0.9 is 0.4 from the target, a ratio of 0.5, which InOutQuad
    // leaves at 0.5 and which gives a scale of 0.95. The push on that axis is then 0.4 * 0.05 *
    // 1500 = 30. A maxRelativeDist of zero counts as fully distant.
    float ratio = maxRelativeDist > 0.0f ? std::min(std::abs(along - targetRelativePos) / maxRelativeDist, 1.0f) : 1.0f;
    float s = plat::EaseLerp(targetScale, maxDistScale, plat::EaseValue(curve, ratio));
    target->SetLocalScale({s, s, s});
    glm::vec2 push = (glm::vec2(v) - glm::vec2(targetRelativePos)) * (s - maxDistScale) * movementScale;
    target->SetLocalPosition(glm::vec3(startlocalp_ + push, 0.0f));
}

PLAT_REGISTER(Pulser, plat::Component, autoPlay, settings);
PLAT_REGISTER(FloatingAnimation, plat::Component, shadow, tween, yMovement, shadowScale, shadowAlpha);
PLAT_REGISTER(UIRevealAnimator, plat::Component, revealStart, revealDir, reveal);
PLAT_REGISTER(MaskedTransition, plat::Component, maskImage, animatedMask, scale, useAlpha, inRotation, inDuration,
              inRotationEasing, inScalingEasing, outRotation, outDuration, outDelay, outRotationEasing,
              outScalingEasing);
PLAT_REGISTER(TransformLock, plat::Component);
PLAT_REGISTER(ScaleByScreenPos, plat::Component, target, vertical, targetRelativePos, maxRelativeDist, targetScale,
              maxDistScale, curve, movementScale);

}  // namespace Harrowdel

/*
 * Fits UI rects, canvases, cameras and scene objects to the screen and to one another. Screen
 * pixels become canvas units through the canvas's scale and origin, and pass through world space
 * when another rect needs them. SafeAreaRect remembers its last adjustment so that it can take it
 * back before the next, and HierarchyFlattener likewise records where an object came from before
 * moving it. The layout components compare the wanted size with the present one first and leave
 * the layout alone when nothing changed.
 */
#include "framework/engine/layout_helpers.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "framework/util/object_ext.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/device/device_info.h"
#include "platform/render/atlas.h"
#include "platform/scene/game_object.h"
#include "platform/scene/layout_marks.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "platform/world/camera.h"

namespace kestrel::ui {

PLAT_ENUM(GradientGraphic::Orientation, Horizontal, Vertical);
PLAT_ENUM(UseSpritesPivot::CalculationMethod, RectTransformSizeDelta, SpriteBoundsSize);
PLAT_REGISTER(SafeAreaRect, plat::Component, allowedOverlapTop, allowedOverlapBottom, allowedOverlapLeft,
              allowedOverlapRight, guessSafeAreaOnOldAndroids);
PLAT_REGISTER(EnvelopeCanvasScaler, plat::Component, referencePixelsPerUnit, referenceResolution);
PLAT_REGISTER(GradientGraphic, plat::MeshGraphic, gradient, flip, orientation, optionalWhiteTexture);
PLAT_REGISTER(HierarchyFlattener, plat::Component, autoFlattenTexts, textsParent, flattenTexts);
PLAT_REGISTER(UseSpritesPivot, plat::Component, calculationMethod);
PLAT_REGISTER(NonMaskedImage, plat::Image);

namespace {

// The screen in pixels and its safe area, from the UI of the run; a screen without one is safe everywhere.
std::pair<glm::vec2, plat::Rect> ScreenAndSafeArea() {
    if (plat::UiSystem* ui = plat::UiSystem::Current()) return {ui->ScreenSize(), ui->SafeArea()};
    glm::vec2 screen(plat::Camera::ScreenPixels());
    return {screen, plat::Rect{0.0f, 0.0f, screen.x, screen.y}};
}

float MaxAbs(glm::vec3 v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

}  // namespace

// Moves the rect by the smallest world-space shift that brings its bounds into the safe area, and
// returns that shift. The result is zero when the rect already fits, when it has no canvas or when
// its canvas is drawn in the world.
glm::vec3 KeepInSafeArea(plat::RectTransform& rect) {
    plat::Canvas* canvas = plat::Canvas::Of(rect.GameObject());
    if (!canvas || canvas->RenderMode() == plat::CanvasRenderMode::World) return glm::vec3(0.0f);
    plat::Ref<plat::RectTransform> canvasRT = canvas->GameObject().GetComponent<plat::RectTransform>();
    if (!canvasRT) return glm::vec3(0.0f);
    // The safe area in the canvas's own units, cut to the canvas: a canvas may cover only a part of the window.
    const plat::Rect safe = ScreenAndSafeArea().second;
    // A factor of zero or below counts as 1, so the divisions below stay finite.
    const float scale = canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
    const plat::Rect canvasRect = canvasRT->Rect();
    const glm::vec2 origin = canvas->ScreenOrigin();
    // Pixels are taken relative to the canvas's origin and divided by its scale. With a canvas
    // whose lower edge is at -400, an origin of 0 and a scale of 2, a safe area starting at pixel
    // 68 starts at -400 + 34 = -366.
    glm::vec2 low = glm::max(canvasRect.Min() + (safe.Min() - origin) / scale, canvasRect.Min());
    glm::vec2 high = glm::min(canvasRect.Min() + (safe.Max() - origin) / scale, canvasRect.Max());
    const glm::vec3 worldLow = canvasRT->TransformPoint(glm::vec3(low, 0.0f));
    const glm::vec3 worldHigh = canvasRT->TransformPoint(glm::vec3(high, 0.0f));
    // Sorted again after the transform, because a turned or mirrored canvas can swap low and high.
    low = glm::min(glm::vec2(worldLow), glm::vec2(worldHigh));
    high = glm::max(glm::vec2(worldLow), glm::vec2(worldHigh));

    const std::array<glm::vec3, 4> corners = rect.WorldCorners();
    // The bounds are taken over all four corners, since in a rotated rect any of them can be the
    // outermost.
    glm::vec2 boundsLow(corners[0]), boundsHigh(corners[0]);
    for (const glm::vec3& corner : corners) {
        boundsLow = glm::min(boundsLow, glm::vec2(corner));
        boundsHigh = glm::max(boundsHigh, glm::vec2(corner));
    }
    glm::vec2 shift(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        // A rect larger than the area cannot fit, so it is centred on that axis: 20..140 in an
        // area of 0..100 shifts by (0 + 100 - 20 - 140) / 2 = -30 and ends at -10..110, ten over
        // on both sides.
        if (boundsHigh[axis] - boundsLow[axis] > high[axis] - low[axis])
            shift[axis] = (low[axis] + high[axis] - boundsLow[axis] - boundsHigh[axis]) * 0.5f;
        else if (boundsLow[axis] < low[axis])
            shift[axis] = low[axis] - boundsLow[axis];
        else if (boundsHigh[axis] > high[axis])
            shift[axis] = high[axis] - boundsHigh[axis];
    }
    if (shift == glm::vec2(0.0f)) return glm::vec3(0.0f);
    rect.SetPosition(rect.Position() + glm::vec3(shift, 0.0f));
    return glm::vec3(shift, 0.0f);
}

int SafeAreaRect::AndroidAPILevel() {
    // A negative apiLevel stands for not known yet; a value of zero or above is kept and returned
    // as it is.
    if (apiLevel < 0) apiLevel = plat::kReportedApiLevel;
    return apiLevel;
}

void SafeAreaRect::Awake() {
    rt_ = GameObject().GetComponent<plat::RectTransform>();
    if (rt_) rt_->rectChanged.AddListener(this, &SafeAreaRect::OnRectChanged);
}

void SafeAreaRect::OnRectChanged() {
    // Counts changes from outside alone: while Adjust writes the rect, adjusting_ is set and the
    // notice is dropped.
    if (!adjusting_) updateRequired_ = true;
}

// Tells whether the rect, the canvas and the canvas's rect are all at hand. What is missing is
// looked for again on the next call, so a component that wakes before it has a canvas catches up
// later.
bool SafeAreaRect::Resolve() {
    if (!rt_) rt_ = GameObject().GetComponent<plat::RectTransform>();
    if (!canvas_) {
        canvas_ = plat::Ref<plat::Canvas>(plat::Canvas::Of(GameObject()));
        canvasRT_ = canvas_ ? canvas_->GameObject().GetComponent<plat::RectTransform>() : nullptr;
    }
    return rt_ && canvas_ && canvasRT_;
}

// Gathers what the adjustment depends on besides the rect itself. LateUpdate compares it with the
// copy stored by Adjust, so a new safe area, canvas size or scale leads to a new fit even when the
// rect reports no change.
SafeAreaRect::Measure SafeAreaRect::Measured() const {
    Measure measure;
    measure.safe = ScreenAndSafeArea().second;
    if (canvasRT_) measure.canvas = canvasRT_->Rect();
    if (canvas_) measure.scale = canvas_->ScaleFactor();
    return measure;
}

// Gives the safe area in the rect's own local space, going from pixels to canvas units, to world
// space and then to the rect. The result is an empty rect when there is no canvas to measure in.
plat::Rect SafeAreaRect::LocalSafeArea() {
    if (!Resolve()) return {};
    auto [screen, safe] = ScreenAndSafeArea();
    // Read every time until it is known, even when the guess is off.
    int api = AndroidAPILevel();
    plat::Rect canvasRect = canvasRT_->Rect();
    // The guess is made just where the reported area is the whole screen, so an inset that the
    // device does report is left as it is.
    if (api <= 27 && guessSafeAreaOnOldAndroids && safe == plat::Rect{0.0f, 0.0f, screen.x, screen.y}) {
        float longer = std::max(canvasRect.width, canvasRect.height);
        float shorter = std::min(canvasRect.width, canvasRect.height);
        // The limit lies just above 16:9 (1.77777...), so a canvas of exactly that shape gets no
        // guessed insets.
        if (shorter > 0.0f && longer / shorter > 1.7778f) {
            // On a screen 2436 pixels high this gives a top of 132 and a bottom of 102, so the
            // safe area starts at 102 and is 2202 high.
            float top = screen.y * 44.0f / 812.0f;
            float bottom = screen.y * 34.0f / 812.0f;
            safe.y += bottom;
            safe.height -= top + bottom;
        }
    }
    // The canvas may cover only a part of the window (a landscape window shows a portrait canvas in its middle),
    // so pixels are measured from the canvas's own lower left at its own scale.
    float scale = canvas_->ScaleFactor() > 0.0f ? canvas_->ScaleFactor() : 1.0f;
    glm::vec2 origin = canvas_->ScreenOrigin();
    glm::vec2 position = canvasRect.Min() + (safe.Min() - origin) / scale;
    glm::vec2 size = safe.Size() / scale;
    // The corner goes through as a point and the size as a vector, so the offset between canvas
    // and rect moves the corner without being added to the size.
    glm::vec3 local = rt_->InverseTransformPoint(canvasRT_->TransformPoint(glm::vec3(position, 0.0f)));
    glm::vec3 extent = rt_->InverseTransformVector(canvasRT_->TransformVector(glm::vec3(size, 0.0f)));
    return {local.x, local.y, extent.x, extent.y};
}

void SafeAreaRect::LateUpdate() {
    // The root canvas is fitted to the screen by its scaler in the frame's layout, after this. A canvas that came on
    // in this frame still has its template's size then, and the area measured in it would hold for one frame: fit
    // it now, which the layout finds already done.
    if (Resolve() && canvas_->RenderMode() != plat::CanvasRenderMode::World)
        if (plat::Ref<plat::CanvasScaler> scaler = canvas_->GameObject().GetComponent<plat::CanvasScaler>())
            if (auto [screen, safe] = ScreenAndSafeArea(); screen.x > 0.0f && screen.y > 0.0f) scaler->Apply(screen);
    // Compared after the scaler has run, so the new canvas size and scale are what is measured,
    // not those of the template.
    if (Resolve() && !updateRequired_ && Measured() != measured_) updateRequired_ = true;
    Adjust();
}

// Takes back the last adjustment, cuts the rect as designed to the safe area, and stores the new
// change of size and position for the next time. Measuring the already cut rect instead would let
// it shrink but never grow back.
void SafeAreaRect::Adjust() {
    if (!updateRequired_ || !Resolve()) return;
    // World space cannot be turned back into the space of a rect scaled to almost nothing.
    // updateRequired_ stays set, so the adjustment is made once the rect has a usable scale.
    if (MaxAbs(rt_->LossyScale()) < 1e-4f) return;
    measured_ = Measured();
    adjusting_ = true;
    // The rect as designed, before the last adjustment.
    rt_->SetSizeDelta(rt_->SizeDelta() - appliedSize_);
    rt_->SetAnchoredPosition(rt_->AnchoredPosition() - appliedPosition_);
    plat::Rect s = LocalSafeArea();
    plat::Rect r = rt_->Rect();
    // The allowed overlap widens the safe area, and the designed rect limits the result, so the
    // rect never outgrows its design. A safe edge at 34 with an overlap of 10 and a rect starting
    // at 0 gives max(24, 0) = 24.
    glm::vec2 min = glm::max(s.Min() - OverlapMin(), r.Min());
    glm::vec2 max = glm::min(s.Max() + OverlapMax(), r.Max());
    // A safe area that misses the rect altogether leaves it empty where it is nearest.
    max = glm::max(max, min);
    glm::vec2 size = max - min;
    glm::vec2 centre = (min + max) * 0.5f;
    appliedSize_ = size - r.Size();
    // The centre moves within the rect's own space; the anchored position is measured in the parent's, which
    // differs only by the rect's rotation and scale.
    glm::vec3 moved = rt_->LocalRotation() * (glm::vec3(centre - r.Center(), 0.0f) * rt_->LocalScale());
    // Size changes grow around the pivot, so the centre moves by the pivot's share of them as well.
    glm::vec2 pivotShift = (rt_->Pivot() - glm::vec2(0.5f)) * appliedSize_;
    glm::vec3 shift = rt_->LocalRotation() * (glm::vec3(pivotShift, 0.0f) * rt_->LocalScale());
    // Take an unrotated rect 812 high, at scale 1, that loses 44 at the top and 34 at the bottom.
    // Its size changes by -78 and its centre moves by -5; with the pivot at the top the pivot's
    // share is 0.5 * -78 = -39. The sum of -44 is just how far the top edge comes down.
    appliedPosition_ = glm::vec2(moved) + glm::vec2(shift);
    rt_->SetSizeDelta(rt_->SizeDelta() + appliedSize_);
    rt_->SetAnchoredPosition(rt_->AnchoredPosition() + appliedPosition_);
    adjusting_ = false;
    updateRequired_ = false;
}

// Takes the smaller ratio, so the whole reference area fits on the screen and the other axis has
// room to spare: 1080 by 2400 against 1080 by 1920 gives min(1, 1.25) = 1. Both sides of the
// reference must be above zero.
float EnvelopeCanvasScaler::ScaleFor(glm::vec2 screen, glm::vec2 reference) {
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

void EnvelopeCanvasScaler::OnEnable() {
    canvas_ = GameObject().GetComponent<plat::Canvas>();
    Apply();
}

void EnvelopeCanvasScaler::Update() {
    Apply();
}

void EnvelopeCanvasScaler::Apply() {
    // Only a root canvas is scaled: a nested one takes its root's scale.
    if (!canvas_ || plat::Canvas::Of(GameObject()) != canvas_.Get()) return;
    glm::vec2 screen =
        plat::UiSystem::Current() ? plat::UiSystem::Current()->ScreenSize() : glm::vec2(plat::Camera::ScreenPixels());
    scaleFactor_ = ScaleFor(screen, referenceResolution);
    canvas_->SetScaleFactor(scaleFactor_);
    GiveReferencePixelsPerUnit(referencePixelsPerUnit);
}

// The canvas keeps the last scale computed, while its reference pixels per unit go back to 100.
void EnvelopeCanvasScaler::OnDisable() {
    if (!canvas_) return;
    canvas_->SetScaleFactor(scaleFactor_);
    GiveReferencePixelsPerUnit(100.0f);
}

void EnvelopeCanvasScaler::GiveReferencePixelsPerUnit(float pixels) {
    // Compared with the value last given here, not with the canvas's own, so a change made to the
    // canvas elsewhere is not noticed.
    if (pixels == prevReferencePixelsPerUnit_) return;
    canvas_->SetReferencePixelsPerUnit(pixels);
    prevReferencePixelsPerUnit_ = pixels;
}

// Rebuilds the sorted list of distinct key times at once. BuildStrip calls this just when the list
// is empty, so after a change to the gradient's keys it has to be called again.
void GradientGraphic::SetDirty() {
    segments.clear();
    auto add = [this](float time) {
        if (std::find(segments.begin(), segments.end(), time) == segments.end()) segments.push_back(time);
    };
    for (const plat::GradientColorKey& key : gradient.colorKeys) add(key.time);
    for (const plat::GradientAlphaKey& key : gradient.alphaKeys) add(key.time);
    std::sort(segments.begin(), segments.end());
}

// Samples the gradient at evenly spaced points, as many as there are distinct key times, and lays
// a pair of vertices across the rect at each. With fewer than two key times there is no span to
// draw and the strip comes back empty.
GradientGraphic::Strip GradientGraphic::BuildStrip() {
    Strip strip;
    if (segments.empty()) SetDirty();
    if (segments.size() < 2) {
        plat::Log(plat::LogLevel::Warning, "[GradientGraphic] Gradient does not have enough keys.");
        return strip;
    }
    const plat::Rect rect = Rect().Rect();
    const bool vertical = orientation == Orientation::Vertical;
    const int along = vertical ? 1 : 0;
    const int across = 1 - along;
    const glm::vec2 min = rect.Min();
    const glm::vec2 size = rect.Size();
    const glm::vec4 tint = Colour();
    const std::size_t n = segments.size();
    for (std::size_t i = 0; i < n; ++i) {
        float v = static_cast<float>(i) / static_cast<float>(n - 1);
        float p = min[along] + size[along] * v;
        // Clamped after the tint, because a component outside 0..1 would not fit the byte it is
        // converted to below.
        glm::vec4 colour = glm::clamp(gradient.Evaluate(flip ? 1.0f - v : v) * tint, 0.0f, 1.0f);
        plat::render::Color32 bytes;
        // Halves go to the even byte.
        for (int c = 0; c < 4; ++c) bytes[c] = static_cast<std::uint8_t>(std::nearbyint(colour[c] * 255.0f));
        for (float edge : {min[across], min[across] + size[across]}) {
            glm::vec2 position;
            position[along] = p;
            position[across] = edge;
            strip.positions.push_back(position);
            strip.colours.push_back(bytes);
        }
        if (i == 0) continue;
        // The first of the four vertices of the quad between this pair and the one before: pair 1
        // uses vertices 0 to 3, pair 2 uses 2 to 5. Swapping the axes mirrors the quad, so the two
        // index orders differ in order to keep the same winding.
        auto k = static_cast<std::uint32_t>(2 * (i - 1));
        if (vertical)
            strip.indices.insert(strip.indices.end(), {k, k + 2, k + 1, k + 1, k + 2, k + 3});
        else
            strip.indices.insert(strip.indices.end(), {k, k + 1, k + 3, k + 3, k + 2, k});
    }
    return strip;
}

// Unrolls the indexed strip into plain triangles, six vertices for each quad, and appends them to
// what the list already holds.
void GradientGraphic::Populate(std::vector<plat::UiVertex>& vertices) {
    Strip strip = BuildStrip();
    for (std::uint32_t index : strip.indices) {
        plat::UiVertex vertex;
        vertex.position = strip.positions[index];
        vertex.colour = glm::vec4(strip.colours[index]) / 255.0f;
        vertices.push_back(vertex);
    }
}

void GradientGraphic::Draw(plat::UiDrawContext& context) {
    const plat::render::Sprite* white = optionalWhiteTexture.sprite;
    // Set on each draw, so a sprite that is exchanged or loses its texture takes effect the next
    // time; without one the graphic is drawn untextured.
    SetTexture(white && white->texture ? white->texture.get() : nullptr);
    MeshGraphic::Draw(context);
}

void HierarchyFlattener::Start() {
    if (autoFlattenTexts) FlattenTexts();
}

// Moves the object under the new parent and records its old parent and sibling index for
// Unflatten. Does nothing and returns false while the component is inactive or skipFlatten_ is
// set.
bool HierarchyFlattener::Flatten(plat::Transform& transform, plat::Transform& newParent) {
    if (!IsActiveAndEnabled() || skipFlatten_) return false;
    HierarchyInfo& info = flattenings_.emplace_back();
    info.placeholderParent = plat::Ref<plat::Transform>(&newParent);
    // Recorded before SetParent, after which the old parent and index could no longer be read.
    info.originalParents.emplace_back(
        plat::Ref<plat::Transform>(&transform),
        IndexedTransform{transform.SiblingIndex(), plat::Ref<plat::Transform>(transform.Parent())});
    glm::vec3 scale = transform.LocalScale();
    transform.SetParent(&newParent, true);
    transform.SetLocalScale(scale);
    return true;
}

// True says that the pass was made, not that a text was moved: empty entries in the list are
// skipped.
bool HierarchyFlattener::FlattenTexts() {
    if (!IsActiveAndEnabled() || skipFlatten_ || flattenTexts.empty() || !textsParent) return false;
    for (const plat::Ref<plat::Text>& text : flattenTexts)
        if (text) Flatten(text->Transform(), *textsParent);
    return true;
}

void HierarchyFlattener::Unflatten() {
    // Undone last to first, because each index was recorded after the earlier moves. If A and then
    // B leave the row A, B, C, both record index 0; putting back B and then A restores A, B, C,
    // while the other order would give B, A, C.
    for (auto info = flattenings_.rbegin(); info != flattenings_.rend(); ++info) {
        for (auto& [moved, original] : info->originalParents) {
            if (!moved) continue;
            // Put back under a parent that has gone, it returns to the scene root rather than staying borrowed.
            glm::vec3 scale = moved->LocalScale();
            moved->SetParent(original.parent ? original.parent.Get() : nullptr, true);
            moved->SetSiblingIndex(original.siblingIndex);
            moved->SetLocalScale(scale);
        }
        info->originalParents.clear();
    }
    flattenings_.clear();
}

// Tells how far the rect must rise, in its parent's units, for its lowest corner to reach the
// canvas's top edge. Children that hang below the rect count too. The result is zero without a
// canvas rect or when everything is already above the edge.
float RiseToClearCanvasTop(const plat::RectTransform& rect) {
    plat::Canvas* canvas = plat::Canvas::Of(rect.GameObject());
    auto* canvasRect = canvas ? dynamic_cast<plat::RectTransform*>(&canvas->Transform()) : nullptr;
    if (!canvasRect) return 0.0f;
    const float top = canvasRect->WorldCorners()[2].y;
    float lowest = rect.WorldCorners()[0].y;
    // Hidden panels ask this every frame, so the walk reads each object's own transform in place rather than
    // gathering handles to them.
    rect.GameObject().Walk(false, [&lowest](const plat::GameObject& object) {
        if (const auto* part = dynamic_cast<const plat::RectTransform*>(&object.Transform()))
            for (const glm::vec3& corner : part->WorldCorners()) lowest = std::min(lowest, corner.y);
        return true;
    });
    // With the top at 960, the lowest corner at -200 and a parent scale of 2, the rise is 1160 in
    // the world and 580 in the parent's units. A parent scale near zero gives 0 instead of a huge
    // quotient.
    float rise = std::max(0.0f, top - lowest);
    const plat::Transform* parent = rect.Parent();
    float scale = parent ? parent->LossyScale().y : 1.0f;
    return std::abs(scale) > 1e-6f ? rise / std::abs(scale) : 0.0f;
}

void UseSpritesPivot::Start() {
    Refresh();
}

void UseSpritesPivot::Refresh() {
    plat::Ref<plat::Image> image = GameObject().GetComponent<plat::Image>();
    auto* rect = dynamic_cast<plat::RectTransform*>(&Transform());
    if (!image || !rect || !image->Sprite()) return;
    const plat::render::Sprite& sprite = *image->Sprite();
    glm::vec2 size;
    if (calculationMethod == CalculationMethod::SpriteBoundsSize) {
        size = sprite.WorldSize() * sprite.pixelsPerUnit;
    } else {
        // The image's pixels per canvas unit: the sprite's against the canvas's reference, times the multiplier.
        plat::Canvas* canvas = plat::Canvas::Of(GameObject());
        float reference = canvas ? canvas->ReferencePixelsPerUnit() : 100.0f;
        size = rect->SizeDelta() * (sprite.pixelsPerUnit / reference * image->PixelsPerUnitMultiplier());
    }
    // The sprite's pivot is a fraction of its pixel size, so it is turned into pixels and then
    // into a fraction of the computed size: 0.5 of 100 pixels against a size of 200 gives 0.25. An
    // axis of size zero keeps the pivot it has.
    glm::vec2 pivotPixels = sprite.pivot * sprite.PixelSize();
    glm::vec2 pivot = rect->Pivot();
    for (int axis = 0; axis < 2; ++axis)
        if (size[axis] != 0.0f) pivot[axis] = pivotPixels[axis] / size[axis];
    rect->SetPivot(pivot);
}

}  // namespace kestrel::ui

namespace kestrel::engine {

PLAT_RECORD(RatioTransforms::Ratio, comment, ratio, position);
PLAT_RECORD(RatioTransforms::RatiosWrapper, list);
PLAT_REGISTER(RatioTransforms, plat::Component, ratios, linearScalingStrength, originalPosition, _camera);
PLAT_REGISTER(FosterParent, plat::Component, realParent);

namespace {

// By ratio, ascending; equal ratios keep their order.
void SortByRatio(std::vector<RatioTransforms::Ratio>& ratios) {
    for (std::size_t i = 1; i < ratios.size(); ++i)
        for (std::size_t j = i; j > 0 && ratios[j].ratio < ratios[j - 1].ratio; --j)
            std::swap(ratios[j], ratios[j - 1]);
}

}  // namespace

void RatioTransforms::Awake() {
    originalPosition = Transform().LocalPosition();
    SetPosition();
}

// Uses the first entry, by ascending ratio, that is at least the aspect, and scales its position
// by how far the aspect falls short. For an aspect of 0.6 and an entry at 0.75 the quotient is
// 1.25: strength 1 scales by 1.25, strength 0.5 by 1.125 and strength 0 not at all. An aspect
// beyond the last entry gives nothing, and SetPosition then uses the original position.
std::optional<glm::vec3> RatioTransforms::PositionFor(std::vector<Ratio> ratios, float aspect, float strength) {
    SortByRatio(ratios);
    for (const Ratio& entry : ratios)
        if (aspect <= entry.ratio) return entry.position * ((entry.ratio / aspect - 1.0f) * strength + 1.0f);
    return std::nullopt;
}

void RatioTransforms::SetPosition() {
    if (ratios.list.empty()) return;
    SortByRatio(ratios.list);
    if (originalPosition == glm::vec3(0.0f)) originalPosition = Transform().LocalPosition();
    plat::Ref<plat::Camera> camera = _camera ? _camera : GameObject().GetComponent<plat::Camera>();
    if (!camera) return;
    float aspect = camera->Aspect();
    // Written as a negation so that NaN is turned away along with zero and negative values before
    // PositionFor divides by the aspect.
    if (!(aspect > 0.0f)) return;
    Transform().SetLocalPosition(PositionFor(ratios.list, aspect, linearScalingStrength).value_or(originalPosition));
}

void FosterParent::Follow() {
    if (!realParent) {
        // This component goes with its object, so nothing of it may be touched afterwards.
        GameObject().DestroyImmediate();
        return;
    }
    if (!realParent->GameObject().ActiveInHierarchy()) {
        // Nothing in this method switches the object on again when the real parent returns.
        GameObject().SetActive(false);
        return;
    }
    if (positioner_)
        positioner_(Transform());
    else
        Transform().SetPosition(realParent->Position());
}

}  // namespace kestrel::engine

namespace Harrowdel {

PLAT_REGISTER(ResizeToEncapsulate, plat::Component, target, setMinWidth, setMinHeight, setPreferredWidth,
              setPreferredHeight, automatic);
PLAT_REGISTER(AutoHeightFitter, plat::Component, baseHeight, elements, useMaxHeight, maxHeight);
PLAT_REGISTER(AutoElementSize, plat::Component, width, height, padding);
PLAT_REGISTER(ReferenceAreaCamera, plat::Component, referenceSize);

// Gives the half height at which the whole reference area is visible. For 10 by 16 at an aspect of
// 0.5 the width needs 5 / 0.5 = 10, more than the 8 for the height, so 10 wins; at 0.8 the width
// needs 6.25 and 8 stays. An aspect of zero or below leaves the height alone to decide.
float ReferenceAreaCamera::OrthographicSizeFor(glm::vec2 reference, float aspect) {
    float size = reference.y * 0.5f;
    if (aspect > 0.0f) size = std::max(size, reference.x * 0.5f / aspect);
    return size;
}

void ReferenceAreaCamera::Apply() {
    plat::Ref<plat::Camera> camera = GameObject().GetComponent<plat::Camera>();
    if (!camera || !camera->orthographic) return;
    float size = OrthographicSizeFor(referenceSize, camera->Aspect());
    if (camera->orthographicSize != size) camera->orthographicSize = size;
}

PLAT_REGISTER(CoverCameraHeight, plat::Component, camera, size, coverWidth);

// The view is twice the orthographic size high: at size 8 an object 10 high needs 1.6. At size 4
// the quotient is 0.8 and the result stays 1, since the object is never shrunk below its own size.
float CoverCameraHeight::ScaleFor(glm::vec2 size, float orthographicSize) {
    if (size.y <= 0.0f) return 1.0f;
    return std::max(1.0f, 2.0f * orthographicSize / size.y);
}

void CoverCameraHeight::Apply() {
    if (!camera || !camera->orthographic) return;
    float scale = ScaleFor(size, camera->orthographicSize);
    // The view's width is its height times the aspect. The larger of the two scales is used on
    // both axes, so height and width are covered without distortion.
    if (coverWidth && size.x > 0.0f)
        scale = std::max(scale, 2.0f * camera->orthographicSize * camera->Aspect() / size.x);
    const glm::vec3 current = Transform().LocalScale();
    if (current.x != scale || current.y != scale) Transform().SetLocalScale(glm::vec3(scale, scale, current.z));
}

void ResizeToEncapsulate::LateUpdate() {
    if (automatic) Refresh();
}

void ResizeToEncapsulate::Refresh() {
    if (!GameObject().ActiveInHierarchy() || !target) return;
    // Looked up once and kept, so a layout component added to the target later is not noticed
    // while lookedUp_ stays set.
    if (!lookedUp_) {
        const plat::GameObject& object = target->GameObject();
        targetHasLayout_ = object.GetComponent<plat::LayoutElement>() || object.GetComponent<plat::LayoutGroup>() ||
                           object.GetComponent<plat::Graphic>();
        lookedUp_ = true;
    }
    if (!targetHasLayout_) return;
    plat::Ref<plat::LayoutElement> own = GameObject().GetComponent<plat::LayoutElement>();
    if (!own) return;
    glm::vec2 preferred{plat::LayoutSizesOf(*target, 0).preferred, plat::LayoutSizesOf(*target, 1).preferred};
    glm::vec2 min = own->MinSize();
    glm::vec2 pref = own->PreferredSize();
    if (setMinWidth) min.x = preferred.x;
    if (setMinHeight) min.y = preferred.y;
    if (setPreferredWidth) pref.x = preferred.x;
    if (setPreferredHeight) pref.y = preferred.y;
    // Stops here when nothing changed; otherwise an automatic component would mark the layout
    // dirty in every frame.
    if (min == own->MinSize() && pref == own->PreferredSize()) return;
    own->SetMinSize(min);
    own->SetPreferredSize(pref);
    plat::MarkLayoutDirty(Transform());
}

void AutoHeightFitter::Start() {
    cachedRt_ = GameObject().GetComponent<plat::RectTransform>();
}

void AutoHeightFitter::LateUpdate() {
    Refresh();
}

// Inactive and empty elements add nothing, and the cap applies to the sum with the base height
// included.
float AutoHeightFitter::WantedHeight() const {
    float height = baseHeight;
    for (const plat::Ref<plat::RectTransform>& element : elements)
        if (element && element->GameObject().ActiveInHierarchy()) height += element->Size().y;
    return useMaxHeight ? std::min(height, maxHeight) : height;
}

void AutoHeightFitter::Refresh() {
    if (!cachedRt_) cachedRt_ = GameObject().GetComponent<plat::RectTransform>();
    if (!cachedRt_) return;
    float height = WantedHeight();
    float current = cachedRt_->Size().y;
    // The tolerance grows with the height: at 1000 a difference up to 0.001 is ignored, so
    // rounding does not cause a write in each frame. Two zero heights compare as equal.
    if (std::abs(height - current) > 1e-6f * std::max(std::abs(height), std::abs(current)))
        kestrel::util::SetHeight(*cachedRt_, height);
}

void AutoElementSize::Awake() {
    Find();
    if (!Valid())
        plat::Log(plat::LogLevel::Warning,
                  "[AutoElementSize] {} needs a row or column group above it and a size source", GameObject().Name());
}

// Adds the LayoutElement when the object has none, then picks the source of the size. A layout
// group on the object comes first; without one, the first graphic that reports a layout size on
// either axis is taken.
void AutoElementSize::Find() {
    cachedTarget_ = GameObject().GetOrAddComponent<plat::LayoutElement>();
    cachedSource_ = nullptr;
    if (plat::Ref<plat::LayoutGroup> group = GameObject().GetComponent<plat::LayoutGroup>()) {
        cachedSource_ = plat::Ref<plat::Component>(group.Get());
        return;
    }
    for (const plat::Ref<plat::Graphic>& graphic : GameObject().GetComponents<plat::Graphic>()) {
        plat::LayoutSizes probe;
        if (graphic->LayoutInput(0, probe) || graphic->LayoutInput(1, probe)) {
            cachedSource_ = plat::Ref<plat::Component>(graphic.Get());
            return;
        }
    }
}

// Awake uses this for its warning alone; Refresh goes on without a row or column above as long as
// there is a source.
bool AutoElementSize::Valid() const {
    const plat::Transform* parent = const_cast<AutoElementSize*>(this)->Transform().Parent();
    bool inLine = parent && (parent->GameObject().GetComponent<plat::HorizontalLayoutGroup>() ||
                             parent->GameObject().GetComponent<plat::VerticalLayoutGroup>());
    return inLine && cachedSource_;
}

float AutoElementSize::SourcePreferred(int axis) const {
    if (auto* group = dynamic_cast<plat::LayoutGroup*>(cachedSource_.Get())) return group->Sizes(axis).preferred;
    plat::LayoutSizes sizes;
    if (auto* graphic = dynamic_cast<plat::Graphic*>(cachedSource_.Get())) graphic->LayoutInput(axis, sizes);
    return sizes.preferred;
}

void AutoElementSize::Refresh() {
    if (!cachedSource_ || !cachedTarget_) Find();
    if (!cachedSource_ || !cachedTarget_) return;
    glm::vec2 preferred = cachedTarget_->PreferredSize();
    bool changed = false;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? width : height)) continue;
        float wanted = SourcePreferred(axis) + padding[axis];
        // A source that wants nothing leaves the last preferred size standing instead of
        // collapsing the element. Padding counts towards the test: a source of 120 with a padding
        // of 16 asks for 136, and an empty one still asks for 16.
        if (wanted > 0.0f && wanted != preferred[axis]) {
            preferred[axis] = wanted;
            changed = true;
        }
    }
    if (!changed) return;
    cachedTarget_->SetPreferredSize(preferred);
    plat::MarkLayoutDirty(Transform());
}

}  // namespace Harrowdel

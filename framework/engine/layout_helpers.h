// Components that size, place and draw UI objects beyond what the layout rebuild does: the safe area of a phone
// with a notch, a canvas scale that always shows the whole reference area, a colour gradient strip, objects moved
// under another parent and put back, pivots taken from sprites, images that masks leave alone, positions chosen by
// the screen's shape, and sizes taken from other elements.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/engine/view_mediator.h"
#include "platform/particles/gradient.h"
#include "platform/render/render_types.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/component.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/graphic.h"

namespace plat {
class Canvas;
class Camera;
class LayoutElement;
class Text;
}  // namespace plat

namespace kestrel::ui {

// Moves a rect by the least distance that brings its bounds in world space (its scale and rotation included) into
// the part of its canvas that the screen's safe area shows; along an axis where it is larger than that part it is
// centred on it. Returns the world shift, zero when it already fits or lies on a world canvas.
glm::vec3 KeepInSafeArea(plat::RectTransform& rect);

// Keeps a rect inside the screen's safe area (what a notch, rounded corners and a home bar leave), allowing it to
// reach the given distances beyond it. It never reaches beyond its own designed rect: on a screen without insets
// it is left as designed.
class SafeAreaRect : public plat::Component {
  public:
    using Requires = plat::Requires<plat::RectTransform>;

    // The device's API level as last read; -1 until read.
    static inline int apiLevel = -1;
    // In the object's local units.
    float allowedOverlapTop = 0.0f;
    float allowedOverlapBottom = 0.0f;
    float allowedOverlapLeft = 0.0f;
    float allowedOverlapRight = 0.0f;
    // Old phones with tall screens report no safe area although they have a notch: guess one for them.
    bool guessSafeAreaOnOldAndroids = true;

    glm::vec2 OverlapMin() const { return {allowedOverlapLeft, allowedOverlapBottom}; }
    glm::vec2 OverlapMax() const { return {allowedOverlapRight, allowedOverlapTop}; }
    static int AndroidAPILevel();
    // The device's safe area in the object's local space.
    plat::Rect LocalSafeArea();
    // Adjusts now when an adjustment is due; the frame does this late.
    void Adjust();
    bool UpdateRequired() const { return updateRequired_; }

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    void OnRectChanged();
    bool Resolve();
    // The screen's safe area and the canvas area it is measured in, to notice when either changes.
    struct Measure {
        plat::Rect safe;
        plat::Rect canvas;
        float scale = 0.0f;
        bool operator==(const Measure&) const = default;
    };
    Measure Measured() const;

    plat::Ref<plat::RectTransform> rt_;
    plat::Ref<plat::Canvas> canvas_;
    plat::Ref<plat::RectTransform> canvasRT_;
    bool updateRequired_ = true;
    bool adjusting_ = false;
    Measure measured_;
    // What the last adjustment changed, taken back before the next one, so that the rect follows a safe area that
    // changes (a turned phone) instead of keeping every inset it ever had.
    glm::vec2 appliedSize_{0.0f};
    glm::vec2 appliedPosition_{0.0f};
};

// Scales a root canvas so that the whole reference resolution is always visible.
class EnvelopeCanvasScaler : public plat::Component {
  public:
    float referencePixelsPerUnit = 100.0f;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};

    float ScaleFactor() const { return scaleFactor_; }
    // The scale factor of a screen of this many pixels.
    static float ScaleFor(glm::vec2 screen, glm::vec2 reference);

  protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

  private:
    void Apply();
    void GiveReferencePixelsPerUnit(float pixels);

    plat::Ref<plat::Canvas> canvas_;
    float scaleFactor_ = 1.0f;
    float prevReferencePixelsPerUnit_ = 100.0f;
};

// A colour gradient drawn as a strip of evenly spaced steps along one axis of the rect, one step for each distinct
// key time.
class GradientGraphic : public plat::MeshGraphic {
  public:
    enum class Orientation { Horizontal = 0, Vertical = 1 };

    plat::Gradient gradient;
    bool flip = false;
    Orientation orientation = Orientation::Horizontal;
    // Drawn in place of the plain white texture when set.
    plat::render::SpriteRef optionalWhiteTexture;
    // The distinct key times, ascending.
    std::vector<float> segments;

    struct Strip {
        std::vector<glm::vec2> positions;
        std::vector<plat::render::Color32> colours;
        std::vector<std::uint32_t> indices;
    };
    // The strip for the rect, in the rect's space: two vertices a step, two triangles between steps.
    Strip BuildStrip();
    // Recomputes the segments; a gradient whose number of key times changed needs this.
    void SetDirty();
    void Populate(std::vector<plat::UiVertex>& vertices) override;
    void Draw(plat::UiDrawContext& context) override;

  protected:
    bool TintsVertices() const override { return false; }
};

// Moves objects under another parent for a while (to draw a dialog's portraits and texts in fewer batches) and
// puts them back exactly where they were.
struct HierarchyInfo {
    plat::Ref<plat::Transform> placeholderParent;
    // In the order they were moved.
    std::vector<std::pair<plat::Ref<plat::Transform>, IndexedTransform>> originalParents;
};

class HierarchyFlattener : public plat::Component {
  public:
    bool autoFlattenTexts = false;
    plat::Ref<plat::Transform> textsParent;
    std::vector<plat::Ref<plat::Text>> flattenTexts;

    bool SkipFlatten() const { return skipFlatten_; }
    void SetSkipFlatten(bool skip) { skipFlatten_ = skip; }
    // False while the flattener is off or skipping; otherwise moves the object, keeping its place on screen.
    bool Flatten(plat::Transform& transform, plat::Transform& newParent);
    bool FlattenTexts();
    // Puts everything back, the last moved first, so that siblings regain their order.
    void Unflatten();
    const std::vector<HierarchyInfo>& Flattenings() const { return flattenings_; }

  protected:
    void Start() override;

  private:
    bool skipFlatten_ = false;
    std::vector<HierarchyInfo> flattenings_;
};

// Gives the rect the pivot of its image's sprite.
class UseSpritesPivot : public plat::Component {
  public:
    enum class CalculationMethod { RectTransformSizeDelta = 0, SpriteBoundsSize = 1 };
    CalculationMethod calculationMethod = CalculationMethod::RectTransformSizeDelta;

    void Refresh();

  protected:
    void Start() override;
};

// How far the rect must rise, in its parent's units, for it and everything shown under it to lie wholly above
// the top edge of its root canvas: the screen's edge, not the safe area's. 0 when it does already. A panel that
// hides by sliding up off the screen rests at least this far up, so that no part of it shows in a notch's strip.
float RiseToClearCanvasTop(const plat::RectTransform& rect);

// An image that masks never clip.
class NonMaskedImage : public plat::Image {
  public:
    NonMaskedImage() { SetMaskable(false); }
};

}  // namespace kestrel::ui

namespace kestrel::engine {

// Moves the object to a designer position chosen by the camera's width-to-height ratio: the first entry whose
// ratio the camera does not exceed, its position scaled as the camera is narrower than the entry.
class RatioTransforms : public plat::Component {
  public:
    struct Ratio {
        std::string comment;
        float ratio = 0.0f;
        glm::vec3 position{0.0f};
    };
    struct RatiosWrapper {
        std::vector<Ratio> list;
    };

    RatiosWrapper ratios;
    float linearScalingStrength = 0.0f;
    glm::vec3 originalPosition{0.0f};
    // The camera on the same object when not set.
    plat::Ref<plat::Camera> _camera;

    void SetPosition();
    // The position for a camera of this aspect, or none to keep the original.
    static std::optional<glm::vec3> PositionFor(std::vector<Ratio> ratios, float aspect, float strength);

  protected:
    void Awake() override;
};

// Keeps the object on the place of another object that is not its parent, and goes with it.
class FosterParent : public plat::Component {
  public:
    plat::Ref<plat::Transform> realParent;

    const std::function<void(plat::Transform&)>& Positioner() const { return positioner_; }
    void SetPositioner(std::function<void(plat::Transform&)> positioner) { positioner_ = std::move(positioner); }
    // One frame's work, which Update does.
    void Follow();

  protected:
    void Update() override { Follow(); }

  private:
    std::function<void(plat::Transform&)> positioner_;
};

}  // namespace kestrel::engine

namespace Harrowdel {

// Sizes the orthographic camera on its object so that the whole reference area shows, as a HUD canvas scaled to
// expand does: a screen taller than the reference sees more above and below, a squatter one more at the sides. The
// world then keeps the HUD's scale on every screen, and what the HUD places beside the board stays beside it.
class ReferenceAreaCamera : public plat::Component {
  public:
    // In world units.
    glm::vec2 referenceSize{10.8f, 19.2f};

    // Half the view height for a camera of this width-to-height ratio.
    static float OrthographicSizeFor(glm::vec2 reference, float aspect);

  protected:
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

  private:
    void Apply();
};

// Grows its object evenly, about its own position, so that a picture `size` world units large at scale one
// reaches the top and bottom of what `camera` shows: a backdrop drawn for the reference area still fills a screen
// taller than it. It never shrinks below scale one, and a squatter screen leaves it as it is, unless `coverWidth`
// is set: then it also grows to reach the left and right edges of a squatter screen.
class CoverCameraHeight : public plat::Component {
  public:
    plat::Ref<plat::Camera> camera;
    glm::vec2 size{10.8f, 19.2f};
    bool coverWidth = false;

    // The scale for an orthographic camera of this half view height.
    static float ScaleFor(glm::vec2 size, float orthographicSize);

  protected:
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

  private:
    void Apply();
};

// Copies the preferred size of its target into its own layout element.
class ResizeToEncapsulate : public plat::Component {
  public:
    plat::Ref<plat::RectTransform> target;
    bool setMinWidth = false;
    bool setMinHeight = false;
    bool setPreferredWidth = false;
    bool setPreferredHeight = false;
    bool automatic = true;

    void Refresh();

  protected:
    void LateUpdate() override;

  private:
    bool lookedUp_ = false;
    bool targetHasLayout_ = false;
};

// Sets its rect's height to a base height plus the heights of the listed elements that show.
class AutoHeightFitter : public plat::Component {
  public:
    float baseHeight = 0.0f;
    std::vector<plat::Ref<plat::RectTransform>> elements;
    bool useMaxHeight = false;
    float maxHeight = 0.0f;

    void Refresh();
    float WantedHeight() const;

  protected:
    void Start() override;
    void LateUpdate() override;

  private:
    plat::Ref<plat::RectTransform> cachedRt_;
};

class IAutoElementSize {
  public:
    virtual ~IAutoElementSize() = default;
    virtual void Refresh() = 0;
};

// Copies the preferred size of another layout source on the same object (its text, say), plus padding, into the
// object's own layout element, for a layout group above it.
class AutoElementSize : public plat::Component, public IAutoElementSize {
  public:
    bool width = true;
    bool height = false;
    glm::vec2 padding{0.0f};

    void Refresh() override;
    // Whether the object sits in a row or column group and has a source to copy from.
    bool Valid() const;

  protected:
    void Awake() override;

  private:
    void Find();
    // The source's preferred size along an axis.
    float SourcePreferred(int axis) const;

    plat::Ref<plat::Component> cachedSource_;
    plat::Ref<plat::LayoutElement> cachedTarget_;
};

}  // namespace Harrowdel

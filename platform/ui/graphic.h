// Graphics: the UI components that draw, and that the pointer hits.
//
// A graphic covers its RectTransform's rectangle. The pointer hits the topmost raycast target under it, in reverse
// draw order; a graphic with alpha 0 still catches taps (an invisible blocker), unless an alpha hit threshold is set.
#pragma once

#include <functional>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/sprite_library.h"
#include "platform/scene/component.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/layout_math.h"

namespace plat {

namespace render {
class DrawList;
class Material;
class Texture;
class TextureAtlas;
struct Sprite;
struct Vertex;
}  // namespace render

class Canvas;
class UiSystem;

// What a graphic needs to add its draw items.
struct UiDrawContext {
    render::DrawList* list = nullptr;
    UiSystem* system = nullptr;
    int sortingLayer = 0;
    int order = 0;  // order in layer: increases with each item, so hierarchy order is draw order
    int mask = -1;  // the innermost enclosing mask, or -1
    int layer = 0;
    float alpha = 1.0f;  // from canvas groups
};

// Colour and alpha tweens, and animation clips, reach a graphic through ITweenColor and ITweenAlpha.
class Graphic : public Component, public ITweenColor, public ITweenAlpha {
  public:
    using Requires = plat::Requires<RectTransform>;

    glm::vec4 Colour() const { return colour_; }
    void SetColour(glm::vec4 colour) { colour_ = colour; }
    glm::vec4 TweenColor() const override { return colour_; }
    void SetTweenColor(glm::vec4 colour) override { colour_ = colour; }
    float TweenAlpha() const override { return colour_.w; }
    void SetTweenAlpha(float alpha) override { colour_.w = alpha; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }
    // Off, the masks above the graphic do not clip it.
    bool Maskable() const { return maskable_; }
    void SetMaskable(bool maskable) { maskable_ = maskable; }

    RectTransform& Rect() const;
    // Whether a point in the graphic's own space counts as a hit; the rectangle by default.
    virtual bool HitTest(glm::vec2 localPoint) const;
    // Adds the graphic's draw items.
    virtual void Draw(UiDrawContext& context) {}
    // What the graphic asks of a layout group along an axis (0 x, 1 y); false when it asks nothing.
    virtual bool LayoutInput(int axis, LayoutSizes& sizes) const { return false; }
    // Drawn with this material in place of the default one of its kind (reveals, masks); null for the default.
    // Shared with whoever else was given it.
    const std::shared_ptr<render::Material>& Material() const { return material_; }
    void SetMaterial(std::shared_ptr<render::Material> material) { material_ = std::move(material); }

  private:
    std::shared_ptr<render::Material> material_;
    glm::vec4 colour_{1.0f};
    bool raycastTarget_ = true;
    bool maskable_ = true;
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite: plain, nine-sliced, or filled part-way (bars, clock sweeps).
class Image : public Graphic {
  public:
    // The sprite lives in an atlas that the image keeps alive; an empty one shows a plain rectangle. Content names
    // the sprite by its baked image name.
    // A sprite of another size marks the tree for the next layout, as a layout group reads the size.
    void SetSprite(render::SpriteRef sprite);
    const render::SpriteRef& SpriteSource() const { return sprite_; }
    const render::Sprite* Sprite() const { return sprite_.sprite; }
    // The atlas that the image keeps alive, if its sprite came with one.
    const std::shared_ptr<const render::TextureAtlas>& Atlas() const { return sprite_.atlas; }

    ImageType Type() const { return type_; }
    void SetType(ImageType type) { type_ = type; }
    FillMethod Method() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount); }
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }
    bool FillCenter() const { return fillCenter_; }
    void SetFillCenter(bool fill) { fillCenter_ = fill; }
    // Scales the nine-slice corners.
    float PixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void SetPixelsPerUnitMultiplier(float multiplier) { pixelsPerUnitMultiplier_ = multiplier; }
    // Points whose sprite alpha is below this do not count as hits; 0 hits the whole rectangle.
    float AlphaHitThreshold() const { return alphaHitThreshold_; }
    void SetAlphaHitThreshold(float threshold) {
        alphaHitThreshold_ = threshold < 0.0f ? 0.0f : (threshold > 1.0f ? 1.0f : threshold);
    }

    // The rectangle drawn: the own one, or the largest part of it with the sprite's aspect.
    plat::Rect DrawnRect() const;
    // The sprite's alpha at a point in the image's own space: 1 without a sprite, 0 outside the drawn rectangle.
    float AlphaAt(glm::vec2 localPoint) const;
    bool HitTest(glm::vec2 localPoint) const override;
    void Draw(UiDrawContext& context) override;
    // The sprite's size in pixels, as canvas units.
    bool LayoutInput(int axis, LayoutSizes& sizes) const override;

  private:
    render::SpriteRef sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1.0f;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    float pixelsPerUnitMultiplier_ = 1.0f;
    float alphaHitThreshold_ = 0.0f;
};

// A whole texture, a render texture's colour for example.
class RawImage : public Graphic {
  public:
    // Not owned: the texture must outlive the frames that draw it.
    void SetTexture(const render::Texture* texture) { texture_ = texture; }
    const render::Texture* Texture() const { return texture_; }
    // The part of the texture shown, v up.
    glm::vec4 UvRect() const { return uvRect_; }
    void SetUvRect(glm::vec4 rect) { uvRect_ = rect; }
    void Draw(UiDrawContext& context) override;

  private:
    const render::Texture* texture_ = nullptr;
    glm::vec4 uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

// A corner of a custom UI mesh, in the graphic's own space.
struct UiVertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 colour{1.0f};
};

// A graphic that supplies its own triangles: override Populate, or set a populate function.
class MeshGraphic : public Graphic {
  public:
    MeshGraphic();
    ~MeshGraphic() override;
    // Fills the vertices (three a triangle) for the current rectangle.
    virtual void Populate(std::vector<UiVertex>& vertices);
    void SetPopulate(std::function<void(const plat::Rect&, std::vector<UiVertex>&)> populate) {
        populate_ = std::move(populate);
    }
    void SetTexture(const render::Texture* texture) { texture_ = texture; }
    void Draw(UiDrawContext& context) override;

  protected:
    // Off, the vertices' colours are drawn as they are, faded only by the canvas groups.
    virtual bool TintsVertices() const { return true; }

  private:
    std::function<void(const plat::Rect&, std::vector<UiVertex>&)> populate_;
    const render::Texture* texture_ = nullptr;
    struct Buffers;
    std::unique_ptr<Buffers> buffers_;  // kept until the frame is drawn
};

}  // namespace plat

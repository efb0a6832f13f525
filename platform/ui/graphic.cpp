/*
 * Turns images, raw textures and custom meshes into items on the context's draw list, and answers
 * hit tests and layout queries. Draw multiplies the graphic's alpha by the canvas groups' alpha
 * from the context, and Settle fills the fields that the item kinds share. Settle also takes the
 * next order number from the context, so the order in which graphics are drawn decides what lies
 * on top. An image's drawing and its alpha lookup both start from DrawnRect, which keeps the
 * tested pixels in line with the picture.
 */
#include "platform/ui/graphic.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <optional>

#include "platform/core/reflect.h"
#include "platform/render/atlas.h"
#include "platform/render/draw_list.h"
#include "platform/scene/game_object.h"

namespace plat {

PLAT_ENUM(ImageType, Simple, Sliced, Filled);
PLAT_ENUM(FillMethod, Horizontal, Vertical, Radial360);
PLAT_REGISTER(Graphic, Component, PLAT_PROPERTY(color, Colour, SetColour),
              PLAT_PROPERTY(raycastTarget, RaycastTarget, SetRaycastTarget),
              PLAT_PROPERTY(maskable, Maskable, SetMaskable));
PLAT_REGISTER(Image, Graphic, PLAT_PROPERTY(sprite, SpriteSource, SetSprite), PLAT_PROPERTY(imageType, Type, SetType),
              PLAT_PROPERTY(fillMethod, Method, SetFillMethod), PLAT_PROPERTY(fillAmount, FillAmount, SetFillAmount),
              PLAT_PROPERTY(fillOrigin, FillOrigin, SetFillOrigin),
              PLAT_PROPERTY(fillClockwise, FillClockwise, SetFillClockwise),
              PLAT_PROPERTY(preserveAspect, PreserveAspect, SetPreserveAspect),
              PLAT_PROPERTY(fillCenter, FillCenter, SetFillCenter),
              PLAT_PROPERTY(pixelsPerUnitMultiplier, PixelsPerUnitMultiplier, SetPixelsPerUnitMultiplier),
              PLAT_PROPERTY(alphaHitThreshold, AlphaHitThreshold, SetAlphaHitThreshold));
PLAT_REGISTER(RawImage, Graphic, PLAT_PROPERTY(uvRect, UvRect, SetUvRect));
PLAT_REGISTER(MeshGraphic, Graphic);

namespace {

// The graphic's own space with the origin moved to a rectangle's lower left corner.
glm::mat4 RectMatrix(const Graphic& graphic, const plat::Rect& rect) {
    // The offset is applied before the object's own transform, so it is in the graphic's units and
    // turns and scales with it.
    return glm::translate(graphic.Transform().LocalToWorld(), glm::vec3(rect.x, rect.y, 0.0f));
}

// Call it once for each item, as it uses up an order number. The item gets a plain pointer to the
// material, which the graphic keeps alive.
void Settle(render::DrawSettings& settings, UiDrawContext& context, const Graphic& graphic) {
    settings.material = graphic.Material().get();
    settings.sortingLayer = context.sortingLayer;
    settings.orderInLayer = context.order++;
    settings.mask = graphic.Maskable() ? context.mask : -1;
    settings.layer = context.layer;
}

glm::vec4 Faded(glm::vec4 colour, float alpha) {
    colour.w *= alpha;
    return colour;
}

}  // namespace

// Throws std::bad_cast if the object's transform is not a RectTransform.
RectTransform& Graphic::Rect() const {
    return dynamic_cast<RectTransform&>(Transform());
}

bool Graphic::HitTest(glm::vec2 localPoint) const {
    return Rect().Rect().Contains(localPoint);
}

plat::Rect Image::DrawnRect() const {
    plat::Rect rect = Rect().Rect();
    if (!preserveAspect_ || !sprite_ || type_ == ImageType::Sliced) return rect;
    glm::vec2 native = sprite_.sprite->PixelSize();
    if (native.x <= 0.0f || native.y <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return rect;
    // The smaller ratio fits both sides, and the pivot shares out the spare room. A 50 by 50
    // sprite in a 200 by 100 rectangle gets scale 2, so 100 by 100, and a pivot x of 0.5 moves it
    // 50 to the right.
    float scale = std::min(rect.width / native.x, rect.height / native.y);
    glm::vec2 size = native * scale;
    glm::vec2 pivot = Rect().Pivot();
    return {rect.x + (rect.width - size.x) * pivot.x, rect.y + (rect.height - size.y) * pivot.y, size.x, size.y};
}

float Image::AlphaAt(glm::vec2 localPoint) const {
    plat::Rect rect = DrawnRect();
    if (!rect.Contains(localPoint)) return 0.0f;
    // Without page pixels to read, the drawn rectangle counts as opaque.
    if (!sprite_ || !sprite_.atlas || sprite_.atlas->PageRect(sprite_.sprite->page).width <= 0) return 1.0f;
    glm::vec2 t = (localPoint - rect.Min()) / glm::max(rect.Size(), glm::vec2(1e-6f));
    // The clamp catches the far edge: on a sprite 64 pixels wide, t.x = 1 gives column 64, which
    // becomes 63.
    int x = sprite_.sprite->rect.x +
            std::clamp(static_cast<int>(t.x * sprite_.sprite->rect.width), 0, sprite_.sprite->rect.width - 1);
    // Page rows run from the top.
    int y = sprite_.sprite->rect.y + std::clamp(static_cast<int>((1.0f - t.y) * sprite_.sprite->rect.height), 0,
                                                sprite_.sprite->rect.height - 1);
    return static_cast<float>(sprite_.atlas->Alpha(sprite_.sprite->page, x, y)) / 255.0f;
}

bool Image::HitTest(glm::vec2 localPoint) const {
    // Here the whole rectangle counts, including margins left by the kept aspect. AlphaAt would
    // not do for a threshold of 0: it gives 0 outside the rectangle, which would pass as a hit.
    if (alphaHitThreshold_ <= 0.0f) return Graphic::HitTest(localPoint);
    return AlphaAt(localPoint) >= alphaHitThreshold_;
}

void Image::SetSprite(render::SpriteRef sprite) {
    auto size = [](const render::SpriteRef& ref) {
        return ref ? std::optional<glm::vec2>(ref.sprite->PixelSize()) : std::nullopt;
    };
    // Compared before the old sprite is replaced. Going from no sprite to one counts as a change,
    // while swapping sprites of equal size does not cause a new layout.
    const bool resized = size(sprite_) != size(sprite);
    sprite_ = std::move(sprite);
    if (resized) MarkLayoutChanged();
}

bool Image::LayoutInput(int axis, LayoutSizes& sizes) const {
    if (!sprite_) return false;
    float native = sprite_.sprite->PixelSize()[axis];
    sizes = {0.0f, native, 0.0f};
    return true;
}

void Image::Draw(UiDrawContext& context) {
    plat::Rect rect = DrawnRect();
    if (rect.width <= 0.0f || rect.height <= 0.0f) return;
    glm::vec4 colour = Faded(Colour(), context.alpha);
    if (colour.w <= 0.0f) return;
    render::DrawList& list = *context.list;
    auto fillCommon = [&](render::SpriteItem& item) {
        Settle(item, context, *this);
        if (sprite_) item.SetSprite(*sprite_.sprite);
        item.transform = RectMatrix(*this, rect);
        item.size = rect.Size();
        item.pivot = {0.0f, 0.0f};
        item.color = colour;
    };
    // A sliced image whose sprite has no border falls through to the plain sprite at the end.
    if (type_ == ImageType::Sliced && sprite_ && sprite_.sprite->HasBorder()) {
        render::NineSliceItem item;
        fillCommon(item);
        // The shared step only sees a SpriteItem, so the nine-slice's own SetSprite is called
        // here. Size and pivot are assigned again after it, so that the rectangle's values stand.
        item.NineSliceItem::SetSprite(*sprite_.sprite);
        item.size = rect.Size();
        item.pivot = {0.0f, 0.0f};
        item.pixelsPerUnit = pixelsPerUnitMultiplier_;
        item.fillCenter = fillCenter_;
        list.AddNineSlice(item);
        return;
    }
    if (type_ == ImageType::Filled) {
        render::FilledItem item;
        fillCommon(item);
        item.method = fillMethod_ == FillMethod::Horizontal ? render::FillMethod::Horizontal
                      : fillMethod_ == FillMethod::Vertical ? render::FillMethod::Vertical
                                                            : render::FillMethod::Radial360;
        item.amount = fillAmount_;
        item.origin = fillOrigin_;
        item.clockwise = fillClockwise_;
        // An amount of 0 adds nothing but still returns, as going on would draw the full sprite.
        // The order number taken is simply left unused.
        if (fillAmount_ > 0.0f) list.AddFilled(item);
        return;
    }
    render::SpriteItem item;
    fillCommon(item);
    list.AddSprite(item);
}

void RawImage::Draw(UiDrawContext& context) {
    plat::Rect rect = Rect().Rect();
    glm::vec4 colour = Faded(Colour(), context.alpha);
    if (rect.width <= 0.0f || rect.height <= 0.0f || colour.w <= 0.0f) return;
    render::SpriteItem item;
    Settle(item, context, *this);
    item.texture = texture_;
    item.uv = {uvRect_.x, uvRect_.y, uvRect_.z, uvRect_.w};
    item.transform = RectMatrix(*this, rect);
    item.size = rect.Size();
    item.pivot = {0.0f, 0.0f};
    item.color = colour;
    context.list->AddSprite(item);
}

struct MeshGraphic::Buffers {
    std::vector<UiVertex> scratch;
    std::vector<render::Vertex> vertices;
    std::vector<std::uint32_t> indices;
};

// Defined here because the unique_ptr needs the complete Buffers type to create and delete it.
MeshGraphic::MeshGraphic() : buffers_(std::make_unique<Buffers>()) {}
MeshGraphic::~MeshGraphic() = default;

void MeshGraphic::Populate(std::vector<UiVertex>& vertices) {
    if (populate_) populate_(Rect().Rect(), vertices);
}

void MeshGraphic::Draw(UiDrawContext& context) {
    Buffers& buffers = *buffers_;
    buffers.scratch.clear();
    Populate(buffers.scratch);
    if (buffers.scratch.size() < 3) return;
    glm::vec4 tint = Faded(TintsVertices() ? Colour() : glm::vec4(1.0f), context.alpha);
    buffers.vertices.clear();
    buffers.indices.clear();
    for (const UiVertex& vertex : buffers.scratch) {
        render::Vertex out;
        out.position = glm::vec3(vertex.position, 0.0f);
        out.uv = vertex.uv;
        out.color = render::ToColor32(vertex.colour * tint);
        // The index is the vertex count before the push, so indices run 0, 1, 2 and triangles
        // share no vertices.
        buffers.indices.push_back(static_cast<std::uint32_t>(buffers.vertices.size()));
        buffers.vertices.push_back(out);
    }
    // Drops an incomplete last triangle: 8 indices become 6.
    buffers.indices.resize(buffers.indices.size() / 3 * 3);
    render::TextItem item;
    Settle(item, context, *this);
    item.vertices = buffers.vertices;
    item.indices = buffers.indices;
    // Not shifted to the rectangle's corner as for images, since the vertices are already in the
    // graphic's own space.
    item.transform = Transform().LocalToWorld();
    item.texture = texture_;
    context.list->AddText(item);
}

}  // namespace plat

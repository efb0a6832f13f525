#include "platform/ui/ui_text.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <mutex>
#include <optional>
#include <set>

#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/render/draw_list.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/game_object.h"
#include "platform/scene/layout_marks.h"
#include "platform/scene/shape_stamps.h"
#include "platform/text/rich_text.h"
#include "platform/ui/ui_system.h"

namespace plat {

PLAT_ENUM(HorizontalAlign, Left, Centre, Right, Justified);
PLAT_ENUM(VerticalAlign, Top, Middle, Bottom);
PLAT_ENUM(TextOverflow, Overflow, Truncate, Ellipsis);
PLAT_REGISTER(Text, Graphic, PLAT_PROPERTY(text, Content, SetText), PLAT_PROPERTY(font, FontName, SetFontName),
              PLAT_PROPERTY(fontSize, FontSize, SetFontSize), PLAT_PROPERTY(horizontal, Horizontal, SetHorizontal),
              PLAT_PROPERTY(vertical, Vertical, SetVertical), PLAT_PROPERTY(wrap, Wrap, SetWrap),
              PLAT_PROPERTY(overflow, Overflow, SetOverflow), PLAT_PROPERTY(bestFit, BestFit, SetBestFit),
              PLAT_PROPERTY(minFontSize, MinFontSize, SetMinFontSize),
              PLAT_PROPERTY(maxFontSize, MaxFontSize, SetMaxFontSize), PLAT_PROPERTY(richText, RichText, SetRichText),
              PLAT_PROPERTY(outlineWidth, OutlineWidth, SetOutlineWidth),
              PLAT_PROPERTY(outlineColor, OutlineColour, SetOutlineColour),
              PLAT_PROPERTY(shadow, Shadow, SetShadowShown), PLAT_PROPERTY(shadowOffset, ShadowOffset, SetShadowOffset),
              PLAT_PROPERTY(shadowColor, ShadowColour, SetShadowColour),
              PLAT_PROPERTY(lineSpacing, LineSpacing, SetLineSpacing), PLAT_PROPERTY(language, Language, SetLanguage));

struct Text::Buffers {
    std::vector<TextVertex> corners;
    std::vector<render::Vertex> vertices;
    struct Run {
        int page = 0;
        std::size_t first = 0;
        std::size_t count = 0;
    };
    std::vector<Run> runs;
    // The vertices and runs stand for the current layout in this rectangle at this alpha, built without modifiers;
    // until one of them changes the draw hands them out again as they are.
    bool meshBuilt = false;
    plat::Rect meshRect;
    float meshAlpha = 0.0f;
    // The components on the object that modify the mesh, found again when the object's shape stamp moves.
    std::vector<Ref<Component>> modifiers;
    std::optional<std::uint64_t> modifiersAt;
    // The inline sprites of the current layout, looked up once per layout and library; empty where missing.
    std::vector<render::SpriteRef> sprites;
    const render::SpriteLibrary* spritesFrom = nullptr;
    bool spritesResolved = false;
};

namespace {

FontLibrary* Fonts() {
    UiSystem* ui = UiSystem::Current();
    return ui ? ui->Fonts() : nullptr;
}

// Says once per name that a text asks for a sprite the art does not have, however many texts and frames ask.
void ReportMissingSprite(const std::string& name, std::string_view why) {
    static std::mutex mutex;
    static std::set<std::string, std::less<>> reported;
    std::lock_guard lock(mutex);
    if (!reported.insert(name).second) return;
    Log(LogLevel::Warning, "text shows no sprite \"{}\": {}", name, why);
}

render::SpriteRef FindInlineSprite(render::SpriteLibrary* library, const std::string& name) {
    if (!library) {
        ReportMissingSprite(name, "no sprites are loaded");
        return {};
    }
    try {
        render::SpriteRef sprite = library->Find(name);
        if (!sprite) ReportMissingSprite(name, "there is no such sprite");
        return sprite;
    } catch (const std::exception& e) {
        ReportMissingSprite(name, e.what());
        return {};
    }
}

// Draws the sprite of each box that the layout's <sprite> tags reserved, after the glyphs and under the same masks,
// in its own colours, faded with the text there. The sprites are looked up once per layout and library.
void DrawInlineSprites(const TextLayout& layout, std::vector<render::SpriteRef>& sprites,
                       const render::SpriteLibrary*& resolvedFrom, bool& resolved, const plat::Rect& rect,
                       const glm::mat4& toWorld, UiDrawContext& context) {
    render::SpriteLibrary* library = render::SpriteLibrary::Current();
    if (!resolved || resolvedFrom != library) {
        sprites.clear();
        for (const InlineSprite& sprite : layout.sprites) sprites.push_back(FindInlineSprite(library, sprite.name));
        resolvedFrom = library;
        resolved = true;
    }
    for (std::size_t i = 0; i < layout.sprites.size() && i < sprites.size(); ++i) {
        const InlineSprite& box = layout.sprites[i];
        const render::SpriteRef& sprite = sprites[i];
        // A picture keeps its own colours (a face icon is drawn as the die shows it) and fades with the text.
        glm::vec4 colour{1.0f, 1.0f, 1.0f, box.colour.w * context.alpha};
        if (!sprite || colour.w <= 0.0f || box.rect.width <= 0.0f || box.rect.height <= 0.0f) continue;
        // The box is laid out y down from the top; the sprite keeps its aspect inside it, centred.
        glm::vec2 size{box.rect.width, box.rect.height};
        glm::vec2 native = sprite.sprite->PixelSize();
        if (native.x > 0.0f && native.y > 0.0f) size = native * std::min(size.x / native.x, size.y / native.y);
        glm::vec2 corner{rect.x + box.rect.x + (box.rect.width - size.x) * 0.5f,
                         rect.y + rect.height - box.rect.y - box.rect.height + (box.rect.height - size.y) * 0.5f};
        render::SpriteItem item;
        item.SetSprite(*sprite.sprite);
        item.sortingLayer = context.sortingLayer;
        item.orderInLayer = context.order++;
        item.mask = context.mask;
        item.layer = context.layer;
        item.transform = glm::translate(toWorld, glm::vec3(corner, 0.0f));
        item.size = size;
        item.pivot = {0.0f, 0.0f};
        item.color = colour;
        context.list->AddSprite(item);
    }
}

}  // namespace

Text::Text() : buffers_(std::make_unique<Buffers>()) {
    SetRaycastTarget(false);
}

Text::~Text() = default;

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    dirty_ = true;
    if (HasGameObject()) MarkLayoutDirty(Transform());
}

std::string Text::VisibleText() const {
    TextRunStyle base;
    base.size = style_.size;
    return ParseRichText(text_, base, style_.richText).text;
}

TextStyle Text::ResolvedStyle(glm::vec2 box) const {
    TextStyle style = style_;
    style.colour = Colour();
    style.box = box;
    if (FontLibrary* fonts = Fonts()) {
        if (const FontFamily* family = fonts->FindFamily(fontName_)) style.font = *family;
    }
    return style;
}

glm::vec2 Text::PreferredSize() const {
    FontLibrary* fonts = Fonts();
    if (!fonts) return {0.0f, 0.0f};
    TextStyle style = ResolvedStyle({HasGameObject() ? Rect().Size().x : 0.0f, 0.0f});
    style.bestFit = false;
    if (style.font.Empty()) return {0.0f, 0.0f};
    return PreferredTextSize(*fonts, text_, style);
}

bool Text::LayoutInput(int axis, LayoutSizes& sizes) const {
    glm::vec2 preferred = PreferredSize();
    sizes = {0.0f, preferred[axis], 0.0f};
    return true;
}

const TextLayout* Text::Layout() {
    FontLibrary* fonts = Fonts();
    if (!fonts) return nullptr;
    glm::vec2 box = Rect().Size();
    if (!dirty_ && layout_ && box == laidOutBox_ && Colour() == laidOutColour_) return layout_.get();
    TextStyle style = ResolvedStyle(box);
    if (style.font.Empty()) return nullptr;
    layout_ = std::make_unique<TextLayout>(LayoutText(*fonts, text_, style));
    laidOutBox_ = box;
    laidOutColour_ = Colour();
    // A style set since the last layout may change the size the text asks for; SetText marked its tree already.
    if (dirty_ && HasGameObject()) MarkLayoutDirty(Transform());
    dirty_ = false;
    buffers_->spritesResolved = false;
    buffers_->meshBuilt = false;
    return layout_.get();
}

glm::vec3 Text::CaretPosition(std::size_t offset, float& lineHeight) {
    plat::Rect rect = Rect().Rect();
    lineHeight = style_.size;
    const TextLayout* layout = Layout();
    if (!layout || layout->characters.empty()) return {rect.x, rect.y + rect.height - lineHeight, 0.0f};
    const CharacterBox* at = nullptr;
    bool after = false;
    for (const CharacterBox& box : layout->characters) {
        if (box.start >= offset) {
            at = &box;
            break;
        }
    }
    if (!at) {
        at = &layout->characters.back();
        after = true;
    }
    lineHeight = at->rect.height;
    float x = at->rect.x + (after ? at->rect.width : 0.0f);
    return {rect.x + x, rect.y + rect.height - (at->rect.y + at->rect.height), 0.0f};
}

void Text::BuildMesh(const TextLayout& layout, const plat::Rect& rect, float alpha, bool modified) {
    Buffers& buffers = *buffers_;
    buffers.vertices.clear();
    buffers.runs.clear();
    // The layout gives six corners a quad (top-left, bottom-left, bottom-right, top-left, bottom-right, top-right),
    // y down from the box's top. Modifiers see them in the text's own space, in the order they expect; the draw
    // list then takes four a quad, lower left first.
    std::vector<TextVertex>& corners = buffers.corners;
    corners.clear();
    corners.reserve(layout.vertices.size());
    std::size_t quads = layout.vertices.size() / 6;
    for (std::size_t quad = 0; quad < quads; ++quad) {
        const TextVertex* in = &layout.vertices[quad * 6];
        for (int index : {0, 5, 2, 2, 1, 0}) {
            TextVertex vertex = in[index];
            vertex.position = {rect.x + vertex.position.x, rect.y + rect.height - vertex.position.y};
            corners.push_back(vertex);
        }
    }
    if (modified)
        for (const Ref<Component>& component : buffers.modifiers)
            if (component && component->IsActiveAndEnabled())
                dynamic_cast<ITextMeshModifier*>(component.Peek())->ModifyMesh(*this, corners);
    quads = std::min(quads, corners.size() / 6);
    for (std::size_t quad = 0; quad < quads; ++quad) {
        int page = quad < layout.quadPages.size() ? layout.quadPages[quad] : 0;
        if (buffers.runs.empty() || buffers.runs.back().page != page)
            buffers.runs.push_back({page, buffers.vertices.size(), 0});
        for (int index : {4, 2, 1, 0}) {
            const TextVertex& in = corners[quad * 6 + static_cast<std::size_t>(index)];
            render::Vertex out;
            out.position = glm::vec3(in.position, 0.0f);
            out.uv = in.uv;
            glm::vec4 colour = in.colour;
            colour.w *= alpha;
            out.color = render::ToColor32(colour);
            buffers.vertices.push_back(out);
        }
        buffers.runs.back().count += 4;
    }
    buffers.meshBuilt = !modified;
    buffers.meshRect = rect;
    buffers.meshAlpha = alpha;
}

void Text::Draw(UiDrawContext& context) {
    const TextLayout* layout = Layout();
    if (!layout || (layout->vertices.empty() && layout->sprites.empty())) return;
    plat::Rect rect = Rect().Rect();
    Buffers& buffers = *buffers_;
    const std::uint64_t stamp = ShapeStamp(Transform());
    if (buffers.modifiersAt != stamp) {
        buffers.modifiers.clear();
        for (const Ref<Component>& component : GameObject().GetComponents<Component>())
            if (dynamic_cast<ITextMeshModifier*>(component.Peek())) buffers.modifiers.push_back(component);
        buffers.modifiersAt = stamp;
    }
    bool modified = false;
    for (const Ref<Component>& component : buffers.modifiers)
        modified = modified || (component && component->IsActiveAndEnabled());
    // A modifier may move the glyphs in every frame (a text that types itself out), so a modified mesh is built
    // again each time; a plain one only when its layout, rectangle or alpha changed.
    if (modified || !buffers.meshBuilt || buffers.meshRect != rect || buffers.meshAlpha != context.alpha)
        BuildMesh(*layout, rect, context.alpha, modified);
    for (const Buffers::Run& run : buffers.runs) {
        render::TextItem item;
        item.sortingLayer = context.sortingLayer;
        item.orderInLayer = context.order++;
        item.mask = context.mask;
        item.layer = context.layer;
        item.vertices = std::span<const render::Vertex>(buffers.vertices).subspan(run.first, run.count);
        item.transform = Transform().LocalToWorld();
        item.texture = context.system ? context.system->GlyphPage(run.page) : nullptr;
        item.uvTopDown = true;
        context.list->AddText(item);
    }
    if (!layout->sprites.empty())
        DrawInlineSprites(*layout, buffers.sprites, buffers.spritesFrom, buffers.spritesResolved, rect,
                          Transform().LocalToWorld(), context);
}

}  // namespace plat

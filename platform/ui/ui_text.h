// Text on a canvas, or in the world: rich text laid out in the rectangle by the text module, with alignment,
// wrapping, overflow, best fit, outline and shadow.
#pragma once

#include <memory>
#include <string>

#include "platform/text/text_layout.h"
#include "platform/ui/graphic.h"

namespace plat {

class Text;

// A component beside a Text that reshapes its glyphs before they are drawn (a wave, a reveal). It gets six corners a
// quad, in the order top left, top right, bottom right, bottom right, bottom left, top left, in the text's own space;
// shadow and outline quads come first. Blank characters have no quad.
struct ITextMeshModifier {
    virtual ~ITextMeshModifier() = default;
    virtual void ModifyMesh(const Text& text, std::vector<TextVertex>& vertices) = 0;
};

class Text : public Graphic {
  public:
    Text();
    ~Text() override;

    const std::string& Content() const { return text_; }
    void SetText(std::string text);
    // The text without markup, as the player sees it.
    std::string VisibleText() const;

    // The family by name in the UI's font library; "" takes the library's first family.
    const std::string& FontName() const { return fontName_; }
    void SetFontName(std::string name) { fontName_ = std::move(name), dirty_ = true; }
    // The style; the box, colour and font are taken from the component.
    const TextStyle& Style() const { return style_; }
    float FontSize() const { return style_.size; }
    void SetFontSize(float size) { style_.size = size, dirty_ = true; }
    HorizontalAlign Horizontal() const { return style_.horizontal; }
    void SetHorizontal(HorizontalAlign horizontal) { style_.horizontal = horizontal, dirty_ = true; }
    VerticalAlign Vertical() const { return style_.vertical; }
    void SetVertical(VerticalAlign vertical) { style_.vertical = vertical, dirty_ = true; }
    void SetAlignment(HorizontalAlign horizontal, VerticalAlign vertical) {
        style_.horizontal = horizontal, style_.vertical = vertical, dirty_ = true;
    }
    bool Wrap() const { return style_.wrap; }
    void SetWrap(bool wrap) { style_.wrap = wrap, dirty_ = true; }
    TextOverflow Overflow() const { return style_.overflow; }
    void SetOverflow(TextOverflow overflow) { style_.overflow = overflow, dirty_ = true; }
    // Best fit: the largest whole size between the two bounds at which the text fits its box.
    bool BestFit() const { return style_.bestFit; }
    void SetBestFit(bool on) { style_.bestFit = on, dirty_ = true; }
    float MinFontSize() const { return style_.minSize; }
    void SetMinFontSize(float size) { style_.minSize = size, dirty_ = true; }
    float MaxFontSize() const { return style_.maxSize; }
    void SetMaxFontSize(float size) { style_.maxSize = size, dirty_ = true; }
    bool RichText() const { return style_.richText; }
    void SetRichText(bool on) { style_.richText = on, dirty_ = true; }
    float OutlineWidth() const { return style_.outlineWidth; }
    void SetOutlineWidth(float width) { style_.outlineWidth = width, dirty_ = true; }
    void SetOutline(float width, glm::vec4 colour = {0, 0, 0, 1}) {
        style_.outlineWidth = width, style_.outlineColour = colour, dirty_ = true;
    }
    glm::vec4 OutlineColour() const { return style_.outlineColour; }
    void SetOutlineColour(glm::vec4 colour) { style_.outlineColour = colour, dirty_ = true; }
    bool Shadow() const { return style_.shadow; }
    void SetShadowShown(bool on) { style_.shadow = on, dirty_ = true; }
    void SetShadow(bool on, glm::vec2 offset = {2, 2}, glm::vec4 colour = {0, 0, 0, 0.5f}) {
        style_.shadow = on, style_.shadowOffset = offset, style_.shadowColour = colour, dirty_ = true;
    }
    glm::vec2 ShadowOffset() const { return style_.shadowOffset; }
    void SetShadowOffset(glm::vec2 offset) { style_.shadowOffset = offset, dirty_ = true; }
    glm::vec4 ShadowColour() const { return style_.shadowColour; }
    void SetShadowColour(glm::vec4 colour) { style_.shadowColour = colour, dirty_ = true; }
    float LineSpacing() const { return style_.lineSpacing; }
    void SetLineSpacing(float spacing) { style_.lineSpacing = spacing, dirty_ = true; }
    const std::string& Language() const { return style_.language; }
    void SetLanguage(std::string language) { style_.language = std::move(language), dirty_ = true; }

    // Unwrapped width of the longest line, and the height when wrapped to the current width.
    glm::vec2 PreferredSize() const;
    float PreferredWidth() const { return PreferredSize().x; }
    float PreferredHeight() const { return PreferredSize().y; }
    // The layout for the current rectangle, made on demand; null without fonts.
    const TextLayout* Layout();
    // Where the caret stands before byte `offset` of the shown text, in the text's own space: the bottom of the
    // line and its height. Without a layout, the rectangle's left edge.
    glm::vec3 CaretPosition(std::size_t offset, float& lineHeight);

    bool LayoutInput(int axis, LayoutSizes& sizes) const override;
    void Draw(UiDrawContext& context) override;
    // Text catches taps only where a graphic would; off by default, as labels sit on buttons.

  private:
    TextStyle ResolvedStyle(glm::vec2 box) const;
    // Turns the layout into the vertices and runs the draw hands out, through the active modifiers when `modified`.
    void BuildMesh(const TextLayout& layout, const plat::Rect& rect, float alpha, bool modified);

    std::string text_;
    std::string fontName_;
    TextStyle style_;
    bool dirty_ = true;
    glm::vec2 laidOutBox_{-1.0f};
    glm::vec4 laidOutColour_{-1.0f};
    std::unique_ptr<TextLayout> layout_;
    struct Buffers;
    std::unique_ptr<Buffers> buffers_;
};

}  // namespace plat

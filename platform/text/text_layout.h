// Laying out rich text in a box: wrapping, alignment, overflow, best fit, and the glyph quads to draw it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/text/font_library.h"

namespace plat {

enum class HorizontalAlign { Left, Centre, Right, Justified };
enum class VerticalAlign { Top, Middle, Bottom };

// What happens to lines that do not fit the box height (and, without wrapping, to lines wider than the box).
enum class TextOverflow {
    Overflow,  // draw everything, past the box
    Truncate,  // drop the lines (or glyphs) that do not fit whole
    Ellipsis,  // as Truncate, and end the last shown line with "…"
};

struct TextStyle {
    FontFamily font;
    float size = 36;  // pixels
    glm::vec4 colour{1, 1, 1, 1};
    bool bold = false;
    // The box; a zero width means no wrapping limit and a zero height no height limit.
    glm::vec2 box{0, 0};
    bool wrap = true;
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    float lineSpacing = 1.0f;  // times the font's line height
    TextOverflow overflow = TextOverflow::Overflow;
    // Best fit: the largest whole size in [minSize, maxSize] at which the text fits the box; markup sizes scale along.
    bool bestFit = false;
    float minSize = 10;
    float maxSize = 72;
    // Off for text that players type: '<' is then just a character.
    bool richText = true;
    float outlineWidth = 0;  // pixels; 0 for none
    glm::vec4 outlineColour{0, 0, 0, 1};
    bool shadow = false;
    glm::vec2 shadowOffset{2, 2};  // pixels, y down
    glm::vec4 shadowColour{0, 0, 0, 0.5f};
    // BCP 47, e.g. "zh-Hans": picks regional glyph forms and line breaking tailoring. Empty: the root rules.
    std::string language;
};

struct TextRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

// One corner of a glyph quad. Positions are in pixels from the box's top-left corner, y down; uvs are 0..1 over
// the atlas page, v down (row 0 of the page is v = 0).
struct TextVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 colour;
};

// A character cluster as placed: `start`/`end` are byte offsets into TextLayout::text.
struct CharacterBox {
    std::size_t start = 0;
    std::size_t end = 0;
    int line = 0;
    TextRect rect;  // pen advance by line height; newlines have zero width
};

// The box a <sprite> tag reserved; the caller draws the sprite there.
struct InlineSprite {
    std::string name;
    TextRect rect;
    glm::vec4 colour;
};

struct TextLine {
    std::size_t start = 0;
    std::size_t end = 0;
    float baseline = 0;
    TextRect rect;  // the line's visible content and its height
};

struct TextLayout {
    std::string text;  // the shown text, markup taken out
    // Six vertices (two triangles, counter-clockwise on screen: top-left, bottom-left, bottom-right, then top-left,
    // bottom-right, top-right) for each drawn quad. Blank glyphs such as spaces make no quad. Shadow quads come
    // first, then outline quads, then the glyphs, so that drawing in order puts the effects behind.
    std::vector<TextVertex> vertices;
    std::vector<int> quadPages;  // the atlas page of each quad: vertices[6 * i .. 6 * i + 5] use quadPages[i]
    std::vector<CharacterBox> characters;
    std::vector<InlineSprite> sprites;
    std::vector<TextLine> lines;
    TextRect bounds;         // what the shown lines cover
    float fontSize = 0;      // the base size used, after best fit
    bool truncated = false;  // overflow dropped something
};

// Lays out the text and rasterises what it needs into the library's atlas.
TextLayout LayoutText(FontLibrary& library, std::string_view source, const TextStyle& style);

// The size the text would like: the width of its longest line without wrapping, and its height when wrapped to
// the style's box width (unwrapped if that is 0). Rasterises nothing.
glm::vec2 PreferredTextSize(const FontLibrary& library, std::string_view source, const TextStyle& style);

// The base size best fit would choose for the style's box.
float BestFitSize(const FontLibrary& library, std::string_view source, const TextStyle& style);

}  // namespace plat

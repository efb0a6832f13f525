// Splits text into runs of one face, script and size, choosing fallback faces per character cluster, and shapes them.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/text/font_library.h"

namespace plat {

// A stretch of text in one size and weight, as rich text markup asked for.
struct ShapeSpan {
    std::size_t start = 0;
    std::size_t end = 0;
    int pixelSize = 0;
    bool bold = false;
};

// Glyphs of one face; `span` is the index of the ShapeSpan the run came from.
struct ShapedRun {
    std::size_t start = 0;
    std::size_t end = 0;
    int span = 0;
    FaceId face = kNoFace;
    int pixelSize = 0;
    bool embolden = false;
    bool rightToLeft = false;
    std::vector<ShapedGlyph> glyphs;  // in visual order
};

// True for the characters that layout handles itself and that are never shaped: line ends, tab and the
// object replacement character that stands for an inline sprite.
bool IsLayoutControl(char32_t codePoint);

// Shapes the text span by span. Each character cluster takes the first family member that has all its
// characters; spaces and punctuation stay with the face before them when it has them, so that a run of
// Chinese is not cut at every comma. `language` (BCP 47) picks regional glyph forms.
std::vector<ShapedRun> ShapeText(const FontLibrary& library, const FontFamily& family, std::string_view text,
                                 std::span<const ShapeSpan> spans, std::string_view language = {});

}  // namespace plat

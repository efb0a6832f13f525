// Rich text markup: colour, size, bold and inline sprite tags, parsed leniently.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace plat {

// The look of a stretch of text.
struct TextRunStyle {
    glm::vec4 colour{1, 1, 1, 1};
    float size = 0;  // pixels
    bool bold = false;
    // Set for an inline sprite: the run is one U+FFFC character that stands for a box of `spriteSize`.
    std::string sprite;
    glm::vec2 spriteSize{0, 0};

    bool operator==(const TextRunStyle&) const = default;
};

struct StyledRun {
    std::size_t start = 0;  // byte offsets into RichText::text
    std::size_t end = 0;
    TextRunStyle style;
};

// Text with the markup taken out, and the runs that cover it end to end in order.
struct RichText {
    std::string text;
    std::vector<StyledRun> runs;
};

// Parses markup over a base style. Known tags:
//   <color=#RRGGBB> <color=#RRGGBBAA> <color=name> ... </color>
//   <size=N> (pixels) <size=N%> (of the base size) ... </size>
//   <b> ... </b>
//   <sprite name=NAME> with optional size=N, or width=N and height=N (default: a square of the current size)
// Tags nest; a closing tag ends the latest open tag of its name, and tags left open run to the end. Anything else
// that looks like a tag (unknown names, bad values, a stray closing tag, a '<' without '>') stays as plain text.
// With `markup` off the whole source is plain text, for text that players type.
RichText ParseRichText(std::string_view source, const TextRunStyle& base, bool markup = true);

// Parses "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name; false if it is none of them.
bool ParseColour(std::string_view value, glm::vec4& colour);

}  // namespace plat

// Line break opportunities by the Unicode line breaking rules (ICU), in byte offsets of UTF-8 text.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace plat {

struct LineBreak {
    std::size_t offset = 0;  // byte offset where a new line may start
    bool hard = false;       // true after a newline: the line must end here
};

// Every place where a line may end, in increasing order; the end of the text is always the last entry.
// Chinese gets a break between characters, except where the rules forbid it (before closing punctuation,
// after opening punctuation).
std::vector<LineBreak> FindLineBreaks(std::string_view utf8, std::string_view locale = {});

// Only the places where a line must end (after a newline, CR LF counting as one), ending with the end of the text
// as FindLineBreaks does: all that text laid out on one line needs, without the cost of the break rules.
std::vector<LineBreak> FindHardLineBreaks(std::string_view utf8);

// Byte offsets of grapheme cluster boundaries, from 0 to the size of the text inclusive.
std::vector<std::size_t> FindGraphemeBoundaries(std::string_view utf8);

}  // namespace plat

// Text that came from outside the game (a player's name or id, anything the server or another player wrote), made
// safe to show: one plain line of what a person could have typed, never markup and never a block of stacked marks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

struct OutsideTextLimits {
    // Longest text kept, in user-perceived characters; a longer one ends in "…".
    std::size_t maxGraphemes = 64;
    // Most combining marks kept on one base character: enough for every script's real clusters, not for a tower.
    int maxMarksPerBase = 4;
};

// The text as one plain line: invalid UTF-8 becomes U+FFFD, line breaks, tabs and other control characters become a
// space, runs of white space one space, the direction overrides and isolates (which would turn the text around
// them) are dropped, marks beyond the limit on one base are dropped, and the ends are trimmed. It is meant for a
// label whose rich text is off; it does not escape markup.
std::string PlainOutsideText(std::string_view text, const OutsideTextLimits& limits = {});

// Outside text to be placed inside markup (a player's id in a message): each '<' is followed by an invisible word
// joiner, so that nothing in it reads as a tag, and the text draws as it stands.
std::string EscapeMarkup(std::string_view text);

}  // namespace plat

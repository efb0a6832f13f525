/*
 * Edits a UTF-8 string with a caret and an anchor, the selection being the bytes between them.
 * Typed text passes through Clean and the length limit, while moves and deletions step by grapheme
 * boundaries found afresh in the current text. Edits erase the selection first and leave caret and
 * anchor together.
 */
#include "platform/ui/text_editing.h"

#include <algorithm>

#include "platform/text/line_breaker.h"
#include "platform/text/unicode.h"

namespace plat {

void TextEditing::SetText(std::string_view text) {
    text_ = Clean(text);
    // Cut after cleaning, so that dropped characters do not use up the limit.
    if (characterLimit_ > 0) text_ = TruncateUtf16(text_, static_cast<std::size_t>(characterLimit_));
    caret_ = anchor_ = text_.size();
}

void TextEditing::SetCharacterLimit(int limit) {
    characterLimit_ = std::max(0, limit);
    SetText(std::string(text_));
}

void TextEditing::SetMode(LineMode mode) {
    mode_ = mode;
    SetText(std::string(text_));
}

std::string_view TextEditing::Selection() const {
    std::size_t from = std::min(caret_, anchor_);
    std::size_t to = std::max(caret_, anchor_);
    return std::string_view(text_).substr(from, to - from);
}

void TextEditing::SelectAll() {
    anchor_ = 0;
    caret_ = text_.size();
}

std::size_t TextEditing::Snap(std::size_t offset) const {
    offset = std::min(offset, text_.size());
    std::size_t best = 0;
    // The loop relies on ascending boundaries. For an a, an e with a two-byte combining accent and
    // a b, they include 0, 1 and 4, so offset 3 snaps to 1.
    for (std::size_t boundary : FindGraphemeBoundaries(text_)) {
        if (boundary > offset) break;
        best = boundary;
    }
    return best;
}

std::size_t TextEditing::Previous(std::size_t offset) const {
    std::size_t best = 0;
    for (std::size_t boundary : FindGraphemeBoundaries(text_)) {
        if (boundary >= offset) break;
        best = boundary;
    }
    return best;
}

std::size_t TextEditing::Next(std::size_t offset) const {
    for (std::size_t boundary : FindGraphemeBoundaries(text_))
        if (boundary > offset) return boundary;
    return text_.size();
}

void TextEditing::MoveTo(std::size_t offset, bool extend) {
    caret_ = Snap(offset);
    if (!extend) anchor_ = caret_;
}

void TextEditing::MoveLeft(bool extend) {
    if (HasSelection() && !extend) {
        // A plain move only collapses the selection: 2 to 5 becomes 2 here and 5 in MoveRight,
        // whichever end the caret was on.
        caret_ = anchor_ = std::min(caret_, anchor_);
        return;
    }
    MoveTo(Previous(caret_), extend);
}

void TextEditing::MoveRight(bool extend) {
    if (HasSelection() && !extend) {
        caret_ = anchor_ = std::max(caret_, anchor_);
        return;
    }
    MoveTo(Next(caret_), extend);
}

std::string TextEditing::Clean(std::string_view typed) const {
    std::string out;
    out.reserve(typed.size());
    for (char c : typed) {
        // The bytes of a multi-byte UTF-8 character are all 0x80 or above, so these tests cannot
        // match inside one. Dropping the carriage return leaves a Windows line end as a single
        // newline.
        if (c == '\r') continue;
        if (c == '\n' && mode_ != LineMode::MultiLineNewline) continue;
        if (c == '\t' && mode_ == LineMode::SingleLine) continue;
        out.push_back(c);
    }
    return out;
}

bool TextEditing::EraseSelection() {
    if (!HasSelection()) return false;
    std::size_t from = std::min(caret_, anchor_);
    std::size_t to = std::max(caret_, anchor_);
    text_.erase(from, to - from);
    caret_ = anchor_ = from;
    return true;
}

bool TextEditing::Insert(std::string_view typed) {
    std::string clean = Clean(typed);
    // Erased before the room is counted, so replaced text makes space: with limit 5, typing "abcd"
    // over the "ell" of "hello" finds room for 3 and gives "habco".
    bool changed = EraseSelection();
    if (characterLimit_ > 0) {
        std::size_t used = Utf16Length(text_);
        // The sizes are unsigned, so subtracting below zero would wrap round to a huge room.
        std::size_t room =
            used >= static_cast<std::size_t>(characterLimit_) ? 0 : static_cast<std::size_t>(characterLimit_) - used;
        clean = TruncateUtf16(clean, room);
    }
    if (clean.empty()) return changed;
    text_.insert(caret_, clean);
    caret_ = anchor_ = caret_ + clean.size();
    return true;
}

bool TextEditing::Backspace() {
    if (EraseSelection()) return true;
    if (caret_ == 0) return false;
    std::size_t from = Previous(caret_);
    text_.erase(from, caret_ - from);
    caret_ = anchor_ = from;
    return true;
}

bool TextEditing::DeleteForward() {
    if (EraseSelection()) return true;
    if (caret_ >= text_.size()) return false;
    std::size_t to = Next(caret_);
    text_.erase(caret_, to - caret_);
    return true;
}

}  // namespace plat

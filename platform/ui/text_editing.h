// The text of an entry field as it is edited: caret, selection, limits and line mode, apart from any scene object.
//
// Offsets are bytes into the UTF-8 text and always fall on grapheme boundaries, so the caret never splits a
// character with its accents or a surrogate pair's worth of emoji.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

enum class LineMode {
    SingleLine,        // newlines are dropped, Enter submits
    MultiLineSubmit,   // text wraps, Enter still submits
    MultiLineNewline,  // Enter inserts a newline
};

class TextEditing {
  public:
    const std::string& Text() const { return text_; }
    // Replaces the text (cut to the limit and line mode) and puts the caret at its end.
    void SetText(std::string_view text);

    // 0 for no limit; counted in UTF-16 units, as limits on the wire are.
    int CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    LineMode Mode() const { return mode_; }
    void SetMode(LineMode mode);

    std::size_t Caret() const { return caret_; }
    // The other end of the selection; equal to Caret() when nothing is selected.
    std::size_t Anchor() const { return anchor_; }
    bool HasSelection() const { return caret_ != anchor_; }
    std::string_view Selection() const;
    void SelectAll();
    // Moves the caret, to the nearest boundary at or before the offset; `extend` keeps the anchor.
    void MoveTo(std::size_t offset, bool extend = false);
    void MoveLeft(bool extend = false);
    void MoveRight(bool extend = false);
    void MoveHome(bool extend = false) { MoveTo(0, extend); }
    void MoveEnd(bool extend = false) { MoveTo(text_.size(), extend); }

    // Types text at the caret in place of the selection; what does not fit the limit is dropped. Returns whether
    // anything changed.
    bool Insert(std::string_view typed);
    // Deletes the selection, else the character before (Backspace) or after (Delete) the caret.
    bool Backspace();
    bool DeleteForward();

  private:
    std::size_t Previous(std::size_t offset) const;
    std::size_t Next(std::size_t offset) const;
    std::size_t Snap(std::size_t offset) const;
    std::string Clean(std::string_view typed) const;
    bool EraseSelection();

    std::string text_;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
    int characterLimit_ = 0;
    LineMode mode_ = LineMode::SingleLine;
};

}  // namespace plat

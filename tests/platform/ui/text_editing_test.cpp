/*
 * Drives TextEditing on its own, without a field or canvas, through typing, caret moves, selection
 * and deletion, and checks the text after them. Caret positions are UTF-8 byte offsets, while the
 * character limit counts UTF-16 units. One object carries its text and caret from step to step, so
 * the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include "platform/ui/text_editing.h"

namespace plat {
namespace {

TEST(TextEditing, LimitsCountUtf16UnitsAndKeepCharactersWhole) {
    struct Case {
        int limit;
        std::string typed;
        std::string expected;
    };
    // The second case is 15 bytes but 5 units, so a limit of 4 keeps four characters, or 12 bytes.
    const Case cases[] = {
        {14, "Sir Wendelin the Brave", "Sir Wendelin t"},
        {4, "勇者之剑客", "勇者之剑"},
        {3, "ab\xF0\x9F\x8E\xB2", "ab"},  // the die emoji takes two units and does not fit half
        {0, "no limit at all", "no limit at all"},
    };
    for (const Case& c : cases) {
        TextEditing editing;
        editing.SetCharacterLimit(c.limit);
        editing.Insert(c.typed);
        EXPECT_EQ(editing.Text(), c.expected) << c.limit;
        EXPECT_EQ(editing.Caret(), c.expected.size());
    }

    TextEditing full;
    full.SetCharacterLimit(3);
    full.SetText("abcdef");
    EXPECT_EQ(full.Text(), "abc");
    EXPECT_FALSE(full.Insert("x"));
    full.MoveTo(1);
    full.MoveRight(true);             // select "b"
    EXPECT_TRUE(full.Insert("XYZ"));  // the selection makes room for one
    EXPECT_EQ(full.Text(), "aXc");
}

TEST(TextEditing, LineModesAndEditingKeys) {
    TextEditing single;
    // The default mode drops line breaks and the tab outright, putting no space in their place.
    single.Insert("one\ntwo\r\n\tthree");
    EXPECT_EQ(single.Text(), "onetwothree");

    TextEditing multi;
    multi.SetMode(LineMode::MultiLineNewline);
    multi.Insert("one\r\ntwo");
    EXPECT_EQ(multi.Text(), "one\ntwo");

    TextEditing editing;
    editing.SetText("e\xCC\x81t\xC3\xA9");  // e + combining acute, t, precomposed é
    editing.MoveHome();
    editing.MoveRight();
    EXPECT_EQ(editing.Caret(), 3u);  // past the whole accented letter
    EXPECT_TRUE(editing.Backspace());
    EXPECT_EQ(editing.Text(), "t\xC3\xA9");
    // The caret is now at 0, and a key with nothing to delete returns false.
    EXPECT_FALSE(editing.Backspace());
    editing.MoveEnd();
    EXPECT_FALSE(editing.DeleteForward());
    editing.MoveLeft();
    EXPECT_TRUE(editing.DeleteForward());
    EXPECT_EQ(editing.Text(), "t");

    editing.SetText("hello world");
    editing.SelectAll();
    EXPECT_EQ(editing.Selection(), "hello world");
    // With a selection, moving left collapses it to its start instead of stepping one character.
    editing.MoveLeft();
    EXPECT_FALSE(editing.HasSelection());
    EXPECT_EQ(editing.Caret(), 0u);
    editing.MoveTo(6);
    editing.MoveEnd(true);
    EXPECT_EQ(editing.Selection(), "world");
    EXPECT_TRUE(editing.Backspace());
    EXPECT_EQ(editing.Text(), "hello ");
}

}  // namespace
}  // namespace plat

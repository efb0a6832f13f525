/*
 * Runs literal script text through ParseScript and compares verbs, arguments, line numbers and
 * error messages, then checks the per-frame events of Input. Arguments stay text until
 * ScriptNumber converts one, so a wrong count fails in ParseScript and a malformed number fails
 * later.
 */
#include <gtest/gtest.h>

#include "platform/drive/script.h"
#include "platform/input/input.h"

namespace plat {
namespace {

TEST(Script, ParsesCommandsQuotesAndComments) {
    auto commands = ParseScript(
        "# start\n"
        "tap \"Play now\"\n"
        "hold Meta/Map/Level1 0.5   # long press\n"
        "\n"
        "screenshot out.png\r\n"
        "tree");
    // Six source lines give four commands: the comment line and the blank line add none, and the
    // last line needs no newline.
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[0].verb, ScriptVerb::Tap);
    EXPECT_EQ(commands[0].args, std::vector<std::string>{"Play now"});
    EXPECT_EQ(commands[1].line, 3);
    EXPECT_DOUBLE_EQ(ScriptNumber(commands[1], 1), 0.5);
    // The source line ends in a carriage return and a newline; neither may stick to the argument.
    EXPECT_EQ(commands[2].args[0], "out.png");
    EXPECT_EQ(commands[3].verb, ScriptVerb::Tree);
}

TEST(Script, BadLinesNameTheirNumber) {
    struct Case {
        const char* source;
        const char* message;
    };
    for (Case c : {Case{"tap a\njump b", "line 2: unknown command"}, Case{"tap", "line 1: \"tap\" takes 1"},
                   Case{"tap \"open", "line 1: unclosed quote"}, Case{"drag a b 0.5 1", "line 1: \"drag\" takes 2"}}) {
        try {
            ParseScript(c.source);
            ADD_FAILURE() << c.source;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // Three arguments pass here and four fail in the table, so three is the upper bound.
    EXPECT_EQ(ParseScript("drag a b 0.5")[0].args.size(), 3u) << "a drag may rest on its target";
    auto frames = ParseScript("frames ten");
    EXPECT_THROW(ScriptNumber(frames[0], 0), std::runtime_error);
}

TEST(Script, AddedVerbsParseWithTheirNameAndArgumentBounds) {
    const std::vector<ExtraVerb> extra{{"level", 1, 3}};
    auto commands = ParseScript("level E01/Level03 Knight \"Wizard:5\"\ntap a", extra);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].verb, ScriptVerb::Extra);
    EXPECT_EQ(commands[0].name, "level");
    EXPECT_EQ(commands[0].args, (std::vector<std::string>{"E01/Level03", "Knight", "Wizard:5"}));
    EXPECT_EQ(commands[1].verb, ScriptVerb::Tap);
    // Zero and four arguments, just outside the bounds 1 and 3 given in extra.
    for (const char* bad : {"level", "level a b c d"}) {
        try {
            ParseScript(bad, extra);
            ADD_FAILURE() << bad;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("\"level\" takes 1 to 3 arguments"), std::string::npos) << e.what();
        }
    }
    // Without the program's verbs the same line is unknown.
    EXPECT_THROW(ParseScript("level E01/Level03"), std::runtime_error);
}

TEST(Input, PressAndReleaseInOneFrameAreBothSeen) {
    Input input;
    input.QueuePointerDown({10, 20});
    input.QueuePointerUp({12, 20});
    input.QueueKeyDown(Key::Escape);
    input.BeginFrame();
    EXPECT_TRUE(input.PointerPressed());
    EXPECT_TRUE(input.PointerReleased());
    // The release was queued after the press, so the pointer ends the frame up although both
    // events are reported.
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_EQ(input.PressPosition(), glm::vec2(10, 20));
    EXPECT_TRUE(input.KeyPressed(Key::Escape));
    input.BeginFrame();
    EXPECT_FALSE(input.PointerPressed());
    EXPECT_FALSE(input.KeyPressed(Key::Escape));
    // No key-up was queued, so the key stays held after its press has expired.
    EXPECT_TRUE(input.KeyHeld(Key::Escape));
}

}  // namespace
}  // namespace plat

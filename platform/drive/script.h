// Driver scripts: a command a line, played against the running game.
//
//   tap X | hold X SECONDS | drag X Y | swipe X DIRECTION | key NAME | wait X | expect X | frames N
//   clock SECONDS | suspend SECONDS | tree | screenshot FILE
//
// X and Y are an object's path or its visible text; a quoted argument may hold spaces. '#' starts a comment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class ScriptVerb { Tap, Hold, Drag, Swipe, Key, Wait, Expect, Frames, Clock, Suspend, Tree, Screenshot, Allow };

struct ScriptCommand {
    ScriptVerb verb;
    std::vector<std::string> args;
    int line = 0;
    std::string text;  // the line as written, for messages
};

// Parses a whole script; throws std::runtime_error naming the line of the first bad command.
std::vector<ScriptCommand> ParseScript(std::string_view source);

// The argument as a number of seconds or frames; throws with the line on a bad number.
double ScriptNumber(const ScriptCommand& command, std::size_t index);

}  // namespace plat

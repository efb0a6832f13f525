// Driver scripts: a command a line, played against the running game.
//
//   tap X | hold X SECONDS | drag X Y [SECONDS] | swipe X DIRECTION | key NAME | wait X | expect X | frames N
//   clock SECONDS | suspend SECONDS | tree | screenshot FILE | allow TEXT
//
// A program may add verbs of its own (the game's driver adds one that starts a level); they parse as `Extra`
// commands carrying their name, and the driver hands them to the handler the program gave it.
//
// A drag with seconds rests its finger that long on X before it moves and on Y before it lifts. X and Y are an object's
// path or its visible text; a quoted argument may hold spaces. '#' starts a comment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class ScriptVerb {
    Tap,
    Dismiss,
    Hold,
    Drag,
    Swipe,
    Key,
    Type,
    Wait,
    Expect,
    Frames,
    Clock,
    Suspend,
    Tree,
    Screenshot,
    Allow,
    Extra
};

struct ScriptCommand {
    ScriptVerb verb;
    std::vector<std::string> args;
    std::string name;  // the verb as written
    int line = 0;
    std::string text;  // the line as written, for messages
};

// A verb added by the program: its name and the least and most arguments it takes.
struct ExtraVerb {
    std::string name;
    std::size_t minArguments = 0;
    std::size_t maxArguments = 0;
};

// Parses a whole script; throws std::runtime_error naming the line of the first bad command.
std::vector<ScriptCommand> ParseScript(std::string_view source, const std::vector<ExtraVerb>& extra = {});

// The argument as a number of seconds or frames; throws with the line on a bad number.
double ScriptNumber(const ScriptCommand& command, std::size_t index);

}  // namespace plat

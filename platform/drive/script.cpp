/*
 * Turns script text into a list of commands, stopping with an exception at the first line that is
 * malformed. ParseScript cuts the source into lines, Words cuts each line into words, and the
 * first word picks the verb: first among the caller's own verbs, then in the built-in table. Only
 * the number of arguments is checked at this stage. Whether an argument reads as a number comes
 * out later, when ScriptNumber is called on the finished command, which carries its line number
 * for that message.
 */
#include "platform/drive/script.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <stdexcept>

namespace plat {
namespace {

struct VerbInfo {
    ScriptVerb verb;
    std::size_t arguments;
    // More arguments that may follow.
    std::size_t optional = 0;
};

// Built once, on first use. The second figure of an entry is the required count and the third the
// optional one, so drag with {2, 1} accepts two or three arguments.
const std::map<std::string, VerbInfo, std::less<>>& Verbs() {
    static const std::map<std::string, VerbInfo, std::less<>> verbs{
        {"tap", {ScriptVerb::Tap, 1}},
        {"hold", {ScriptVerb::Hold, 2}},
        {"drag", {ScriptVerb::Drag, 2, 1}},
        {"swipe", {ScriptVerb::Swipe, 2}},
        {"key", {ScriptVerb::Key, 1}},
        {"type", {ScriptVerb::Type, 1}},
        {"wait", {ScriptVerb::Wait, 1}},
        {"expect", {ScriptVerb::Expect, 1}},
        {"frames", {ScriptVerb::Frames, 1}},
        {"clock", {ScriptVerb::Clock, 1}},
        {"suspend", {ScriptVerb::Suspend, 1}},
        {"tree", {ScriptVerb::Tree, 0}},
        {"screenshot", {ScriptVerb::Screenshot, 1}},
        {"allow", {ScriptVerb::Allow, 1}},
        {"dismiss", {ScriptVerb::Dismiss, 1, 1}},
    };
    return verbs;
}

// Splits a line into words; "quoted words" stay one, with \" for a quote inside.
std::vector<std::string> Words(std::string_view line, int number) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        // A comment starts only where a word could start: in "tap a#b" the # belongs to the word.
        if (i >= line.size() || line[i] == '#') break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size()) {
                    word += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    word += line[i++];
                }
            }
            if (!closed) throw std::runtime_error(fmt::format("line {}: unclosed quote", number));
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
        }
        // Empty quotes push an empty word, which counts as an argument.
        words.push_back(std::move(word));
    }
    return words;
}

}  // namespace

std::vector<ScriptCommand> ParseScript(std::string_view source, const std::vector<ExtraVerb>& extra) {
    std::vector<ScriptCommand> commands;
    int number = 0;
    std::size_t start = 0;
    while (start <= source.size()) {
        std::size_t end = source.find('\n', start);
        if (end == std::string_view::npos) end = source.size();
        std::string_view line = source.substr(start, end - start);
        // Scripts with CRLF line ends would otherwise carry the carriage return into their last
        // word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Blank and comment lines are counted too, so the number in a message matches the script
        // as an editor shows it.
        ++number;
        start = end + 1;
        std::vector<std::string> words = Words(line, number);
        if (words.empty()) continue;
        // Looked up before the built-in table, so an added verb with the name of a built-in one
        // replaces it.
        auto added =
            std::find_if(extra.begin(), extra.end(), [&](const ExtraVerb& verb) { return verb.name == words.front(); });
        if (added != extra.end()) {
            std::size_t count = words.size() - 1;
            if (count < added->minArguments || count > added->maxArguments)
                throw std::runtime_error(added->minArguments == added->maxArguments
                                             ? fmt::format("line {}: \"{}\" takes {} argument(s), found {}", number,
                                                           words.front(), added->minArguments, count)
                                             : fmt::format("line {}: \"{}\" takes {} to {} arguments, found {}", number,
                                                           words.front(), added->minArguments, added->maxArguments,
                                                           count));
            commands.push_back(
                {ScriptVerb::Extra, {words.begin() + 1, words.end()}, words.front(), number, std::string(line)});
            if (end == source.size()) break;
            continue;
        }
        auto verb = Verbs().find(words.front());
        if (verb == Verbs().end())
            throw std::runtime_error(fmt::format("line {}: unknown command \"{}\"", number, words.front()));
        // The verb itself is not an argument: "hold X 2" has three words and gives 2.
        const std::size_t given = words.size() - 1;
        if (given < verb->second.arguments || given > verb->second.arguments + verb->second.optional)
            throw std::runtime_error(fmt::format("line {}: \"{}\" takes {} argument(s), found {}", number,
                                                 words.front(), verb->second.arguments, words.size() - 1));
        ScriptCommand command{
            verb->second.verb, {words.begin() + 1, words.end()}, words.front(), number, std::string(line)};
        commands.push_back(std::move(command));
        if (end == source.size()) break;
    }
    return commands;
}

// An index past the given arguments throws std::out_of_range from at(), without the line number,
// so check the size of args before asking for an optional one.
double ScriptNumber(const ScriptCommand& command, std::size_t index) {
    const std::string& text = command.args.at(index);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that does not fit, so the end must be reached: "1.5s"
    // stops at the s and is refused, as are an empty argument and "-1".
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        throw std::runtime_error(fmt::format("line {}: \"{}\" is not a number", command.line, text));
    return value;
}

}  // namespace plat

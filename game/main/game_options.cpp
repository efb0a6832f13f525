/*
 * Describes the command line to CLI11 and fills the caller's GameOptions while it is parsed. The
 * options are bound by reference, so that object must outlive the parsing. Malformed values come
 * out as CLI11 validation errors, and fields whose option is absent keep their defaults.
 */
#include "game/main/game_options.h"

#include <CLI/CLI.hpp>

#include "game/localization/language_codes.h"
#include "platform/host/child_process.h"
#include "platform/host/host.h"

namespace Harrowdel {

namespace {

std::string LanguageCodeList() {
    std::string out;
    // The separator is left out only while the list is empty: "en", then "en, de".
    for (const std::string& code : LanguageCodes()) out += (out.empty() ? "" : ", ") + code;
    return out;
}

}  // namespace

void AddGameOptions(CLI::App& app, GameOptions& options) {
    app.add_option("--data-dir", options.dataDir, "baked content folder (default: data next to the executable)");
    app.add_option("--language", options.language, "language code: " + LanguageCodeList())
        ->check(
            [](const std::string& code) -> std::string {
                // CLI11 takes an empty string from a check as a pass and any other string as the
                // error message.
                if (IsLanguageCode(code)) return {};
                return "\"" + code + "\" is no language of the game; the codes are " + LanguageCodeList();
            },
            "", "")
        ->type_name("CODE");
    app.add_option("--server", options.server, "backend URL; without it the stand-in server runs on loopback");
    app.add_option_function<std::string>(
           "--window",
           [&options](const std::string& text) {
               try {
                   options.window = plat::ParseWindowSize(text);
               } catch (const std::invalid_argument& e) {
                   // Rethrown as CLI11's own error type, so a caller that handles CLI::ParseError
                   // catches it with the option's name. The assignment has not happened by then,
                   // and the window keeps its earlier size.
                   throw CLI::ValidationError("--window", e.what());
               }
           },
           "window size WxH in screen units (default 540x960)")
        ->type_name("WxH");
    app.add_option_function<std::string>(
           "--safe-insets",
           [&options](const std::string& text) {
               try {
                   options.safeInsets = plat::ParseSafeInsets(text);
               } catch (const std::invalid_argument& e) {
                   throw CLI::ValidationError("--safe-insets", e.what());
               }
           },
           "edges kept free as on a phone with a notch or a home bar, in screen units (default 0,0,0,0)")
        ->type_name("L,B,R,T");
    app.add_flag("--full-guilds", options.fullGuildServices,
                 "the full guild and titan services against the guild server, as the integration's fullGuildServices");
}

std::filesystem::path ResolveDataDir(const GameOptions& options) {
    // A given folder is returned unchanged, so a relative one depends on the working directory,
    // while the default depends on where the executable lies.
    if (!options.dataDir.empty()) return options.dataDir;
    return plat::ExecutableDirectory() / "data";
}

}  // namespace Harrowdel

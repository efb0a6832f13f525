#include "game/data/game_settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "game/data/deployment_keys.h"
#include "platform/device/atomic_file.h"

namespace Harrowdel {

namespace {

// The application's version text of this build.
constexpr const char* kApplicationVersion = "5.1.1";

struct State {
    std::string packagedFolder = "content";
    bool running = false;
};
State& GetState() {
    static State state;
    return state;
}

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

// A deployment value: the environment's when set, else the local stand-in default.
std::string DeploymentValue(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    return value && *value ? std::string(value) : std::string(fallback);
}

}  // namespace

AppVersion AppVersion::Parse(const std::string& text) {
    AppVersion version;
    int* parts[] = {&version.major, &version.minor, &version.build, &version.revision};
    std::size_t count = 0, at = 0;
    while (true) {
        auto dot = text.find('.', at);
        std::string piece = text.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
        if (count == 4 || piece.empty() || piece.find_first_not_of("0123456789") != std::string::npos)
            throw std::invalid_argument("not a version: \"" + text + "\"");
        *parts[count++] = std::stoi(piece);
        if (dot == std::string::npos) break;
        at = dot + 1;
    }
    if (count < 2) throw std::invalid_argument("not a version: \"" + text + "\"");
    return version;
}

std::string AppVersion::ToString() const {
    std::string text = std::to_string(major) + "." + std::to_string(minor);
    if (build >= 0) text += "." + std::to_string(build);
    if (revision >= 0) text += "." + std::to_string(revision);
    return text;
}

std::string GameSettings::ShortVersionString() {
    return kApplicationVersion;
}

const AppVersion& GameSettings::Version() {
    static const AppVersion version = AppVersion::Parse(ShortVersionString());
    return version;
}

const std::string& GameSettings::FullVersionString() {
    static const std::string full = [] {
        auto text = plat::ReadWholeFile(std::filesystem::path(PackagedFolder()) / "BuildNumber");
        std::string build = text ? Trimmed(*text) : std::string();
        return ShortVersionString() + "." + (build.empty() ? std::string("0") : build);
    }();
    return full;
}

std::string GameSettings::AppleTeamID() {
    if (!GetState().running) throw std::logic_error("the Apple team id is known only while the application runs");
    return AppleTeamID_China;
}

DeploymentValues GameSettings::Deployment() {
    // Each deployment supplies its own values; without them the game talks to the stand-in server beside it.
    // The stand-in trusts only its own access tokens, so its social defaults open nothing.
    // The identity backend's three values are stored enciphered.
    return DeploymentValues{GKPR::AI(), GKPR::AT(), GKPR::SU(),
                            DeploymentValue("HARROWDEL_SOCIAL_TOKEN_KEY", "localstand-in"),
                            DeploymentValue("HARROWDEL_GUILD_EVIDENCE", "localStandInGuildEvidence0")};
}

void GameSettings::GameConnectionSettings() {
    throw std::logic_error("the game server's settings come from the root context in this edition");
}

void GameSettings::SetPackagedFolder(std::string folder) {
    GetState().packagedFolder = std::move(folder);
}
const std::string& GameSettings::PackagedFolder() {
    return GetState().packagedFolder;
}
void GameSettings::SetRunning(bool running) {
    GetState().running = running;
}

}  // namespace Harrowdel

#include "platform/device/data_directory.h"

#include <cstdlib>
#include <mutex>

#include "platform/core/log.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

struct Override {
    std::mutex mutex;
    fs::path folder;
};

Override& TheOverride() {
    static Override state;
    return state;
}

}  // namespace

fs::path DefaultDataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG base directory rules say to ignore a relative value.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "harrowdel";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "harrowdel";
    return fs::current_path() / "harrowdel-data";
}

fs::path DataDirectory() {
    fs::path folder;
    {
        Override& state = TheOverride();
        std::lock_guard lock(state.mutex);
        folder = state.folder.empty() ? DefaultDataDirectory() : state.folder;
    }
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) Log(LogLevel::Warning, "{}: cannot create the data folder ({})", folder.string(), error.message());
    return folder;
}

void SetDataDirectory(fs::path folder) {
    Override& state = TheOverride();
    std::lock_guard lock(state.mutex);
    state.folder = std::move(folder);
}

}  // namespace plat

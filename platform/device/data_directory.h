// Where the game keeps what it stores on this device.
#pragma once

#include <filesystem>

namespace plat {

// $XDG_DATA_HOME/harrowdel when that is an absolute path, else ~/.local/share/harrowdel.
std::filesystem::path DefaultDataDirectory();

// The folder in use: the one set by SetDataDirectory(), else the default. Created when missing.
std::filesystem::path DataDirectory();

// Overrides the folder for the rest of the run (the host's --data-dir, and tests); an empty path restores the default.
void SetDataDirectory(std::filesystem::path folder);

}  // namespace plat

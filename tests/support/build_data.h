#pragma once

#include <cstdlib>
#include <filesystem>

namespace plat::testing {

// The baked data folder of the build the running tests belong to. The test runner names it; a test program started
// by hand from the source root falls back to the development build's.
inline std::filesystem::path BuildDataDir() {
    if (const char* data = std::getenv("HARROWDEL_DATA")) return data;
    const char* root = std::getenv("HARROWDEL_ROOT");
    return std::filesystem::path(root ? root : ".") / "build/dev/data";
}

}  // namespace plat::testing

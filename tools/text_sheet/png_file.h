// Writing an RGBA image as a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// Writes 8-bit RGBA pixels, rows top first; false if the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace tools

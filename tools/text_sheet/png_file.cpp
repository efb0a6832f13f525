// PNG output through libpng.
#include "tools/text_sheet/png_file.h"

#include <png.h>

#include <cstdio>

namespace tools {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports a failure in any later png_ call by jumping back to this setjmp, which then
    // returns non-zero, so one branch frees both structs and closes the file. The three pointers
    // are set before it and not changed afterwards, so they still hold after the jump.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(&rgba[static_cast<std::size_t>(y) * width * 4]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // The last buffered bytes may reach the disk only at fclose, so its result counts towards
    // success.
    return std::fclose(file) == 0;
}

}  // namespace tools

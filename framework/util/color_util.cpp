/*
 * Converts colours between hexadecimal texts, bytes and floats and recolours them with plain
 * functions that keep no state. Both single-text readers go through ReadRgb, which turns digit
 * pairs into bytes, and the list readers call them text by text. HSVInvert takes the longest path:
 * bytes to ToHsv, the hue turned, then ToRgb and ToByte back to bytes.
 */
#include "framework/util/color_util.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

namespace kestrel::util::ColorUtil {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::invalid_argument(fmt::format("'{}' is not a hexadecimal digit", c));
}

// The length is checked before the loop, so the six reads stay inside the text. A pair is high
// digit times 16 plus low digit: "1F" gives 1 * 16 + 15 = 31. A leading '#' is no digit and
// throws.
glm::u8vec3 ReadRgb(std::string_view hex) {
    if (hex.size() < 6) throw std::out_of_range("a colour needs six hexadecimal digits");
    glm::u8vec3 rgb;
    for (std::size_t i = 0; i < 3; ++i)
        rgb[static_cast<int>(i)] = static_cast<std::uint8_t>(HexDigit(hex[2 * i]) * 16 + HexDigit(hex[2 * i + 1]));
    return rgb;
}

struct Hsv {
    double hue = 0.0;
    double saturation = 0.0;
    double value = 0.0;
};

// Expects channels in 0..1 and gives the hue in degrees. Blue (0, 0, 1) has d = 1 and blue as its
// maximum, so the hue is 60 * (0 + 4) = 240. Greys have d = 0 and keep hue 0.
Hsv ToHsv(double r, double g, double b) {
    double max = std::max({r, g, b});
    double min = std::min({r, g, b});
    double d = max - min;
    Hsv hsv;
    if (d > 0.0) {
        if (max == r)
            hsv.hue = 60.0 * ((g - b) / d);
        else if (max == g)
            hsv.hue = 60.0 * ((b - r) / d + 2.0);
        else
            hsv.hue = 60.0 * ((r - g) / d + 4.0);
        // Reds leaning to blue come out negative: (1, 0, 0.5) gives -30, which becomes 330.
        if (hsv.hue < 0.0) hsv.hue += 360.0;
    }
    // Black skips this, as d / max would divide by zero.
    if (max > 0.0) {
        hsv.saturation = d / max;
        hsv.value = max;
    }
    return hsv;
}

glm::dvec3 ToRgb(const Hsv& hsv) {
    const double v = hsv.value;
    if (hsv.saturation == 0.0) return {v, v, v};
    // HSVInvert turns hue 0 into 360. Undivided into sector 0, that would be sector 6 and reach
    // the default case, where red would come out as magenta.
    double h = hsv.hue >= 360.0 ? 0.0 : hsv.hue / 60.0;
    int sector = static_cast<int>(h);
    double f = h - sector;
    double p = v * (1.0 - hsv.saturation);
    double q = v * (1.0 - hsv.saturation * f);
    double t = v * (1.0 - hsv.saturation * (1.0 - f));
    switch (sector) {
        case 0:
            return {v, t, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, t};
        case 3:
            return {p, q, v};
        case 4:
            return {t, p, v};
        default:
            return {v, p, q};
    }
}

// The clamp comes first because converting a double outside the byte's range is undefined.
std::uint8_t ToByte(double channel) {
    return static_cast<std::uint8_t>(std::nearbyint(std::clamp(channel, 0.0, 1.0) * 255.0));  // halves to even
}

}  // namespace

std::string ColorToHex(glm::u8vec4 color) {
    return fmt::format("{:02X}{:02X}{:02X}", color.x, color.y, color.z);
}

glm::vec4 HexToColor(std::string_view hex, float opacity) {
    glm::u8vec3 rgb = ReadRgb(hex);
    return {rgb.x / 255.0f, rgb.y / 255.0f, rgb.z / 255.0f, opacity};
}

glm::u8vec4 HexToColor32(std::string_view hex, std::uint8_t opacity) {
    glm::u8vec3 rgb = ReadRgb(hex);
    return {rgb.x, rgb.y, rgb.z, opacity};
}

// One unreadable text throws out of the whole call, so no partial list is returned.
std::vector<glm::vec4> HexToColor(const std::vector<std::string>& hex) {
    std::vector<glm::vec4> colours;
    colours.reserve(hex.size());
    for (const std::string& text : hex) colours.push_back(HexToColor(text, 1.0f));
    return colours;
}

std::vector<glm::u8vec4> HexToColor32(const std::vector<std::string>& hex) {
    std::vector<glm::u8vec4> colours;
    colours.reserve(hex.size());
    for (const std::string& text : hex) colours.push_back(HexToColor32(text, 255));
    return colours;
}

bool IsValidColorHex(std::string_view hex) {
    if (hex.empty() || hex.size() > 6) return false;
    return std::all_of(hex.begin(), hex.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

glm::vec4 MultiplyRGB(glm::vec4 color, float multiplier) {
    return {color.x * multiplier, color.y * multiplier, color.z * multiplier, color.w};
}

glm::vec4 MultiplyAlpha(glm::vec4 color, float multiplier) {
    return {color.x, color.y, color.z, color.w * multiplier};
}

glm::vec4 Combine(glm::vec4 color, float alpha) {
    return {color.x, color.y, color.z, alpha};
}

// The weights add up to 1, so white stays white and a grey keeps its level.
glm::vec4 ToGreyscale(glm::vec4 color) {
    float grey = 0.299f * color.x + 0.587f * color.y + 0.114f * color.z;
    return {grey, grey, grey, color.w};
}

glm::u8vec4 Negate(glm::u8vec4 color) {
    return {static_cast<std::uint8_t>(255 - color.x), static_cast<std::uint8_t>(255 - color.y),
            static_cast<std::uint8_t>(255 - color.z), color.w};
}

glm::u8vec4 HSVInvert(glm::u8vec4 color) {
    Hsv hsv = ToHsv(color.x / 255.0, color.y / 255.0, color.z / 255.0);
    hsv.hue = 360.0 - hsv.hue;
    glm::dvec3 rgb = ToRgb(hsv);
    return {ToByte(rgb.x), ToByte(rgb.y), ToByte(rgb.z), color.w};
}

std::string AddColorToString(std::string_view str, glm::u8vec4 color) {
    return fmt::format("<color=#{}>{}</color>", ColorToHex(color), str);
}

}  // namespace kestrel::util::ColorUtil

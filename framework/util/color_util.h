// Colour conversions: hexadecimal texts, channel products, greyscale, negation, hue inversion and colour markup.
// Float colours are glm::vec4 (0..1 a channel), byte colours glm::u8vec4.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace kestrel::util::ColorUtil {

// Six upper-case digits RRGGBB; alpha is left out.
std::string ColorToHex(glm::u8vec4 color);
// Reads the first six characters as RRGGBB: std::out_of_range when shorter, std::invalid_argument on a character
// that is no hexadecimal digit. Later characters are ignored.
glm::vec4 HexToColor(std::string_view hex, float opacity = 1.0f);
glm::u8vec4 HexToColor32(std::string_view hex, std::uint8_t opacity = 255);
std::vector<glm::vec4> HexToColor(const std::vector<std::string>& hex);
std::vector<glm::u8vec4> HexToColor32(const std::vector<std::string>& hex);
// One to six hexadecimal digits.
bool IsValidColorHex(std::string_view hex);
glm::vec4 MultiplyRGB(glm::vec4 color, float multiplier);
glm::vec4 MultiplyAlpha(glm::vec4 color, float multiplier);
// The colour with alpha replaced.
glm::vec4 Combine(glm::vec4 color, float alpha);
glm::vec4 ToGreyscale(glm::vec4 color);
glm::u8vec4 Negate(glm::u8vec4 color);
// Turns the hue to 360 minus itself; saturation, value and alpha stay.
glm::u8vec4 HSVInvert(glm::u8vec4 color);
// "<color=#RRGGBB>str</color>".
std::string AddColorToString(std::string_view str, glm::u8vec4 color);

}  // namespace kestrel::util::ColorUtil

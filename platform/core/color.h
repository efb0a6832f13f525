// Colours as designers and records write them: "#RRGGBB" or "#RRGGBBAA", or components from 0 to 1.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace plat {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        return Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    // Reads "#RRGGBB" or "#RRGGBBAA" (the hash may be left out); empty on any other text.
    static std::optional<Color> FromHex(std::string_view text) {
        if (!text.empty() && text.front() == '#') text.remove_prefix(1);
        if (text.size() != 6 && text.size() != 8) return std::nullopt;
        std::uint8_t bytes[4] = {0, 0, 0, 255};
        for (std::size_t i = 0; i < text.size(); i += 2) {
            int value = 0;
            for (std::size_t j = i; j < i + 2; ++j) {
                char c = text[j];
                int digit = c >= '0' && c <= '9'   ? c - '0'
                            : c >= 'a' && c <= 'f' ? c - 'a' + 10
                            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                   : -1;
                if (digit < 0) return std::nullopt;
                value = value * 16 + digit;
            }
            bytes[i / 2] = static_cast<std::uint8_t>(value);
        }
        return FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    }

    // True when every component is a whole number of 255ths, so that the hex form loses nothing.
    bool IsExactInBytes() const {
        for (float c : {r, g, b, a}) {
            float scaled = c * 255.0f;
            if (c < 0.0f || c > 1.0f || std::nearbyint(scaled) != scaled) return false;
        }
        return true;
    }

    // "#RRGGBB" when opaque, else "#RRGGBBAA"; components are clamped and rounded to bytes.
    std::string ToHex() const {
        auto byte = [](float c) {
            return static_cast<unsigned>(std::lround(std::fmin(std::fmax(c, 0.0f), 1.0f) * 255.0f));
        };
        if (byte(a) == 255) return fmt::format("#{:02X}{:02X}{:02X}", byte(r), byte(g), byte(b));
        return fmt::format("#{:02X}{:02X}{:02X}{:02X}", byte(r), byte(g), byte(b), byte(a));
    }

    bool operator==(const Color&) const = default;
};

}  // namespace plat

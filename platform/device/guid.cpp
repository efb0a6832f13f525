/*
 * Makes identifiers from 16 random bytes printed as hex with dashes, and checks text for that
 * shape.
 */
#include "platform/device/guid.h"

#include <cctype>

#include "platform/device/crypto.h"

namespace plat {

std::string NewGuid() {
    crypto::Bytes bytes = crypto::RandomBytes(16);
    // Keeps the low four bits and sets the high ones to 4: 0xa7 becomes 0x47.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);  // the standard variant
    std::string hex = crypto::ToHex(bytes);
    return fmt::format("{}-{}-{}-{}-{}", hex.substr(0, 8), hex.substr(8, 4), hex.substr(12, 4), hex.substr(16, 4),
                       hex.substr(20));
}

// Tests the shape alone; the version and variant digits may be any hex digit.
bool IsGuid(std::string_view text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

}  // namespace plat

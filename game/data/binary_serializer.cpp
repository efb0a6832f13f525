/*
 * Converts between bytes and Base64 text, and turns a text into the UTF-16 bytes that messages
 * carry.
 */
#include "game/data/binary_serializer.h"

#include "framework/util/text.h"
#include "platform/device/crypto.h"

namespace kestrel::io {

std::string ToBase64(std::span<const std::uint8_t> bytes) {
    return plat::crypto::Base64Encode(bytes);
}

std::vector<std::uint8_t> FromBase64(const std::string& text) {
    auto decoded = plat::crypto::Base64Decode(text);
    return std::vector<std::uint8_t>(decoded.begin(), decoded.end());
}

std::vector<std::uint8_t> Utf16Bytes(const std::string& text) {
    std::vector<std::uint8_t> bytes;
    for (char16_t unit : util::ToUtf16(text)) {
        // Low byte first whatever the machine's own order: "A" (0x0041) becomes 41 00. A character
        // that needs a surrogate pair takes four bytes.
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

}  // namespace kestrel::io

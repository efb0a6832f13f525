/*
 * Converts a 128-bit hash between its two 64-bit halves and 32 hexadecimal digits.
 */
#include "framework/io/bundle_hash.h"

#include <fmt/format.h>

namespace kestrel::livefeature {

Hash128 Hash128::Parse(const std::string& text) {
    if (text.size() != 32) return {};
    Hash128 hash;
    for (std::size_t i = 0; i < 32; ++i) {
        char c = text[i];
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0) return {};
        auto& part = i < 16 ? hash.high : hash.low;
        // Each digit shifts the half up four bits, so the first digit ends up highest: 1 then f
        // gives 1 * 16 + 15 = 31.
        part = part << 4 | static_cast<std::uint64_t>(digit);
    }
    return hash;
}

std::string Hash128::ToString() const {
    return fmt::format("{:016x}{:016x}", high, low);
}

}  // namespace kestrel::livefeature

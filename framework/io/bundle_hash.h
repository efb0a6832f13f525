// The content hash of a bundle, which is also its version in the bundle cache.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace kestrel::livefeature {

// A bundle's 128-bit content hash, also its version in the bundle cache. All zero means no hash.
struct Hash128 {
    std::uint64_t high = 0;
    std::uint64_t low = 0;

    // The value of 32 hexadecimal digits; anything else gives zero.
    static Hash128 Parse(const std::string& text);
    std::string ToString() const;
    bool IsValid() const { return high != 0 || low != 0; }
    auto operator<=>(const Hash128&) const = default;
};

}  // namespace kestrel::livefeature

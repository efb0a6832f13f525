// Cryptography for stored and sent data: AES-256-CBC, PBKDF2, SHA-256, SHA-1, Base64 and secure random bytes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace plat::crypto {

using Bytes = std::vector<std::uint8_t>;

// Bad input (wrong key or IV size, failed padding check, text that is not Base64) or a library failure.
class CryptoError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The bytes of a text (its UTF-8 form) and back.
Bytes ToBytes(std::string_view text);
std::string ToText(std::span<const std::uint8_t> bytes);
std::string ToHex(std::span<const std::uint8_t> bytes);

// AES-256 in CBC mode with PKCS#7 padding; the key has 32 bytes and the IV 16.
Bytes AesCbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                    std::span<const std::uint8_t> plain);
// Throws CryptoError when the padding does not check out, which is how a wrong key usually shows.
Bytes AesCbcDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                    std::span<const std::uint8_t> cipher);

// PBKDF2 (RFC 2898) with HMAC-SHA-1.
Bytes Pbkdf2HmacSha1(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt, int iterations,
                     std::size_t length);

std::array<std::uint8_t, 32> Sha256(std::span<const std::uint8_t> data);
std::array<std::uint8_t, 20> Sha1(std::span<const std::uint8_t> data);
// HMAC (RFC 2104) with SHA-256.
std::array<std::uint8_t, 32> HmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message);

// Standard Base64 with padding. Decoding skips white space and throws CryptoError on anything else invalid.
std::string Base64Encode(std::span<const std::uint8_t> bytes);
Bytes Base64Decode(std::string_view text);

// Bytes from the system's cryptographic random source.
Bytes RandomBytes(std::size_t count);

}  // namespace plat::crypto

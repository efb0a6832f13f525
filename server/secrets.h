// Password hashes, random tokens and message signatures of the stand-in server.
#pragma once

#include <string>
#include <string_view>

namespace server {

struct PasswordHash {
    std::string salt;  // hex
    std::string hash;  // hex
    int iterations = 0;
};

// Derives a fresh salted hash with PBKDF2-HMAC-SHA256.
PasswordHash HashPassword(std::string_view password, int iterations);
// Compares in constant time with the stored hash.
bool VerifyPassword(std::string_view password, const PasswordHash& stored);

// Random bytes from the system's generator, as lower-case hex.
std::string RandomHex(int bytes);
// A code a player can type, from an alphabet without look-alike letters; kept without separators.
std::string RandomRecoveryCode();
// Shows a code in groups of four.
std::string FormatRecoveryCode(std::string_view code);
// Upper-cases a typed code and drops separators, so "abcd-efgh" and "ABCDEFGH" are one code.
std::string NormalizeRecoveryCode(std::string_view typed);

std::string Sha256Hex(std::string_view text);
std::string HmacSha256Hex(std::string_view key, std::string_view message);
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace server

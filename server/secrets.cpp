#include "server/secrets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <cctype>
#include <stdexcept>
#include <vector>

namespace server {
namespace {

std::string ToHex(const unsigned char* data, std::size_t size) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(size * 2, '0');
    for (std::size_t i = 0; i < size; ++i) {
        text[2 * i] = digits[data[i] >> 4];
        text[2 * i + 1] = digits[data[i] & 15];
    }
    return text;
}

std::vector<unsigned char> RandomBytes(int count) {
    std::vector<unsigned char> bytes(static_cast<std::size_t>(count));
    if (RAND_bytes(bytes.data(), count) != 1) throw std::runtime_error("no random bytes available");
    return bytes;
}

std::vector<unsigned char> FromHex(std::string_view text) {
    std::vector<unsigned char> bytes;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        int high = nibble(text[i]), low = nibble(text[i + 1]);
        if (high < 0 || low < 0) return {};
        bytes.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    return bytes;
}

std::string Derive(std::string_view password, const std::vector<unsigned char>& salt, int iterations) {
    unsigned char key[32];
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(), sizeof key, key) != 1)
        throw std::runtime_error("password hashing failed");
    return ToHex(key, sizeof key);
}

// No 0/O, 1/I/L, so a code read aloud or copied by hand survives.
constexpr std::string_view kCodeAlphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";

}  // namespace

PasswordHash HashPassword(std::string_view password, int iterations) {
    auto salt = RandomBytes(16);
    return {ToHex(salt.data(), salt.size()), Derive(password, salt, iterations), iterations};
}

bool VerifyPassword(std::string_view password, const PasswordHash& stored) {
    auto salt = FromHex(stored.salt);
    if (salt.empty() || stored.iterations <= 0) return false;
    return ConstantTimeEquals(Derive(password, salt, stored.iterations), stored.hash);
}

std::string RandomHex(int bytes) {
    auto data = RandomBytes(bytes);
    return ToHex(data.data(), data.size());
}

std::string RandomRecoveryCode() {
    std::string code;
    while (code.size() < 16) {
        // Rejection sampling keeps every letter equally likely.
        unsigned char byte = RandomBytes(1)[0];
        if (byte < 256 / kCodeAlphabet.size() * kCodeAlphabet.size())
            code += kCodeAlphabet[byte % kCodeAlphabet.size()];
    }
    return code;
}

std::string FormatRecoveryCode(std::string_view code) {
    std::string text;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (i > 0 && i % 4 == 0) text += '-';
        text += code[i];
    }
    return text;
}

std::string NormalizeRecoveryCode(std::string_view typed) {
    std::string code;
    for (char c : typed) {
        if (c == '-' || c == ' ') continue;
        code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return code;
}

std::string Sha256Hex(std::string_view text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    return ToHex(digest, sizeof digest);
}

std::string HmacSha256Hex(std::string_view key, std::string_view message) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
         message.size(), digest, &size);
    return ToHex(digest, size);
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace server

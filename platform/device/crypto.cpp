#include "platform/device/crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <memory>

namespace plat::crypto {
namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

void CheckKey(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv) {
    if (key.size() != 32) throw CryptoError(fmt::format("AES-256 needs a 32-byte key, not {}", key.size()));
    if (iv.size() != 16) throw CryptoError(fmt::format("AES-CBC needs a 16-byte IV, not {}", iv.size()));
}

Bytes RunCipher(bool encrypt, std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                std::span<const std::uint8_t> input) {
    CheckKey(key, iv);
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context ||
        EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
        throw CryptoError("AES: cannot set up the cipher");
    }
    Bytes output(input.size() + 16);
    int written = 0;
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) != 1) {
        throw CryptoError("AES: cipher failed");
    }
    int last = 0;
    if (EVP_CipherFinal_ex(context.get(), output.data() + written, &last) != 1) {
        throw CryptoError(encrypt ? "AES: cipher failed" : "AES: bad padding (wrong key or damaged data)");
    }
    output.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(last));
    return output;
}

template <std::size_t N>
std::array<std::uint8_t, N> Digest(const EVP_MD* kind, std::span<const std::uint8_t> data) {
    std::array<std::uint8_t, N> out{};
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), out.data(), &length, kind, nullptr) != 1 || length != N) {
        throw CryptoError("digest failed");
    }
    return out;
}

}  // namespace

Bytes ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

std::string ToText(std::span<const std::uint8_t> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::string ToHex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

Bytes AesCbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                    std::span<const std::uint8_t> plain) {
    return RunCipher(true, key, iv, plain);
}

Bytes AesCbcDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                    std::span<const std::uint8_t> cipher) {
    if (cipher.empty() || cipher.size() % 16 != 0) {
        throw CryptoError(fmt::format("AES: {} bytes is not a whole number of blocks", cipher.size()));
    }
    return RunCipher(false, key, iv, cipher);
}

Bytes Pbkdf2HmacSha1(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt, int iterations,
                     std::size_t length) {
    if (iterations < 1) throw CryptoError("PBKDF2 needs at least one iteration");
    Bytes out(length);
    if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password.data()), static_cast<int>(password.size()),
                          salt.data(), static_cast<int>(salt.size()), iterations, EVP_sha1(), static_cast<int>(length),
                          out.data()) != 1) {
        throw CryptoError("PBKDF2 failed");
    }
    return out;
}

std::array<std::uint8_t, 32> Sha256(std::span<const std::uint8_t> data) {
    return Digest<32>(EVP_sha256(), data);
}

std::array<std::uint8_t, 20> Sha1(std::span<const std::uint8_t> data) {
    return Digest<20>(EVP_sha1(), data);
}

std::array<std::uint8_t, 32> HmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message) {
    std::array<std::uint8_t, 32> out{};
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), message.data(), message.size(), out.data(),
              &length) ||
        length != out.size())
        throw CryptoError("HMAC-SHA-256 failed");
    return out;
}

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(written));
    return text;
}

Bytes Base64Decode(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text) {
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') compact += c;
    }
    if (compact.size() % 4 != 0) throw CryptoError("Base64: the length is not a multiple of four");
    std::size_t padding = 0;
    for (std::size_t i = 0; i < compact.size(); ++i) {
        char c = compact[i];
        bool letter =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (c == '=') {
            // Padding only at the end, at most two.
            if (i + 2 < compact.size() || ++padding > 2) throw CryptoError("Base64: misplaced padding");
        } else if (!letter || padding > 0) {
            throw CryptoError(fmt::format("Base64: invalid character at {}", i));
        }
    }
    Bytes out(compact.size() / 4 * 3);
    int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(compact.data()),
                                  static_cast<int>(compact.size()));
    if (written < 0) throw CryptoError("Base64: cannot decode");
    out.resize(static_cast<std::size_t>(written) - padding);
    return out;
}

Bytes RandomBytes(std::size_t count) {
    Bytes out(count);
    if (count > 0 && RAND_bytes(out.data(), static_cast<int>(count)) != 1) throw CryptoError("no random bytes");
    return out;
}

}  // namespace plat::crypto

/*
 * Enciphers text under a key derived afresh for each message from the password, one scramble and
 * one salt. Encrypt draws the two table indexes at random and writes them in clear as the first
 * two bytes; Decrypt reads them back to derive the same key. The order of both tables is therefore
 * part of the stored format. Both ends also agree on a random prefix of saltSize bytes, which
 * Encrypt puts before the text and Decrypt drops.
 */
#include "game/player/local/cipher_json.h"

#include <chrono>
#include <random>

#include "platform/device/crypto.h"

namespace kestrel::sync::json {

namespace crypto = plat::crypto;

namespace {

constexpr int kIterations = 1000;

// Characters at even positions, then those at odd positions; "ab" and shorter stay as they are.
std::string EvensThenOdds(const std::string& text) {
    // For longer texts the order changes: "abcde" becomes "ace" followed by "bd", so "acebd".
    if (text.size() < 3) return text;
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); i += 2) result += text[i];
    for (std::size_t i = 1; i < text.size(); i += 2) result += text[i];
    return result;
}

}  // namespace

const std::array<PasswordScramble, 3>& CipherJson::Scramble() {
    // A message stores the position in this table, so reordering the entries would make existing
    // texts derive another key.
    static const std::array<PasswordScramble, 3> table = {
        [](const std::string& password) { return password; },
        [](const std::string& password) { return std::string(password.rbegin(), password.rend()); },
        &EvensThenOdds,
    };
    return table;
}

CipherKey CipherJson::DeriveKey(const std::string& password, int scrambleIndex, const std::string& salt) {
    // The bounds check of at() also catches a negative index, which the cast turns into a huge
    // one.
    const auto& scramble = Scramble().at(static_cast<std::size_t>(scrambleIndex));
    auto hashed = crypto::Sha256(crypto::ToBytes(scramble(password)));
    crypto::Bytes derived = crypto::Pbkdf2HmacSha1(hashed, crypto::ToBytes(salt), kIterations, 48);
    CipherKey result;
    // The 48 derived bytes split into 0 to 31 for the key and 32 to 47 for the initialisation
    // vector.
    result.key.assign(derived.begin(), derived.begin() + 32);
    result.iv.assign(derived.begin() + 32, derived.end());
    return result;
}

CipherJson::CipherJson(plat::Ref<ICipherPassword> password, std::vector<std::string> salts,
                       std::shared_ptr<Harrowdel::IJson> json)
    : password(std::move(password)),
      salts(std::move(salts)),
      json(json ? std::move(json) : std::make_shared<Harrowdel::JsonLibJson>()) {}

// Read anew on each call, so a changed password counts from the next message. A missing provider
// and a missing value both give the empty text that HasPassword takes as none.
std::string CipherJson::Password() const {
    if (!password) return {};
    const auto& value = password->Data();
    return value ? *value : std::string();
}

bool CipherJson::HasPassword() const {
    return !Password().empty();
}

std::string CipherJson::Encrypt(const std::string& text) {
    if (salts.empty()) throw crypto::CryptoError("the salt table is empty");
    // The indexes only need to vary; the secret part is the random prefix and the key.
    std::mt19937 random(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    // Both bounds are inclusive, hence the minus one. The index must fit the single byte it is
    // stored in, so the table can hold at most 256 salts.
    int saltIndex = std::uniform_int_distribution<int>(0, static_cast<int>(salts.size()) - 1)(random);
    // The upper bound 2 is the last index of the three scrambles and has to follow that table's
    // size.
    int scrambleIndex = std::uniform_int_distribution<int>(0, 2)(random);
    CipherKey key = DeriveKey(Password(), scrambleIndex, salts[static_cast<std::size_t>(saltIndex)]);
    // The same indexes give the same key and vector again; the random bytes vary the first block,
    // and CBC chaining carries the difference into the later ones.
    crypto::Bytes plain = crypto::RandomBytes(saltSize);
    auto body = crypto::ToBytes(text);
    plain.insert(plain.end(), body.begin(), body.end());
    crypto::Bytes cipher = crypto::AesCbcEncrypt(key.key, key.iv, plain);
    crypto::Bytes message;
    message.reserve(cipher.size() + 2);
    message.push_back(static_cast<std::uint8_t>(scrambleIndex));
    message.push_back(static_cast<std::uint8_t>(saltIndex));
    message.insert(message.end(), cipher.begin(), cipher.end());
    return crypto::Base64Encode(message);
}

std::string CipherJson::Decrypt(const std::string& text) {
    crypto::Bytes message = crypto::Base64Decode(text);
    if (message.size() < 2) throw crypto::CryptoError("the enciphered text is too short");
    int scrambleIndex = message[0];
    int saltIndex = message[1];
    // Both indexes come from the text itself, so they are checked before any lookup. As unsigned
    // bytes they cannot be negative.
    if (scrambleIndex >= static_cast<int>(Scramble().size()))
        throw std::out_of_range("the scramble index " + std::to_string(scrambleIndex) + " is outside the table");
    if (saltIndex >= static_cast<int>(salts.size()))
        throw std::out_of_range("the salt index " + std::to_string(saltIndex) + " is outside the table");
    if (!HasPassword()) throw crypto::CryptoError("there is no password to decipher with");
    CipherKey key = DeriveKey(Password(), scrambleIndex, salts[static_cast<std::size_t>(saltIndex)]);
    crypto::Bytes plain = crypto::AesCbcDecrypt(key.key, key.iv, std::span<const std::uint8_t>(message).subspan(2));
    if (plain.size() < saltSize) throw crypto::CryptoError("the enciphered text is too short");
    return crypto::ToText(std::span<const std::uint8_t>(plain).subspan(saltSize));
}

}  // namespace kestrel::sync::json

// Enciphered JSON: records of a type marked as enciphered are written as their JSON text, enciphered with AES and
// wrapped in Base64, and read back from either form; every other type passes through as plain JSON. The key comes
// from a password (the player's database id) and one of a fixed table of salts; it hides the text, nothing more.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/backend/network/token_providers.h"
#include "game/player/json_adapter.h"
#include "platform/core/object.h"
#include "platform/doc/json.h"

namespace kestrel::sync::json {

// Marks a record type whose JSON is enciphered: specialise it as std::true_type for the type itself (a marked base
// class does not mark its derived types).
template <class T>
struct CipherAttribute : std::false_type {};

template <class T>
constexpr bool IsCipher() {
    return CipherAttribute<std::remove_cvref_t<T>>::value;
}

class ICipher {
  public:
    virtual ~ICipher() = default;
    virtual std::string Encrypt(const std::string& text) = 0;
    // Throws plat::crypto::CryptoError (or std::out_of_range for an index outside the tables) on text that the
    // same password and salt table did not write.
    virtual std::string Decrypt(const std::string& text) = 0;
};

// A function applied to the password before the key is derived.
using PasswordScramble = std::function<std::string(const std::string&)>;

// Key and initialisation vector of one message.
struct CipherKey {
    std::vector<std::uint8_t> key;  // 32 bytes, AES-256
    std::vector<std::uint8_t> iv;   // 16 bytes
};

class CipherJson : public plat::Object, public ICipher {
  public:
    static constexpr int saltSize = 4;

    // The three scramble functions: the password as it is, and two fixed rearrangements of its characters (the
    // second leaves passwords shorter than 3 characters unchanged). Kept once chosen: they decide what reads back.
    static const std::array<PasswordScramble, 3>& Scramble();
    // SHA-256 of the scrambled password, PBKDF2-HMAC-SHA-1 over it and the salt, 1000 rounds, 48 bytes.
    static CipherKey DeriveKey(const std::string& password, int scrambleIndex, const std::string& salt);

    // The plain JSON text is written and read by the wrapped adapter: the root's, as a rule; a plain record
    // adapter when none is given.
    CipherJson(plat::Ref<ICipherPassword> password, std::vector<std::string> salts,
               std::shared_ptr<Harrowdel::IJson> json = nullptr);

    // Enciphered when T is marked and there is a password, plain JSON otherwise.
    template <class T>
    std::string Serialize(const T& obj) {
        std::string text = json->Serialize(obj);
        if (IsCipher<T>() && HasPassword()) return Encrypt(text);
        return text;
    }
    // Text of a marked type that does not start with "{" is deciphered first, so plain records still read.
    template <class T>
    void Deserialize(const std::string& data, T& value) {
        if (IsCipher<T>() && !data.starts_with("{")) {
            json->DeserializeInto(Decrypt(data), value);
            return;
        }
        json->DeserializeInto(data, value);
    }

    std::string Encrypt(const std::string& text) override;
    std::string Decrypt(const std::string& text) override;
    bool HasPassword() const;

  private:
    std::string Password() const;

    plat::Ref<ICipherPassword> password;
    std::vector<std::string> salts;
    std::shared_ptr<Harrowdel::IJson> json;
};

// Returns the text unchanged, where no encipherment is wanted.
class DummyCipher : public plat::Object, public ICipher {
  public:
    std::string Encrypt(const std::string& text) override { return text; }
    std::string Decrypt(const std::string& text) override { return text; }
};

}  // namespace kestrel::sync::json

namespace Harrowdel {
class Player;
}  // namespace Harrowdel

// The player record is kept enciphered wherever it is stored through the cipher.
template <>
struct kestrel::sync::json::CipherAttribute<Harrowdel::Player> : std::true_type {};

namespace Harrowdel {

// The 256 salts of the enciphered files: distinct lowercase version-4 UUID texts, fixed once and kept, since a text
// can only be read with the table it was written with.
class Salts {
  public:
    static const std::vector<std::string>& salts();
};

}  // namespace Harrowdel

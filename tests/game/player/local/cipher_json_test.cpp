// Enciphered JSON: the primitives against published vectors, the message form, and what reads back.
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "framework/core/data_provider.h"
#include "game/player/local/cipher_json.h"
#include "game/player/player.h"
#include "platform/core/reflect.h"
#include "platform/device/crypto.h"

namespace cipher_test {
// Secret and Open differ in the way that matters here: Secret is marked for enciphering by the
// CipherAttribute specialisation, and Open is not.
struct Secret {
    std::string Id;
    int energy = 0;
};
struct Open {
    std::string Id;
};
// Fields are written in the order listed here, and the tests compare the JSON text literally, so
// reordering them breaks those checks.
PLAT_RECORD(Secret, Id, energy);
PLAT_RECORD(Open, Id);
}  // namespace cipher_test

// This must stand before the first use of the trait for Secret, since C++ does not allow
// specialising a template after it has been instantiated for that type.
template <>
struct kestrel::sync::json::CipherAttribute<cipher_test::Secret> : std::true_type {};

namespace {

using namespace kestrel::sync::json;
namespace crypto = plat::crypto;
using cipher_test::Open;
using cipher_test::Secret;

// Dispatch sets the current password. The cipher holds this same object, so a change takes effect
// on its next call.
class Password : public kestrel::util::DataProvider<kestrel::network::OptionalText>, public ICipherPassword {};

crypto::Bytes FromHex(std::string_view hex) {
    crypto::Bytes bytes;
    // Digits are taken in pairs and a leftover one is dropped: "abc" gives the single byte ab.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

struct CipherJsonTest : ::testing::Test {
    // Declared before cipher, whose initialiser uses it; members are initialised in declaration
    // order.
    plat::Ref<Password> password = plat::New<Password>();
    plat::Ref<CipherJson> cipher =
        plat::New<CipherJson>(plat::Ref<ICipherPassword>(password), Harrowdel::Salts::salts());
};

TEST(CipherPrimitives, MatchThePublishedAesAndPbkdf2Vectors) {
    // RFC 6070, HMAC-SHA-1.
    EXPECT_EQ(crypto::ToHex(crypto::Pbkdf2HmacSha1(crypto::ToBytes("password"), crypto::ToBytes("salt"), 4096, 20)),
              "4b007901b765489abead49d926f721d065a429c1");
    EXPECT_EQ(crypto::ToHex(crypto::Pbkdf2HmacSha1(crypto::ToBytes("passwordPASSWORDpassword"),
                                                   crypto::ToBytes("saltSALTsaltSALTsaltSALTsaltSALTsalt"), 4096, 25)),
              "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038");
    // NIST SP 800-38A, F.2.5: CBC-AES256, first block.
    crypto::Bytes key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    crypto::Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
    crypto::Bytes block = crypto::AesCbcEncrypt(key, iv, FromHex("6bc1bee22e409f96e93d7e117393172a"));
    // Only the first 16 bytes are compared, because the vector covers one block and the output may
    // be longer.
    EXPECT_EQ(crypto::ToHex(std::span(block).first(16)), "f58c4c04d6e5f1ba779eabfb5f7bfbd6");

    // The key of a message is the derivation above over the SHA-256 of the scrambled password.
    CipherKey derived = CipherJson::DeriveKey("abc", 0, "salt");
    auto hashed = crypto::Sha256(crypto::ToBytes("abc"));
    crypto::Bytes expected = crypto::Pbkdf2HmacSha1(hashed, crypto::ToBytes("salt"), 1000, 48);
    EXPECT_EQ(derived.key, crypto::Bytes(expected.begin(), expected.begin() + 32));
    EXPECT_EQ(derived.iv, crypto::Bytes(expected.begin() + 32, expected.end()));
}

TEST(CipherTables, SaltsAreDistinctVersionFourUuidsAndScramblesArePermutations) {
    const auto& salts = Harrowdel::Salts::salts();
    // One byte of a message selects the salt, so 256 entries cover each value that byte can hold.
    ASSERT_EQ(salts.size(), 256u);
    std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    for (const auto& salt : salts) EXPECT_TRUE(std::regex_match(salt, uuid)) << salt;
    EXPECT_EQ(std::set<std::string>(salts.begin(), salts.end()).size(), 256u);

    const auto& scramble = CipherJson::Scramble();
    EXPECT_EQ(scramble[0]("database-id"), "database-id");
    for (int i = 1; i < 3; ++i) {
        // Sixteen different characters, so a reordering cannot go unnoticed by swapping equal
        // ones.
        std::string text = "0123456789abcdef";
        std::string mixed = scramble[i](text);
        EXPECT_NE(mixed, text);
        EXPECT_TRUE(std::is_permutation(mixed.begin(), mixed.end(), text.begin()));
    }
    EXPECT_EQ(scramble[2]("ab"), "ab");
    // Fixed once: these decide what reads back.
    EXPECT_EQ(scramble[1]("abcd"), "dcba");
    // Characters at even positions come first, a c e, then the odd ones, b d. By the same rule
    // "ab" stays "ab", as checked above.
    EXPECT_EQ(scramble[2]("abcde"), "acebd");
}

TEST_F(CipherJsonTest, WithoutAPasswordMarkedRecordsArePlainAndReadEitherWay) {
    std::string plain = cipher->Serialize(Secret{"p1", 5});
    EXPECT_EQ(plain, R"({"Id":"p1","energy":5})");
    Secret read;
    cipher->Deserialize(plain, read);
    EXPECT_EQ(read.energy, 5);
    // Setting a password must not shut out records that were saved as plain JSON before there was
    // one.
    password->Dispatch(std::string("db-1234"));
    Secret again;
    cipher->Deserialize(plain, again);
    EXPECT_EQ(again.Id, "p1");
}

TEST_F(CipherJsonTest, MarkedRecordsAreEncipheredAndReadOnlyWithTheirPassword) {
    password->Dispatch(std::string("db-1234"));
    std::string first = cipher->Serialize(Secret{"p1", 5});
    std::string second = cipher->Serialize(Secret{"p1", 5});
    // Base64 has no brace in its alphabet, so a leading brace tells plain JSON from a message.
    EXPECT_FALSE(first.starts_with("{"));
    // The same record gives a different message each time, so compare deciphered text, never the
    // messages.
    EXPECT_NE(first, second);
    for (const auto& text : {first, second}) {
        EXPECT_EQ(cipher->Decrypt(text), R"({"Id":"p1","energy":5})");
        Secret read;
        cipher->Deserialize(text, read);
        EXPECT_EQ(read.energy, 5);
    }
    // The message form: scramble index, salt index, then whole AES blocks of the 4-byte prefix and the text.
    crypto::Bytes message = crypto::Base64Decode(first);
    EXPECT_LT(message[0], 3);
    EXPECT_EQ((message.size() - 2) % 16, 0u);
    // The text has 22 characters; with the prefix that is 26, which pads to 32. Padding is always
    // added, so an exact 32 would grow to 48.
    EXPECT_EQ(message.size() - 2, (4 + 22) / 16 * 16 + 16);

    password->Dispatch(std::string("db-9999"));
    Secret wrong;
    EXPECT_ANY_THROW(cipher->Deserialize(first, wrong));
    password->Dispatch(std::string());
    EXPECT_ANY_THROW(cipher->Decrypt(first));
}

TEST_F(CipherJsonTest, ThePlayerRecordIsEncipheredOnlyWithAPassword) {
    Harrowdel::Player player;
    player.energy = 17;
    std::string plain = cipher->Serialize(player);
    EXPECT_TRUE(plain.starts_with("{"));
    password->Dispatch(std::string("0123456789abcdef"));
    std::string sealed = cipher->Serialize(player);
    EXPECT_FALSE(sealed.starts_with("{"));
    // Enciphering wraps exactly the JSON that is written without a password, so both forms carry
    // the same record.
    EXPECT_EQ(cipher->Decrypt(sealed), plain);
    Harrowdel::Player read;
    cipher->Deserialize(sealed, read);
    EXPECT_EQ(read.energy, 17);
}

TEST_F(CipherJsonTest, UnmarkedTypesAndDamagedMessagesAreNeverTakenForCipherText) {
    password->Dispatch(std::string("db-1234"));
    EXPECT_EQ(cipher->Serialize(Open{"x"}), R"({"Id":"x"})");
    Open open;
    // The password is right and the message intact; it is refused because Open is not marked.
    EXPECT_ANY_THROW(cipher->Deserialize(cipher->Encrypt(R"({"Id":"x"})"), open));

    crypto::Bytes message = crypto::Base64Decode(cipher->Encrypt("text"));
    // Scramble indexes run from 0 to 2, so 3 is the first invalid one. The message is encoded
    // again properly, so the index is what makes it fail.
    message[0] = 3;
    EXPECT_THROW(cipher->Decrypt(crypto::Base64Encode(message)), std::out_of_range);
    EXPECT_ANY_THROW(cipher->Decrypt("not base64!"));
}

}  // namespace

// The cryptography wrapper against published test vectors.
#include <gtest/gtest.h>

#include "platform/device/crypto.h"
#include "platform/device/guid.h"

namespace plat::crypto {
namespace {

// Reads two digits per byte, so "0f" becomes 15. An odd last digit is dropped by the i + 1 test,
// and std::stoi throws on a pair such as "zz".
Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

TEST(Digests, MatchTheStandardVectors) {
    EXPECT_EQ(ToHex(Sha256(ToBytes("abc"))), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(ToHex(Sha256(ToBytes(""))), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(ToHex(Sha1(ToBytes("abc"))), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // These 56 characters leave no room in a 64-byte block for SHA-1's padding and length field,
    // so the digest has to run over a second block.
    EXPECT_EQ(ToHex(Sha1(ToBytes("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"))),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
}

TEST(Pbkdf2HmacSha1, MatchesRfc6070) {
    struct Case {
        std::string_view password;
        std::string_view salt;
        int iterations;
        std::size_t length;
        std::string_view expected;
    };
    // The 25-byte case is longer than one 20-byte SHA-1 result, so a second derived block is
    // needed and cut. The last case has zero bytes inside password and salt; their lengths are
    // written out because a view built from the bare literal would end at the first zero.
    const Case cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string_view("pass\0word", 9), std::string_view("sa\0lt", 5), 4096, 16,
         "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToHex(Pbkdf2HmacSha1(ToBytes(c.password), ToBytes(c.salt), c.iterations, c.length)), c.expected)
            << c.password << " / " << c.salt << " / " << c.iterations;
    }
    EXPECT_THROW(Pbkdf2HmacSha1(ToBytes("p"), ToBytes("s"), 0, 16), CryptoError);
}

TEST(AesCbc, MatchesSp800_38aAndPadsWithPkcs7) {
    // 32 bytes of key and 16 of IV are the sizes the wrapper takes.
    Bytes key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
    Bytes plain = FromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    Bytes cipher = AesCbcEncrypt(key, iv, plain);
    // Two blocks of the standard's ciphertext, then one whole block of padding.
    ASSERT_EQ(cipher.size(), 48u);
    EXPECT_EQ(ToHex(std::span(cipher).first(32)), "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d");
    EXPECT_EQ(AesCbcDecrypt(key, iv, cipher), plain);

    // Lengths that are not whole blocks round-trip, the empty text included.
    for (std::size_t length : {0u, 1u, 15u, 17u, 100u}) {
        Bytes text(length, 0x41);
        Bytes sealed = AesCbcEncrypt(key, iv, text);
        // PKCS #7 adds 1 to 16 bytes, a whole block when the text already fits. Lengths 0 and 15
        // give 16, 17 gives 32 and 100 gives 112.
        EXPECT_EQ(sealed.size(), (length / 16 + 1) * 16);
        EXPECT_EQ(AesCbcDecrypt(key, iv, sealed), text);
    }

    Bytes wrongKey = key;
    // One changed key bit garbles the last block, so its padding no longer checks out. Key, IV and
    // text are fixed, which makes the outcome the same on each run; with random ones a garbled
    // block could by chance end in valid padding.
    wrongKey[0] ^= 1;
    EXPECT_THROW(AesCbcDecrypt(wrongKey, iv, cipher), CryptoError);
    // 20 bytes are not a whole number of 16-byte blocks.
    EXPECT_THROW(AesCbcDecrypt(key, iv, std::span(cipher).first(20)), CryptoError);
    // 16 bytes would be a valid AES-128 key, but the wrapper throws instead of changing to the
    // smaller variant.
    EXPECT_THROW(AesCbcEncrypt(std::span(key).first(16), iv, plain), CryptoError);
    EXPECT_THROW(AesCbcEncrypt(key, std::span(iv).first(8), plain), CryptoError);
}

TEST(Base64, MatchesRfc4648AndRejectsDamagedText) {
    const std::pair<std::string_view, std::string_view> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64Encode(ToBytes(plain)), encoded);
        EXPECT_EQ(ToText(Base64Decode(encoded)), plain);
    }
    Bytes all(256);
    // Covers each byte value once. As 256 is 85 × 3 + 1, the text also ends in a padded group.
    for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(Base64Decode(Base64Encode(all)), all);
    // Line breaks inside the text are skipped, unlike the other foreign characters below.
    EXPECT_EQ(ToText(Base64Decode("Zm9v\r\nYmFy")), "foobar");
    // In turn: a missing fourth character, data after padding, a character outside the alphabet,
    // two with too much padding, and text that goes on after the padding has closed it.
    for (std::string_view bad : {"Zm9", "Zm=v", "Zm9v!A==", "====", "Z===", "Zg==Zg=="}) {
        EXPECT_THROW(Base64Decode(bad), CryptoError) << bad;
    }
}

// The stored-record scheme: a key and IV derived together from a hashed password and a salt.
TEST(AesCbc, RoundTripsWithADerivedKeyAndIv) {
    auto password = Sha256(ToBytes("player-42"));
    // One derivation yields 48 bytes: 0 to 31 are the key, 32 to 47 the IV. The fresh GUID as salt
    // changes both on each run.
    Bytes material = Pbkdf2HmacSha1(password, ToBytes(NewGuid()), 1000, 48);
    // Key and iv are views into material, which must stay alive and unchanged while they are used.
    std::span<const std::uint8_t> key = std::span(material).first(32);
    std::span<const std::uint8_t> iv = std::span(material).subspan(32, 16);
    // Four random bytes lead the message and are skipped again after decryption with subspan(4).
    Bytes message = RandomBytes(4);
    Bytes text = ToBytes(R"({"gold":120,"name":"Ærwen 龍"})");
    message.insert(message.end(), text.begin(), text.end());
    std::string stored = Base64Encode(AesCbcEncrypt(key, iv, message));
    Bytes opened = AesCbcDecrypt(key, iv, Base64Decode(stored));
    EXPECT_EQ(ToText(std::span(opened).subspan(4)), ToText(text));
}

TEST(Guid, IsRandomVersionFourText) {
    std::unordered_set<std::string> seen;
    for (int i = 0; i < 500; ++i) {
        std::string guid = NewGuid();
        ASSERT_TRUE(IsGuid(guid)) << guid;
        // The groups are 8-4-4-4-12 characters, so index 14 opens the third group with the version
        // digit. Index 19 opens the fourth, where the variant bits 10xx allow only 8, 9, a or b.
        EXPECT_EQ(guid[14], '4');
        EXPECT_NE(std::string_view("89ab").find(guid[19]), std::string_view::npos);
        for (char c : guid) EXPECT_FALSE(std::isupper(static_cast<unsigned char>(c)));
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 500u);
    // The check is wider than what NewGuid makes: upper case passes, and so does a version digit
    // other than 4.
    EXPECT_TRUE(IsGuid("6F9619FF-8B86-D011-B42D-00CF4FC964FF"));
    // One character short; the next has a digit in place of the first hyphen, and the last ends in
    // a letter that is not hexadecimal.
    EXPECT_FALSE(IsGuid("6f9619ff-8b86-d011-b42d-00cf4fc964f"));
    EXPECT_FALSE(IsGuid("6f9619ff08b86-d011-b42d-00cf4fc964ff"));
    EXPECT_FALSE(IsGuid("6f9619ff-8b86-d011-b42d-00cf4fc964fg"));
}

}  // namespace
}  // namespace plat::crypto

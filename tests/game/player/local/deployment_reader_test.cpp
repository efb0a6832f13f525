// The deployment values: local documents read with or without the cipher, a deployment's enciphered ones only with
// it and its password, and a password that never changes.
#include <cstdlib>

#include <gtest/gtest.h>

#include "game/data/deployment_keys.h"
#include "game/data/game_settings.h"
#include "game/player/local/cipher_json.h"
#include "game/player/local/deployment_reader.h"
#include "platform/device/crypto.h"
#include "tests/support/assert_filled.h"

namespace {

using namespace Harrowdel;

// A deployment's stored setting: the value enciphered with the password, as Base64 of the document.
std::string Stored(const std::string& value, const std::string& password) {
    // The password goes in as its Base64 text, not as decoded bytes: the same text the tests put
    // into HARROWDEL_DEPLOYMENT_KEY.
    auto cipher = plat::New<kestrel::sync::json::CipherJson>(
        plat::Ref<kestrel::sync::json::ICipherPassword>(plat::New<GKPW>(password)), Salts::salts());
    return plat::crypto::Base64Encode(plat::crypto::ToBytes(cipher->Serialize(KO{value})));
}

class DeploymentReaderTest : public testing::Test {
  protected:
    // The environment and the reader maker outlive a test in the same process. A cipher left
    // installed would let an enciphered document be read where the next test expects
    // std::runtime_error.
    void TearDown() override {
        for (const char* name : {"HARROWDEL_APP_ID", "HARROWDEL_DEPLOYMENT_KEY"}) ::unsetenv(name);
        GKPR::SetReaderMaker(nullptr);
    }
};

TEST_F(DeploymentReaderTest, LocalDocumentsReadWithAndWithoutTheCipher) {
    EXPECT_EQ(GKPR::AI(), "harrowdel-cn-android");
    // Installing the cipher must not disturb plain local documents, so the same getter is asked
    // before and after.
    InstallDeploymentReader();
    EXPECT_EQ(GKPR::AI(), "harrowdel-cn-android");
    EXPECT_EQ(GKPR::AT(), "harrowdel-local-secret");
    EXPECT_EQ(GKPR::SU(), "http://127.0.0.1");
    EXPECT_EQ(GameSettings::Deployment().appId, "harrowdel-cn-android");
    const auto& password = GKPR::GP()->Data();
    ASSERT_FILLED(password);
    // The Base64 length of 15 bytes: 15 / 3 * 4 = 20, with no padding.
    EXPECT_EQ(password->size(), 20u);
}

TEST_F(DeploymentReaderTest, AnEncipheredDocumentNeedsTheCipherAndItsPassword) {
    std::string password = plat::crypto::Base64Encode(plat::crypto::ToBytes("fifteen-bytes!!"));
    ::setenv("HARROWDEL_DEPLOYMENT_KEY", password.c_str(), 1);
    ::setenv("HARROWDEL_APP_ID", Stored("harrowdel-prod", password).c_str(), 1);
    EXPECT_THROW(GKPR::AI(), std::runtime_error);  // no cipher installed
    InstallDeploymentReader();
    EXPECT_EQ(GKPR::AI(), "harrowdel-prod");

    ::setenv("HARROWDEL_APP_ID", Stored("harrowdel-prod", "b3RoZXItZmlmdGVlbi1i").c_str(), 1);
    // The other password is 20 characters long too, so its length is not what makes the read fail.
    // The exception's type is left open.
    EXPECT_ANY_THROW(GKPR::AI());  // made with another password

    ::setenv("HARROWDEL_DEPLOYMENT_KEY", "c2hvcnQ=", 1);  // 5 bytes
    // The key has changed, so the reader is made anew and the check does not depend on what the
    // installed one may have kept.
    GKPR::SetReaderMaker(nullptr);
    InstallDeploymentReader();
    // std::invalid_argument is no std::runtime_error, so a password of the wrong length cannot
    // pass for a missing cipher.
    EXPECT_THROW(GKPR::AI(), std::invalid_argument);
}

TEST_F(DeploymentReaderTest, ThePasswordNeverChanges) {
    auto password = GKPR::GP();
    // The value is there from the start. What would replace, clear or observe it throws instead of
    // being ignored.
    EXPECT_TRUE(password->HasDispatched());
    auto owner = plat::New<plat::Object>();
    EXPECT_THROW(password->AddListener(owner.Get(), [](const kestrel::network::OptionalText&) {}), std::logic_error);
    EXPECT_THROW(password->Dispatch(std::string("other")), std::logic_error);
    EXPECT_THROW(password->Reset(), std::logic_error);
    EXPECT_THROW(password->RemoveAllListeners(), std::logic_error);
}

}  // namespace

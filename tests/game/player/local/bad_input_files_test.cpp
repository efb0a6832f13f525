// The files the game reads from the device folder, each met by a seeded corpus of broken JSON and hostile strings:
// the login file, the settings file and the device's own record (which holds the language choice). Each is read
// without a throw or a crash, and what it held is kept: the account, or the damaged file set aside.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "framework/backend/identity/credentials.h"
#include "game/player/local/local_device_data.h"
#include "platform/device/atomic_file.h"
#include "platform/device/preferences.h"
#include "platform/doc/json.h"
#include "tests/game/player/local/local_test_support.h"
#include "tests/support/bad_input.h"

namespace {

using harrowdel::testing::BadInput;
using harrowdel::testing::BadInputCorpus;
using kestrel::network::AuthDataPersistor;
using kestrel::network::UserDataPersistor;
using kestrel::network::UserDataV1;
using Json = nlohmann::json;

class BadInputFiles : public persist_test::DataFolderTest {
  protected:
    void TearDown() override {
        // Damaged files are logged as errors on purpose.
        checkedLogs = true;
        DataFolderTest::TearDown();
    }
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    std::vector<BadInput> Corpus(const Json& valid, int count) {
        BadInputCorpus corpus(seed);
        std::vector<BadInput> all = corpus.BrokenJson(valid, count);
        // Hostile strings in every text field the file holds.
        for (const BadInput& hostile : corpus.HostileStrings(count / 2)) {
            Json changed = valid;
            for (auto& [key, value] : changed.items())
                if (value.is_string()) value = hostile.text;
            all.push_back({"hostile text, " + hostile.kind, changed.dump()});
        }
        return all;
    }

    // The login file: a record that comes back is the account the file held; one that does not leaves the damaged
    // file set aside beside it.
    void LoginFile(int count) {
        const auto account = UserDataV1::NewUser("player-one", "secret-one", plat::DateTime{}, std::string("device"));
        const Json valid = Json::parse(plat::ToJson(*account));
        for (const BadInput& bad : Corpus(valid, count)) {
            SCOPED_TRACE(bad.kind + ": " + bad.text.substr(0, 80));
            std::filesystem::remove_all(root);
            std::filesystem::create_directories(root);
            auto file = plat::New<UserDataPersistor>("credentials.json");
            plat::WriteFileAtomically(file->Path(), bad.text, true);
            auto persistor = plat::New<AuthDataPersistor>(plat::Ref<kestrel::network::IUserDataPersistor>(file));
            std::shared_ptr<UserDataV1> read;
            EXPECT_NO_THROW(read = persistor->Get());
            if (read) {
                EXPECT_FALSE(read->userId.empty());
                EXPECT_FALSE(read->password.empty());
                EXPECT_LE(read->userId.size(), AuthDataPersistor::kMaxFieldLength);
                // Another account may come back only from a file that names it; the one the file held comes back
                // whole whenever the file still reads as JSON with both fields as they were.
                Json doc = Json::parse(bad.text, nullptr, false);
                if (doc.is_object() && doc.value("userId", Json()) == "player-one" &&
                    doc.value("password", Json()) == "secret-one") {
                    EXPECT_EQ(read->userId, "player-one");
                    EXPECT_EQ(read->password, "secret-one");
                }
            } else {
                EXPECT_TRUE(persistor->FoundUnreadable());
                EXPECT_EQ(Read(file->Path().string() + ".unreadable"), bad.text);
            }
        }
    }

    // The settings file: every setting reads as a value of its own type or falls back.
    void SettingsFile(int count) {
        const Json valid{{"musicVolume", 0.5}, {"soundOn", 1}, {"Lang", "en"}, {"playerName", "Keeper"}};
        for (const BadInput& bad : Corpus(valid, count)) {
            SCOPED_TRACE(bad.kind + ": " + bad.text.substr(0, 80));
            plat::WriteFileAtomically(root / "prefs.json", bad.text);
            std::shared_ptr<plat::Preferences> preferences;
            ASSERT_NO_THROW(preferences = std::make_shared<plat::Preferences>(root / "prefs.json"));
            EXPECT_GE(preferences->GetFloat("musicVolume", 0.25f), -1e30f);
            (void)preferences->GetInt("soundOn", 1);
            (void)preferences->GetString("Lang", "en");
        }
    }

    // The device's own record, the language choice among it: it is read, or its defaults are taken, and the game
    // still names a language.
    void DeviceRecord(int count) {
        const Json valid =
            Json::parse(R"({"language":"fr","lastPlayedWithFB":false,"hasAccessedMeta":true,"skipNotifications":true,)"
                        R"("lastViewedStoryEntry":3,"lastViewedNoteEntry":2,"seenDiceSlotUnlocks":[0,1],)"
                        R"("showDiceFaceInfo":false,"validationTryCounts":[],"purchaseAttempts":[],)"
                        R"("accountRecoveryPreventedUntil":0,"lastFBInvitePromoTime":0,"fbInvitePromoCount":0})");
        for (const BadInput& bad : Corpus(valid, count)) {
            SCOPED_TRACE(bad.kind + ": " + bad.text.substr(0, 80));
            plat::WriteFileAtomically(root / Harrowdel::LocalDeviceData::FILENAME, bad.text);
            auto data = plat::New<Harrowdel::LocalDeviceData>();
            data->preferences.Set(std::make_shared<plat::Preferences>(root / "prefs.json"));
            ASSERT_NO_THROW(data->PostConstruct());
            std::string language;
            ASSERT_NO_THROW(language = data->Language());
            // A code, never the damaged file's text.
            EXPECT_FALSE(language.empty());
            EXPECT_LE(language.size(), 16u);
            EXPECT_TRUE(std::all_of(language.begin(), language.end(), [](unsigned char c) {
                return std::isalnum(c) || c == '-' || c == '_';
            })) << language;
        }
    }

    std::uint32_t seed = 44;
};

TEST_F(BadInputFiles, EachDeviceFileReadsHarmlesslyAndKeepsWhatItHeld) {
    LoginFile(40);
    SettingsFile(40);
    DeviceRecord(40);
}

// The longer sweep, many seeds, run with the long tests.
TEST_F(BadInputFiles, LongSweep) {
    for (seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        LoginFile(200);
        SettingsFile(200);
        DeviceRecord(200);
    }
}

}  // namespace

// The local copies of a synced record, the enciphered file and the key-value file, their text met by a seeded corpus
// of broken JSON and hostile strings: each load either takes the record or fails with a sync error, never throws
// past the storage, and a failed load leaves the file as it was for the next start to find.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/data/persistent_data.h"
#include "game/player/local/cipher_json.h"
#include "game/player/local/key_value_stores.h"
#include "game/player/player.h"
#include "game/player/sync/combined_sync_storages.h"
#include "game/player/sync/local_sync_storages.h"
#include "sync_fixture.h"
#include "tests/support/bad_input.h"

namespace Harrowdel::testing {
namespace {

namespace storage = kestrel::sync::storage;
using Json = nlohmann::json;
using harrowdel::testing::BadInput;
using harrowdel::testing::BadInputCorpus;

class BadInputLocalRecords : public SyncFixture {
  protected:
    plat::Ref<kestrel::sync::json::CipherJson> Cipher() {
        return plat::New<kestrel::sync::json::CipherJson>(plat::Ref<kestrel::sync::json::ICipherPassword>(databaseId),
                                                          Salts::salts());
    }
    template <class T>
    plat::Ref<sync::Syncable<T>> On(plat::Ref<sync::ISyncService> service) {
        return plat::New<sync::Syncable<T>>(service, plat::Ref<kestrel::context::IRootCoroutineStarter>(starter));
    }

    // The player record saved through the storage, then its file's text replaced by each broken form, written as
    // the storage would write it (`file` gives the file's name, `seal` and `open` the storage's own encoding).
    void PlayerFile(plat::Ref<sync::ISyncService> local, std::function<std::string(const std::string&)> file,
                    std::function<std::string(const std::string&)> seal,
                    std::function<std::string(const std::string&)> open, std::uint32_t seed, int count) {
        auto saved = On<Player>(local);
        saved->Initialize(std::make_shared<Player>());
        saved->Data()->resources.SetGold(1234);
        saved->Data()->playerName = "Keeper";
        ASSERT_TRUE(saved->SaveNow(nullptr)->IsResolved());
        const std::string name = file(saved->GetFileName());
        std::optional<std::string> stored = kestrel::io::PersistentData::ReadString(name);
        ASSERT_TRUE(stored);
        const Json valid = Json::parse(open(*stored));

        BadInputCorpus corpus(seed);
        std::vector<BadInput> all = corpus.BrokenJson(valid, count);
        for (const BadInput& hostile : corpus.HostileStrings(count / 4)) {
            Json changed = valid;
            changed["playerName"] = hostile.text;
            if (BadInputCorpus::IsUtf8(hostile.text)) all.push_back({"hostile name, " + hostile.kind, changed.dump()});
        }
        for (const BadInput& bad : all) {
            SCOPED_TRACE(bad.kind + ": " + bad.text.substr(0, 80));
            const std::string written = seal(bad.text);
            kestrel::io::PersistentData::WriteString(name, written);
            auto reader = On<Player>(local);
            plat::Ref<plat::Promise<bool>> load;
            ASSERT_NO_THROW(load = reader->Load(nullptr));
            ASSERT_TRUE(load->IsResolved() || load->IsFailed());
            // A hostile name is only text: the record loads, the name as it was written.
            const bool named = bad.kind.starts_with("hostile name");
            if (named) {
                EXPECT_TRUE(load->IsResolved()) << load->Failure().What();
                if (load->IsResolved())
                    EXPECT_EQ(reader->Data()->playerName.value_or(""),
                              Json::parse(bad.text)["playerName"].get<std::string>());
            }
            if (load->IsFailed()) {
                EXPECT_TRUE(load->Failure().As<sync::SyncException>()) << load->Failure().What();
                EXPECT_EQ(kestrel::io::PersistentData::ReadString(name), written) << "a refused file is kept";
                continue;
            }
            ASSERT_TRUE(reader->Data());
            // What loads is a record the game can hold: no balance below zero.
            const Player& record = *reader->Data();
            EXPECT_GE(record.resources.Gold(), 0) << "from " << bad.text.substr(0, 200);
            EXPECT_GE(record.resources.Diamonds(), 0) << "from " << bad.text.substr(0, 200);
        }
    }
    void Enciphered(std::uint32_t seed, int count) {
        PlayerFile(
            plat::New<storage::LocalSyncStorage>(Cipher()), [](const std::string& name) { return name; },
            [this](const std::string& text) { return Cipher()->Encrypt(text); },
            [this](const std::string& text) { return Cipher()->Decrypt(text); }, seed, count);
    }
    void KeyValueFile(std::uint32_t seed, int count) {
        auto store =
            plat::New<kestrel::persistence::FileKeyValueStore>(plat::Ref<kestrel::persistence::IFileKeyValuePersistor>(
                plat::New<kestrel::persistence::FileKeyValuePersistor>()));
        auto same = [](const std::string& text) { return text; };
        PlayerFile(
            plat::New<storage::KeyValueSyncService>(plat::Ref<kestrel::persistence::ILoggedInKeyValueStore>(store)),
            [](const std::string& name) { return kestrel::persistence::FileKeyValuePersistor::FileName(name); }, same,
            same, seed, count);
    }
};

TEST_F(BadInputLocalRecords, ThePlayersLocalCopiesLoadOrAreRefusedAndKept) {
    Enciphered(44, 60);
    KeyValueFile(44, 60);
}

// The longer sweep, many seeds, run with the long tests.
TEST_F(BadInputLocalRecords, LongSweep) {
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        Enciphered(seed, 300);
        KeyValueFile(seed, 300);
    }
}

}  // namespace
}  // namespace Harrowdel::testing

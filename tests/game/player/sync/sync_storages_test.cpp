// The other storages of synced records: shareable records by service, the enciphered and the validated local file,
// records in memory and in a key-value store, and the two combining storages over the stand-in server and a file.
#include <gtest/gtest.h>

#include "framework/backend/identity/offline_services.h"
#include "game/data/persistent_data.h"
#include "game/player/local/cipher_json.h"
#include "game/player/local/key_value_stores.h"
#include "game/player/sync/file_location.h"
#include "game/player/sync/local_sync_storages.h"
#include "game/player/sync/shareable.h"
#include "platform/device/crypto.h"
#include "sync_fixture.h"
#include "tests/support/assert_filled.h"

namespace Harrowdel::testing {
namespace {

using sync::SyncException;
using sync::SyncState;
namespace storage = kestrel::sync::storage;

// An error of another type gives UNKNOWN, so a test that expects a certain state also checks that
// the error is a SyncException.
SyncState StateOf(const plat::Error& error) {
    auto* sync = error.As<SyncException>();
    return sync ? sync->State() : SyncState::UNKNOWN;
}

// A social service that reports the channel SDK's name and a login that the test switches.
struct ChannelSocialService : OfflineSocialMediaService {
    bool loggedIn = true;
    bool IsLoggedIn() const override { return loggedIn; }
    network::ExternalLoginServiceName GetServiceName() const override {
        return network::ExternalLoginServiceName::onesdk;
    }
};

class SyncStoragesTest : public SyncFixture {
  protected:
    // The password comes from databaseId, which the login in SetUp fills, so a record written with
    // one of these ciphers can be read with another in the same test.
    plat::Ref<kestrel::sync::json::CipherJson> Cipher() {
        return plat::New<kestrel::sync::json::CipherJson>(plat::Ref<kestrel::sync::json::ICipherPassword>(databaseId),
                                                          Salts::salts());
    }
    // Like NewSyncable, but over a storage that the test chooses. Two records of one type on the
    // same storage stand for the same stored data, which is how the tests read back what they
    // wrote.
    template <class T>
    plat::Ref<sync::Syncable<T>> On(plat::Ref<sync::ISyncService> service) {
        return plat::New<sync::Syncable<T>>(service, plat::Ref<kestrel::context::IRootCoroutineStarter>(starter));
    }
    template <class T>
    plat::Ref<sync::ValidatedSyncable<T>> Validated(plat::Ref<sync::ISyncService> service) {
        return plat::New<sync::ValidatedSyncable<T>>(
            service, plat::Ref<kestrel::context::IRootCoroutineStarter>(starter), validator);
    }
    // Shared by the validated records and the validated storages of a test, so both sides judge a
    // record with one object.
    plat::Ref<sync::ISyncableValidator> validator = plat::New<sync::SyncableValidator>();
};

// The user path carries the id of the logged-in database. The cache check reads an optional:
// PlayerProgress has a value, while Ledger has none at all.
TEST_F(SyncStoragesTest, UserFilesLieUnderTheDatabaseIdAndOnlyTheSharedProgressIsCached) {
    auto locations = plat::New<sync::FileLocationProvider>(databaseId);
    EXPECT_EQ(locations->ApplicationPath(), folder.string());
    const auto& id = databaseId->Data();
    ASSERT_FILLED(id);
    EXPECT_EQ(locations->UserPath(), folder.string() + "/" + *id + "/");
    // This provider went through no login and has no id, so the path falls back to the folder
    // "user".
    auto anonymous = plat::New<sync::FileLocationProvider>(plat::New<network::DatabaseIdProvider>());
    EXPECT_EQ(anonymous->UserPath(), folder.string() + "/user/");
    EXPECT_EQ(sync::GetCached<PlayerProgress>(), 3600);
    EXPECT_FALSE(sync::GetCached<Ledger>().has_value());
}

TEST_F(SyncStoragesTest, AShareableRecordIsNamedAfterItsServiceInItsFileAndOnTheServer) {
    auto channel = plat::New<ChannelSocialService>();
    auto shared = plat::New<sync::Shareable<Ledger>>(plat::Ref<sync::ISyncService>(storage),
                                                     plat::Ref<ISocialMediaService>(channel),
                                                     plat::Ref<kestrel::context::IRootCoroutineStarter>(starter));
    // The file joins service and type with two underscores, while the uri gives each its own path
    // segment. Both come from the same record, so the channel's reported name has to reach both.
    EXPECT_EQ(shared->GetFileName(), (folder / "onesdk__Ledger").string());
    EXPECT_EQ(storage::CloudSyncStorage::GetURI(*shared), "/v1/share/onesdk/Ledger");

    // Logged out of its service, a shareable record stays on the device even while the network is up.
    channel->loggedIn = false;
    auto aware = plat::New<storage::OnlineAwareStorage>(plat::Ref<sync::IOnlineSyncService>(storage),
                                                        plat::New<storage::LocalSyncStorage>(Cipher()));
    auto offline = On<Ledger>(aware);
    auto record = plat::New<sync::Shareable<Ledger>>(plat::Ref<sync::ISyncService>(aware),
                                                     plat::Ref<ISocialMediaService>(channel),
                                                     plat::Ref<kestrel::context::IRootCoroutineStarter>(starter));
    // The storage could reach the server here, since the fixture is logged in to it. It is the
    // channel's login alone that keeps this save in the file.
    record->Data()->gold = 12;
    Settle(record->SaveNow(nullptr));
    EXPECT_TRUE(fs::exists(folder / "onesdk__Ledger"));
    // Nothing before this point sent a share request either: the first record was only asked for
    // its names.
    EXPECT_EQ(Faults().Requests("/v1/share"), 0);
}

TEST_F(SyncStoragesTest, TheLocalFileIsEncipheredForAMarkedTypeAndAMissingFileGivesADefaultRecord) {
    auto local = plat::New<storage::LocalSyncStorage>(Cipher());
    auto ledger = On<Ledger>(local);
    // A tag set by hand, to show that loading a missing file leaves the tag alone.
    ledger->SetETag("kept");
    auto missing = ledger->Load(nullptr);
    // Checked right after the call with no frame run in between: the local storage finishes within
    // the call, so Settle is not needed.
    ASSERT_TRUE(missing->IsResolved());
    // The first value of the result tells whether a stored record was found. A missing file is no
    // failure: the promise resolves with false.
    EXPECT_FALSE(std::get<0>(missing->Result()));
    EXPECT_EQ(ledger->ETag(), "kept");

    ledger->Data()->gold = 31;
    ledger->Data()->note = "under lock";
    ASSERT_TRUE(ledger->SaveNow(nullptr)->IsResolved());
    // Reads the raw text past the cipher, under the type's name, which is also the file's name.
    std::optional<std::string> stored = kestrel::io::PersistentData::ReadString("Ledger");
    ASSERT_FILLED(stored);
    const std::string& text = *stored;
    // Plain JSON would open with a brace. The next check makes sure that the note's words do not
    // show anywhere in the text either.
    EXPECT_FALSE(text.starts_with("{"));
    EXPECT_EQ(text.find("under lock"), std::string::npos);

    // A new record starts with gold 0 and the note "fresh", so the values expected below can come
    // only from the file.
    auto again = On<Ledger>(local);
    auto load = again->Load(nullptr);
    ASSERT_TRUE(load->IsResolved()) << load->Failure().What();
    EXPECT_EQ(again->Data()->gold, 31);
    EXPECT_EQ(again->Data()->note, "under lock");
}

// The validated file has a head of three lines, the tag, the flag of the last save as 0 or 1 and
// the hash in Base64, with the JSON after them. The test writes a good file, reads it back, then
// breaks the hash in two ways.
TEST_F(SyncStoragesTest, AValidatedFileThatWasTamperedWithIsRefused) {
    auto local =
        plat::New<storage::LocalValidatedSyncStorage>(plat::New<kestrel::sync::json::DummyCipher>(), validator);
    auto vault = Validated<Vault>(local);
    // The record gets its object before the first Modify, which checks the object against what the
    // validator holds for it.
    vault->Initialize(std::make_shared<Vault>());
    vault->SetETag("tag-1");
    vault->SetETagFromLastSave(true);
    ASSERT_TRUE(vault->Modify([](Vault& v) { v.coins = 40; }));
    ASSERT_TRUE(vault->SaveNow(nullptr)->IsResolved());
    std::optional<std::string> stored = kestrel::io::PersistentData::ReadString("Vault");
    ASSERT_FILLED(stored);
    const std::string& text = *stored;
    // The flag set above is stored as 1 on the second line; the conflict test of the hybrid
    // storage writes 0 there.
    EXPECT_TRUE(text.starts_with("tag-1\n1\n")) << text;

    auto reader = Validated<Vault>(local);
    auto load = reader->Load(nullptr);
    ASSERT_TRUE(load->IsResolved()) << load->Failure().What();
    EXPECT_EQ(reader->Data()->coins, 40);
    EXPECT_EQ(reader->ETag(), "tag-1");
    EXPECT_TRUE(reader->ETagFromLastSave());

    // A well-formed hash, but of another text, so the refusal below comes from the comparison and
    // not from a broken encoding.
    std::string otherHash = plat::crypto::Base64Encode(sync::SyncableValidator::JsonHash("{}"));
    // The inner search finds the first line break and each outer one starts a character later, so
    // this is the third. For "tag-1\n1\nHASH\n{...}" the first two lie at 5 and 7, and the JSON
    // starts one past the third.
    std::size_t third = text.find('\n', text.find('\n', text.find('\n') + 1) + 1);
    // First the true JSON under a wrong hash, then a text that has neither a hash line nor JSON.
    // Both must end in the same integrity error, not in a parse error or a default record.
    for (std::string tampered :
         {std::string("tag-1\n1\n") + otherHash + "\n" + text.substr(third + 1), std::string("tag-1\n1\nno json")}) {
        kestrel::io::PersistentData::WriteString("Vault", tampered);
        auto refused = Validated<Vault>(local)->Load(nullptr);
        ASSERT_TRUE(refused->IsFailed());
        EXPECT_EQ(StateOf(refused->Failure()), SyncState::ERROR_INTEGRITY_FAILED);
        EXPECT_EQ(refused->Failure().As<SyncException>()->Message(), "Failed to validate loaded data");
    }
}

TEST_F(SyncStoragesTest, AValidatedRecordChangedBehindItsValidatorIsNeitherModifiedNorWritten) {
    auto cloud = plat::New<storage::CloudValidatedSyncStorage>(plat::Ref<network::IGameService>(gameServer), validator);
    auto vault = Validated<Vault>(cloud);
    vault->Initialize(std::make_shared<Vault>());
    // Data gives the object itself, so this write goes past Modify and the validator still stands
    // for coins 0. Every call below has to notice that.
    vault->Data()->coins = 999;
    // Hides the fixture's error log of the same name; here it is a plain count.
    int errors = 0;
    // Serves merely as the object that owns the listener; its Resume plays no part.
    auto owner = plat::New<CountingRestart>();
    vault->OnSaveError().AddListener(owner.Get(), [&](const plat::Error&) { ++errors; });
    EXPECT_FALSE(vault->Modify([](Vault& v) { v.coins += 1; }));
    // The change is refused before it is saved, and the caller learns of it through a failed
    // promise, where Modify returns false.
    auto write = vault->ModifyAndSaveNow([](Vault& v) { v.coins += 1; }, nullptr);
    ASSERT_TRUE(write->IsFailed());
    EXPECT_EQ(StateOf(write->Failure()), SyncState::ERROR_INTEGRITY_FAILED);
    auto direct = vault->SaveNow(nullptr);
    ASSERT_TRUE(direct->IsFailed());
    EXPECT_EQ(direct->Failure().As<SyncException>()->Message(), "Failed to validate data when saving");
    auto local =
        plat::New<storage::LocalValidatedSyncStorage>(plat::New<kestrel::sync::json::DummyCipher>(), validator);
    // Hands the record straight to a storage it does not belong to, which shows that the local
    // storage checks the data itself and does not rely on the record's own SaveNow.
    EXPECT_TRUE(local->Save(plat::Ref<sync::ISyncableResult>(vault), nullptr)->IsFailed());
    // Four calls were refused, yet the listener hears three errors.
    EXPECT_EQ(errors, 3);
    // The refusal comes before any writing: no request reached the server and no file was made.
    EXPECT_EQ(Faults().Requests("/v1/sync/Vault"), 0);
    EXPECT_FALSE(fs::exists(folder / "Vault"));
}

TEST_F(SyncStoragesTest, InMemoryRecordsAreTheSavedObjectsAndAKeyValueStoreRefusalFailsTheSave) {
    auto memory = plat::New<storage::InMemorySyncStorage>();
    auto ledger = On<Ledger>(memory);
    auto none = ledger->Load(nullptr);
    EXPECT_FALSE(std::get<0>(none->Result()));
    // Saved before the gold is changed, on purpose. The memory storage keeps the object and no
    // copy, so the reader below sees the later 8 as well.
    ledger->SaveNow(nullptr);
    ledger->Data()->gold = 8;
    auto reader = On<Ledger>(memory);
    EXPECT_TRUE(std::get<0>(reader->Load(nullptr)->Result()));
    // Compares the pointers, not the values: both records hold one object.
    EXPECT_EQ(reader->Data().get(), ledger->Data().get());

    auto store =
        plat::New<kestrel::persistence::FileKeyValueStore>(plat::New<kestrel::persistence::FileKeyValuePersistor>());
    auto keyValue =
        plat::New<storage::KeyValueSyncService>(plat::Ref<kestrel::persistence::ILoggedInKeyValueStore>(store));
    // The store takes no records until it is logged in, and IsConnected follows that login.
    keyValue->Login();
    EXPECT_TRUE(keyValue->IsConnected());
    auto kept = On<Ledger>(keyValue);
    kept->Data()->gold = 21;
    ASSERT_TRUE(kept->SaveNow(nullptr)->IsResolved());
    auto back = On<Ledger>(keyValue);
    ASSERT_TRUE(std::get<0>(back->Load(nullptr)->Result()));
    EXPECT_EQ(back->Data()->gold, 21);

    // Logs out the store below the service, so the next save gets as far as the store and is
    // refused there.
    store->SetIsLoggedIn(false);
    auto refused = kept->SaveNow(nullptr);
    ASSERT_TRUE(refused->IsFailed()) << "a refused save is no success";
    EXPECT_EQ(StateOf(refused->Failure()), SyncState::ERROR_UKNOWN);
    auto loggedOut = On<Ledger>(keyValue);
    // Set to show that a load which finds nothing puts a default record in place: gold ends at 0,
    // not at 5.
    loggedOut->Data()->gold = 5;
    EXPECT_FALSE(std::get<0>(loggedOut->Load(nullptr)->Result()));
    EXPECT_EQ(loggedOut->Data()->gold, 0);
}

TEST_F(SyncStoragesTest, ForceLocalSendsOneLoadToTheFileAndAFailedOnlineLoadFallsBackToIt) {
    auto local = plat::New<storage::LocalSyncStorage>(Cipher());
    auto aware = plat::New<storage::OnlineAwareStorage>(plat::Ref<sync::IOnlineSyncService>(storage), local);
    auto ledger = On<Ledger>(aware);
    ledger->Data()->gold = 3;
    Settle(ledger->SaveNow(nullptr));
    EXPECT_EQ(Faults().Requests("/v1/sync/Ledger"), 1);
    // The second save sends a request too; the count of 2 checked after the forced load is made of
    // these two saves.
    Settle(ledger->SaveNow(nullptr));
    ASSERT_TRUE(fs::exists(folder / "Ledger")) << "saved locally after the online save";

    // Sends the next load to the file, so the count stays at 2. That load uses the flag up, and
    // the one after it asks the server and brings the count to 3.
    aware->SetForceLocal(true);
    Settle(On<Ledger>(aware)->Load(nullptr));
    EXPECT_EQ(Faults().Requests("/v1/sync/Ledger"), 2);
    Settle(On<Ledger>(aware)->Load(nullptr));
    EXPECT_EQ(Faults().Requests("/v1/sync/Ledger"), 3) << "only one load is forced";

    // One request to this path is answered with a 500. The load must still resolve, with the gold
    // 3 that the saves above left in the local file.
    Faults().FailRequests(500, 1, "/v1/sync/Ledger");
    auto fallback = On<Ledger>(aware);
    auto load = fallback->Load(nullptr);
    Settle(load);
    ASSERT_TRUE(load->IsResolved());
    EXPECT_EQ(fallback->Data()->gold, 3);
}

TEST_F(SyncStoragesTest, TheHybridStorageTakesTheOnlineCopyUnlessTheLocalOneConflictsWithIt) {
    auto cloud = plat::New<storage::CloudValidatedSyncStorage>(plat::Ref<network::IGameService>(gameServer), validator);
    auto file = plat::New<storage::LocalValidatedSyncStorage>(plat::New<kestrel::sync::json::DummyCipher>(), validator);
    // The validated cloud and the validated file share one validator with the records, so a copy
    // can pass from one to the other.
    auto hybrid = plat::New<storage::HybridSyncStorage>(cloud, file);

    auto vault = Validated<Vault>(hybrid);
    vault->Initialize(std::make_shared<Vault>());
    vault->ModifyAndSaveNow([](Vault& v) { v.coins = 5; }, nullptr);
    Settle(vault->SaveNow(nullptr));
    // The flag says that the tag came from this client's own save. The file keeps it, and the
    // hybrid load uses it to tell a harmless online change from a conflict.
    ASSERT_TRUE(vault->ETagFromLastSave());

    // Another device writes; the local tag is this client's, so the online copy wins.
    auto other = Validated<Vault>(plat::Ref<sync::ISyncService>(cloud));
    // This record works on the cloud alone, so the local file still holds 5 coins and the older
    // tag after its save.
    Settle(other->Load(nullptr));
    other->Initialize(other->Data());
    ASSERT_TRUE(other->Modify([](Vault& v) { v.coins = 9; }));
    Settle(other->SaveNow(nullptr));
    // A new record without a tag of its own, so what it knows of the past comes from the file.
    auto mine = Validated<Vault>(hybrid);
    auto load = mine->Load(nullptr);
    Settle(load);
    ASSERT_TRUE(load->IsResolved()) << load->Failure().What();
    // 9 is the online value; the file had 5.
    EXPECT_EQ(mine->Data()->coins, 9);
    EXPECT_EQ(mine->ETag(), other->ETag());

    // The same online tag again: the server answers not modified and the local copy stays.
    ASSERT_TRUE(mine->Modify([](Vault& v) { v.coins = 11; }));
    Settle(mine->SaveNow(nullptr));
    // Taken as a base, because the earlier steps sent requests to the same path.
    int requests = Faults().Requests("/v1/sync/Vault");
    auto kept = Validated<Vault>(hybrid);
    auto unchanged = kept->Load(nullptr);
    Settle(unchanged);
    ASSERT_TRUE(unchanged->IsResolved());
    EXPECT_TRUE(std::get<0>(unchanged->Result()));
    // 11 comes from the local file, as a not modified answer brings no record.
    EXPECT_EQ(kept->Data()->coins, 11);
    // Exactly one more: the server is asked even when the local copy is kept.
    EXPECT_EQ(Faults().Requests("/v1/sync/Vault"), requests + 1);

    // A local tag that is not this client's meets a changed online copy: a conflict, and the record takes the tag.
    std::optional<std::string> stored = kestrel::io::PersistentData::ReadString("Vault");
    ASSERT_FILLED(stored);
    const std::string& text = *stored;
    // Swaps the first two lines and keeps the rest: "TAG\n1\nHASH\n{...}" becomes
    // "old-tag\n0\nHASH\n{...}". Hash and JSON still match, so the load gets past the integrity
    // check and fails on the tag.
    std::string stale = "old-tag\n0\n" + text.substr(text.find('\n', text.find('\n') + 1) + 1);
    kestrel::io::PersistentData::WriteString("Vault", stale);
    auto conflicted = Validated<Vault>(hybrid);
    auto conflict = conflicted->Load(nullptr);
    Settle(conflict);
    ASSERT_TRUE(conflict->IsFailed());
    EXPECT_TRUE(conflict->Failure().Is<sync::ConflictingSyncStateException>());
    EXPECT_EQ(StateOf(conflict->Failure()), SyncState::ERROR_ETAG_MISMATCH);
    // The record takes the online tag even though the load failed; mine got that tag from its last
    // save.
    EXPECT_EQ(conflicted->ETag(), mine->ETag());
}

}  // namespace
}  // namespace Harrowdel::testing

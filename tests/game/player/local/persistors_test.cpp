// File persistors, JSON persistors and key-value stores over a fresh data folder.
#include <fstream>
#include <optional>

#include "game/player/local/key_value_stores.h"
#include "game/player/local/persistors.h"
#include "platform/core/reflect.h"
#include "platform/device/atomic_file.h"
#include "platform/device/preferences.h"
#include "tests/game/player/local/local_test_support.h"
#include "tests/support/assert_filled.h"

namespace persist_test {
struct Sample {
    std::string name;
    int count = 0;
};
PLAT_RECORD(Sample, name, count);
}  // namespace persist_test

namespace {

using namespace kestrel::persistence;
using persist_test::DataFolderTest;
using persist_test::Sample;

class PersistorsTest : public DataFolderTest {
  protected:
    plat::Ref<JsonPersistor<Sample>> Json(const std::string& path) {
        return plat::New<JsonPersistor<Sample>>(nullptr, plat::New<StringFilePersistor>(path));
    }
    std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(PersistorsTest, JsonPersistorReadsNothingFromMissingOrEmptyFilesWithoutALogLine) {
    auto persistor = Json("sample.json");
    EXPECT_FALSE(persistor->Exists());
    EXPECT_EQ(persistor->Get(), nullptr);

    persistor->Set(nullptr);
    EXPECT_TRUE(persistor->Exists());
    EXPECT_EQ(Read(root / "sample.json"), "");
    EXPECT_EQ(persistor->Get(), nullptr);
    EXPECT_TRUE(logs.empty());

    persistor->Set(std::make_shared<Sample>(Sample{"dice", 3}));
    EXPECT_EQ(Read(root / "sample.json"), R"({"name":"dice","count":3})");
    EXPECT_EQ(persistor->Get()->count, 3);
    persistor->Delete();
    persistor->Delete();
    EXPECT_FALSE(persistor->Exists());
}

TEST_F(PersistorsTest, JsonPersistorEncodesThroughTheAdapterItIsGiven) {
    auto pretty = std::make_shared<Harrowdel::JsonLibJson>();
    pretty->SetPrettyPrint(true);
    auto persistor = plat::New<JsonPersistor<Sample>>(pretty, plat::New<StringFilePersistor>("sample.json"));
    persistor->Set(std::make_shared<Sample>(Sample{"dice", 3}));
    const std::string text = Read(root / "sample.json");
    EXPECT_NE(text, R"({"name":"dice","count":3})");
    EXPECT_NE(text.find("\n  \"count\""), std::string::npos) << text;
    ASSERT_TRUE(persistor->Get());
    EXPECT_EQ(persistor->Get()->name, "dice");
    EXPECT_TRUE(logs.empty());
}

TEST_F(PersistorsTest, DamagedTextReadsAsNullWithALogLineAndStaysUntilTheNextWrite) {
    const std::string damaged[] = {R"({"name":"dice","cou)", "not json at all", R"(["a list"])", "\x01\x02\xff"};
    for (const std::string& text : damaged) {
        logs.clear();
        plat::WriteFileAtomically(root / "sample.json", text);
        auto persistor = Json("sample.json");
        EXPECT_EQ(persistor->Get(), nullptr) << text;
        EXPECT_TRUE(Logged("[JsonPersistor] Deserialization failed: ")) << text;
        EXPECT_EQ(Read(root / "sample.json"), text);
    }
}

TEST_F(PersistorsTest, WritesMakeFoldersTakeAbsolutePathsAndReportFailuresWithoutThrowing) {
    auto nested = plat::New<StringFilePersistor>("a/b/c.txt");
    nested->Set(std::string("text"));
    EXPECT_EQ(Read(root / "a/b/c.txt"), "text");

    std::filesystem::path elsewhere = root.string() + "_absolute/file.txt";
    auto absolute = plat::New<StringFilePersistor>(elsewhere.string());
    absolute->Set(std::string("abs"));
    EXPECT_EQ(Read(elsewhere), "abs");
    EXPECT_FALSE(std::filesystem::exists(root / elsewhere.relative_path()));
    std::filesystem::remove_all(elsewhere.parent_path());

    // A folder where the file should be: the text persistor throws, the JSON persistor logs and keeps going.
    std::filesystem::create_directories(root / "blocked.json");
    EXPECT_THROW(plat::New<StringFilePersistor>("blocked.json")->Set(std::string("x")), std::exception);
    Json("blocked.json")->Set(std::make_shared<Sample>());
    EXPECT_TRUE(Logged("[JsonPersistor] Save failed: "));
}

TEST_F(PersistorsTest, JsonFilePersistorNamesItsFileAfterTheTypeWithoutNamespace) {
    EXPECT_EQ(JsonFileName("Harrowdel.LiveFeatureConfiguration"), "LiveFeatureConfiguration.json");
    EXPECT_EQ(JsonFileName("kestrel::livefeature::LiveFeatureConfiguration"), "LiveFeatureConfiguration.json");
    auto persistor = plat::New<JsonFilePersistor<Sample>>(nullptr);
    persistor->Set(std::make_shared<Sample>(Sample{"x", 1}));
    EXPECT_TRUE(std::filesystem::exists(root / "Sample.json"));
}

TEST_F(PersistorsTest, KeyPersistorExistsFollowsTheStoreStatusAndValue) {
    struct Case {
        std::optional<std::string> stored;
        bool loggedIn;
        int status;
        bool exists;
    };
    const Case cases[] = {
        {std::nullopt, true, 0, false},
        {std::string(""), true, 0, true},
        {std::string("abc"), true, 0, true},
        {std::string("abc"), false, 1000, false},
    };
    for (const Case& c : cases) {
        auto store = plat::New<FileKeyValueStore>(plat::New<FileKeyValuePersistor>());
        auto persistor = plat::New<KeyPersistor>("Key", store);
        if (c.stored) persistor->Set(c.stored, {owner.Get(), [] {}});
        store->SetIsLoggedIn(c.loggedIn);
        int status = -1;
        bool exists = true;
        persistor->Exists({owner.Get(), [&](int s, bool e) {
                               status = s;
                               exists = e;
                           }});
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(exists, c.exists);
        store->SetIsLoggedIn(true);
        persistor->Get({owner.Get(), [&](int s, std::optional<std::string> value) { EXPECT_EQ(value, c.stored); }});
        plat::New<FileKeyValuePersistor>()->Delete("Key");
    }
}

TEST_F(PersistorsTest, PreferenceStoreKeepsJsonTextAndReadsAbsentKeysAsNull) {
    auto prefs = std::make_shared<plat::Preferences>(root / "prefs.json");
    auto store = plat::New<PlayerPrefsKeyValueStore>(prefs);
    std::optional<std::string> value = std::string("unset");
    int status = -1;
    store->Get<std::string>("k", {owner.Get(), [&](int s, std::optional<std::string> v) {
                                      status = s;
                                      value = v;
                                  }});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(value, std::nullopt);
    store->Set<std::string>("k", "abc", {owner.Get(), [&](int s) { status = s; }});
    EXPECT_EQ(prefs->GetString("k"), "\"abc\"");
    EXPECT_FALSE(std::filesystem::exists(root / "prefs.json"));  // not flushed by the store
    store->Get<std::string>("k", {owner.Get(), [&](int, std::optional<std::string> v) { value = v; }});
    EXPECT_EQ(value, "abc");
    store->SetIsLoggedIn(false);
    store->Get<std::string>("k", {owner.Get(), [&](int s, std::optional<std::string>) { status = s; }});
    EXPECT_EQ(status, 0);

    // Text that does not decode reaches the caller as an error; the callback is not called.
    prefs->SetString("bad", "{oops");
    bool called = false;
    EXPECT_ANY_THROW(store->Get<Sample>("bad", {owner.Get(), [&] { called = true; }}));
    EXPECT_FALSE(called);
}

TEST_F(PersistorsTest, FileStoreWritesOneFilePerKeyOnlyWhileLoggedIn) {
    auto store = plat::New<FileKeyValueStore>(plat::New<FileKeyValuePersistor>());
    std::optional<Sample> value;
    int status = -1;
    auto get = [&] {
        store->Get<Sample>("Player", {owner.Get(), [&](int s, std::optional<Sample> v) {
                                          status = s;
                                          value = v;
                                      }});
    };
    get();
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(value);
    EXPECT_TRUE(std::filesystem::is_empty(root));

    store->Set("Player", Sample{"p", 2}, {owner.Get(), [&](int s) { status = s; }});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Read(root / "keyvalue_Player.json"), R"({"name":"p","count":2})");
    get();
    ASSERT_FILLED(value);
    EXPECT_EQ(value->count, 2);

    store->SetIsLoggedIn(false);
    get();
    EXPECT_EQ(status, 1000);
    EXPECT_FALSE(value);
    store->Set("Player", Sample{"q", 9}, {owner.Get(), [&](int s) { status = s; }});
    EXPECT_EQ(status, 1000);
    EXPECT_EQ(Read(root / "keyvalue_Player.json"), R"({"name":"p","count":2})");
    store->Login({owner.Get(), [&](int s) { status = s; }});
    EXPECT_TRUE(store->IsLoggedIn());
}

TEST_F(PersistorsTest, InMemoryStoresAnswerNotFoundAndUnavailableAsTheyShould) {
    auto memory = plat::New<InMemoryLoggedInKeyValueStore>();
    EXPECT_FALSE(memory->IsLoggedIn());
    int status = -1;
    std::optional<int> value;
    auto get = [&](IKeyValueStore& store) {
        store.Get<int>("n", {owner.Get(), [&](int s, std::optional<int> v) {
                                 status = s;
                                 value = v;
                             }});
    };
    get(*memory);
    EXPECT_EQ(status, 1000);
    memory->Set("n", 1, {owner.Get(), [] {}});
    memory->Set("n", 2, {owner.Get(), [] {}});
    get(*memory);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(value, 2);

    auto none = plat::New<NotAvailableKeyValueStore>();
    EXPECT_FALSE(none->IsAvailable());
    get(*none);
    EXPECT_EQ(status, 1000);
    EXPECT_FALSE(value);
}

}  // namespace

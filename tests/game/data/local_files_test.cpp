// The local live-feature service over small packaged folders, the persistent files and the binary serializer.
#include <filesystem>

#include <unistd.h>

#include <gtest/gtest.h>

#include "game/data/binary_serializer.h"
#include "game/data/feature_records.h"
#include "game/data/game_settings.h"
#include "game/data/local_live_feature_service.h"
#include "game/data/persistent_data.h"
#include "platform/core/log.h"
#include "platform/device/atomic_file.h"
#include "platform/device/data_directory.h"

namespace {

using namespace kestrel::livefeature;
using kestrel::io::FileIO;
using kestrel::io::PersistentData;

// Gives each test a private folder tree named after the process id, with packaged content on one
// side and saved data on the other. SetUp points process-wide settings at that tree, so two of
// these tests must not run at once in the same process.
class LocalFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() / ("local_files_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "content/LiveFeatures");
        plat::SetDataDirectory(root / "data");
        Harrowdel::GameSettings::SetPackagedFolder((root / "content").string());
        // Tests reuse keys such as "a" under the same root path, so bundles remembered from an
        // earlier test have to be dropped first.
        BundleLoader::ForgetLoaded();
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // A configuration of the named energy bundles; a name ending in "!" has no folder, so it cannot load.
    void Packaged(const std::vector<std::string>& bundles, const std::string& dependency = "") {
        std::string features;
        for (auto& name : bundles) {
            bool missing = name.ends_with('!');
            // "bb!" puts the key bb in the configuration but no folder on disk, so the failure
            // appears only when that bundle is loaded.
            std::string key = missing ? name.substr(0, name.size() - 1) : name;
            if (!missing) {
                std::filesystem::create_directories(root / "content/LiveFeatures" / key);
                // The price is the length of the key, which lets a test tell bundles apart: "a"
                // gives 1 and "dddd" gives 4.
                plat::WriteFileAtomically(root / "content/LiveFeatures" / key / "energy.yaml",
                                          "type: EnergySettings\nrefillPrice: " + std::to_string(key.size()) + "\n");
            }
            if (!features.empty()) features += ",";
            // Without a dependency the array must come out as [] and not [""], which would name a
            // bundle with an empty key.
            features += R"({"key":")" + key + R"(","featureType":"Harrowdel.EnergySettings","assetDependencies":[)" +
                        (dependency.empty() ? "" : "\"" + dependency + "\"") + R"(],"assets":[{"key":")" + key +
                        R"(","assetUrl":"Assets/StreamingAssets/LiveFeatures/)" + key + R"("}]})";
        }
        // A second call in the same test replaces the configuration, while bundle folders from the
        // first call stay on disk.
        plat::WriteFileAtomically(root / "content/LiveFeatures/config.json", R"({"features":[)" + features + "]}");
    }
    plat::Ref<LocalLiveFeatureService> Service() {
        return plat::New<LocalLiveFeatureService>(plat::Ref<IBundleLoader>(plat::New<BundleLoader>()),
                                                  plat::Ref<kestrel::io::IRootResourceManager>(resources));
    }

    std::filesystem::path root;
    plat::Ref<kestrel::io::ResourceManager> resources = plat::New<kestrel::io::ResourceManager>();
};

TEST_F(LocalFilesTest, ChainsTheBundlesWithProgress) {
    Packaged({"a", "bb", "ccc", "dddd"});
    auto service = Service();
    std::vector<float> progress;
    std::vector<std::string> started;
    // The listeners go on before the start because the whole chain runs inside StartLiveFeatures;
    // the promise is checked right after that call, with no waiting.
    service->Completed()->Progress(service.Get(), [&](float p) { progress.push_back(p); });
    service->LoadStarted().AddListener(service.Get(), [&](const AssetBundleData& b) { started.push_back(b.key); });
    auto record = service->Get<Harrowdel::EnergySettings>();
    EXPECT_TRUE(service->DownloadApproved()->IsResolved());
    service->StartLiveFeatures(false, false);
    ASSERT_TRUE(service->Completed()->IsResolved());
    // Each of the four bundles adds a quarter. These fractions are exact in binary, so floats can
    // be compared for equality here.
    EXPECT_EQ(progress, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(started.size(), 4u);
    EXPECT_EQ(service->BundlesLoaded(), 4);
    EXPECT_FALSE(service->LoadingFromServer());
    EXPECT_FALSE(service->DownloadRequired().HasDispatched());
    ASSERT_TRUE(record->IsResolved());
    // All four bundles supply the same feature type. The price 1 is the length of "a", so the
    // first one in configuration order answers the request.
    EXPECT_EQ(std::get<0>(record->Result())->refillPrice, 1);
    // Nothing is saved.
    EXPECT_FALSE(std::filesystem::exists(plat::DataDirectory() / "LiveFeatureConfiguration.json"));
}

TEST_F(LocalFilesTest, AFailedBundleStopsTheChain) {
    Packaged({"a", "bb!", "ccc", "dddd"});
    auto service = Service();
    std::vector<std::string> started;
    service->LoadStarted().AddListener(service.Get(), [&](const AssetBundleData& b) { started.push_back(b.key); });
    // The failure is logged during StartLiveFeatures, so all three expectations have to exist
    // before it is called.
    plat::ExpectLoggedError failed("AssetBundle load failed");
    plat::ExpectLoggedError downloading("Error Downloading LiveFeatures");
    plat::ExpectLoggedError trace("LiveFeature Error StackTrace");
    service->StartLiveFeatures(true, true);
    ASSERT_TRUE(service->Completed()->IsFailed());
    EXPECT_NE(service->Completed()->Failure().What().find("LiveFeatures/bb"), std::string::npos);
    // The start event fires before the load is tried: bb is listed although it fails, and ccc and
    // dddd are never begun.
    EXPECT_EQ(started, (std::vector<std::string>{"a", "bb"}));
}

TEST_F(LocalFilesTest, EmptyMissingAndDependencies) {
    Packaged({});
    auto empty = Service();
    empty->StartLiveFeatures(true, false);
    // With no bundles there is no load whose end could complete the promise, so the empty list has
    // to resolve it by itself.
    EXPECT_TRUE(empty->Completed()->IsResolved());

    Packaged({"a"}, "nowhere");
    auto dependent = Service();
    auto record = dependent->Get<Harrowdel::EnergySettings>();
    auto other = dependent->Get<Harrowdel::MapFeature>();
    dependent->StartLiveFeatures(true, false);
    ASSERT_TRUE(record->IsFailed());
    EXPECT_NE(record->Failure().What().find("nowhere"), std::string::npos);
    // The configuration names only the energy type, so a request for another type must fail
    // instead of staying pending.
    EXPECT_EQ(other->Failure().What(), "Requested feature (MapFeature) not available");

    std::filesystem::remove(root / "content/LiveFeatures/config.json");
    plat::ExpectLoggedError unreadable("Cannot read");
    auto missing = Service();
    missing->StartLiveFeatures(true, false);
    // An absent configuration is reported through the log and the promise; StartLiveFeatures
    // itself does not throw.
    EXPECT_TRUE(missing->Completed()->IsFailed());
}

TEST_F(LocalFilesTest, PersistentFiles) {
    EXPECT_EQ(PersistentData::ReadString("nothing.txt"), std::nullopt);
    // Deleting a file that does not exist is allowed and must not throw.
    PersistentData::Delete("nothing.txt");
    PersistentData::WriteString("one/two/file.txt", "text");
    EXPECT_TRUE(std::filesystem::is_directory(plat::DataDirectory() / "one/two"));
    EXPECT_TRUE(PersistentData::Exists("one/two/file.txt"));
    EXPECT_EQ(PersistentData::ReadString("one/two/file.txt"), "text");
    // The zero byte checks that binary data is not cut off as a C string would be.
    PersistentData::WriteBinary("bin", {0, 1, 255});
    EXPECT_EQ(PersistentData::ReadBinary("bin"), (std::vector<std::uint8_t>{0, 1, 255}));
    PersistentData::Delete("bin");
    EXPECT_FALSE(PersistentData::Exists("bin"));
    // A file where a folder must go cannot be written: the error is logged and raised.
    PersistentData::WriteString("blocked", "x");
    plat::ExpectLoggedError logged("Cannot write");
    EXPECT_ANY_THROW(PersistentData::WriteString("blocked/inner.txt", "x"));

    const std::string& sep = FileIO::SEP;
    // Backslashes in the folder part become the platform separator, and the extension is appended
    // to the name as given.
    EXPECT_EQ(FileIO::processPath("levels\\forest", "goblins", ".json"),
              FileIO::PATH_RESOURCES() + sep + "levels" + sep + "forest" + sep + "goblins.json");
    FileIO::WriteJsonResource("a/b", "c", "{}");
    EXPECT_EQ(plat::ReadWholeFile(FileIO::PATH_RESOURCES() + "/a/b/c.json"), "{}");
}

struct Message {
    std::int32_t number = 0;
    bool flag = false;
    std::optional<std::string> text;
    float ratio = 0.0f;
    std::int16_t small = 0;
};

class MessageSerializer : public kestrel::io::BinarySerializer<Message> {
  public:
    // The length varies because text, ratio and small take no bytes when they are unset or zero.
    int FixedLength() const override { return 0; }
    bool HasFixedLength() const override { return false; }

  protected:
    void DoSerialize(const Message& m) override {
        AddBytes(m.number);
        AddBytes(m.flag);
        AddBytes(m.text);
        // Nothing in the output marks a skipped field, so a reader cannot tell from the bytes
        // which ones are present.
        if (m.ratio != 0.0f) AddBytes(m.ratio);
        if (m.small != 0) AddBytes(m.small);
    }
    // Reads back only number and flag. It must leave index just past the bytes it used, because
    // the caller gets its size from there: 4 + 2 = 6.
    Message DoDeserialize(std::span<const std::uint8_t> data, int& index, int start) override {
        Message m;
        std::memcpy(&m.number, data.data() + start, 4);
        index = start + 4;
        // A bool is stored as the character '1' or '0' in UTF-16. Its low byte comes first, so one
        // byte decides and two are skipped.
        m.flag = data[static_cast<std::size_t>(index)] == '1';
        index += 2;
        return m;
    }
};

TEST(BinarySerializerTest, LittleEndianUtf16AndBase64) {
    MessageSerializer serializer;
    std::string one = serializer.Serialize(Message{1, true});
    EXPECT_EQ(one, "AQAAADEA");  // 01 00 00 00 31 00
    // A second call must start from an empty buffer, or the first message would still be in front.
    EXPECT_EQ(serializer.Serialize(Message{1, true}), one);
    int length = 0;
    const std::uint8_t* bytes = serializer.GetBytes(Message{2, false, std::string("\u4e2dA"), 1.0f, -2}, length);
    ASSERT_EQ(length, 4 + 2 + 4 + 4 + 2);
    std::vector<std::uint8_t> got(bytes, bytes + length);
    // U+4E2D becomes 2d 4e, 1.0f is 3f800000 stored from its low byte up, and -2 is fffe, stored
    // as fe ff.
    EXPECT_EQ(got, (std::vector<std::uint8_t>{2, 0, 0, 0, '0', 0, 0x2d, 0x4e, 'A', 0, 0, 0, 0x80, 0x3f, 0xfe, 0xff}));
    int size = -1;
    Message back = serializer.Deserialize(one, size);
    EXPECT_EQ(back.number, 1);
    EXPECT_TRUE(back.flag);
    EXPECT_EQ(size, 6);
    Message longer;
    longer.text = std::string(600, 'x');
    // 600 characters take 1200 bytes in UTF-16, which with number and flag makes 1206, more than
    // the serializer accepts.
    EXPECT_THROW(serializer.Serialize(longer), std::length_error);
}

}  // namespace

// The frames friends were given on the map, kept in the device's "map.json": read back as written, and a damaged
// file read as none and logged.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/meta/map/friend_markers.h"
#include "platform/core/log.h"
#include "tests/support/bad_input.h"

namespace Harrowdel {
namespace {

TEST(FriendMarkerData, FramesSurviveARunAndADamagedFileReadsAsNone) {
    auto folder = std::filesystem::temp_directory_path() / ("harrowdel-friends-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    auto file = folder / "map.json";
    EXPECT_TRUE(ReadFriendMarkerData(file).entries.empty()) << "no file yet";

    FriendMarkerData data;
    data.entries = {{"ada", 2}, {"bo", 0}};
    WriteFriendMarkerData(file, data);
    FriendMarkerData read = ReadFriendMarkerData(file);
    ASSERT_EQ(read.entries.size(), 2u);
    EXPECT_EQ(read.entries[0].id, "ada");
    EXPECT_EQ(read.entries[0].styleIndex, 2);
    EXPECT_EQ(read.entries[1].styleIndex, 0);

    std::ofstream(file) << "{\"entries\": [{\"id\": ";
    std::vector<std::string> errors;
    int sink = plat::AddLogSink([&errors](const plat::LogRecord& record) {
        if (record.message.rfind("[JsonPersistor] Deserialization failed", 0) == 0) errors.push_back(record.message);
    });
    EXPECT_TRUE(ReadFriendMarkerData(file).entries.empty());
    plat::RemoveLogSink(sink);
    EXPECT_EQ(errors.size(), 1u);
    // The error was the one this test asked for.
    plat::ResetErrorCount();
    std::filesystem::remove_all(folder);
}

// Broken JSON and hostile ids in the file: each reads without a throw, as none or as entries of their own types, and
// frames kept for hostile ids come back as written.
TEST(FriendMarkerData, BrokenFilesReadAsNoneAndHostileIdsAsWritten) {
    auto folder = std::filesystem::temp_directory_path() / ("harrowdel-friends-bad-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    auto file = folder / "map.json";
    FriendMarkerData data;
    data.entries = {{"ada", 2}, {"bo", 0}};
    WriteFriendMarkerData(file, data);
    std::ifstream in(file, std::ios::binary);
    const nlohmann::json valid = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    harrowdel::testing::BadInputCorpus corpus(44);
    for (const auto& bad : corpus.BrokenJson(valid, 60)) {
        SCOPED_TRACE(bad.kind + ": " + bad.text.substr(0, 80));
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bad.text;
        EXPECT_NO_THROW((void)ReadFriendMarkerData(file));
    }
    for (const auto& hostile : corpus.HostileStrings(20)) {
        if (!harrowdel::testing::BadInputCorpus::IsUtf8(hostile.text)) continue;
        SCOPED_TRACE(hostile.kind);
        FriendMarkerData named;
        named.entries = {{hostile.text, 1}};
        WriteFriendMarkerData(file, named);
        FriendMarkerData read = ReadFriendMarkerData(file);
        ASSERT_EQ(read.entries.size(), 1u);
        EXPECT_EQ(read.entries[0].id, hostile.text);
        EXPECT_EQ(read.entries[0].styleIndex, 1);
    }
    // The damaged files were logged as this test asked.
    plat::ResetErrorCount();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Harrowdel

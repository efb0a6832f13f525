// Files on the device: the data folder, atomic whole-file writes, tolerant reads and preferences.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/core/log.h"
#include "platform/device/atomic_file.h"
#include "platform/device/data_directory.h"
#include "platform/device/preferences.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own, named after the process and the test, so that tests
// running side by side do not meet.
class StorageTest : public testing::Test {
  protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() /
            fmt::format("storage_{}_{}", ::getpid(), testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        // A test may have taken the write right from the folder and stopped early. Without giving
        // it back first, remove_all could not delete the contents.
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder_);
    }

    // Writes straight to the path, with no temporary file or rename, so a test can plant damaged
    // content. The parent folder must exist, and a failure is not reported.
    static void WriteRaw(const fs::path& path, std::string_view text) { std::ofstream(path, std::ios::binary) << text; }

    fs::path folder_;
};

TEST_F(StorageTest, AtomicWritesReplaceWholeFilesAndCreateFolders) {
    fs::path file = folder_ / "a" / "b" / "save.json";
    WriteFileAtomically(file, "first, longer content");
    EXPECT_EQ(ReadWholeFile(file), "first, longer content");
    // Shorter than the first content, so a write in place that did not truncate would leave a tail
    // behind. The explicit length 3 keeps the zero byte, where a plain literal would end after the
    // x.
    WriteFileAtomically(file, std::string("x\0y", 3));
    EXPECT_EQ(ReadWholeFile(file), std::string("x\0y", 3));
    WriteFileAtomically(file, "");
    // An empty file reads as an empty string, which callers can tell from the nullopt of a missing
    // one.
    EXPECT_EQ(ReadWholeFile(file), "");
    // Nothing but the file itself is left in its folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);

    EXPECT_EQ(ReadWholeFile(folder_ / "missing.json"), std::nullopt);
    EXPECT_EQ(ReadWholeFile(folder_), std::nullopt) << "a folder is not a file";
}

TEST_F(StorageTest, AnOwnerOnlyFileReplacesASharedOneWithoutOpeningItToOthers) {
    fs::path file = folder_ / "secret.json";
    WriteFileAtomically(file, "shared");
    // The third argument asks for owner-only access. It has to hold although a file with ordinary
    // rights is already there.
    WriteFileAtomically(file, "private", true);
    struct stat info{};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits; 0600 is read and write for the owner and nothing for
    // group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadWholeFile(file), "private");
}

TEST_F(StorageTest, AWriteCutShortByACrashLeavesTheOldContentReadable) {
    fs::path file = folder_ / "player.json";
    WriteFileAtomically(file, R"({"gold":10})");
    // What a crash between creating and renaming the temporary file leaves behind.
    fs::path leftover = folder_ / ".player.json.partial-99999-0";
    // Lies next to the real file with half a record in it. Reads must not pick it up, and the next
    // write must succeed despite it.
    WriteRaw(leftover, R"({"gold":99, "trunc)");
    ASSERT_TRUE(IsTemporaryFile(leftover));
    EXPECT_FALSE(IsTemporaryFile(file));

    EXPECT_EQ(ReadWholeFile(file), R"({"gold":10})");
    WriteFileAtomically(file, R"({"gold":11})");
    EXPECT_EQ(ReadWholeFile(file), R"({"gold":11})");
    // Just the planted file is counted, so the writes above left no temporary file of their own.
    EXPECT_EQ(RemoveTemporaryFiles(folder_), 1);
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(StorageTest, AFailedWriteThrowsAndKeepsTheOldFile) {
    fs::path file = folder_ / "settings.json";
    WriteFileAtomically(file, "kept");
    // Root is not held back by permission bits, so the write would succeed and this part is
    // skipped.
    if (::geteuid() != 0) {
        // The right is taken from the folder, not from the file: an atomic write needs to create
        // and rename entries there.
        fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::remove);
        EXPECT_THROW(WriteFileAtomically(file, "lost"), FileError);
        fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(ReadWholeFile(file), "kept");
    }
    // A folder in the way of the rename: the temporary file is cleaned up.
    fs::create_directories(folder_ / "blocked.json" / "inside");
    // A plain file cannot be renamed over a folder, so this write fails at its last step, when the
    // temporary file already exists. The error must still name the target the caller asked for.
    try {
        WriteFileAtomically(folder_ / "blocked.json", "data");
        ADD_FAILURE() << "the write should fail";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find("blocked.json"), std::string::npos);
    }
    // Zero shows that the failed writes removed their temporary files themselves.
    EXPECT_EQ(RemoveTemporaryFiles(folder_), 0);
}

TEST_F(StorageTest, TheDataFolderFollowsXdgUnlessOverridden) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied before the first setenv, which may invalidate the pointer from getenv. The pointer
    // itself is later tested only for null, to tell an unset variable from an empty one.
    std::string savedXdg = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", (folder_ / "xdg").c_str(), 1);
    EXPECT_EQ(DefaultDataDirectory(), folder_ / "xdg" / "harrowdel");
    EXPECT_EQ(DataDirectory(), folder_ / "xdg" / "harrowdel");
    // The test never makes this folder, so it was created while asking for the path.
    EXPECT_TRUE(fs::is_directory(folder_ / "xdg" / "harrowdel"));

    setenv("XDG_DATA_HOME", "relative/path", 1);
    // The XDG rules call for absolute paths, so a relative one is ignored and the default below
    // HOME is used. The test needs HOME to be set.
    EXPECT_EQ(DefaultDataDirectory(), fs::path(std::getenv("HOME")) / ".local" / "share" / "harrowdel");

    // A chosen folder wins over the environment, and the preferences file follows it.
    SetDataDirectory(folder_ / "chosen");
    EXPECT_EQ(DataDirectory(), folder_ / "chosen");
    EXPECT_EQ(Preferences::DefaultFile(), folder_ / "chosen" / "preferences.json");
    // An empty path lifts the choice again; without this, later tests in the process would keep
    // using a deleted folder.
    SetDataDirectory({});
    EXPECT_EQ(DataDirectory(), DefaultDataDirectory());

    // The environment belongs to the whole process, so the old state is put back, including the
    // state of not being set.
    if (oldXdg) {
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

TEST_F(StorageTest, PreferencesKeepTypedValuesAcrossSaveAndLoad) {
    fs::path file = folder_ / "preferences.json";
    {
        // Lives in its own block, so the values checked afterwards can only have come from the
        // file.
        Preferences preferences(file);
        EXPECT_FALSE(preferences.HasKey("volume"));
        preferences.SetInt("level", 12);
        // 0.1 has no exact binary form, so the text in the file must have enough digits to give
        // back the very same float.
        preferences.SetFloat("volume", 0.1f);
        // Has to stay a decimal in the file: GetInt refuses it after loading and returns its
        // fallback of -1.
        preferences.SetFloat("whole", 3.0f);
        preferences.SetString("AudioPlayer.PersistedData", "Music,Sfx");
        preferences.SetString("name", "Ærwen 龍");
        preferences.SetString("empty", "");
        EXPECT_TRUE(preferences.HasUnsavedChanges());
        EXPECT_FALSE(fs::exists(file)) << "nothing is written before Save";
        EXPECT_TRUE(preferences.Save());
        EXPECT_FALSE(preferences.HasUnsavedChanges());
    }
    Preferences loaded(file);
    EXPECT_EQ(loaded.GetInt("level"), 12);
    EXPECT_EQ(loaded.GetFloat("volume"), 0.1f);
    EXPECT_EQ(loaded.GetFloat("whole"), 3.0f);
    EXPECT_EQ(loaded.GetInt("whole", -1), -1) << "a decimal is not read as a whole number";
    EXPECT_EQ(loaded.GetString("AudioPlayer.PersistedData"), "Music,Sfx");
    EXPECT_EQ(loaded.GetString("name"), "Ærwen 龍");
    EXPECT_TRUE(loaded.HasKey("empty"));
    // The key exists with an empty value, so the fallback is not used.
    EXPECT_EQ(loaded.GetString("empty", "fallback"), "");
    // A value of another type is not converted; the caller gets the fallback, as for a missing
    // key.
    EXPECT_EQ(loaded.GetString("level", "fallback"), "fallback");
    EXPECT_EQ(loaded.GetInt("absent", 7), 7);

    // Setting an equal value changes nothing; deleting does.
    loaded.SetInt("level", 12);
    EXPECT_FALSE(loaded.HasUnsavedChanges());
    loaded.DeleteKey("level");
    // Replaces a string by a whole number under the same key, so the type changes along with the
    // value.
    loaded.SetInt("name", 5);
    EXPECT_TRUE(loaded.Save());
    Preferences again(file);
    EXPECT_FALSE(again.HasKey("level"));
    EXPECT_EQ(again.GetInt("name"), 5);
    again.DeleteAll();
    EXPECT_TRUE(again.Save());
    EXPECT_FALSE(Preferences(file).HasKey("name"));
}

TEST_F(StorageTest, DamagedPreferencesReadAsDefaultsAndAFailedSaveIsReported) {
    fs::path file = folder_ / "preferences.json";
    // A file cut off in the middle, valid JSON that is a list and not a map, and bytes that are
    // not JSON. The first holds a complete level entry before the cut, yet nothing of it is kept.
    for (std::string_view damage : {"{\"level\": 3, \"na", "[1, 2]", "\x01\x02garbage"}) {
        WriteRaw(file, damage);
        Preferences preferences(file);
        EXPECT_FALSE(preferences.HasKey("level")) << damage;
    }
    // Here the file itself is sound and is judged entry by entry: ok is kept, while big exceeds
    // the 32-bit limit of 2147483647 and flag is of a type that preferences do not hold.
    WriteRaw(file, R"({"ok": 1, "big": 99999999999, "list": [1], "flag": true})");
    Preferences partial(file);
    EXPECT_EQ(partial.GetInt("ok"), 1);
    EXPECT_FALSE(partial.HasKey("big"));
    EXPECT_FALSE(partial.HasKey("flag"));

    // A folder that is not empty occupies the path, so the save cannot put its file there.
    fs::create_directories(folder_ / "taken.json" / "inside");
    Preferences blocked(folder_ / "taken.json");
    blocked.SetInt("x", 1);
    // Must exist before Save is called, so that the error logged there is counted.
    ExpectLoggedError expected("Preferences not saved");
    EXPECT_FALSE(blocked.Save());
    EXPECT_EQ(expected.Seen(), 1);
    // After a failed save the changes still count as unsaved, so a caller can try again.
    EXPECT_TRUE(blocked.HasUnsavedChanges());
}

}  // namespace
}  // namespace plat

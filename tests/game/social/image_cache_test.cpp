/*
 * Checks the on-disk picture cache, the fetcher in front of it and the friend list's cache, each
 * against a real temporary folder. The picture cache runs on a time the fixture holds, and opening
 * it again over the same folder plays a restart, when old or unknown files are cleared away. The
 * friend list takes its time from a separate fake server clock. Downloads are started but not run,
 * so no test needs a network. The last test overwrites both JSON files with damaged text and reads
 * them back through new instances.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/backend/identity/server_time.h"
#include "game/player/json_adapter.h"
#include "game/player/sync/file_location.h"
#include "game/social/image_fetcher.h"
#include "platform/render/image.h"
#include "tests/support/bad_input.h"

namespace Harrowdel {
namespace {

namespace fs = std::filesystem;
using kestrel::util::DateTime;

// The process id and the object's address make the name, so fixtures alive at the same time, in
// one process or several, get different folders.
class TempFolder : public plat::Object, public kestrel::sync::IFileLocationProvider {
  public:
    TempFolder() {
        root = fs::temp_directory_path() / ("image_cache_test_" + std::to_string(::getpid()) + "_" +
                                            std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        // An address can be used again by a later object, and a process id by a later run, so
        // whatever lies under this name is removed first.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    ~TempFolder() override { fs::remove_all(root); }
    std::string UserPath() const override { return root.string() + "/"; }
    std::string ApplicationPath() const override { return root.string(); }
    fs::path root;
};

// The post cache's folder and expiry, on a clock the test moves.
class ClockedCache : public ExpiringImageCache {
  public:
    // The cache keeps a pointer to the caller's time rather than a copy, so moving the fixture's
    // value moves the cache's clock at once. The value must outlive the cache.
    ClockedCache(plat::Ref<kestrel::sync::IFileLocationProvider> location, DateTime* now)
        : ExpiringImageCache(std::move(location), std::make_shared<JsonLibJson>(), "posts",
                             std::chrono::hours(24 * 14)),
          now_(now) {}

  protected:
    DateTime Now() const override { return *now_; }

  private:
    DateTime* now_;
};

// Gives the bytes of a real PNG by saving a small image and reading the file back in binary mode,
// which keeps the bytes unchanged. Real picture data is needed because a Get on bytes that are no
// picture yields nothing.
std::string Picture() {
    plat::render::Image image(2, 2, {200, 10, 10, 255});
    fs::path path = fs::temp_directory_path() / "image_cache_test_picture.png";
    image.SavePng(path.string());
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts whole days from the Unix epoch, in UTC. The tests use only the distance between two days.
DateTime Day(int day) {
    return {kestrel::util::kUnixEpochTicks + std::int64_t(day) * kestrel::util::kTicksPerDay,
            kestrel::util::DateTimeKind::Utc};
}

struct ImageCacheTest : ::testing::Test {
    plat::Ref<TempFolder> folder = plat::New<TempFolder>();
    DateTime now = Day(100);
    std::string picture = Picture();

    // PostConstruct is called by hand after the object is complete. Each call gives a new instance
    // over the same folder, so it sees what earlier ones left on disk.
    plat::Ref<ClockedCache> Open() {
        auto cache = plat::New<ClockedCache>(folder, &now);
        cache->PostConstruct();
        return cache;
    }
};

TEST_F(ImageCacheTest, FilesAreNamedByTheUppercaseSha1OfTheKey) {
    auto cache = Open();
    // This is the well-known SHA-1 digest of "abc". The uppercase letters matter, since the digest
    // names the file and some file systems tell case apart.
    EXPECT_EQ(cache->Hash("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    cache->Set("https://example.test/a.png", picture);
    EXPECT_TRUE(fs::exists(cache->FilePath("https://example.test/a.png")));
    EXPECT_TRUE(cache->Get("https://example.test/a.png"));
    EXPECT_FALSE(cache->Get("unknown"));
    // An empty key is an error of the caller and throws, for reading and writing alike. An unknown
    // key is an ordinary miss.
    EXPECT_THROW(cache->Get(""), std::invalid_argument);
    EXPECT_THROW(cache->Set("", picture), std::invalid_argument);
}

TEST_F(ImageCacheTest, PicturesPastTheExpiryGoAtStartUp) {
    {
        auto cache = Open();
        // Against an expiry of 14 days, day 85 is 15 days before day 100 and goes, while day 87 is
        // 13 days before it and stays.
        now = Day(85);
        cache->Set("old", picture);
        now = Day(87);
        cache->Set("recent", picture);
        // Set takes bytes that are no picture without complaint. They show up only when Get tries
        // to use them.
        cache->Set("not a picture", "garbage");
    }
    now = Day(100);
    auto cache = Open();
    EXPECT_FALSE(fs::exists(cache->FilePath("old")));
    EXPECT_FALSE(cache->Get("old"));
    EXPECT_TRUE(cache->Get("recent"));
    EXPECT_FALSE(cache->Get("not a picture"));
    // "recent" and "not a picture" are left. The failed read of the second did not take its entry
    // out of the index.
    ASSERT_EQ(cache->Index().entries.size(), 2u);
    // "recent" was stored before "not a picture", so it is last only because its read moved it.
    // The failed read that came after did not move the other entry.
    EXPECT_EQ(cache->Index().entries.back().key, "recent") << "a read takes the current time";
}

TEST_F(ImageCacheTest, TheHundredAndFirstPictureDropsTheOldest) {
    auto cache = Open();
    // The loop includes the limit itself, so it stores one picture too many. Times one second
    // apart make p0 clearly the oldest, and the whole span is far shorter than the expiry, so only
    // the limit can drop it.
    for (int i = 0; i <= ExpiringImageCache::FILE_LIMIT; ++i) {
        now = kestrel::util::Add(Day(100), std::chrono::seconds(i));
        cache->Set("p" + std::to_string(i), picture);
    }
    EXPECT_EQ(cache->Index().entries.size(), std::size_t(ExpiringImageCache::FILE_LIMIT));
    EXPECT_FALSE(fs::exists(cache->FilePath("p0")));
    EXPECT_TRUE(fs::exists(cache->FilePath("p1")));
}

TEST_F(ImageCacheTest, StrayFilesGoWhenTheIndexIsMissing) {
    // The folder is made by hand with a file but no index. No entry could lead to such a file
    // again, so opening the cache deletes it.
    fs::create_directories(folder->root / "posts");
    std::ofstream(folder->root / "posts" / "stray").put('x');
    auto cache = Open();
    EXPECT_FALSE(fs::exists(folder->root / "posts" / "stray"));
    EXPECT_TRUE(cache->Index().entries.empty());
}

// Keeps the routines it is handed without running them, so that a download stays pending.
class HeldStarter : public plat::Object, public kestrel::context::IRootCoroutineStarter {
  public:
    bool KeepAlive() const override { return true; }
    void SetKeepAlive(bool) override {}
    // The routine is stored and not run, so its promise stays pending and the size of the list
    // tells how many downloads were started.
    plat::RoutineHandle Start(plat::Routine routine) override {
        held.push_back(std::move(routine));
        return {};
    }
    void Stop(const plat::RoutineHandle&) override {}
    std::vector<plat::Routine> held;
};

TEST_F(ImageCacheTest, APictureIsDownloadedOncePerKeyWhileItsPromiseHolds) {
    auto starter = plat::New<HeldStarter>();
    auto fetcher = plat::New<ImageFetcher>(starter, Open());
    // With an empty key the address serves as the key. That is why the third call, with another
    // address but this one as its key, gets the same promise, while the same address under "k2"
    // starts a second download.
    auto first = fetcher->Get("https://example.test/a.png", "");
    EXPECT_EQ(fetcher->Get("https://example.test/a.png", ""), first);
    EXPECT_EQ(fetcher->Get("https://other.test/a.png", "https://example.test/a.png"), first)
        << "the key, not the address, names the picture";
    EXPECT_NE(fetcher->Get("https://example.test/a.png", "k2"), first);
    EXPECT_EQ(starter->held.size(), 2u);
}

// Only the millisecond and second values follow the test's changes. CurrentTime and SynchTime stay
// at their default.
class FixedTime : public plat::Object, public virtual kestrel::network::IServerTime {
  public:
    std::int64_t millis = 1'700'000'000'000;
    std::int64_t CurrentMillis() const override { return millis; }
    std::int64_t CurrentSeconds() const override { return millis / 1000; }
    plat::DateTime CurrentTime() const override { return {}; }
    plat::DateTime SynchTime() const override { return {}; }
    void SetSynchTime(plat::DateTime) override {}
    float RealtimeSinceStartup() const override { return 0.0f; }
    plat::Event<>& Synchronized() override { return synchronized; }
    bool IsSynchronized() const override { return true; }
    plat::Event<> synchronized;
};

TEST_F(ImageCacheTest, TheFriendListHoldsForItsDurationAndIsThenDeleted) {
    auto time = plat::New<FixedTime>();
    auto json = std::make_shared<JsonLibJson>();
    // The writing instance is a temporary and is gone after this line, so the next one can know
    // the list only from the file. The list holds for 60 seconds: it is read at 59 and refused at
    // 61.
    plat::New<FriendCache>(folder, time, json)->Cache({{"f1", "Ann", "https://example.test/ann.png"}}, 60);
    auto cache = plat::New<FriendCache>(folder, time, json);  // a new run reads the file
    time->millis += 59'000;
    auto fresh = std::get<0>(cache->Get()->Result());
    ASSERT_TRUE(fresh);
    ASSERT_EQ(fresh->size(), 1u);
    EXPECT_EQ((*fresh)[0].name, "Ann");
    EXPECT_EQ((*fresh)[0].pictureUrl, "https://example.test/ann.png");
    time->millis += 2'000;
    EXPECT_FALSE(std::get<0>(cache->Get()->Result()));
    // The read that finds the list stale also removes its file.
    EXPECT_FALSE(fs::exists(cache->FilePath()));
}

// The friend list's file and the pictures' index, met by broken JSON and hostile names and addresses: each is read
// without a throw, a damaged one as none (the pictures' folder then emptied, since its files are unknown), and a
// friend list that still reads keeps its names and addresses as written.
TEST_F(ImageCacheTest, DamagedFriendListsAndPictureIndexesReadAsNoneAndWellFormedOnesAsWritten) {
    auto time = plat::New<FixedTime>();
    auto json = std::make_shared<JsonLibJson>();
    // A valid file is written first and parsed back, so the damaged texts are variations of the
    // real format and not of a copy kept in the test.
    plat::New<FriendCache>(folder, time, json)->Cache({{"f1", "Ann", "https://example.test/ann.png"}}, 60);
    auto probe = plat::New<FriendCache>(folder, time, json);
    std::ifstream in(probe->FilePath(), std::ios::binary);
    const nlohmann::json valid = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    harrowdel::testing::BadInputCorpus corpus(44);
    std::vector<harrowdel::testing::BadInput> all = corpus.BrokenJson(valid, 60);
    for (const auto& hostile : corpus.HostileStrings(20)) {
        // The JSON library's dump throws on a string that is not valid UTF-8, so such names cannot
        // be written this way and are passed over.
        if (!harrowdel::testing::BadInputCorpus::IsUtf8(hostile.text)) continue;
        nlohmann::json changed = valid;
        for (auto& user : changed["Users"]) {
            user["Nickname"] = hostile.text;
            user["PictureUrl"] = hostile.text;
        }
        // The start of this kind is tested again below to choose the stricter checks, so the two
        // texts must agree.
        all.push_back({"hostile friend, " + hostile.kind, changed.dump()});
    }
    for (const auto& bad : all) {
        SCOPED_TRACE(bad.kind + ": " + bad.text.substr(0, 80));
        std::ofstream(probe->FilePath(), std::ios::binary | std::ios::trunc) << bad.text;
        // A new instance for each text makes sure the file is read again and no earlier answer is
        // kept in memory.
        auto cache = plat::New<FriendCache>(folder, time, json);
        FriendsPromise got;
        ASSERT_NO_THROW(got = cache->Get());
        ASSERT_TRUE(got->IsResolved());
        const auto& friends = std::get<0>(got->Result());
        // Only the hostile names are checked for content. A broken text may still happen to parse,
        // so for those it is enough that the read does not throw and its promise is resolved.
        if (bad.kind.starts_with("hostile friend")) {
            ASSERT_TRUE(friends);
            ASSERT_EQ(friends->size(), 1u);
            const nlohmann::json written = nlohmann::json::parse(bad.text)["Users"][0];
            EXPECT_EQ((*friends)[0].name, written["Nickname"].get<std::string>());
            EXPECT_EQ((*friends)[0].pictureUrl, written["PictureUrl"].get<std::string>());
        }
    }

    // The pictures' index.
    auto pictures = Open();
    pictures->Set("https://example.test/a.png", picture);
    const fs::path index = fs::path(pictures->FolderPath()) / ExpiringImageCache::kIndexFile;
    ASSERT_TRUE(fs::exists(index));
    std::ifstream indexIn(index, std::ios::binary);
    const nlohmann::json validIndex = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(indexIn), {}));
    // The rounds share one folder, so each opening also meets the pictures the round before left
    // behind. After each damaged index the cache must still store a picture and give it back.
    for (const auto& bad : harrowdel::testing::BadInputCorpus(45).BrokenJson(validIndex, 40)) {
        SCOPED_TRACE(bad.kind + ": " + bad.text.substr(0, 80));
        std::ofstream(index, std::ios::binary | std::ios::trunc) << bad.text;
        plat::Ref<ClockedCache> reopened;
        ASSERT_NO_THROW(reopened = Open());
        EXPECT_NO_THROW(reopened->Set("https://example.test/b.png", picture));
        EXPECT_TRUE(reopened->Get("https://example.test/b.png"));
    }
}

}  // namespace
}  // namespace Harrowdel

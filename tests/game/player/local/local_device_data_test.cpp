// The device-local record: defaults, the save rule, batches, the fallbacks, damaged files and killed writers.
#include <csignal>
#include <fstream>
#include <random>

#include <sys/wait.h>

#include "framework/util/time_values.h"
#include "game/player/local/local_device_data.h"
#include "platform/device/atomic_file.h"
#include "platform/device/preferences.h"
#include "tests/game/player/local/local_test_support.h"

namespace {

using Harrowdel::LocalDeviceData;
using persist_test::DataFolderTest;

class LocalDeviceDataTest : public DataFolderTest {
  protected:
    // Each call makes a new instance over the same folder, so a second Load() sees what reached
    // the disk and nothing the first instance merely holds in memory.
    plat::Ref<LocalDeviceData> Load() {
        auto data = plat::New<LocalDeviceData>();
        data->preferences.Set(std::make_shared<plat::Preferences>(root / "prefs.json"));
        data->PostConstruct();
        return data;
    }
    std::filesystem::path File() const { return root / LocalDeviceData::FILENAME; }
    bool Written() const { return std::filesystem::exists(File()); }
    // Removes the file but not the loaded record. Written() then tells whether anything was saved
    // since this call.
    void Forget() { std::filesystem::remove(File()); }
};

TEST_F(LocalDeviceDataTest, FirstStartGivesDefaultsAndWritesNothingUntilAChange) {
    auto data = Load();
    EXPECT_EQ(data->LastViewedStoryEntry(), -1);
    EXPECT_EQ(data->LastViewedNoteEntry(), -1);
    EXPECT_FALSE(data->HasSeenDiceSlotUnlock(0));
    EXPECT_EQ(data->AccountRecoveryPreventedUntil(), kestrel::util::TimeUtil::UnixTimestampSecondsToDateTime(0));
    // The old element proves that the getter empties the caller's vector instead of appending to
    // it.
    std::vector<std::string> lines{"stale"};
    data->GetMetaStartupIssueLogs(lines);
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(Written());

    data->SetSkipNotifications(true);
    ASSERT_TRUE(Written());
    std::ifstream in(File());
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The whole text is compared, so key names, their order and the defaults are all fixed here,
    // and a new field changes this string. The language stays null although Language() answers
    // "zh-Hans": the fallback is not stored.
    EXPECT_EQ(text, R"({"language":null,"lastPlayedWithFB":false,"hasAccessedMeta":false,"skipNotifications":true,)"
                    R"("lastViewedStoryEntry":-1,"lastViewedNoteEntry":-1,"seenDiceSlotUnlocks":[],)"
                    R"("showDiceFaceInfo":false,"validationTryCounts":[],"purchaseAttempts":[],)"
                    R"("accountRecoveryPreventedUntil":0,"lastFBInvitePromoTime":0,"fbInvitePromoCount":0,)"
                    R"("lastPlatformDataSentDate":0,"chinaFestivalStartDate":0,"chinaFestivalEndDate":0,)"
                    R"("endOfLevelIssueTracking":[],"metaStartupIssueTracking":[],"appleUserId":null})");
    EXPECT_TRUE(Load()->SkipNotifications());
}

TEST_F(LocalDeviceDataTest, UnchangedValuesDoNotWriteAndSomeOperationsAlwaysDo) {
    auto data = Load();
    data->SetLastViewedStoryEntry(4);
    data->MarkDiceSlotUnlockAsSeen(2);
    // The two calls above have written already. With the file gone, repeating them must not bring
    // it back; the null language is unchanged as well, being the default.
    Forget();
    data->SetLastViewedStoryEntry(4);
    data->MarkDiceSlotUnlockAsSeen(2);
    data->SetLanguage(std::nullopt);
    EXPECT_FALSE(Written());

    // A zero count for an id without an entry writes the unchanged record.
    data->SetTransactionValidationTryCount(std::string("t1"), 0);
    EXPECT_TRUE(Written());
    EXPECT_EQ(data->GetTransactionValidationTryCount(std::string("t1")), 0);
    data->SetTransactionValidationTryCount(std::string("t1"), 3);
    data->SetTransactionValidationTryCount(std::string("t1"), 5);
    // The second count replaces the first: 5, not 3 and not 8.
    EXPECT_EQ(Load()->GetTransactionValidationTryCount(std::string("t1")), 5);
    data->SetTransactionValidationTryCount(std::string("t1"), 0);
    EXPECT_EQ(Load()->GetTransactionValidationTryCount(std::string("t1")), 0);
    EXPECT_EQ(data->GetTransactionValidationTryCount(std::nullopt), 0);
}

TEST_F(LocalDeviceDataTest, ABatchWritesOnceAtItsEndOrAtAnEarlierSave) {
    auto data = Load();
    {
        // The guard needs a name. An unnamed temporary would be destroyed at the end of this
        // statement, and the batch with it.
        auto batch = data->ModifyInBatch();
        data->SetHasAccessedMeta(true);
        data->SetShowDiceFaceInfo(true);
        data->RecordEndOfLevelIssueLog("line");
        EXPECT_FALSE(Written());
    }
    // The file was absent just before the closing brace, so the guard's destructor made this
    // write.
    ASSERT_TRUE(Written());
    auto reread = Load();
    EXPECT_TRUE(reread->HasAccessedMeta());
    EXPECT_TRUE(reread->ShowDiceFaceInfo());

    Forget();
    {
        auto batch = data->ModifyInBatch();
        data->SetLastViewedNoteEntry(7);
        // An explicit save inside the block writes at once and ends the batch, though the guard is
        // still alive.
        data->Save();
        EXPECT_TRUE(Written());
        // Removes what Save() wrote, so that the next check can only be met by the setter's own
        // write.
        Forget();
        data->SetLastViewedNoteEntry(8);  // the batch is over: this writes at once
        EXPECT_TRUE(Written());
    }
}

TEST_F(LocalDeviceDataTest, PurchaseAttemptsKeepOneEntryPerKey) {
    auto data = Load();
    data->SetPurchaseAttempt("", "ignored");
    // Logged() also marks the log as checked, which makes TearDown reset the error count.
    EXPECT_TRUE(Logged("[LocalDeviceData] Tried to set purchase attempt without a key."));
    EXPECT_FALSE(Written());
    data->SetPurchaseAttempt("offer", "first");
    data->SetPurchaseAttempt("other", "x");
    // Setting a key again replaces its text even with another key set in between: "offer" reads
    // back as "second".
    data->SetPurchaseAttempt("offer", "second");
    std::optional<std::string> extra;
    EXPECT_TRUE(Load()->TryGetPurchaseAttempt("offer", extra));
    EXPECT_EQ(extra, "second");
    EXPECT_FALSE(data->TryGetPurchaseAttempt("none", extra));
    // A failed lookup clears the output, which still held "second" from the call before.
    EXPECT_EQ(extra, std::nullopt);
}

TEST_F(LocalDeviceDataTest, DatesKeepWholeSecondsOrTheirMidnight) {
    using plat::DateTime;
    auto data = Load();
    DateTime afternoon = DateTime::FromCivil(2026, 3, 5, 15, 42, 7);
    data->SetLastPlatformDataSentDate(afternoon);
    // One second before midnight shows that the time of day is cut off, not rounded: the date
    // stays 1 February.
    data->SetChinaFestivalStartDate(DateTime::FromCivil(2026, 2, 1, 23, 59, 59));
    // The added ticks are a fraction of a second. They are lost in storing, so the value reads
    // back as 15:42:07 exactly.
    data->SetAccountRecoveryPreventedUntil(DateTime{afternoon.ticks + 1234567, DateTime::Kind::Unspecified});
    auto reread = Load();
    EXPECT_EQ(reread->LastPlatformDataSentDate(), DateTime::FromCivil(2026, 3, 5));
    EXPECT_EQ(reread->ChinaFestivalStartDate(), DateTime::FromCivil(2026, 2, 1));
    EXPECT_EQ(reread->AccountRecoveryPreventedUntil(), afternoon);
}

TEST_F(LocalDeviceDataTest, LanguageFallsBackToTheFormerPreferenceThenTheStartLanguage) {
    EXPECT_EQ(Load()->Language(), "zh-Hans");
    plat::Preferences prefs(root / "prefs.json");
    prefs.SetString("Lang", "en");
    // Load() opens its own Preferences on this path, so the value must be on disk before it.
    prefs.Save();
    auto data = Load();
    EXPECT_EQ(data->Language(), "en");
    // Falling back only reads: the former preference is not copied into the record.
    EXPECT_FALSE(Written());
    data->SetLanguage(std::string("zh-Hans"));
    // "Lang" still says "en", so this answer can only come from the record, which goes before the
    // preference.
    EXPECT_EQ(Load()->Language(), "zh-Hans");
}

TEST_F(LocalDeviceDataTest, TruncatedEmptyOrGarbageFilesGiveDefaultsWithALogLine) {
    // The line: the decoder's for a text that does not decode, the device data's own for an empty file.
    const std::pair<std::string, const char*> files[] = {
        {R"({"language":"en","skipNotifications":tr)", "[JsonPersistor] Deserialization failed"},
        {"", "[LocalDeviceData] localData.json is empty"},
        {"garbage", "[JsonPersistor] Deserialization failed"},
        {R"({"lastViewedStoryEntry":"three"})", "[JsonPersistor] Deserialization failed"},
    };
    for (const auto& [text, line] : files) {
        // Three of the four texts expect the same line, so one left from an earlier round would
        // satisfy the check.
        logs.clear();
        plat::WriteFileAtomically(File(), text);
        auto data = Load();
        // The first text holds a complete "language":"en" before it breaks off. Still the default
        // comes back: nothing is taken over from a document that fails to decode.
        EXPECT_EQ(data->Language(), "zh-Hans") << text;
        EXPECT_FALSE(data->SkipNotifications());
        EXPECT_EQ(data->LastViewedStoryEntry(), -1);
        EXPECT_TRUE(Logged(line)) << text;
        data->SetHasAccessedMeta(true);  // the first save replaces the damaged text
        EXPECT_TRUE(Load()->HasAccessedMeta());
    }
}

// A writer killed at random moments leaves the file whole: either absent or one complete generation.
TEST_F(LocalDeviceDataTest, AWriterKilledAtAnyMomentLeavesTheOldFileOrTheNew) {
    // The fixed seed repeats the same delays, 20 to just under 80 ms, but where the kill lands
    // still depends on scheduling.
    std::mt19937 random(7);
    for (int round = 0; round < 6; ++round) {
        // Starting without a file means that whatever is found after the kill was written by this
        // round's child.
        Forget();
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child's loop has no exit, so it does not go on into the checks below or into
        // TearDown; the signal ends it.
        if (child == 0) {
            auto data = Load();
            std::string padding(400, 'x');
            for (int generation = 0;; ++generation) {
                // One batch covers the clearing and all 200 lines, so a generation reaches the
                // disk as one write. Without it each call would save, and a kill could leave a
                // whole file with fewer lines.
                auto batch = data->ModifyInBatch();
                data->ClearMetaStartupIssueLogs();
                // The number marks the generation, and the padding makes the file over 80,000
                // characters long, which gives a kill more chance to land during a write.
                for (int i = 0; i < 200; ++i) data->RecordMetaStartupIssueLog(std::to_string(generation) + padding);
            }
        }
        ::usleep(20000 + static_cast<useconds_t>(random() % 60000));
        ::kill(child, SIGKILL);
        // Waiting until the child is gone ensures that nothing writes while the file is read
        // below.
        int status = 0;
        ::waitpid(child, &status, 0);

        logs.clear();
        auto data = Load();
        EXPECT_FALSE(Logged("Deserialization failed")) << "round " << round;
        std::vector<std::string> lines;
        data->GetMetaStartupIssueLogs(lines);
        // Killed before its first save, the child leaves no file, and there are no lines to
        // compare.
        if (!Written()) continue;
        ASSERT_EQ(lines.size(), 200u) << "round " << round;
        // Lines of generations 12 and 13 would begin with different numbers, so 200 equal lines
        // mean a single generation.
        for (const auto& line : lines) EXPECT_EQ(line, lines.front());
    }
}

}  // namespace

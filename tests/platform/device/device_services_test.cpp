// Device services: clipboard, link opener, toasts, notifications and what the device reports of itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/device/clipboard.h"
#include "platform/device/device_info.h"
#include "platform/device/local_notifications.h"
#include "platform/device/toast_queue.h"
#include "platform/device/url_opener.h"
#include "tests/support/assert_filled.h"

namespace plat {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(Clipboard, KeepsTextWithinTheProcessWithoutAWindow) {
    SetClipboardText("ROOM-7F3A 龍");
    EXPECT_EQ(ClipboardText(), "ROOM-7F3A 龍");
    // An empty text replaces the old content; it is not ignored.
    SetClipboardText("");
    EXPECT_EQ(ClipboardText(), "");
}

TEST(UrlOpener, PassesTheUrlAsOneArgumentWithoutAShell) {
    // The process id keeps test runs at the same time out of each other's folder.
    fs::path folder = fs::temp_directory_path() / fmt::format("opener_{}", ::getpid());
    fs::create_directories(folder);
    fs::path script = folder / "open";
    fs::path out = folder / "argument";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << out.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);

    UrlOpener opener(script.string());
    // A shell would act on the space, &, $( ), ; and quotes. They must arrive unchanged.
    std::string url = "https://example.org/a b?x=1&y=$(touch pwned);rm -rf '~'";
    ASSERT_TRUE(opener.Open(url));
    std::string written;
    // Open may return before the program has written anything, so the file is polled for up to 500
    // × 5 ms, about 2.5 seconds. While the file is missing the read fails and leaves written
    // empty, which keeps the loop going.
    for (int i = 0; i < 500 && written.empty(); ++i) {
        std::this_thread::sleep_for(5ms);
        std::ifstream file(out);
        std::getline(file, written, '\0');
    }
    EXPECT_EQ(written, "1|" + url);
    // The name is relative, so a shell running the embedded command would have left the file in
    // the working directory.
    EXPECT_FALSE(fs::exists("pwned"));

    // Not URLs, or URLs that would read as options: refused without starting anything.
    for (std::string_view bad : {"", "-h", "--help=x:y", "no scheme here", "1http://x", ":x"}) {
        // A colon alone is not enough: the part before it must be a scheme that starts with a
        // letter.
        EXPECT_FALSE(opener.Open(bad)) << bad;
    }
    UrlOpener missing("/no/such/program");
    // A program that cannot be started is reported by the return value.
    EXPECT_FALSE(missing.Open("https://example.org/"));
    fs::remove_all(folder);
}

TEST(ToastQueue, ShowsToastsInOrderWithTheirDurations) {
    ToastQueue toasts;
    toasts.Show("Copied", kToastShort);
    toasts.Show("Saved", kToastLong);
    // A toast without text is dropped, which is why four calls leave three toasts.
    toasts.Show("", 5.0f);
    // A negative length does not drop the toast; it falls back to the short duration.
    toasts.Show("Odd length", -1.0f);
    EXPECT_EQ(toasts.Count(), 3u);
    std::optional<Toast> first = toasts.Next();
    ASSERT_FILLED(first);
    EXPECT_EQ(first->text, "Copied");
    EXPECT_EQ(first->seconds, kToastShort);
    std::optional<Toast> second = toasts.Next();
    ASSERT_FILLED(second);
    EXPECT_EQ(second->seconds, kToastLong);
    std::optional<Toast> third = toasts.Next();
    ASSERT_FILLED(third);
    EXPECT_EQ(third->seconds, kToastShort);
    EXPECT_FALSE(toasts.Next());
}

TEST(LocalNotifications, AreKeptSoonestFirstAndReplacedOrCancelledById) {
    LocalNotifications notifications;
    auto now = std::chrono::system_clock::now();
    int daily = notifications.Schedule({.title = "Daily", .fireTime = now + 24h});
    int energy = notifications.Schedule({.title = "Energy", .fireTime = now + 2h, .data = "energy"});
    // A chosen id is kept, and numbering goes on above it: after 40 the next fresh id is 41.
    int fixed = notifications.Schedule({.id = 40, .title = "Event", .fireTime = now + 48h});
    EXPECT_NE(daily, energy);
    EXPECT_EQ(fixed, 40);
    int after = notifications.Schedule({.title = "Later", .fireTime = now + 72h});
    EXPECT_EQ(after, 41) << "fresh ids never collide with chosen ones";

    ASSERT_EQ(notifications.Scheduled().size(), 4u);
    EXPECT_EQ(notifications.Scheduled()[0].title, "Energy");
    EXPECT_EQ(notifications.Scheduled()[3].title, "Later");

    // Reusing an id replaces the entry, so the count stays at 4. The new time of 100 hours also
    // moves it from first place to last, behind the one at 72 hours.
    notifications.Schedule({.id = energy, .title = "Energy full", .fireTime = now + 100h});
    EXPECT_EQ(notifications.Scheduled().size(), 4u);
    EXPECT_EQ(notifications.Scheduled().back().title, "Energy full");
    EXPECT_EQ(notifications.Find(energy)->title, "Energy full");

    EXPECT_TRUE(notifications.Cancel(daily));
    // The second cancel finds nothing left under that id and says so.
    EXPECT_FALSE(notifications.Cancel(daily));
    EXPECT_EQ(notifications.Find(daily), nullptr);
    notifications.CancelAll();
    EXPECT_TRUE(notifications.Scheduled().empty());
}

TEST(DeviceInfo, ReportsAPhoneWithAFixedApiLevel) {
    DeviceInfo info = QueryDeviceInfo(540, 960);
    EXPECT_EQ(info.platform, "Android");
    EXPECT_EQ(info.apiLevel, 30);
    // Only the beginning is compared, as the part in brackets is not fixed by this test.
    EXPECT_TRUE(info.operatingSystem.starts_with("Android OS 11 / API-30 (")) << info.operatingSystem;
    EXPECT_FALSE(info.model.empty());
    EXPECT_FLOAT_EQ(info.screenAspect, 0.5625f);
    // A height of zero gives an aspect of 0 instead of a division by zero; the usual case is 540 /
    // 960 = 0.5625.
    EXPECT_EQ(QueryDeviceInfo(540, 0).screenAspect, 0.0f);
}

}  // namespace
}  // namespace plat

// The notification bridge: nothing is scheduled before registration, then notifications go to the platform on the
// one channel, and clearing cancels them all.
#include <gtest/gtest.h>

#include "framework/backend/platform/mobile_notifications.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "tests/support/assert_filled.h"

namespace kestrel::notifications {
namespace {

TEST(AndroidMobileNotifications, DropsUntilRegisteredThenSchedulesOnItsChannel) {
    plat::Engine engine;
    auto starter = plat::GameObject::Create("Root")->AddComponent<context::CoroutineStarter>();
    plat::LocalNotifications platform;
    // Registration runs on the coroutine starter, so it makes progress only as the engine runs
    // frames.
    auto notifications = plat::New<AndroidMobileNotifications>(plat::Ref<context::IRootCoroutineStarter>(starter),
                                                               platform, "Harrowdel Dice Tales");
    notifications->SetIconNames("icon_small", "icon_large");
    // This notification is dropped, not queued: after registration the platform holds just the two
    // scheduled later.
    notifications->Schedule(LocalNotification{"Energy", "Full again"}, std::chrono::hours(1));
    EXPECT_TRUE(platform.Scheduled().empty()) << "not authorised yet";

    notifications->Register();
    // The frame lets registration finish. Before it, authorisation and the channel cannot be
    // relied on.
    engine.Frame();
    ASSERT_TRUE(notifications->Authorized());
    const auto& channel = notifications->RegisteredChannel();
    ASSERT_FILLED(channel);
    // The channel id is the app name without its spaces: "Harrowdel Dice Tales" becomes
    // "HarrowdelDiceTales".
    EXPECT_EQ(channel->id, "HarrowdelDiceTales");
    EXPECT_EQ(channel->name, "Default Channel");
    ASSERT_EQ(platform.Channels().size(), 1u) << "the channel is registered with the device";
    EXPECT_EQ(platform.Channels()[0].id, "HarrowdelDiceTales");
    EXPECT_EQ(platform.Channels()[0].description, "Game notifications");
    EXPECT_EQ(platform.Channels()[0].importance, 3);

    // A fixed point in time can be compared exactly with fireTime below. A delay is counted from a
    // moment inside the call, which the test does not know, so the Energy entry's time is left
    // unchecked.
    auto at = Clock::now() + std::chrono::hours(2);
    notifications->Schedule(LocalNotification{"Reward", "Come back"}, at);
    // Scheduled second but due an hour earlier than Reward, so it has to come out at index 0. In
    // order of insertion it would be at index 1.
    notifications->Schedule(LocalNotification{"Energy", "Full again"}, std::chrono::hours(1));
    ASSERT_EQ(platform.Scheduled().size(), 2u);
    EXPECT_EQ(platform.Scheduled()[0].title, "Energy") << "soonest first";
    EXPECT_EQ(platform.Scheduled()[1].text, "Come back");
    EXPECT_EQ(platform.Scheduled()[1].fireTime, at);
    EXPECT_EQ(platform.Scheduled()[1].channel, "HarrowdelDiceTales");
    // The icon names set once before scheduling are attached to the notification by the bridge, as
    // LocalNotification itself carries just title and text here.
    EXPECT_EQ(platform.Scheduled()[1].smallIcon, "icon_small");
    EXPECT_EQ(platform.Scheduled()[1].largeIcon, "icon_large");

    notifications->Register();  // once per run
    notifications->Clear();
    EXPECT_TRUE(platform.Scheduled().empty());
}

}  // namespace
}  // namespace kestrel::notifications

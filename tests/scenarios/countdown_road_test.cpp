// Countdowns in the running game against the stand-in server in this process: time spent in the background comes off
// every countdown at the first frame back, and the access token that the first login brought is renewed by a new
// login 100 minutes later, although the game went from the splash through the first level to the map meanwhile.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "framework/backend/identity/refresh_access_token.h"
#include "framework/backend/identity/server_time.h"
#include "framework/util/countdown.h"
#include "tests/scenarios/in_process_server.h"
#include "tests/scenarios/scenario_game.h"

namespace {

using namespace Harrowdel;
using namespace std::chrono_literals;

class CountdownRoad : public InProcessServer, public ScenarioGame {
  protected:
    CountdownRoad() : ScenarioGame("countdown-road", "en", Url()) {}

    int Logins() const { return backend->Faults().Requests("/v1/auth/authenticate"); }
    plat::Ref<RefreshAccessToken> Renewal() {
        return plat::Cast<RefreshAccessToken>(Root().GetInstance<IRefreshAccessToken>());
    }
};

TEST_F(CountdownRoad, SuspensionComesOffEveryCountdownAndTheTokenIsRenewedAfterOneHundredMinutes) {
    WaitForLogin();
    ASSERT_EQ(Play(FirstWinScript("en")), 0) << out_.str();
    SettleOnMap();
    const int logins = Logins();
    ASSERT_GE(logins, 1);
    plat::Ref<RefreshAccessToken> renewal = Renewal();
    ASSERT_TRUE(renewal);
    ASSERT_TRUE(renewal->Counter()) << "the login's token is counted down";
    const std::int64_t sinceLogin = 6'000'000 - renewal->Counter()->RemainingMS();
    EXPECT_GT(sinceLogin, 0) << "it kept counting through the scene changes since the login";

    // Ten minutes in the background: the first frame back takes them off a countdown of the map and the renewal's.
    auto countdowns = Root().GetInstance<kestrel::util::ICountdownService>();
    plat::Ref<kestrel::util::ICounter> hour = countdowns->Countdown(1h);
    // A countdown to a date reads the server's clock.
    const std::int64_t now = Root().GetInstance<kestrel::network::IServerTime>()->CurrentMillis();
    auto untilDate = countdowns->CountdownTo(kestrel::util::TimeUtil::UnixTimestampToDateTime(now + 90'000));
    EXPECT_NEAR(static_cast<double>(untilDate->RemainingMS()), 90'000.0, 1'000.0);
    Frames(1);
    const std::int64_t hourBefore = hour->RemainingMS();
    const std::int64_t renewalBefore = renewal->Counter()->RemainingMS();
    ASSERT_EQ(Play("suspend 600\n"), 0) << out_.str();
    EXPECT_NEAR(static_cast<double>(hourBefore - hour->RemainingMS()), 600'000.0, 100.0);
    EXPECT_NEAR(static_cast<double>(renewalBefore - renewal->Counter()->RemainingMS()), 600'000.0, 100.0);
    ASSERT_TRUE(Until([this] { return Map() && !Open<Dialog>(); }, 1800)) << "back on the map";

    // Just short of 100 minutes since the login nothing happens; once they are past, the player logs in again. The
    // time passes in the background, in spells short of the half hour after which a return restarts the game.
    for (double left = static_cast<double>(renewal->Counter()->RemainingMS()) / 1000.0; left > 10.0;
         left = static_cast<double>(renewal->Counter()->RemainingMS()) / 1000.0) {
        ASSERT_EQ(Play("suspend " + std::to_string(std::min(left - 5.0, 1500.0)) + "\nframes 30\n"), 0) << out_.str();
        ASSERT_TRUE(renewal->Counter());
    }
    EXPECT_EQ(Logins(), logins);
    ASSERT_EQ(Play("suspend 10\n"), 0) << out_.str();
    ASSERT_TRUE(Until([&] { return Logins() > logins && renewal->Counter(); }, 1800)) << "no new login";
    EXPECT_EQ(Logins(), logins + 1);
    EXPECT_NEAR(static_cast<double>(renewal->Counter()->RemainingMS()), 6'000'000.0, 60'000.0)
        << "the new token is counted down afresh";
}

// Two days away restart the game onto the map. The absence completes the old root's countdowns (the token's renewal
// among them) in the frame the restart destroys that root: they stay quiet rather than start a login on its dead
// starter, which logged an error; the new root logs in afresh.
TEST_F(CountdownRoad, AReturnAfterTwoDaysRestartsQuietlyAndLogsInAgain) {
    WaitForLogin();
    ASSERT_EQ(Play(FirstWinScript("en")), 0) << out_.str();
    SettleOnMap();
    const int logins = Logins();
    ASSERT_EQ(Play("suspend 172800\nframes 30\n"), 0) << out_.str();
    ASSERT_TRUE(Until([&] { return Logins() > logins && Map() && Renewal() && Renewal()->Counter(); }, 3600))
        << "back on the map with a new login";
    EXPECT_NEAR(static_cast<double>(Renewal()->Counter()->RemainingMS()), 6'000'000.0, 120'000.0);
}

}  // namespace

/*
 * Checks how an account is connected to an outside login service, as far as that can be seen
 * without sending a request. The reply's status text is mapped to a result, and a connect or
 * disconnect is tried on a service that is not logged in. The fake service hands out a promise
 * that the test settles itself, so the state before and after the login can both be seen. The last
 * test covers the disabled Facebook client and the equality of users.
 */
#include "game/social/social_media_connector.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Harrowdel {
namespace {

// A login service whose login the test settles.
struct PendingLogin : plat::Object, kestrel::network::IExternalLoginService {
    plat::Event<>& LoggedIn() override { return loggedIn; }
    std::optional<std::string> Token() const override { return "token"; }
    bool IsLoggedIn() const override { return false; }
    // Login, Logout and Init hand out the same promise, so settling it settles all three. Only
    // logins are counted.
    plat::Ref<plat::Promise<>> Login() override {
        ++logins;
        return login;
    }
    plat::Ref<plat::Promise<>> Logout() override { return login; }
    plat::Ref<plat::Promise<>> Init() override { return login; }
    kestrel::network::ExternalLoginServiceName GetServiceName() const override {
        return kestrel::network::ExternalLoginServiceName::facebook;
    }
    plat::Event<> loggedIn;
    plat::Ref<plat::Promise<>> login = plat::MakePromise<>();
    int logins = 0;
};

TEST(SocialMediaConnectorTest, ReplyStatusesMapToConnectStatuses) {
    struct Case {
        const char* status;
        ConnectStatus expected;
    };
    // Case matters for "CONNECTED" but not for the two spellings of "disconnected" listed here.
    // Text that matches nothing, the empty one included, counts as a network error.
    const Case cases[] = {
        {"CONNECTED", ConnectStatus::Connected},
        {"ALREADY_CONNECTED", ConnectStatus::Connected},
        {"disconnected", ConnectStatus::Disconnected},
        {"DISCONNECTED", ConnectStatus::Disconnected},
        {"OTHER_CONNECTED", ConnectStatus::DifferentUserConnected},
        {"connected", ConnectStatus::NetworkError},
        {"", ConnectStatus::NetworkError},
    };
    for (const Case& c : cases) EXPECT_EQ(SocialMediaConnector::StatusOf(c.status), c.expected) << c.status;
}

TEST(SocialMediaConnectorTest, NothingIsSentForAServiceThatIsNotLoggedIn) {
    // No identity service: a request would throw on it.
    auto connector = plat::New<SocialMediaConnector>(plat::Ref<kestrel::network::IVellumService>());
    auto service = plat::New<PendingLogin>();
    // Disconnect fails at once and starts no login, whereas Connect below logs in first.
    auto disconnect = connector->Disconnect(service);
    ASSERT_TRUE(disconnect->IsFailed());
    EXPECT_EQ(disconnect->Failure().What(), "Not logged in");

    auto connect = connector->Connect(service);
    EXPECT_EQ(service->logins, 1);
    EXPECT_TRUE(connect->IsPending()) << "waits for the login before it sends";
    // The failed login ends the connect with the login's own error, and the absent identity
    // service is not touched.
    service->login->ReportFail(plat::Error(std::runtime_error("cancelled")));
    ASSERT_TRUE(connect->IsFailed());
    EXPECT_EQ(connect->Failure().What(), "cancelled");
}

TEST(SocialMediaConnectorTest, TheDisabledClientRefusesEverythingButAppRequests) {
    auto client = plat::New<FacebookClient>();
    EXPECT_FALSE(client->IsInitialized());
    EXPECT_FALSE(client->IsLoggedIn());
    EXPECT_EQ(client->Init()->Failure().What(), "Facebook is not used");
    EXPECT_EQ(client->GetFriends()->Failure().What(), "Facebook is not used");
    EXPECT_EQ(client->Login()->Failure().What(), "Facebook Disabled");
    EXPECT_EQ(client->GetProfile()->Failure().What(), "Facebook disabled");
    // App requests are the exception: the promise resolves with true, where the calls above fail.
    EXPECT_TRUE(std::get<0>(client->SendAppRequest("m", "t", "d")->Result()));
    client->SetReadPermissions({"email"});
    EXPECT_EQ(client->ReadPermissions(), std::vector<std::string>{"email"});
    EXPECT_EQ(UserInfo("u1", "Ann", ""), UserInfo("u1", "Anna", "x")) << "users are the same by id";
    EXPECT_EQ(UserInfo("u1", "Ann", "").ToString(), "[UserInfo: Id=u1, Nickname=Ann]");
}

}  // namespace
}  // namespace Harrowdel

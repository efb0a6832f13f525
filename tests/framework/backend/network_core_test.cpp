// The vocabulary of the backend client: retry policies, failure texts, success statuses and game-server paths.
#include <gtest/gtest.h>

#include "framework/backend/network/game_server.h"
#include "framework/backend/network/network_exception.h"
#include "framework/backend/network/network_promise.h"
#include "framework/backend/network/retry_policy.h"

namespace kestrel::network {
namespace {

TEST(RetryPolicyTest, PresetsAllowTheirAttemptsWithGrowingWaitsAndTimeouts) {
    struct Case {
        RetryPolicyPtr policy;
        const char* name;
        // The index is the attempt number. The lists hold only the values checked, so their
        // lengths say nothing about how many attempts a policy allows; firstRefused does that.
        std::vector<int> delays;    // after attempts 0, 1, ...
        std::vector<int> timeouts;  // of attempts 0, 1, ...
        int firstRefused;           // -1: never
    };
    // Always shows both caps: waits grow 0, 1, 2, 3, 4, 5 and stay at 5, and timeouts grow from 7
    // to 10 and stay there. DeploymentBundleUpload keeps its timeout at 60 instead of growing.
    std::vector<Case> cases = {
        {RetryPolicy::Once(), "Once", {0}, {7}, 1},
        {RetryPolicy::Three(), "Three", {0, 1}, {7, 8, 9}, 3},
        {RetryPolicy::Always(), "Always", {0, 1, 2, 3, 4, 5, 5}, {7, 8, 9, 10, 10}, -1},
        {RetryPolicy::DeploymentBundleUpload(), "DeploymentBundleUpload", {0, 10}, {60, 60, 60}, 3},
        {RetryPolicy::WebsocketConnectionRetry(), "WebsocketConnectionRetry", {0, 1}, {5, 6, 7, 8, 9, 10}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.policy->ToString(), c.name);
        for (std::size_t i = 0; i < c.delays.size(); ++i) EXPECT_EQ(c.policy->Delay(int(i)), c.delays[i]);
        for (std::size_t i = 0; i < c.timeouts.size(); ++i) EXPECT_EQ(c.policy->GetTimeout(int(i)), c.timeouts[i]);
        if (c.firstRefused < 0) {
            // A large attempt number stands in for "never refused".
            EXPECT_TRUE(c.policy->ShouldRetry(503, 1000));
        } else {
            // Checks both sides of the limit: Three still retries at attempt 2 and refuses at 3.
            // The first call passes the attempt alone, the second a status and then the attempt.
            EXPECT_TRUE(c.policy->ShouldRetry(c.firstRefused - 1));
            EXPECT_FALSE(c.policy->ShouldRetry(500, c.firstRefused));
        }
    }
    // A 404 ends this policy as early as attempt 1, while a 503 is still retried at attempt 50.
    EXPECT_FALSE(RetryPolicy::AlwaysIfExists()->ShouldRetry(404, 1));
    EXPECT_TRUE(RetryPolicy::AlwaysIfExists()->ShouldRetry(503, 50));
    EXPECT_TRUE(RetryPolicy::OnceSilently()->FailSilently());
    EXPECT_FALSE(RetryPolicy::Once()->FailSilently());
}

TEST(NetworkExceptionTest, MessagesNameTheStatusAndMaintenanceSaysHowLong) {
    // A known status appears by name and one without a name, such as 0, as its number. An empty
    // message falls back to the default text, and an exception made from a message alone has
    // status 0.
    EXPECT_STREQ(NetworkException(404).what(), "Network error (statusCode: NotFound)");
    EXPECT_STREQ(NetworkException(0).what(), "Network error (statusCode: 0)");
    EXPECT_STREQ(NetworkException(503, "down").what(), "down (statusCode: ServiceUnavailable)");
    EXPECT_STREQ(NetworkException(503, "").what(), "Network error (statusCode: ServiceUnavailable)");
    EXPECT_EQ(NetworkException("no route").StatusCode(), 0);

    // Start and end are both shifted by 1000, so the text must depend on their difference and not
    // on the end time alone.
    auto duration = [](std::int64_t ms) { return MaintenanceBreakException("m", 1000, 1000 + ms).Duration(); };
    EXPECT_EQ(duration(3'600'000), "1 hour");
    // The text rounds down to coarse steps: 5 hours reads "4 hours" and 25 minutes "20 minutes".
    // Below ten minutes, and for an end before the start, it is "a moment".
    EXPECT_EQ(duration(std::int64_t{5} * 3'600'000), "4 hours");
    EXPECT_EQ(duration(std::int64_t{25} * 60'000), "20 minutes");
    EXPECT_EQ(duration(std::int64_t{9} * 60'000 + 59'000), "a moment");
    EXPECT_EQ(duration(-5), "a moment");
    MaintenanceBreakException maintenance("Maintenance Break!", 0, 3'600'000);
    EXPECT_EQ(maintenance.StatusCode(), 503);
    // TimeSpan keeps the exact length, unlike the rounded text of Duration.
    EXPECT_EQ(maintenance.TimeSpan(), std::chrono::hours(1));
    EXPECT_TRUE(std::string(TooManyRequestsException(30).what()).ends_with("(retryAfter: 30)"));
}

TEST(NetworkPromiseTest, SuccessStatusesResolveAndOthersFailKeepingStatusAndETag) {
    // Success is a short list, not the whole 2xx range: 302 counts as success, while 203, 204 and
    // the not-modified 304 count as errors.
    for (int status : {200, 201, 202, 302}) EXPECT_FALSE(NetworkUtils::isErrorCode(status)) << status;
    for (int status : {0, 203, 204, 301, 304, 404}) EXPECT_TRUE(NetworkUtils::isErrorCode(status)) << status;

    auto created = plat::New<NetworkPromise<int>>("/v1/x/", HTTPMethod::POST);
    created->Completed(5, 201, "tag");
    EXPECT_TRUE(created->IsResolved());
    EXPECT_EQ(created->Data(), 5);
    EXPECT_EQ(created->StatusCode(), 201);
    EXPECT_EQ(created->ToString(), "POST: /v1/x/");

    auto unchanged = plat::New<NetworkPromise<int>>("/v1/sync/Player", HTTPMethod::GET);
    // Starts at a value no answer here has, so a handler that never runs makes the comparison
    // fail.
    int seenStatus = -1;
    std::optional<std::string> seenTag;
    // The handler reads the tag from the promise while it is failing, so Completed must store the
    // ETag before it calls the handlers. The promise is captured as a plain pointer, so its own
    // handler holds no reference to it.
    unchanged->Fail(unchanged.Get(), [&, p = unchanged.Get()](const plat::Error& error) {
        seenStatus = error.As<NetworkException>()->StatusCode();
        seenTag = p->ETag();
    });
    // A 304 carries no new data but takes the failure path, and callers recognise "unchanged" by
    // the status in the exception.
    unchanged->Completed(0, 304, "v7");
    EXPECT_EQ(seenStatus, 304);
    EXPECT_EQ(seenTag, "v7");
}

struct Endpoint : Harrowdel::IEndpoint {
    Endpoint(std::string v, std::string r) : version(std::move(v)), resource(std::move(r)) {}
    std::string version, resource;
    std::string Resource() const override { return resource; }
    std::string Version() const override { return version; }
};

TEST(GameServerTest, ResourcesJoinPlainItemsAndEncodeNamedOnes) {
    using Harrowdel::IGameServer;
    using Harrowdel::NamedParameter;
    Endpoint x("v2", "x");
    EXPECT_EQ(IGameServer::CreateResource(x, {}), "/v2/x/");
    x.version = "v1";
    // A named parameter goes to the query wherever it stands in the list: a=1 comes first here yet
    // ends up behind the path item b.
    EXPECT_EQ(IGameServer::CreateResource(x, {NamedParameter("a", 1), std::string("b")}), "/v1/x//b?a=1");
    Endpoint tournament("v1", "tournament");
    EXPECT_EQ(IGameServer::CreateResource(tournament, {Harrowdel::ToPathItem(42), Harrowdel::ToPathItem("score")}),
              "/v1/tournament/42/score");
    // The comma, spaces and ampersand in the value are percent-encoded. A bare & would end
    // percentiles and begin another parameter.
    EXPECT_EQ(IGameServer::CreateResource(tournament, {Harrowdel::ToPathItem(7), NamedParameter("amount", 7),
                                                       NamedParameter("percentiles", "10,50 & more")}),
              "/v1/tournament/7?amount=7&percentiles=10%2C50%20%26%20more");
}

}  // namespace
}  // namespace kestrel::network

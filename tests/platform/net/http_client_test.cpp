// The HTTP client against a small server on the loopback interface, polled the way a frame loop polls it.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/clock_waits.h"
#include "platform/net/http_client.h"

namespace plat {
namespace {

using namespace std::chrono_literals;

// A loopback port that was free a moment ago and that nobody listens on.
int FreePort() {
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick; a probe that cannot bind gives 0, which the tests' requests then fail on.
    socklen_t length = sizeof address;
    // getsockname must follow a successful bind: it overwrites the requested port 0 with the one
    // the system chose.
    bool bound = ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                 ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(probe);
    return bound ? ntohs(address.sin_port) : 0;
}

// Runs the server on its own thread while the client is driven from the test thread by Poll.
// Handlers therefore share only atomics with the test. Each route answers with text built from
// what it received, so one body comparison checks what was sent and what came back.
class HttpClientTest : public testing::Test {
  protected:
    void SetUp() override {
        // A missing X-Player header reads as empty, so the body is then "hello " with a trailing
        // space. The redirect test relies on that.
        server_.Get("/hello", [](const httplib::Request& request, httplib::Response& response) {
            response.set_header("ETag", "\"v7\"");
            response.set_content("hello " + request.get_header_value("X-Player"), "text/plain");
        });
        // Joins the content type and the body with a bar, so both are checked in one string.
        // Status 201 shows that the code is passed on rather than assumed to be 200.
        server_.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.status = 201;
            response.set_content(request.get_header_value("Content-Type") + "|" + request.body, "text/plain");
        });
        server_.Put("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content("put " + request.body, "text/plain");
        });
        // Both parts are read with get_file_value, although "note" is a plain field with no file
        // name.
        server_.Post("/upload", [](const httplib::Request& request, httplib::Response& response) {
            const httplib::MultipartFormData file = request.get_file_value("asset");
            const httplib::MultipartFormData field = request.get_file_value("note");
            response.set_content(file.filename + "|" + file.content_type + "|" + file.content + "|" + field.content,
                                 "text/plain");
        });
        server_.Get("/stale", [](const httplib::Request&, httplib::Response& response) {
            response.status = 412;
            response.set_content("precondition failed", "text/plain");
        });
        server_.Get("/moved",
                    [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/hello"); });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            // Takes about 100 × 10 ms = 1 s when left alone: longer than the timeouts set against
            // it, yet short enough to wait out. Checking the flag in each round lets TearDown
            // finish early.
            for (int i = 0; i < 100 && !stopping_; ++i) std::this_thread::sleep_for(10ms);
            response.set_content("late", "text/plain");
        });
        // Held unanswered until released, as a server's fault holds a request.
        server_.Get("/held", [this](const httplib::Request&, httplib::Response& response) {
            // Counted before the wait begins, so the test can see the request as held while it has
            // no answer. The count is not lowered on release.
            ++held_;
            while (!released_ && !stopping_) std::this_thread::sleep_for(2ms);
            response.set_content("released", "text/plain");
        });
        // Binding happens on the test thread, so the port is known and checked before the server
        // thread starts and before a URL is built.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        // listen_after_bind blocks until the server is stopped, hence the thread. The loop below
        // keeps requests from being sent before the server is running.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }

    void TearDown() override {
        // The client goes first, so that the server is not left waiting on kept-alive connections.
        client_.reset();
        // Set before stop and join, because a handler still in its wait loop would otherwise hold
        // up the shutdown.
        stopping_ = true;
        server_.stop();
        thread_.join();
    }

    std::string Url(std::string_view path) const { return fmt::format("http://127.0.0.1:{}{}", port_, path); }

    // Polls as a frame loop would until the request finishes.
    HttpResponse Await(RequestId id, std::chrono::milliseconds limit = 5000ms) {
        // A steady clock keeps the limit right even if the system time is changed during the test.
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            for (HttpResponse& response : client_->Poll()) {
                if (response.id == id) return std::move(response);
                // Responses to other requests are kept rather than dropped, so a test can check
                // afterwards that nothing unexpected finished.
                others_.push_back(std::move(response));
            }
            std::this_thread::sleep_for(2ms);
        }
        // Records the failure without leaving the function, as a fatal assertion cannot be used
        // where a value is returned. The caller then gets a default response, so its own checks
        // may fail as well.
        ADD_FAILURE() << "request " << id << " did not finish";
        return {};
    }

    httplib::Server server_;
    std::thread thread_;
    // Atomic because the test thread and the server's handlers use these three at the same time:
    // the handlers raise `held_`, and the test sets the other two.
    std::atomic<bool> stopping_ = false;
    std::atomic<int> held_ = 0;
    std::atomic<bool> released_ = false;
    int port_ = 0;
    // Held by pointer so that TearDown can destroy the client ahead of the server instead of in
    // member order.
    std::unique_ptr<HttpClient> client_ = std::make_unique<HttpClient>();
    std::vector<HttpResponse> others_;
};

TEST_F(HttpClientTest, GetSendsHeadersAndReadsStatusBodyAndHeadersWithoutRegardToCase) {
    HttpRequest request{.url = Url("/hello")};
    request.headers.Set("x-player", "old");
    // Replaces the value set under the other spelling. If both had been sent, the server could
    // have answered with "old".
    request.headers.Set("X-Player", "Ada");
    RequestId id = client_->Send(request);
    EXPECT_TRUE(client_->IsPending(id));
    HttpResponse response = Await(id);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "hello Ada");
    EXPECT_EQ(response.error, "");
    ASSERT_NE(response.headers.Find("etag"), nullptr);
    EXPECT_EQ(*response.headers.Find("etag"), "\"v7\"");
    EXPECT_EQ(response.headers.Get("ETAG"), "\"v7\"");
    EXPECT_EQ(response.headers.Get("Content-Type"), "text/plain");
    EXPECT_FALSE(client_->IsPending(id));
    EXPECT_EQ(client_->PendingCount(), 0u);

    // After a redirect only the last response's fields count.
    HttpResponse moved = Await(client_->Send({.url = Url("/moved")}));
    EXPECT_EQ(moved.status, 200);
    // The body comes from /hello and the request carried no X-Player, so this shows that the
    // redirect was followed.
    EXPECT_EQ(moved.body, "hello ");
    // Location belonged to the redirect response, which is not the last one.
    EXPECT_FALSE(moved.headers.Has("Location"));
}

TEST_F(HttpClientTest, BodiesAndMultipartFormsReachTheServer) {
    HttpRequest post{.method = HttpMethod::Post, .url = Url("/echo"), .body = R"({"level":3})"};
    post.headers.Set("Content-Type", "application/json");
    HttpResponse posted = Await(client_->Send(post));
    EXPECT_EQ(posted.status, 201);
    EXPECT_EQ(posted.body, R"(application/json|{"level":3})");

    // Bodies larger than curl's "Expect: 100-continue" threshold go straight out.
    HttpRequest large = post;
    large.body = std::string(200000, 'x');
    HttpResponse echoed = Await(client_->Send(large));
    // The prefix is 17 characters, so 200017 are expected. A body cut short at a buffer boundary
    // would show here.
    EXPECT_EQ(echoed.body.size(), std::string("application/json|").size() + 200000);

    HttpResponse put = Await(client_->Send({.method = HttpMethod::Put, .url = Url("/echo"), .body = "abc"}));
    EXPECT_EQ(put.body, "put abc");

    // No method is set, and elsewhere in this fixture that means GET. /upload is registered for
    // POST only, so the 200 below shows that having parts makes the request a POST.
    HttpRequest upload{.url = Url("/upload")};
    // The explicit length 5 matters: the data starts with a zero byte, and building the string
    // from the bare literal would stop there and give an empty one. It also checks that binary
    // data passes through unchanged.
    upload.parts.push_back({.name = "asset",
                            .data = std::string("\0\x01png", 5),
                            .fileName = "save.bin",
                            .contentType = "application/octet-stream"});
    upload.parts.push_back({.name = "note", .data = "first"});
    HttpResponse uploaded = Await(client_->Send(upload));
    EXPECT_EQ(uploaded.status, 200);
    EXPECT_EQ(uploaded.body, "save.bin|application/octet-stream|" + upload.parts[0].data + "|first");
}

TEST_F(HttpClientTest, ErrorStatusesTimeoutsAndRefusedConnectionsAreReported) {
    HttpResponse stale = Await(client_->Send({.url = Url("/stale")}));
    EXPECT_EQ(stale.status, 412);
    EXPECT_EQ(stale.body, "precondition failed");
    // `error` is for transfers that did not complete. Callers have to look at `status` to learn
    // that the server refused.
    EXPECT_EQ(stale.error, "") << "an error status is still a completed transfer";

    auto started = std::chrono::steady_clock::now();
    HttpResponse late = Await(client_->Send({.url = Url("/slow"), .timeoutSeconds = 0.2f}));
    // The handler needs about 1 s, so finishing within 900 ms shows that the 0.2 s timeout ended
    // the request and not the late reply.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 900ms);
    EXPECT_EQ(late.status, 0);
    EXPECT_TRUE(late.timedOut);
    EXPECT_EQ(late.error, kRequestTimeout);

    // A port that nobody listens on: bound, then closed again.
    int closedPort = FreePort();
    HttpResponse refused = Await(client_->Send({.url = fmt::format("http://127.0.0.1:{}/", closedPort)}));
    EXPECT_EQ(refused.status, 0);
    // Status 0 covers every failed transfer, so `timedOut` is what tells a timeout from a refused
    // connection.
    EXPECT_FALSE(refused.timedOut);
    EXPECT_NE(refused.error, "");

    // A scheme the client does not support still gets an id and ends as an ordinary response from
    // Poll, so callers need no second error path.
    HttpResponse unsupported = Await(client_->Send({.url = "gopher://127.0.0.1/"}));
    EXPECT_EQ(unsupported.status, 0);
    EXPECT_NE(unsupported.error, "");
}

TEST_F(HttpClientTest, CancelledRequestsNeverFinishAndOthersCarryOn) {
    RequestId slow = client_->Send({.url = Url("/slow")});
    RequestId quick = client_->Send({.url = Url("/hello")});
    // Polls once first, so that the cancel meets a request that has already been through a poll
    // rather than one just queued.
    client_->Poll();
    EXPECT_TRUE(client_->Cancel(slow));
    // The first call already dropped the request, so a repeated cancel reports false and does no
    // harm.
    EXPECT_FALSE(client_->Cancel(slow));
    EXPECT_EQ(Await(quick).status, 200);
    for (int i = 0; i < 20; ++i) {
        for (const HttpResponse& response : client_->Poll()) EXPECT_NE(response.id, slow);
        std::this_thread::sleep_for(5ms);
    }
    // Covers the polls made inside Await, where a response for the cancelled id would have been
    // put aside. The loop above covers the polls after it.
    EXPECT_TRUE(others_.empty());

    // A client destroyed with transfers outstanding lets them go cleanly.
    auto doomed = std::make_unique<HttpClient>();
    doomed->Send({.url = Url("/slow")});
    doomed->Poll();
    doomed.reset();
}

// On a clock that waits, the frame after a request finds its reply however slow the server is, never the frame that
// sent it, and the replies of a frame come in the order of their requests. Replies that the server holds back on
// purpose are not waited for, and no settle waits beyond its limit.
TEST_F(HttpClientTest, AWaitingClockMeetsEachReplyInTheFrameAfterItsRequest) {
    SetClockWaits(true);
    // Both settings outlive this test, so they are put back in a destructor, which also runs when
    // an ASSERT returns early. The withheld-replies callback captures the fixture and must be
    // cleared before the fixture goes away.
    struct Restore {
        ~Restore() {
            SetClockWaits(false);
            HttpClient::SetWithheldReplies(nullptr);
        }
    } restore;

    // The slow request goes first on purpose. The quick reply is ready long before it, so finding
    // the slow one at index 0 shows that replies are ordered by request and not by arrival.
    RequestId slow = client_->Send({.url = Url("/slow")});
    RequestId quick = client_->Send({.url = Url("/hello")});
    // Gives the quick reply ample time to arrive, so the empty poll that follows is down to the
    // frame rule and not to a slow server.
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(client_->Poll().empty()) << "a reply came in the frame that sent its request";
    ASSERT_TRUE(SettleClockWaits());
    std::vector<HttpResponse> replies = client_->Poll();
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].id, slow);
    EXPECT_EQ(replies[0].body, "late");
    EXPECT_EQ(replies[1].id, quick);
    EXPECT_EQ(client_->PendingCount(), 0u);

    // Those held count as withheld until released: the moment of the release, not of the reply.
    HttpClient::SetWithheldReplies([this] { return released_ ? 0 : held_.load(); });
    RequestId kept = client_->Send({.url = Url("/held")});
    auto started = std::chrono::steady_clock::now();
    // The limit is 5 s but the check below allows only 2 s, so returning true because of the
    // withheld count can be told apart from waiting out the limit.
    EXPECT_TRUE(SettleClockWaits(5.0));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s) << "the clock waited for a withheld reply";
    // The settle must not end before the request has reached the handler and been counted there.
    EXPECT_EQ(held_, 1);
    EXPECT_TRUE(client_->Poll().empty());
    // Released, it is waited for again and comes in the next frame.
    released_ = true;
    // The callback now gives 0, so the same request counts as awaited again although it was sent
    // before an earlier settle.
    ASSERT_TRUE(SettleClockWaits());
    replies = client_->Poll();
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].id, kept);
    EXPECT_EQ(replies[0].body, "released");

    RequestId late = client_->Send({.url = Url("/slow")});
    started = std::chrono::steady_clock::now();
    // The reply needs about 1 s, so a limit of 0.1 s runs out first and the settle reports false.
    EXPECT_FALSE(SettleClockWaits(0.1));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 600ms);
    // True shows that running out of time did not drop the request: it was still pending and could
    // be cancelled.
    EXPECT_TRUE(client_->Cancel(late));
}

TEST_F(HttpClientTest, FileUrlsReadLocalFiles) {
    // The process id in the name keeps test processes that run at the same time from using the
    // same file.
    std::filesystem::path file = std::filesystem::temp_directory_path() / fmt::format("http_file_{}.txt", ::getpid());
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the request reads it.
    std::ofstream(file) << "local bytes";
    HttpResponse read = Await(client_->Send({.url = "file://" + file.string()}));
    // A file has no status of its own, so a successful read is reported as 200 and callers can
    // treat both kinds of URL alike.
    EXPECT_EQ(read.status, 200);
    EXPECT_EQ(read.body, "local bytes");
    std::filesystem::remove(file);

    // The same URL, now that the file is gone: it ends like a failed connection, with status 0 and
    // an error text.
    HttpResponse missing = Await(client_->Send({.url = "file://" + file.string()}));
    EXPECT_EQ(missing.status, 0);
    EXPECT_NE(missing.error, "");
}

// A server with a certificate that no authority signed: refused unless the check is switched off for it.
TEST(HttpsCertificates, AreCheckedByDefault) {
    namespace fs = std::filesystem;
    fs::path directory = fs::temp_directory_path() / fmt::format("https_{}", ::getpid());
    fs::create_directories(directory);
    // Makes a self-signed certificate for the loopback address. -nodes leaves the key without a
    // passphrase, so the server can load it unattended. The format string uses {0} twice, so both
    // files go to the same directory.
    std::string command = fmt::format(
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout '{0}/key.pem' "
        "-out '{0}/cert.pem' >/dev/null 2>&1",
        directory.string());
    ASSERT_EQ(std::system(command.c_str()), 0);
    httplib::SSLServer server((directory / "cert.pem").c_str(), (directory / "key.pem").c_str());
    server.Get("/",
               [](const httplib::Request&, httplib::Response& response) { response.set_content("ok", "text/plain"); });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(1ms);

    std::vector<HttpResponse> responses;
    {
        // The client lives in an inner block so that it is destroyed before the server is stopped,
        // as in the fixture above. The responses are declared outside because they are read
        // afterwards.
        HttpClient client;
        std::string url = fmt::format("https://127.0.0.1:{}/", port);
        RequestId checked = client.Send({.url = url});
        // Differs from the request above only in this flag. Both go through one client, so the
        // setting must hold for a single request and not spread to the other.
        RequestId unchecked = client.Send({.url = url, .verifyCertificates = false});
        auto deadline = std::chrono::steady_clock::now() + 5s;
        while (responses.size() < 2 && std::chrono::steady_clock::now() < deadline) {
            for (HttpResponse& response : client.Poll()) responses.push_back(std::move(response));
            std::this_thread::sleep_for(2ms);
        }
        // The two may finish in either order. Ids grow in the order of sending, so sorting puts
        // the checked request first.
        std::sort(responses.begin(), responses.end(), [](auto& a, auto& b) { return a.id < b.id; });
        ASSERT_EQ(responses.size(), 2u);
        EXPECT_EQ(responses[0].id, checked);
        EXPECT_EQ(responses[1].id, unchecked);
    }
    server.stop();
    thread.join();
    fs::remove_all(directory);
    EXPECT_EQ(responses[0].status, 0);
    EXPECT_NE(responses[0].error, "");
    EXPECT_EQ(responses[1].status, 200);
    EXPECT_EQ(responses[1].body, "ok");
}

TEST(HttpHeaders, NamesCompareWithoutCaseAndMayRepeat) {
    HttpHeaders headers;
    headers.Add("Set-Cookie", "a=1");
    headers.Add("set-cookie", "b=2");
    headers.Set("Accept", "text/plain");
    headers.Set("ACCEPT", "application/json");
    // Add kept both cookies although their names differ in case, while the second Set replaced the
    // first: 2 + 1 = 3.
    EXPECT_EQ(headers.Entries().size(), 3u);
    EXPECT_EQ(headers.Get("accept"), "application/json");
    // With a repeated name, Get returns the first value added.
    EXPECT_EQ(headers.Get("SET-COOKIE"), "a=1");
    EXPECT_EQ(headers.Get("Missing", "none"), "none");
    // Removes both entries of that name, not just the first, as the next check shows.
    EXPECT_TRUE(headers.Remove("Set-Cookie"));
    EXPECT_FALSE(headers.Has("set-cookie"));
    EXPECT_EQ(HttpMethodName(HttpMethod::Delete), "DELETE");
}

}  // namespace
}  // namespace plat

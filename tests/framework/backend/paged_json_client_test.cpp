// A paged stream over the game server's client: each page is a GET with the stream's continuation header, sent under
// the preset the stream names; an unknown preset sends nothing.
#include <gtest/gtest.h>

#include "framework/backend/network/paged_json_client.h"
#include "platform/doc/json.h"

namespace {

using namespace kestrel::network;

// Keeps what it was asked to send; the test answers it.
struct RecordingClient : plat::Object, IClient {
    // Runs parallel to policies: Execute adds to both, so one index names a request and the policy
    // it was sent with.
    std::vector<plat::Ref<IDeferredRequestBase>> sent;
    std::vector<RetryPolicyPtr> policies;
    void AddDefaultHeader(const std::string&, const std::string&) override {}
    void RemoveDefaultHeader(const std::string&) override {}
    void SetBaseUrl(const std::string&) override {}
    void ForceTimeout(bool) override {}
    void Execute(plat::Ref<IDeferredRequestBase> request, RetryPolicyPtr retryPolicy) override {
        sent.push_back(request);
        policies.push_back(std::move(retryPolicy));
    }
    void Answer(std::size_t index, const std::string& json) {
        // The paged client asks for a raw document, so the cast matches that request type. Any
        // other type gives null and stops here, and an index that was never sent throws from at().
        auto* request = dynamic_cast<DeferredRequest<plat::Doc>*>(sent.at(index).Peek());
        ASSERT_TRUE(request);
        // Completes the promise on the spot with status 200, so pages arrive without an engine or
        // a coroutine.
        request->Promise->Completed(plat::ParseJson(json), 200, std::nullopt);
    }

  protected:
    plat::Ref<IClient> Self() override { return plat::Ref<IClient>(this); }
};

struct Service : plat::Object, INetworkService {
    plat::Ref<RecordingClient> client = plat::New<RecordingClient>();
    plat::Event<> connected;
    plat::Event<>& Connected() override { return connected; }
    bool IsConnected() const override { return true; }
    void ForceTimeout(bool) override {}
    plat::Ref<IClient> GetClient() override { return client; }
};

struct Scores : kestrel::util::NetworkDataStream<int> {
    using NetworkDataStream::NetworkDataStream;
    // Lets the test name a preset from outside. The name stays a plain string here; whether such a
    // preset exists shows only when a page is requested.
    void UsePolicy(std::string name) { SetRetryPolicy(std::move(name)); }
};

TEST(PagedJsonClient, PagesFollowTheContinuationTokenUnderTheNamedPreset) {
    auto service = plat::New<Service>();
    auto scores = plat::New<Scores>(plat::New<PagedJsonClient>(plat::Ref<INetworkService>(service)));
    scores->UsePolicy("Three");
    auto first = scores->GetData("scores");
    ASSERT_EQ(service->client->sent.size(), 1u);
    // Compares policy pointers, so the preset looked up by name must be the same object that
    // Three() returns.
    EXPECT_EQ(service->client->policies[0], RetryPolicy::Three());
    // The first page carries no continuation header at all, not an empty one.
    EXPECT_EQ(service->client->sent[0]->GetRequest().Headers().count("x-continuation-token"), 0u);
    // The answer has to come before the next GetData, because its token page2 is what that request
    // sends. Its two values are also what Count reports.
    service->client->Answer(0, R"({"data": [3, 1], "continuationToken": "page2"})");
    EXPECT_TRUE(first->IsResolved());
    EXPECT_EQ(scores->Count(), 2);

    scores->GetData("scores");
    ASSERT_EQ(service->client->sent.size(), 2u);
    EXPECT_EQ(service->client->sent[1]->GetRequest().Headers().at("x-continuation-token"), "page2");

    // Set while the second page is still open. That page is answered first, so the refusal below
    // cannot come from a request in progress: sent stays at 2 and the promise has failed by the
    // time GetData returns.
    scores->UsePolicy("Sometimes");
    service->client->Answer(1, R"({"data": [4]})");
    auto refused = scores->GetData("scores");
    EXPECT_EQ(service->client->sent.size(), 2u);
    EXPECT_TRUE(refused->IsFailed());
}

}  // namespace

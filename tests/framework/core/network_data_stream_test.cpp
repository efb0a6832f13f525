/*
 * Checks how a paged stream of items asks for its pages and gathers them. A fake client records
 * each request and hands back an unsettled promise, so a test decides when a page arrives and
 * whether it fails. The continuation token of one page must appear in the header of the next
 * request. With auto-continue on, a single call runs through the pages until one comes without a
 * token.
 */
#include "framework/core/network_data_stream.h"

#include <gtest/gtest.h>

namespace {

using namespace kestrel::util;

struct FakeClient : plat::Object, IPagedJsonClient {
    struct Sent {
        std::string url;
        std::string token;
        plat::Ref<plat::Promise<plat::Doc>> reply;
    };
    std::vector<Sent> sent;
    plat::Ref<plat::Promise<plat::Doc>> GetJson(const std::string& url,
                                                const std::vector<std::pair<std::string, std::string>>& headers,
                                                const std::string&) override {
        // Stays empty when the header is absent, so a request without a token and one with an
        // empty token look alike here.
        std::string token;
        for (auto& [name, value] : headers)
            if (name == "x-continuation-token") token = value;
        sent.push_back({url, token, plat::MakePromise<plat::Doc>()});
        return sent.back().reply;
    }
};

// An empty token is written as a null, which marks the last page.
plat::Doc Page(std::vector<int> items, std::string token) {
    plat::Doc doc = plat::Doc::MakeMap();
    plat::Doc list = plat::Doc::MakeList();
    for (int item : items) list.Push(plat::Doc(item));
    doc.Set("data", std::move(list));
    doc.Set("continuationToken", token.empty() ? plat::Doc() : plat::Doc(token));
    return doc;
}

struct Counter : plat::Object {
    int dispatches = 0;
};

TEST(NetworkDataStream, OneRequestAtATimeAndTokensFollowed) {
    auto client = plat::New<FakeClient>();
    auto stream = plat::New<NetworkDataStream<int>>(plat::Ref<IPagedJsonClient>(client));
    auto counter = plat::New<Counter>();
    stream->AddListener(counter.Get(), [&](const ItemList<int>&) { ++counter->dispatches; });
    auto first = stream->GetData("friends");
    // While a request is open, a second call gets the same promise and sends nothing, even for
    // another address.
    EXPECT_TRUE(stream->GetData("other") == first);
    ASSERT_EQ(client->sent.size(), 1u);
    EXPECT_EQ(client->sent[0].token, "");
    client->sent[0].reply->Resolve(Page({1, 2}, "p2"));
    EXPECT_TRUE(first->IsResolved());

    stream->SetAutoContinue(true);
    auto chain = stream->GetData("friends");
    // Resolving this reply sends the following request before Resolve returns, so sent[2] already
    // exists on the next line.
    client->sent[1].reply->Resolve(Page({3}, "p3"));
    client->sent[2].reply->Resolve(Page({3}, ""));  // nothing new: no dispatch
    EXPECT_EQ(client->sent[1].token, "p2");
    EXPECT_EQ(client->sent[2].token, "p3");
    EXPECT_TRUE(chain->IsResolved());
    EXPECT_EQ(stream->Data(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(counter->dispatches, 2);
}

TEST(NetworkDataStream, AFailedPageFailsTheCallAndIsAskedForAgain) {
    auto client = plat::New<FakeClient>();
    auto stream = plat::New<NetworkDataStream<int>>(plat::Ref<IPagedJsonClient>(client));
    stream->SetAutoContinue(true);
    auto call = stream->GetData("x");
    client->sent[0].reply->Resolve(Page({1}, "p2"));
    client->sent[1].reply->ReportFail(plat::Error(std::runtime_error("offline")));
    EXPECT_TRUE(call->IsFailed());
    EXPECT_EQ(stream->Data(), std::vector<int>{1});
    // The new call resumes at the page that failed, token p2, and does not start over; item 1 is
    // kept.
    stream->GetData("x");
    EXPECT_EQ(client->sent[2].token, "p2");
}

}  // namespace

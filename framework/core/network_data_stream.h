// A data stream that fills itself from a paged JSON resource: each GetData fetches the next page, adds its items and
// keeps the continuation token the reply carries; with AutoContinue one call follows the tokens to the end.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/data_stream.h"
#include "platform/core/codec.h"
#include "platform/core/doc.h"
#include "platform/core/promise.h"

namespace kestrel::util {

// The network client as a paged stream needs it: a JSON GET with extra headers, sent under a retry policy (the game
// server's is PagedJsonClient).
class IPagedJsonClient {
  public:
    virtual ~IPagedJsonClient() = default;
    virtual plat::Ref<plat::Promise<plat::Doc>> GetJson(const std::string& url,
                                                        const std::vector<std::pair<std::string, std::string>>& headers,
                                                        const std::string& retryPolicy) = 0;
};

template <class T>
class IPagedResponse {
  public:
    virtual ~IPagedResponse() = default;
    virtual const std::vector<T>& Data() const = 0;
    // Where the next page starts; empty when there is none.
    virtual const std::string& ContinuationToken() const = 0;
};

// The reply {"data": [...], "continuationToken": "..."}; a reply without data is an empty page.
template <class T>
struct PagedResponse : IPagedResponse<T> {
    std::vector<T> data;
    std::string continuationToken;
    const std::vector<T>& Data() const override { return data; }
    const std::string& ContinuationToken() const override { return continuationToken; }

    static PagedResponse Read(const plat::Doc& doc) {
        PagedResponse reply;
        plat::ReadContext context;
        context.strict = false;
        if (const plat::Doc* items = doc.Find("data")) plat::Codec<std::vector<T>>::Read(*items, reply.data, context);
        if (const plat::Doc* token = doc.Find("continuationToken"); token && !token->IsNull())
            reply.continuationToken = token->AsString();
        return reply;
    }
};

template <class T>
class NetworkDataStream : public DataStream<T> {
  public:
    static constexpr const char* ContinuationHeader = "x-continuation-token";

    explicit NetworkDataStream(plat::Ref<IPagedJsonClient> client) : client_(std::move(client)) {
        if (client_.IsEmpty()) throw std::invalid_argument("a network stream needs a client");
    }

    bool AutoContinue() const { return autoContinue_; }
    void SetAutoContinue(bool value) { autoContinue_ = value; }
    const std::string& RetryPolicy() const { return retryPolicy_; }

    // The pending request while one runs, whatever the url; otherwise a request of the next page.
    template <class R = PagedResponse<T>>
    plat::Ref<plat::Promise<>> GetData(const std::string& url) {
        if (current_ && current_->IsPending()) return current_;
        current_ = plat::MakePromise<>();
        RequestNext<R>(url, current_);
        return current_;
    }

  protected:
    void SetRetryPolicy(std::string policy) { retryPolicy_ = std::move(policy); }

  private:
    template <class R>
    void RequestNext(const std::string& url, plat::Ref<plat::Promise<>> promise) {
        std::vector<std::pair<std::string, std::string>> headers;
        if (!continuationToken_.empty()) headers.emplace_back(ContinuationHeader, continuationToken_);
        auto request = client_->GetJson(url, headers, retryPolicy_);
        if (request.IsEmpty()) throw plat::StaleReference("the network client returned no request");
        plat::Promise<>* raw = promise.Get();
        // A page that arrives once the stream's scope has ended is dropped.
        plat::Ref<NetworkDataStream> self(this);
        request->Then(raw, [self, url, raw](const plat::Doc& doc) {
            if (!self.IsReadable()) return;
            R reply = R::Read(doc);
            self->AddData(reply.Data());
            self->continuationToken_ = reply.ContinuationToken();
            if (!self->continuationToken_.empty() && self->autoContinue_) {
                self->template RequestNext<R>(url, plat::Ref<plat::Promise<>>(raw));
                return;
            }
            raw->Resolve();
        });
        request->Fail(raw, &plat::Promise<>::ReportFail);
    }

    plat::Ref<IPagedJsonClient> client_;
    std::string retryPolicy_;
    bool autoContinue_ = false;
    plat::Ref<plat::Promise<>> current_;
    std::string continuationToken_;
};

}  // namespace kestrel::util

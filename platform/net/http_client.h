// HTTP requests for the main thread: send, then poll once a frame for the finished responses.
//
// Transfers run inside the client while Poll() is called; nothing calls back, and nothing runs on another thread
// that the caller would see. Besides http and https, file:// URLs read local files (status 200 when read).
//
// On a virtual clock that waits (platform/core/clock_waits.h), each frame begins once the replies to the requests
// sent before it have come, and Poll hands a reply out in the frames after the one that sent its request, never in
// that one, the replies of a frame in the order of their requests: a run then meets each reply at the same frame
// whatever the machine's load. The clock waits for one reply ten seconds at most, and not at all for the replies a
// server in the same process withholds on purpose (SetWithheldReplies).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

enum class HttpMethod { Get, Post, Put, Delete, Head, Patch };

std::string_view HttpMethodName(HttpMethod method);

// Header fields in their order of arrival; names compare without regard to case.
class HttpHeaders {
  public:
    // Replaces every field of the same name.
    void Set(std::string name, std::string value);
    // Keeps earlier fields of the same name, as responses may repeat a field.
    void Add(std::string name, std::string value);
    bool Remove(std::string_view name);
    // The first field of that name, or null.
    const std::string* Find(std::string_view name) const;
    std::string Get(std::string_view name, std::string_view fallback = {}) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    const std::vector<std::pair<std::string, std::string>>& Entries() const { return entries_; }
    bool Empty() const { return entries_.empty(); }

  private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

// One section of a multipart/form-data body.
struct FormPart {
    std::string name;
    std::string data;
    std::string fileName;     // empty: a plain field, not a file
    std::string contentType;  // empty: none is sent
};

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    HttpHeaders headers;
    // Sent as is; give its Content-Type in `headers`.
    std::string body;
    // When not empty, the body is these parts as multipart/form-data (with its boundary) instead of `body`.
    std::vector<FormPart> parts;
    // The whole transfer must end within this time; 0 or less waits for ever.
    float timeoutSeconds = 30.0f;
    // Servers must prove who they are; switch off only for a local test server.
    bool verifyCertificates = true;
};

using RequestId = std::uint64_t;

// The error text of a transfer that ran out of time.
inline constexpr std::string_view kRequestTimeout = "Request timeout";

struct HttpResponse {
    RequestId id = 0;
    // The status of the last response received, 0 when no answer arrived.
    int status = 0;
    HttpHeaders headers;
    std::string body;
    // Empty when the transfer completed, whatever the status; kRequestTimeout after a timeout.
    std::string error;
    bool timedOut = false;
};

class HttpClient {
  public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a transfer. A request that cannot even start still finishes, with status 0 and an error.
    RequestId Send(HttpRequest request);
    // Moves the transfers on and returns those that finished since the last call, in the order they finished.
    std::vector<HttpResponse> Poll();
    // Drops a transfer; it will not appear in Poll(). False when it is not pending.
    bool Cancel(RequestId id);
    void CancelAll();
    bool IsPending(RequestId id) const;
    std::size_t PendingCount() const;

    // For a server in this process that holds requests unanswered on purpose (silence, lost replies, delays): how
    // many it holds now, so that a waiting clock goes on without their replies. Null when there is none.
    static void SetWithheldReplies(std::function<int()> count);

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat

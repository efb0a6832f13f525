#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/core/clock_waits.h"
#include "platform/core/log.h"

namespace plat {
namespace {

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Trim(std::string_view text) {
    std::size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) return {};
    std::size_t end = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(begin, end - begin + 1));
}

// One transfer and everything that must stay alive while curl uses it.
struct Transfer {
    RequestId id = 0;
    HttpRequest request;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    curl_mime* mime = nullptr;
    HttpResponse response;
    char errorText[CURL_ERROR_SIZE] = {};
    bool local = false;  // a file:// URL
    // The settled frame it was sent in: a waiting clock hands its reply to the frames after that one only.
    std::uint64_t sentFrame = 0;
    // Finished, its response made, and waiting to be handed out.
    bool done = false;
    // Real time a waiting clock has spent on it, and whether it has stopped waiting for it.
    double waitedSeconds = 0.0;
    bool givenUp = false;

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (mime) curl_mime_free(mime);
        if (headerList) curl_slist_free_all(headerList);
    }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
        static_cast<Transfer*>(user)->response.body.append(data, size * count);
        return size * count;
    }

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        std::string_view line(data, size * count);
        if (line.starts_with("HTTP/")) {
            // A new status line: only the fields of the last response (after redirects or 100) count.
            transfer->response.headers = HttpHeaders();
        } else if (std::size_t colon = line.find(':'); colon != std::string_view::npos) {
            transfer->response.headers.Add(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        }
        return size * count;
    }
};

}  // namespace

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    RequestId nextId = 1;
    // In the order they were sent; those done stay here until Poll hands them out.
    std::vector<std::unique_ptr<Transfer>> running;
    std::vector<HttpResponse> failedToStart;
    // The order in which transfers finished, for Poll.
    std::deque<Transfer*> finishedOrder;

    // Moves the transfers on and marks those that finished.
    void Collect() {
        int active = 0;
        curl_multi_perform(multi, &active);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* done = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &done);
            CURLcode result = message->data.result;
            curl_multi_remove_handle(multi, message->easy_handle);
            auto at = std::find_if(running.begin(), running.end(),
                                   [&](const auto& transfer) { return transfer.get() == done; });
            if (at == running.end()) continue;
            (*at)->response = Finish(**at, result);
            (*at)->done = true;
            finishedOrder.push_back(at->get());
        }
    }

    // Transfers a waiting clock still waits for.
    int Awaited() const {
        return int(std::count_if(running.begin(), running.end(),
                                 [](const auto& transfer) { return !transfer->done && !transfer->givenUp; }));
    }

    void Configure(Transfer& transfer) {
        HttpRequest& request = transfer.request;
        CURL* easy = transfer.easy;
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 16L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, request.verifyCertificates ? 1L : 0L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, request.verifyCertificates ? 2L : 0L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
        if (request.timeoutSeconds > 0.0f) {
            auto milliseconds = std::max(1L, std::lround(request.timeoutSeconds * 1000.0f));
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, milliseconds);
        }

        HttpMethod method = request.parts.empty() ? request.method : HttpMethod::Post;
        if (!request.parts.empty()) {
            transfer.mime = curl_mime_init(easy);
            for (const FormPart& part : request.parts) {
                curl_mimepart* section = curl_mime_addpart(transfer.mime);
                curl_mime_name(section, part.name.c_str());
                curl_mime_data(section, part.data.data(), part.data.size());
                if (!part.fileName.empty()) curl_mime_filename(section, part.fileName.c_str());
                if (!part.contentType.empty()) curl_mime_type(section, part.contentType.c_str());
            }
            curl_easy_setopt(easy, CURLOPT_MIMEPOST, transfer.mime);
        } else if (method == HttpMethod::Head) {
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else if (method != HttpMethod::Get || !request.body.empty()) {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            if (method != HttpMethod::Post) {
                curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, std::string(HttpMethodName(method)).c_str());
            }
        }

        // Without this, curl waits for a "100 Continue" before sending larger bodies.
        if (!request.headers.Has("Expect")) transfer.headerList = curl_slist_append(transfer.headerList, "Expect:");
        for (const auto& [name, value] : request.headers.Entries()) {
            // "Name;" is how curl is told to send a field with an empty value.
            std::string line = value.empty() ? name + ";" : name + ": " + value;
            transfer.headerList = curl_slist_append(transfer.headerList, line.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headerList);
    }

    HttpResponse Finish(Transfer& transfer, CURLcode result) {
        HttpResponse response = std::move(transfer.response);
        response.id = transfer.id;
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
        if (result == CURLE_OK) {
            if (transfer.local && response.status == 0) response.status = 200;
        } else if (result == CURLE_OPERATION_TIMEDOUT) {
            response.timedOut = true;
            response.error = kRequestTimeout;
        } else {
            response.error = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(result);
        }
        return response;
    }
};

namespace {

// A waiting clock does not wait this long in all for one reply: a server that never answers holds up the frames for
// that long once, and they then go on without it, as a real clock would have.
constexpr double kReplyWaitLimitSeconds = 10.0;

// The replies a waiting clock waits for, over every client of the process: a frame begins once each request sent
// before it has its answer, save those that the server in this process holds unanswered on purpose.
class ReplyWaits : public ClockWait {
  public:
    static ReplyWaits& Shared() {
        // Never destroyed: a client held by a static leaves it during the exit, after any other static.
        static ReplyWaits* waits = new ReplyWaits;
        return *waits;
    }

    void Add(HttpClient::Impl& client) {
        if (clients_.empty()) AddClockWait(*this);
        clients_.push_back(&client);
    }
    void Remove(HttpClient::Impl& client) {
        std::erase(clients_, &client);
        if (clients_.empty()) RemoveClockWait(*this);
    }
    void SetWithheld(std::function<int()> count) { withheld_ = std::move(count); }

    bool Outstanding() override {
        int awaited = 0;
        for (HttpClient::Impl* client : clients_) awaited += client->Awaited();
        return awaited > (withheld_ ? withheld_() : 0);
    }

    void Wait(double seconds) override {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        const double slice = seconds / double(std::max<std::size_t>(1, clients_.size()));
        for (HttpClient::Impl* client : std::vector<HttpClient::Impl*>(clients_)) {
            if (std::find(clients_.begin(), clients_.end(), client) == clients_.end() || client->Awaited() == 0)
                continue;
            curl_multi_poll(client->multi, nullptr, 0, std::max(1, int(std::lround(slice * 1000.0))), nullptr);
            client->Collect();
        }
        const double waited = std::chrono::duration<double>(Clock::now() - start).count();
        for (HttpClient::Impl* client : clients_)
            for (auto& transfer : client->running) {
                if (transfer->done || transfer->givenUp) continue;
                transfer->waitedSeconds += waited;
                if (transfer->waitedSeconds < kReplyWaitLimitSeconds) continue;
                transfer->givenUp = true;
                Log(LogLevel::Warning, "{} {}: no reply in {} s; the frames go on without it",
                    HttpMethodName(transfer->request.method), transfer->request.url, kReplyWaitLimitSeconds);
            }
    }

  private:
    std::vector<HttpClient::Impl*> clients_;
    std::function<int()> withheld_;
};

}  // namespace

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    InitCurlOnce();
    impl_->multi = curl_multi_init();
    ReplyWaits::Shared().Add(*impl_);
}

HttpClient::~HttpClient() {
    ReplyWaits::Shared().Remove(*impl_);
    CancelAll();
    curl_multi_cleanup(impl_->multi);
}

void HttpClient::SetWithheldReplies(std::function<int()> count) {
    ReplyWaits::Shared().SetWithheld(std::move(count));
}

RequestId HttpClient::Send(HttpRequest request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = impl_->nextId++;
    transfer->local = request.url.starts_with("file:");
    transfer->sentFrame = SettledFrames();
    transfer->request = std::move(request);
    transfer->easy = curl_easy_init();
    RequestId id = transfer->id;
    if (transfer->easy) impl_->Configure(*transfer);
    if (!transfer->easy || curl_multi_add_handle(impl_->multi, transfer->easy) != CURLM_OK) {
        HttpResponse response;
        response.id = id;
        response.error = "the request could not be started";
        impl_->failedToStart.push_back(std::move(response));
        return id;
    }
    impl_->running.push_back(std::move(transfer));
    return id;
}

std::vector<HttpResponse> HttpClient::Poll() {
    std::vector<HttpResponse> finished = std::move(impl_->failedToStart);
    impl_->failedToStart.clear();
    if (impl_->running.empty()) return finished;
    impl_->Collect();
    // On a waiting clock a reply comes in the frame after the one that sent it, however soon it arrived, and the
    // replies of a frame come in the order they were asked for rather than the order the machine finished them in.
    const bool waiting = ClockWaits();
    std::vector<Transfer*> handed;
    for (Transfer* transfer : impl_->finishedOrder)
        if (!waiting || transfer->sentFrame < SettledFrames()) handed.push_back(transfer);
    if (waiting) std::ranges::sort(handed, {}, &Transfer::id);
    for (Transfer* transfer : handed) {
        finished.push_back(std::move(transfer->response));
        std::erase(impl_->finishedOrder, transfer);
        std::erase_if(impl_->running, [&](const auto& held) { return held.get() == transfer; });
    }
    return finished;
}

bool HttpClient::Cancel(RequestId id) {
    auto at = std::find_if(impl_->running.begin(), impl_->running.end(),
                           [&](const auto& transfer) { return transfer->id == id; });
    if (at == impl_->running.end()) {
        return std::erase_if(impl_->failedToStart, [&](const HttpResponse& response) { return response.id == id; }) > 0;
    }
    if (!(*at)->done) curl_multi_remove_handle(impl_->multi, (*at)->easy);
    std::erase(impl_->finishedOrder, at->get());
    impl_->running.erase(at);
    return true;
}

void HttpClient::CancelAll() {
    for (auto& transfer : impl_->running)
        if (!transfer->done) curl_multi_remove_handle(impl_->multi, transfer->easy);
    impl_->running.clear();
    impl_->finishedOrder.clear();
    impl_->failedToStart.clear();
}

bool HttpClient::IsPending(RequestId id) const {
    return std::any_of(impl_->running.begin(), impl_->running.end(),
                       [&](const auto& transfer) { return transfer->id == id; }) ||
           std::any_of(impl_->failedToStart.begin(), impl_->failedToStart.end(),
                       [&](const HttpResponse& response) { return response.id == id; });
}

std::size_t HttpClient::PendingCount() const {
    return impl_->running.size() + impl_->failedToStart.size();
}

}  // namespace plat

/*
 * Turns a request record into one HTTP transfer and brings the answer back into the object that
 * asked for it. RequestCreator::Create merges the headers and encodes the body, WebRequest::Send
 * hands the result to the shared transport, and the wait it returns calls Done, which drives the
 * polling until the answer is copied in. The transport keeps plain pointers to waiting requests,
 * so a request must be forgotten there before it dies. Response then reads the finished request.
 */
#include "framework/backend/network/web_request.h"

#include <unordered_map>

#include "platform/device/guid.h"
#include "platform/net/http_client.h"
#include "platform/scene/engine.h"

namespace kestrel::network {

// The engine's transfers: one HTTP client for the process, moved on at most once a frame by whoever waits for it,
// never blocking.
class WebTransport {
  public:
    static WebTransport& Shared() {
        static WebTransport transport;
        return transport;
    }

    void Send(WebRequest& request) {
        plat::HttpRequest http;
        http.method = request.request_.method == HTTPMethod::POST ? plat::HttpMethod::Post : plat::HttpMethod::Get;
        http.url = request.request_.url;
        for (auto& [name, value] : request.request_.headers) http.headers.Set(name, value);
        http.body = request.request_.body;
        for (const FileSection& file : request.request_.files)
            http.parts.push_back(plat::FormPart{file.name, file.data, file.fileName, file.contentType});
        http.timeoutSeconds = static_cast<float>(request.request_.timeoutSeconds);
        http.verifyCertificates = request.request_.verifyCertificates;
        request.id_ = client_.Send(std::move(http));
        waiting_[request.id_] = &request;
    }
    void Forget(WebRequest& request) {
        // Id 0 means never sent, already answered or already forgotten, so a second call does
        // nothing.
        if (request.id_ == 0) return;
        client_.Cancel(request.id_);
        waiting_.erase(request.id_);
        request.id_ = 0;
    }
    // Moves the transfers on, once per frame of the running engine (every call when none runs).
    void Pump() {
        if (plat::Engine::Exists()) {
            plat::Engine& engine = plat::Engine::Current();
            int frame = engine.Time().FrameCount();
            // The engine is compared as well as the frame number, because a new engine may count
            // through the same numbers again.
            if (&engine == engine_ && frame == frame_) return;
            engine_ = &engine;
            frame_ = frame;
        }
        for (plat::HttpResponse& response : client_.Poll()) {
            auto it = waiting_.find(response.id);
            // No entry means the request was forgotten in the meantime, so its answer is dropped.
            if (it == waiting_.end()) continue;
            WebRequest& request = *it->second;
            waiting_.erase(it);
            request.id_ = 0;
            request.finished_ = true;
            // An answer that broke off after its status line is no answer: only a whole one tells what the server
            // did, so it is classified as a request that got none.
            request.responseCode_ = response.error.empty() ? response.status : 0;
            request.error_ = response.error;
            request.content_ = std::move(response.body);
            request.headers_ = response.headers.Entries();
        }
    }

  private:
    plat::HttpClient client_;
    // Not owning: each pointer stays valid because ~WebRequest removes its entry.
    std::unordered_map<std::uint64_t, WebRequest*> waiting_;
    const plat::Engine* engine_ = nullptr;
    int frame_ = -1;
};

WebRequest::WebRequest(EngineRequest request, int timeout) : request_(std::move(request)), timeout_(timeout) {}

WebRequest::~WebRequest() {
    WebTransport::Shared().Forget(*this);
}

// A transfer's result arrives only while someone asks. One poll delivers the answers of all
// waiting requests, so a request can find itself finished without having polled.
bool WebRequest::Done() const {
    if (done_ || finished_) return true;
    if (id_ != 0) WebTransport::Shared().Pump();
    return finished_;
}

plat::Wait WebRequest::Send() {
    if (timeout_ > 0) {
        // Done is true at once although the wait still has to run, so with a forced timeout the
        // end of the wait, not Done, marks the moment.
        done_ = true;
        return plat::WaitRealSeconds(static_cast<float>(timeout_));
    }
    WebTransport::Shared().Send(*this);
    return plat::WaitUntil(this, [this] { return Done(); });
}

void WebRequest::Dispose() {
    WebTransport::Shared().Forget(*this);
}

namespace {
// Process-wide; Create copies it into each request, so a change reaches only requests created
// later.
bool verifyCertificates = true;
}

bool RequestCreator::VerifyCertificates() {
    return verifyCertificates;
}

void RequestCreator::SetVerifyCertificates(bool verify) {
    verifyCertificates = verify;
}

namespace {
bool BoundaryOccursIn(const std::vector<FileSection>& files, const std::string& boundary) {
    for (const FileSection& file : files)
        if (file.data.find(boundary) != std::string::npos || file.name.find(boundary) != std::string::npos ||
            file.fileName.find(boundary) != std::string::npos)
            return true;
    return false;
}
}  // namespace

// A fresh random boundary, drawn again in the unlikely case that a section holds it.
std::string RequestCreator::MultipartBoundary(const std::vector<FileSection>& files) {
    std::string boundary;
    do {
        std::string guid = plat::NewGuid();
        std::erase(guid, '-');
        boundary = "----kestrel" + guid;
    } while (BoundaryOccursIn(files, boundary));
    return boundary;
}

// Each section framed by the boundary with its disposition and type, then CR LF "--" boundary "--".
std::string RequestCreator::MultipartBody(const std::vector<FileSection>& files, const std::string& boundary) {
    // For the boundary B and one section named f with the data hi and no file name or type, the
    // result is --B, CR LF, the disposition line, CR LF, an empty line, hi, CR LF, --B--. The
    // empty line is what separates a section's headers from its data.
    std::string body;
    for (const FileSection& file : files) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + file.name + "\"";
        if (!file.fileName.empty()) body += "; filename=\"" + file.fileName + "\"";
        body += "\r\n";
        if (!file.contentType.empty()) body += "Content-Type: " + file.contentType + "\r\n";
        body += "\r\n";
        body += file.data;
        body += "\r\n";
    }
    // The closing delimiter follows the last section's own line break: CR LF "--" boundary "--".
    body += "--" + boundary + "--";
    return body;
}

void RequestCreator::AddDefaultHeader(const std::string& header, const std::string& value) {
    defaultHeaders_[header] = value;
}

void RequestCreator::RemoveDefaultHeader(const std::string& header) {
    defaultHeaders_.erase(header);
}

plat::Ref<WebRequest> RequestCreator::Create(const IRequest& request, int timeout, bool forceTimeout) {
    EngineRequest engine;
    engine.method = request.Method();
    const std::string& resource = request.Resource();
    bool local = resource.starts_with("file://") || resource.starts_with("jar:file:");
    engine.url = local ? resource : baseUrl_ + resource;
    // A copy filled in rising precedence: defaults, then the content type, then the request's own
    // headers; a later entry replaces an earlier one of the same spelling.
    std::map<std::string, std::string> headers = defaultHeaders_;
    if (request.Method() == HTTPMethod::POST) {
        if (const auto& files = request.Files(); request.FileUpload() && files.has_value()) {
            std::string boundary = MultipartBoundary(*files);
            // The form is encoded here and travels as the body; engine.files stays empty, so the
            // transport adds no parts of its own.
            engine.body = MultipartBody(*files, boundary);
            headers["Content-Type"] = "multipart/form-data; boundary=" + boundary;
        } else {
            engine.body = request.Data().value_or("");
            headers["Content-Type"] = "application/json";
        }
    }
    engine.verifyCertificates = verifyCertificates;
    // Called after the flag is set, so an override can still change it.
    SetCertificateHandler(engine);
    for (auto& [name, value] : request.Headers()) headers[name] = value;
    for (auto& [name, value] : headers) engine.headers.emplace_back(name, value);
    engine.timeoutSeconds = timeout;
    // With a timeout of 10, forcing passes 10 and Send waits ten real seconds without sending;
    // otherwise -1 goes in and the 10 is only the client's limit. A forced timeout of 0 is not
    // above zero, so it sends normally.
    return plat::New<WebRequest>(std::move(engine), forceTimeout ? timeout : -1);
}

bool Response::Timeout() const {
    if (engineRequest_->ForceTimeout()) return true;
    // Without forcing, a timeout is recognised by its text alone, which has to equal
    // TimeoutMessage exactly.
    return engineRequest_->Error() == TimeoutMessage;
}

// An empty outer optional means not worked out yet; an empty inner one means worked out, with no
// failure. The first call fixes the result, so ask only after the transfer has finished.
const NetworkException* Response::ErrorException() const {
    if (!exception_) {
        if (!engineRequest_->Error().empty()) {
            exception_.emplace(NetworkException(engineRequest_->ResponseCode(), engineRequest_->Error()));
        } else if (engineRequest_->ForceTimeout()) {
            exception_.emplace(NetworkException(200, TimeoutMessage));
        } else {
            exception_.emplace(std::nullopt);
        }
    }
    return *exception_ ? &**exception_ : nullptr;
}

}  // namespace kestrel::network

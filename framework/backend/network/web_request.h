// One transfer of the engine's HTTP client, the factory that builds it from a request record, and the response read
// back from it. Transfers run in the background of the client, which is polled once a frame: nothing here blocks.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/backend/network/network_exception.h"
#include "framework/backend/network/request.h"
#include "platform/core/object.h"
#include "platform/scene/routine.h"

namespace kestrel::network {

class IWebRequest {
  public:
    virtual ~IWebRequest() = default;
    virtual const std::string& Url() const = 0;
    virtual bool Done() const = 0;
    // Empty when the transfer completed, whatever the status.
    virtual const std::string& Error() const = 0;
    virtual const std::string& Content() const = 0;
    virtual bool ForceTimeout() const = 0;
    // 0 when no whole answer arrived: none, or one that broke off.
    virtual int ResponseCode() const = 0;
    // Starts the transfer and gives the wait that ends when it has finished.
    virtual plat::Wait Send() = 0;
    // Header names as the server spelt them, in order of arrival.
    virtual const std::vector<std::pair<std::string, std::string>>& GetResponseHeaders() const = 0;
    virtual void Dispose() = 0;
};

// What the request creator hands the transfer: the engine request, already filled in.
struct EngineRequest {
    HTTPMethod method = HTTPMethod::GET;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // When not empty, sent as a multipart form instead of the body.
    std::vector<FileSection> files;
    int timeoutSeconds = 0;
    bool verifyCertificates = true;
};

class WebRequest : public plat::Object, public IWebRequest {
  public:
    // `timeout` > 0 simulates a timeout of that many seconds of real time instead of sending anything.
    WebRequest(EngineRequest request, int timeout);
    ~WebRequest() override;

    const std::string& Url() const override { return request_.url; }
    bool Done() const override;
    const std::string& Error() const override { return error_; }
    const std::string& Content() const override { return content_; }
    bool ForceTimeout() const override { return timeout_ > 0; }
    int ResponseCode() const override { return timeout_ > 0 ? 200 : responseCode_; }
    plat::Wait Send() override;
    const std::vector<std::pair<std::string, std::string>>& GetResponseHeaders() const override { return headers_; }
    void Dispose() override;

    const EngineRequest& Sent() const { return request_; }

  private:
    friend class WebTransport;
    EngineRequest request_;
    int timeout_;
    bool done_ = false;
    bool finished_ = false;
    std::uint64_t id_ = 0;
    std::string error_;
    std::string content_;
    int responseCode_ = 0;
    std::vector<std::pair<std::string, std::string>> headers_;
};

class IRequestCreator {
  public:
    virtual ~IRequestCreator() = default;
    virtual void AddDefaultHeader(const std::string& header, const std::string& value) = 0;
    virtual void RemoveDefaultHeader(const std::string& header) = 0;
    virtual plat::Ref<WebRequest> Create(const IRequest& request, int timeout, bool forceTimeout) = 0;
    virtual void SetBaseUrl(const std::string& url) = 0;
};

class RequestCreator : public plat::Object, public IRequestCreator {
  public:
    void AddDefaultHeader(const std::string& header, const std::string& value) override;
    void RemoveDefaultHeader(const std::string& header) override;
    plat::Ref<WebRequest> Create(const IRequest& request, int timeout, bool forceTimeout) override;
    void SetBaseUrl(const std::string& url) override { baseUrl_ = url; }
    const std::string& BaseUrl() const { return baseUrl_; }
    const std::map<std::string, std::string>& DefaultHeaders() const { return defaultHeaders_; }

    // Whether servers must prove who they are; only a test against a local server switches it off.
    static bool VerifyCertificates();
    static void SetVerifyCertificates(bool verify);

    // A boundary that none of the sections contains, and the form body framed by it.
    static std::string MultipartBoundary(const std::vector<FileSection>& files);
    static std::string MultipartBody(const std::vector<FileSection>& files, const std::string& boundary);

  protected:
    // The certificate hook of each engine request; the plain creator keeps the platform's check.
    virtual void SetCertificateHandler(EngineRequest& request) {}

  private:
    std::map<std::string, std::string> defaultHeaders_;
    std::string baseUrl_;
};

// What the request routine reads of one attempt.
class Response {
  public:
    explicit Response(plat::Ref<WebRequest> request) : engineRequest_(std::move(request)) {}
    static constexpr const char* TimeoutMessage = "Request timeout";

    const std::string& Content() const { return engineRequest_->Content(); }
    bool Timeout() const;
    int StatusCode() const { return engineRequest_->ResponseCode(); }
    const std::vector<std::pair<std::string, std::string>>& Headers() const {
        return engineRequest_->GetResponseHeaders();
    }
    // The failure of the transfer, or null when it completed; built once.
    const NetworkException* ErrorException() const;
    const plat::Ref<WebRequest>& EngineRequest() const { return engineRequest_; }

  private:
    plat::Ref<WebRequest> engineRequest_;
    mutable std::optional<std::optional<NetworkException>> exception_;
};

}  // namespace kestrel::network

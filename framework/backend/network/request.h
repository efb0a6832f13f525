// The request record a caller prepares: method, resource below the server's base URL, JSON body, headers of this
// request only, and file sections for uploads.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kestrel::network {

enum class HTTPMethod { GET = 0, POST = 1 };

const char* HTTPMethodName(HTTPMethod method);

// One section of a multipart form upload.
struct FileSection {
    std::string name;
    std::string data;
    std::string fileName;
    std::string contentType;
};

class IRequest {
  public:
    virtual ~IRequest() = default;
    virtual HTTPMethod Method() const = 0;
    virtual const std::string& Resource() const = 0;
    virtual const std::optional<std::string>& Data() const = 0;
    virtual void AddHeader(const std::string& header, const std::string& value) = 0;
    virtual void AddFile(const std::string& name, std::string data, const std::string& contentType) = 0;
    virtual void AddFile(const std::string& name, std::string data, const std::string& fileName,
                         const std::string& contentType) = 0;
    virtual const std::map<std::string, std::string>& Headers() const = 0;
    virtual bool FileUpload() const = 0;
    virtual const std::optional<std::vector<FileSection>>& Files() const = 0;
};

class Request : public IRequest {
  public:
    Request(std::string resource, HTTPMethod method);
    Request(std::string resource, HTTPMethod method, std::optional<std::string> data);

    HTTPMethod Method() const override { return method_; }
    const std::string& Resource() const override { return resource_; }
    const std::optional<std::string>& Data() const override { return data_; }
    void AddHeader(const std::string& header, const std::string& value) override;
    void AddFile(const std::string& name, std::string data, const std::string& contentType) override;
    void AddFile(const std::string& name, std::string data, const std::string& fileName,
                 const std::string& contentType) override;
    const std::map<std::string, std::string>& Headers() const override { return headers_; }
    bool FileUpload() const override { return files_ && !files_->empty(); }
    const std::optional<std::vector<FileSection>>& Files() const override { return files_; }

  private:
    std::optional<std::string> data_;
    std::string resource_;
    HTTPMethod method_;
    std::map<std::string, std::string> headers_;
    std::optional<std::vector<FileSection>> files_;
};

}  // namespace kestrel::network

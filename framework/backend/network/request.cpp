#include "framework/backend/network/request.h"

namespace kestrel::network {

const char* HTTPMethodName(HTTPMethod method) {
    return method == HTTPMethod::POST ? "POST" : "GET";
}

Request::Request(std::string resource, HTTPMethod method) : Request(std::move(resource), method, std::nullopt) {}

Request::Request(std::string resource, HTTPMethod method, std::optional<std::string> data)
    : data_(std::move(data)), resource_(std::move(resource)), method_(method) {}

void Request::AddHeader(const std::string& header, const std::string& value) {
    headers_[header] = value;
}

void Request::AddFile(const std::string& name, std::string data, const std::string& contentType) {
    AddFile(name, std::move(data), name, contentType);
}

void Request::AddFile(const std::string& name, std::string data, const std::string& fileName,
                      const std::string& contentType) {
    if (!files_) files_.emplace();
    files_->push_back(FileSection{name, std::move(data), fileName, contentType});
}

}  // namespace kestrel::network

#include "framework/backend/network/network_promise.h"

namespace kestrel::network::NetworkUtils {

bool isErrorCode(int code) {
    return code != 200 && code != 201 && code != 202 && code != 302;
}

}  // namespace kestrel::network::NetworkUtils
